#include "study_window/ssWindow.h"

// Handlers of study-window features not built yet. Each one only notes that it ran, so nothing
// pretends to work; the list in docs/architecture.md says whose each one is.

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
