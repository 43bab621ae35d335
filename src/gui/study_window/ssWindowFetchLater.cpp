#include "study_window/ssWindow.h"

#include "study_window/ssWindowWiring.h"

using wiring::on;

// Fetching from the outside services, until it is built: the fetch buttons say it is not
// available yet, and the replies and timers only note that they ran. Replaced whole when fetching
// lands; the list in docs/architecture.md says whose each handler is.

// Outside services (company data, quotes, descriptions)

void ssWindow::pbFreeData_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Fetching company data"));
}

void ssWindow::HTTPquote_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPquote_Error(int)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPannounce_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPSocket4_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPDATA_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HistoricalQuotes_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPDescription_ContentReceived(const QUrl &, int, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPAnalyst_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HttpStockData_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPauSocket_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPDATABal_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPDATAdiv_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPDATAcurrent_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPguru_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPQUANDL_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPQUANDLlow_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPQUANDLGOOGHigh_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPQUANDLGOOGlow_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::AUstocks_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::AUstocksProcess_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::AUstockPrices_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::TimerForWindow_Action()
{
    notBuiltYet(__func__);
}

void ssWindow::GetDescription_Action()
{
    notBuiltYet(__func__);
}

void ssWindow::TimerProgressWheel2_Action()
{
    notBuiltYet(__func__);
}

void ssWindow::TimerProgressWheelAU_Action()
{
    notBuiltYet(__func__);
}

// Study fetch

void ssWindow::pbFetchSSG_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Fetching a study"));
}

void ssWindow::TimerProgressWheel_Action() {}

// The replies and timers of the outside services: each event goes to the handler named after its control and the event.
void ssWindow::connectServices()
{
    connect(pbFreeData, &QAbstractButton::clicked, this, &ssWindow::pbFreeData_Action);
    connect(HTTPquote, &HttpChannel::pageReceived, this, &ssWindow::HTTPquote_PageReceived);
    connect(HTTPquote, &HttpChannel::failed, this, [this](const QUrl &, QNetworkReply::NetworkError error) {
        HTTPquote_Error(int(error));
    });
    connect(HTTPannounce, &HttpChannel::pageReceived, this, &ssWindow::HTTPannounce_PageReceived);
    connect(HTTPSocket4, &HttpChannel::pageReceived, this, &ssWindow::HTTPSocket4_PageReceived);
    connect(HTTPDATA, &HttpChannel::pageReceived, this, &ssWindow::HTTPDATA_PageReceived);
    connect(HistoricalQuotes, &HttpChannel::pageReceived, this, &ssWindow::HistoricalQuotes_PageReceived);
    connect(HTTPDescription, &HttpChannel::pageReceived, this, [this](const QUrl &url, int status, const HttpChannel::Headers &, const QByteArray &content) {
        HTTPDescription_ContentReceived(url, status, content);
    });
    connect(HTTPAnalyst, &HttpChannel::pageReceived, this, &ssWindow::HTTPAnalyst_PageReceived);
    connect(HttpStockData, &HttpChannel::pageReceived, this, &ssWindow::HttpStockData_PageReceived);
    connect(HTTPauSocket, &HttpChannel::pageReceived, this, &ssWindow::HTTPauSocket_PageReceived);
    connect(HTTPDATABal, &HttpChannel::pageReceived, this, &ssWindow::HTTPDATABal_PageReceived);
    connect(HTTPDATAdiv, &HttpChannel::pageReceived, this, &ssWindow::HTTPDATAdiv_PageReceived);
    connect(HTTPDATAcurrent, &HttpChannel::pageReceived, this, &ssWindow::HTTPDATAcurrent_PageReceived);
    connect(HTTPguru, &HttpChannel::pageReceived, this, &ssWindow::HTTPguru_PageReceived);
    connect(HTTPQUANDL, &HttpChannel::pageReceived, this, &ssWindow::HTTPQUANDL_PageReceived);
    connect(HTTPQUANDLlow, &HttpChannel::pageReceived, this, &ssWindow::HTTPQUANDLlow_PageReceived);
    connect(HTTPQUANDLGOOGHigh, &HttpChannel::pageReceived, this, &ssWindow::HTTPQUANDLGOOGHigh_PageReceived);
    connect(HTTPQUANDLGOOGlow, &HttpChannel::pageReceived, this, &ssWindow::HTTPQUANDLGOOGlow_PageReceived);
    connect(AUstocks, &HttpChannel::pageReceived, this, &ssWindow::AUstocks_PageReceived);
    connect(AUstocksProcess, &HttpChannel::pageReceived, this, &ssWindow::AUstocksProcess_PageReceived);
    connect(AUstockPrices, &HttpChannel::pageReceived, this, &ssWindow::AUstockPrices_PageReceived);
    connect(TimerForWindow, &QTimer::timeout, this, &ssWindow::TimerForWindow_Action);
    connect(TimerProgressWheel, &QTimer::timeout, this, &ssWindow::TimerProgressWheel_Action);
    connect(GetDescription, &QTimer::timeout, this, &ssWindow::GetDescription_Action);
    connect(TimerProgressWheel2, &QTimer::timeout, this, &ssWindow::TimerProgressWheel2_Action);
    connect(TimerProgressWheelAU, &QTimer::timeout, this, &ssWindow::TimerProgressWheelAU_Action);
}
