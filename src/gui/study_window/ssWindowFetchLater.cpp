/*
 * Makes the window's HTTP channels and timers on first use and keeps them for later calls. A
 * caller asks for one by its enum value, which picks both the slot that stores it and the table
 * row that names it and gives its handler. Signals are connected only while the object is being
 * made, so asking again never doubles a handler. Replies and failures then arrive in the window's
 * own methods, many of which call stopWheelUnlessAwaited to end the progress display.
 */
#include "study_window/ssWindow.h"

#include "study_window/PageControls.h"

#include <QNetworkAccessManager>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <tuple>

using wiring::on;

void ssWindow::TimerProgressWheel_Action() {}

void ssWindow::connectServices()
{
    connect(m_companyPage, &CompanyDataPageView::freeDataAsked, this, &ssWindow::pbFreeData_Action);
}

HttpChannel *ssWindow::socket(Socket which)
{
    // A reference to the slot, so the assignment to made further down is what stores the channel
    // for the next call.
    HttpChannel *&made = m_sockets[size_t(which)];
    if (made)
        return made;
    using Received = void (ssWindow::*)(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &);
    // Rows are picked by position and must follow the order of Socket. The four HTTPQUANDL rows
    // must also stay together in the order of pricehistory::Series, whose value is added to
    // Socket::HTTPQUANDL: from row 13, a value of 2 leads to row 15.
    static const std::pair<const char *, Received> sockets[] = {
        {"HTTPquote", &ssWindow::HTTPquote_PageReceived},
        {"HTTPannounce", &ssWindow::HTTPannounce_PageReceived},
        {"HTTPSocket4", &ssWindow::HTTPSocket4_PageReceived},
        {"HTTPDATA", &ssWindow::HTTPDATA_PageReceived},
        {"HistoricalQuotes", &ssWindow::HistoricalQuotes_PageReceived},
        {"HTTPDescription", nullptr},
        {"HTTPAnalyst", &ssWindow::HTTPAnalyst_PageReceived},
        {"HttpStockData", &ssWindow::HttpStockData_PageReceived},
        {"HTTPauSocket", &ssWindow::HTTPauSocket_PageReceived},
        {"HTTPDATABal", &ssWindow::HTTPDATABal_PageReceived},
        {"HTTPDATAdiv", &ssWindow::HTTPDATAdiv_PageReceived},
        {"HTTPDATAcurrent", &ssWindow::HTTPDATAcurrent_PageReceived},
        {"HTTPguru", &ssWindow::HTTPguru_PageReceived},
        {"HTTPQUANDL", &ssWindow::HTTPQUANDL_PageReceived},
        {"HTTPQUANDLlow", &ssWindow::HTTPQUANDLlow_PageReceived},
        {"HTTPQUANDLGOOGHigh", &ssWindow::HTTPQUANDLGOOGHigh_PageReceived},
        {"HTTPQUANDLGOOGlow", &ssWindow::HTTPQUANDLGOOGlow_PageReceived},
        {"AUstocks", &ssWindow::AUstocks_PageReceived},
        {"AUstocksProcess", &ssWindow::AUstocksProcess_PageReceived},
        {"AUstockPrices", &ssWindow::AUstockPrices_PageReceived},
    };
    // Catches a missing or extra row, but not two rows in the wrong order.
    static_assert(std::size(sockets) == size_t(Socket::Count));
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    made = new HttpChannel(m_network, this);
    const auto &[name, received] = sockets[size_t(which)];
    made->setObjectName(QLatin1String(name));
    if (received)
        connect(made, &HttpChannel::pageReceived, this, received);
    if (which == Socket::HTTPquote) {
        connect(made, &HttpChannel::requestFailed, this, &ssWindow::HTTPquote_Failed);
    }
    if (which == Socket::HttpStockData)
        connect(made, &HttpChannel::requestFailed, this, &ssWindow::HttpStockData_Failed);
    if (which == Socket::AUstocksProcess || which == Socket::AUstocks || which == Socket::AUstockPrices)
        connect(made, &HttpChannel::requestFailed, this, &ssWindow::australianFetchFailed);
    // Its handler takes no headers, so it doesn't fit the table's signature; the row holds nullptr
    // and a lambda drops the argument.
    if (which == Socket::HTTPDescription) {
        connect(made, &HttpChannel::pageReceived, this,
                [this](const QUrl &url, int status, const HttpChannel::Headers &, const QByteArray &content) {
                    HTTPDescription_ContentReceived(url, status, content);
                });
        connect(made, &HttpChannel::requestFailed, this, &ssWindow::HTTPDescription_Failed);
    }
    // Adds the failure handlers of the statement, price and cash-flow channels; connecting those
    // here too would report one failure twice.
    freeDataSocketMade(which, made);
    return made;
}

void ssWindow::stopWheelUnlessAwaited()
{
    // Slots of channels not yet made are null and count as idle. With two requests out, the first
    // to finish leaves the progress showing.
    if (std::none_of(m_sockets.begin(), m_sockets.end(), [](const HttpChannel *made) { return made && made->busy(); }))
        m_companyPage->showProgress(false);
}

QTimer *ssWindow::timer(Timer which)
{
    QTimer *&made = m_timers[size_t(which)];
    if (made)
        return made;
    // Periods are in milliseconds, and rows follow the order of Timer.
    static const std::tuple<const char *, int, void (ssWindow::*)()> timers[] = {
        {"TimerForWindow", 200, &ssWindow::TimerForWindow_Action},
        {"TimerProgressWheel", 2000, &ssWindow::TimerProgressWheel_Action},
        {"GetDescription", 1000, &ssWindow::GetDescription_Action},
        {"TimerProgressWheel2", 3500, &ssWindow::TimerProgressWheel2_Action},
        {"TimerProgressWheelAU", 3500, &ssWindow::TimerProgressWheelAU_Action},
    };
    static_assert(std::size(timers) == size_t(Timer::Count));
    const auto &[name, period, action] = timers[size_t(which)];
    made = new QTimer(this);
    made->setObjectName(QLatin1String(name));
    made->setInterval(period);
    // Fires once per start; the timer is returned stopped, so the caller has to start it.
    made->setSingleShot(true);
    connect(made, &QTimer::timeout, this, action);
    return made;
}
