// The quote refresh: price, 52-week range, quote date and description from the quote services,
// when a study file opens, a moment after a study opens from the library, and from the toolbar's
// Update Quote; and the company look-ups nothing calls. Like every reply, a quote changes the
// study only until the user saves. A refresh that comes by itself fails quietly, with the wheel
// stopped; one the user asked for says why.
#include "study_window/ssWindow.h"

#include "app/GuiApplication.h"
#include "dialogs/Prompts.h"
#include "dialogs/RequestFailureMessage.h"
#include "library/SymbolSearch.h"
#include "services/Endpoints.h"
#include "services/Reachability.h"
#include "settings/Settings.h"
#include "text/ShownText.h"

#include <QDate>
#include <QTimer>

using studyquote::Asked;

namespace {

const QString kEmptyTicker = QStringLiteral("Enter stock ticker symbol before fetching quote");

HttpChannel::Headers userAgent()
{
    return {{"User-Agent", endpoints::table().userAgent}};
}

} // namespace

void ssWindow::RequestQuoteOnLoad()
{
    forgetQuoteRequests();
    const QString ticker = m_companyPage->ticker();
    // A study without a ticker has no quote to ask for: opening it says nothing of that.
    if (!guiApp()->settings().updatequote || ticker.isEmpty() || !reachability::online())
        return;
    sendQuoteRequest(Asked::CsvQuote,
                     studyquote::csvQuoteUrl(endpoints::endpoint(endpoints::Service::Quotes).base(), ticker),
                     OnFailure::Quiet);
}

void ssWindow::UpdateQuote()
{
    const QString ticker = m_companyPage->ticker();
    if (ticker.isEmpty()) {
        prompts().message(this, kEmptyTicker);
        return;
    }
    sendQuoteRequest(Asked::QuotePage,
                     studyquote::quotePageUrl(endpoints::endpoint(endpoints::Service::StockPage).base(), ticker),
                     OnFailure::Quiet);
}

void ssWindow::requestCompanyPage(OnFailure onFailure, bool lowerCase)
{
    const QString ticker = m_companyPage->ticker();
    if (ticker.isEmpty()) {
        prompts().message(this, kEmptyTicker);
        return;
    }
    sendQuoteRequest(Asked::CompanyPage,
                     studyquote::companyPageUrl(endpoints::endpoint(endpoints::Service::CompanyPage).base(),
                                                lowerCase ? ticker.toLower() : ticker),
                     onFailure);
}

// Read as the company page's description is, on its socket: a reply fills the description only
// while nobody changed it and the ticker is the one asked for; a failure is quiet.
void ssWindow::GetDescription()
{
    const QString ticker = m_companyPage->ticker();
    if (ticker.isEmpty()) {
        prompts().message(this, kEmptyTicker);
        return;
    }
    sendQuoteRequest(
        Asked::CompanyRecord,
        studyquote::companyRecordUrl(endpoints::endpoint(endpoints::Service::CompanyRecord).base(), ticker),
        OnFailure::Quiet);
}

void ssWindow::GetCompanyName()
{
    if (const std::optional<QString> name =
            symbols::companyName(guiApp()->symbolsDb(), m_companyPage->ticker().toUpper()))
        m_companyPage->showFieldText(CompanyDataPageView::Field::CompanyName, *name);
}

void ssWindow::sendQuoteRequest(Asked asked, const QUrl &url, OnFailure onFailure)
{
    const bool companyPage = asked == Asked::CompanyPage || asked == Asked::CompanyRecord;
    if (!companyPage)
        fetchQuoteAnswered({});
    (companyPage ? m_companyAsked : m_quoteAsked) =
        QuoteAsked{asked, m_companyPage->ticker(), quoteFieldTexts(), onFailure};
    m_companyPage->showProgress(true);
    socket(companyPage ? Socket::HTTPDescription : Socket::HTTPquote)->send(url, RequestLimits::page(), userAgent());
}

QStringList ssWindow::quoteFieldTexts() const
{
    using Field = CompanyDataPageView::Field;
    QStringList texts;
    for (Field field : {Field::CurrentPrice, Field::YearLow, Field::YearHigh, Field::QuoteDate, Field::Description})
        texts.append(m_companyPage->fieldText(field));
    return texts;
}

void ssWindow::forgetQuoteRequests()
{
    forgetAustralianFetch();
    const bool awaited = m_quoteAsked || m_companyAsked;
    m_quoteAsked.reset();
    m_companyAsked.reset();
    fetchQuoteAnswered({});
    for (Socket which : {Socket::HTTPquote, Socket::HTTPDescription}) {
        if (HttpChannel *made = m_sockets[size_t(which)])
            made->abort();
    }
    if (awaited)
        stopWheelUnlessAwaited();
}

