/*
 * Fetches and shows a quote for the ticker typed, in a single window that is made on demand. The
 * button clears the old result, shows the wheel and sends the request; the reply arrives later by
 * signal and is parsed into a price and a range. Transport failures and replies with a status
 * other than 200 meet in failed, so every outcome handled here hides the wheel. A separate timer
 * removes the internet note soon after opening.
 */
#include "dialogs/StockQuote.h"

#include "dialogs/FormFonts.h"
#include "dialogs/RequestFailureMessage.h"
#include "services/Endpoints.h"
#include "services/QuotePage.h"

#include <QNetworkAccessManager>
#include <QPointer>

namespace {
// Closing deletes the window, and the QPointer then turns null, so the next instance() call makes
// a new one.
QPointer<StockQuote> shared;
}

StockQuote &StockQuote::instance()
{
    if (!shared)
        shared = new StockQuote;
    return *shared;
}

StockQuote *StockQuote::existing()
{
    // Null when no window is open; unlike instance(), asking does not create one.
    return shared.data();
}

void StockQuote::showWindow()
{
    StockQuote &window = instance();
    window.show();
    window.raise();
    window.activateWindow();
}

StockQuote::StockQuote() : QWidget(nullptr, Qt::Window)
{
    setupUi(this);
    fitFormFonts(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    // Must follow setupUi, which gives the form the size that is fixed here.
    setFixedSize(size());
    // The form gives the note its own green.
    QPalette note = stInternetRqd->palette();
    note.setColor(QPalette::WindowText, QColor(76, 168, 33));
    stInternetRqd->setPalette(note);
    progresswheel1->hide();
    // Both the network manager and the channel belong to the window and go with it when it closes.
    TCPSocket1 = new HttpChannel(new QNetworkAccessManager(this), this);
    TCPSocket1->setObjectName(QStringLiteral("TCPSocket1"));
    connect(TCPSocket1, &HttpChannel::pageReceived, this,
            [this](const QUrl &url, int status, const HttpChannel::Headers &, const QByteArray &content) {
                TCPSocket1_PageReceived(url, status, content);
            });
    connect(TCPSocket1, &HttpChannel::requestFailed, this, &StockQuote::failed);
    connect(PushButton1, &QPushButton::clicked, this, &StockQuote::PushButton1_Action);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The note stays up for three seconds. The timer goes on repeating, but hiding a hidden label
    // changes nothing.
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &StockQuote::Timer1_Action);
    Timer1->start();
}

void StockQuote::PushButton1_Action()
{
    // Old results go before the request is sent, so a failure cannot leave the previous ticker's
    // price on show; the failure message's "No quote is shown" relies on this.
    QuoteText->clear();
    efYrRange->clear();
    progresswheel1->show();
    TCPSocket1->send(quotepage::quoteUrl(endpoints::endpoint(endpoints::Service::QuotePage).base(), ticker->text()),
                     RequestLimits::page(), {{"User-Agent", endpoints::table().userAgent}});
}

void StockQuote::TCPSocket1_PageReceived(const QUrl &url, int status, const QByteArray &content)
{
    // The channel delivers pages with an error status here too; they must not reach the parser,
    // which would only report the quote as not found.
    if (status != 200) {
        failed(RequestFailure::ofStatus(url, status));
        return;
    }
    const quotepage::Quote quote = quotepage::parsePage(content);
    if (quote.found) {
        QuoteText->setText(quote.price);
        efYrRange->setText(quote.range);
    } else {
        // The range field needs no clearing here, since the button emptied it before sending.
        QuoteText->setText(QStringLiteral("Quote not found"));
    }
    progresswheel1->hide();
}

void StockQuote::failed(const RequestFailure &failure)
{
    tellRequestFailed(this, progresswheel1, QStringLiteral("The quote could not be fetched"), failure,
                      QStringLiteral("No quote is shown."));
}

void StockQuote::Timer1_Action()
{
    stInternetRqd->hide();
}