QStringList ssWindow::applyQuote(const QuoteAsked &asked, const studyquote::Values &quote)
{
    // Another ticker now: the quote is not this study's.
    if (m_companyPage->ticker().compare(asked.ticker, Qt::CaseInsensitive) != 0)
        return {};
    using Field = CompanyDataPageView::Field;
    const auto once = followOnce();
    const QStringList now = quoteFieldTexts();
    QStringList entered;
    // A field takes the value only when the reply has one, nobody changed the field since the
    // request went out, and the value differs: an unchanged quote leaves the study unchanged.
    const auto take = [&](int field, Field shown, const std::optional<QString> &value, const QString &named) {
        if (value && now[field] == asked.fields[field] && now[field] != *value) {
            m_companyPage->showFieldText(shown, *value);
            entered.append(named);
        }
    };
    take(0, Field::CurrentPrice, quote.price, QStringLiteral("the current price"));
    take(1, Field::YearLow, quote.yearLow, QStringLiteral("the 52-week low"));
    take(2, Field::YearHigh, quote.yearHigh, QStringLiteral("the 52-week high"));
    // The date goes with a price the reply gave, whether or not the price moved.
    if (quote.price && now[0] == asked.fields[0])
        take(3, Field::QuoteDate, quote.quoteDate, QStringLiteral("the quote date"));
    take(4, Field::Description, quote.description, QStringLiteral("the description"));
    return entered;
}

// A reply on either quote socket, read by the reader of the request that asked. A failure (an
// error status, or a reply holding no value at all) leaves the request awaited for the failure to
// judge.
std::optional<RequestFailure> ssWindow::takeQuoteReply(std::optional<QuoteAsked> &awaited, const QUrl &url, int status,
                                                       const QByteArray &content)
{
    if (!awaited)
        return std::nullopt;
    if (status != 200)
        return RequestFailure::ofStatus(url, status);
    const studyquote::Values quote = studyquote::read(awaited->asked, content, QDate::currentDate());
    if (quote.holdsNone())
        return RequestFailure::withoutValue(url);
    const QuoteAsked asked = *std::exchange(awaited, std::nullopt);
    stopWheelUnlessAwaited();
    const QStringList entered = applyQuote(asked, quote);
    if (&awaited == &m_quoteAsked)
        fetchQuoteAnswered(entered);
    return std::nullopt;
}

void ssWindow::HTTPquote_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &,
                                      const QByteArray &content)
{
    if (const auto failure = takeQuoteReply(m_quoteAsked, url, status, content))
        HTTPquote_Failed(*failure);
}

void ssWindow::HTTPquote_Failed(const RequestFailure &failure)
{
    quoteFailed(m_quoteAsked, QStringLiteral("The quote could not be updated"), failure,
                QStringLiteral("The price was not changed."));
}

void ssWindow::quoteFailed(std::optional<QuoteAsked> &awaited, const QString &what, const RequestFailure &failure,
                           const QString &consequence)
{
    const std::optional<QuoteAsked> asked = std::exchange(awaited, std::nullopt);
    stopWheelUnlessAwaited();
    if (asked && asked->onFailure == OnFailure::Tell)
        tellRequestFailed(this, nullptr, what, failure, consequence);
    if (&awaited == &m_quoteAsked)
        fetchQuoteAnswered({});
}

void ssWindow::HTTPDescription_ContentReceived(const QUrl &url, int status, const QByteArray &content)
{
    if (const auto failure = takeQuoteReply(m_companyAsked, url, status, content))
        HTTPDescription_Failed(*failure);
}

void ssWindow::HTTPDescription_Failed(const RequestFailure &failure)
{
    quoteFailed(m_companyAsked, QStringLiteral("The company description could not be updated"), failure,
                QStringLiteral("The description and price were not changed."));
}

// Nothing asks for the sector page; its reply is read all the same. A value the page lacks leaves
// its field alone.
void ssWindow::HTTPSocket4_PageReceived(const QUrl &, int status, const HttpChannel::Headers &,
                                        const QByteArray &content)
{
    if (status != 200)
        return;
    const studyquote::SectorPage page = studyquote::readSectorPage(content);
    if (page.description) {
        CompanyDescription = *page.description;
        m_companyPage->showFieldText(CompanyDataPageView::Field::Description, CompanyDescription);
        m_companyPage->setDescriptionTip(CompanyDescription);
    }
    if (page.sector) {
        CompanySector = *page.sector;
        m_companyPage->showFieldText(CompanyDataPageView::Field::Sector, CompanySector);
    }
}

void ssWindow::TimerForWindow_Action()
{
    if (!m_document.openedFromLibrary() || !reachability::online())
        return;
    const AppSettings &settings = guiApp()->settings();
    if (settings.updatequote && !m_companyPage->ticker().isEmpty())
        UpdateQuote();
    // Placeholder initials give way to the user's name; "WJ" only to a name.
    const QString preparer = m_companyPage->fieldText(CompanyDataPageView::Field::Preparer);
    if (preparer.isEmpty() || preparer.compare(QLatin1String("QTV"), Qt::CaseInsensitive) == 0 ||
        (preparer.compare(QLatin1String("WJ"), Qt::CaseInsensitive) == 0 && !settings.Preparer.isEmpty()))
        m_companyPage->showFieldText(CompanyDataPageView::Field::Preparer, settings.Preparer);
    // What the window shows is what a save stores, whether or not the field is ever entered; a
    // field showing only part of its line holds no edit.
    if (!text::isCutInField(m_document.line(study::line::PreparedBy)))
        m_document.setLine(study::line::PreparedBy, m_companyPage->fieldText(CompanyDataPageView::Field::Preparer));
    countQuarters();
    stopWheelUnlessAwaited();
}
