// Fetch Data in free-data mode: the quote, the financial-statement page and ten years of daily
// prices fill the study for the typed ticker. Each reply is taken only when it is the page asked for;
// anything else changes nothing and says so. Like every reply, it changes the study until saved.
#include "study_window/ssWindow.h"

#include "study_window/AnalysisPageView.h"

#include "app/GuiApplication.h"
#include "app/SecretStore.h"
#include "dialogs/Prompts.h"
#include "dialogs/RequestFailureMessage.h"
#include "services/Endpoints.h"
#include "services/PageText.h"
#include "services/Reachability.h"
#include "services/TickerForms.h"
#include "services/ZacksPages.h"
#include "study/CompanyFields.h"
#include "text/NumberText.h"

#include <QDate>

#include <algorithm>

using pricehistory::Series;
namespace line = study::line;

namespace {

const QString kNothingChanged = QStringLiteral("Nothing in the study was changed.");
// The statement page is taken before its prices are asked for.
const QString kPricesLeftEmpty = QStringLiteral("The other figures were taken; the prices not read are left empty.");

// "a, b and c".
QString listed(const QStringList &items)
{
    if (items.size() < 2)
        return items.value(0);
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

// Said once a reply's figures are in, as a typed figure that is no number is refused.
void tellRefused(QWidget *window, const QString &page, const QStringList &refused, bool cells = true)
{
    if (!refused.isEmpty())
        prompts().message(window, pagetext::refusedFigures(page, refused,
                                                           cells ? QStringLiteral("their cells are left empty")
                                                                 : QStringLiteral("their fields keep their values")));
}

HttpChannel::Headers userAgent()
{
    return {{"User-Agent", endpoints::table().userAgent}};
}

QUrl base(endpoints::Service service)
{
    return endpoints::endpoint(service).base();
}

} // namespace

void ssWindow::pbFreeData_Action()
{
    m_analysisPage->clearDividendSupport();
    const QString ticker = m_companyPage->ticker();
    m_document.edit([&ticker](study::StudyLines &lines) {
        lines[line::TickerSymbol] = ticker;
        lines[line::DataSourceCode] = QStringLiteral("Other");
    });
    if (ticker.isEmpty()) {
        prompts().message(this, QStringLiteral("Enter stock ticker symbol before fetching data"));
        return;
    }
    if (!reachability::online()) {
        m_companyPage->hideTickerMatches();
        return;
    }
    // A ticker with a market prefix gets its quote only; an Australian one its share page too.
    if (ticker.contains(u':')) {
        if (ticker.left(2).compare(QLatin1String("AU"), Qt::CaseInsensitive) == 0)
            requestAustralianShareData();
        sendQuoteRequest(studyquote::Asked::CsvQuote,
                         studyquote::csvQuoteUrl(base(endpoints::Service::Quotes), tickerforms::toQuoteSymbol(ticker)),
                         OnFailure::Tell);
        return;
    }
    sendQuoteRequest(studyquote::Asked::CsvQuote, studyquote::csvQuoteUrl(base(endpoints::Service::Quotes), ticker),
                     OnFailure::Tell);
    m_fetchQuote = FetchQuote{};
    m_statementAsked = FreeDataAsked{ticker, {}, {}};
    socket(Socket::HTTPguru)
        ->send(statementpage::pageUrl(base(endpoints::Service::StatementPage), ticker), RequestLimits::page(),
               userAgent());
    // An added year waiting in the grid is the study's before the replies are checked against it.
    keepAddedYear();
    YearAdded = false;
    m_document.setModified(true);
    m_companyPage->enterQuarters();
    SSGdataToLastQuarter();
    findNextQuarter();
    ExtraQTRs();
    QuarterAdded = false;
    m_companyPage->showDataSource(3);
    m_companyPage->hideTickerMatches();
    m_statementAsked->lines = m_document.lines();
}

void ssWindow::fetchQuoteAnswered(const QStringList &entered)
{
    if (!m_fetchQuote || std::exchange(m_fetchQuote->answered, true))
        return;
    m_fetchQuote->entered = entered;
    if (const std::function<void()> tell = std::exchange(m_fetchQuote->pageFailure, {}))
        tell();
}

void ssWindow::tellStatementFailure(std::function<void()> tell)
{
    if (m_fetchQuote && !m_fetchQuote->answered)
        m_fetchQuote->pageFailure = std::move(tell);
    else
        tell();
}

// Fetch Data enters the ticker, the data source and the quarterly figures as it sends the requests,
// and its quote what the reply gave.
QString ssWindow::statementNotTaken() const
{
    QStringList entered = {QStringLiteral("the ticker"), QStringLiteral("the data source"),
                           QStringLiteral("the quarterly figures shown")};
    if (m_fetchQuote)
        entered += m_fetchQuote->entered;
    return QStringLiteral("No company data was taken; ") + listed(entered) + QStringLiteral(" were entered.");
}

void ssWindow::freeDataSocketMade(Socket which, HttpChannel *made)
{
    const auto told = [this](const QString &what, const QString &outcome = kNothingChanged) {
        return [this, what, outcome](const RequestFailure &failure) {
            stopWheelUnlessAwaited();
            tellRequestFailed(this, nullptr, what, failure, outcome);
        };
    };
    switch (which) {
    case Socket::HTTPguru:
        connect(made, &HttpChannel::requestFailed, this, [this](const RequestFailure &failure) {
            if (!std::exchange(m_statementAsked, std::nullopt))
                return;
            stopWheelUnlessAwaited();
            tellStatementFailure([this, failure] {
                tellRequestFailed(this, nullptr, QStringLiteral("The company data could not be fetched"), failure,
                                  statementNotTaken());
            });
        });
        break;
    case Socket::HTTPQUANDL:
    case Socket::HTTPQUANDLlow:
    case Socket::HTTPQUANDLGOOGHigh:
    case Socket::HTTPQUANDLGOOGlow: {
        const auto prices = Series(int(which) - int(Socket::HTTPQUANDL));
        connect(made, &HttpChannel::requestFailed, this, [this, prices](const RequestFailure &failure) {
            stopWheelUnlessAwaited();
            if (std::exchange(m_pricesAsked[size_t(prices)], std::nullopt) && !std::exchange(m_priceFailureTold, true))
                tellRequestFailed(this, nullptr, QStringLiteral("The yearly prices could not be fetched"), failure,
                                  kPricesLeftEmpty);
        });
        break;
    }
    case Socket::HTTPDATAdiv:
        connect(made, &HttpChannel::requestFailed, this,
                told(QStringLiteral("The cash-flow statement could not be fetched")));
        break;
    default:
        break;
    }
}

// A reply that is not the page asked for: an error status, or a page without what its reader needs.
// `outcome` says what the study holds now.
void ssWindow::freeDataRefused(const QString &what, const QUrl &url, int status, const QString &outcome)
{
    stopWheelUnlessAwaited();
    const QString &held = outcome.isEmpty() ? kNothingChanged : outcome;
    if (status != 200) {
        tellRequestFailed(this, nullptr, what, RequestFailure::ofStatus(url, status), held);
        return;
    }
    prompts().message(this, what + QStringLiteral(": the reply is not the page asked for.\n") + held + u'\n' +
                                requests::shownUrl(url));
}

void ssWindow::HTTPguru_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &,
                                     const QByteArray &content)
{
    const std::optional<FreeDataAsked> asked = std::exchange(m_statementAsked, std::nullopt);
    const auto ended = qScopeGuard([this] { stopWheelUnlessAwaited(); });
    // Another ticker now: the page is not this study's.
    if (!asked || m_companyPage->ticker() != asked->ticker)
        return;
    const std::optional<statementpage::Figures> figures =
        status == 200 ? statementpage::read(QString::fromUtf8(content)) : std::nullopt;
    if (!figures) {
        tellStatementFailure([this, url, status] {
            freeDataRefused(QStringLiteral("The company data could not be read"), url, status, statementNotTaken());
        });
        return;
    }
    // What the user is typing counts as typed before the page is filled in.
    commitEditing();
    applyStatementPage(*figures, *asked);
    FreeDataAsked prices = *asked;
    prices.yearEnd = figures->yearEnd;
    // The prices the page emptied are free for the prices to come; one the user typed meanwhile
    // is not, and stays.
    for (int year = 0; year < study::kYears; ++year) {
        for (const int first : {line::AnnualHighPrice, line::AnnualLowPrice}) {
            if (m_document.line(first + year).isEmpty())
                prices.lines[first + year].clear();
        }
    }
    sendPriceRequests(prices, false);
    // Told once the requests are out, so the prices need not wait for the message to be read.
    tellRefused(this, QStringLiteral("the company data"), figures->refused);
}

void ssWindow::applyStatementPage(const statementpage::Figures &f, const FreeDataAsked &asked)
{
    const auto once = followOnce();
    m_companyPage->showFieldText(CompanyDataPageView::Field::SourceDate,
                                 QDate::currentDate().toString(QStringLiteral("M/d/yyyy")));
    m_companyPage->showDataSource(5);
    if (f.exchangeItem) {
        m_companyPage->showExchange(*f.exchangeItem);
        // Also when the popup already showed it: the fallback prices name the exchange by this line.
        m_document.setLine(line::ExchangeCode, study::exchangeCode(*f.exchangeItem));
    }
    // A field the user changed meanwhile keeps what they typed, and the lines it stands for with it.
    m_companyPage->putFetchedText(CompanyDataPageView::Field::CompanyName, asked.lines, f.companyName);
    if (!f.marketCap.isEmpty() &&
        m_companyPage->putFetchedText(CompanyDataPageView::Field::TotalCapitalization, asked.lines, f.marketCap))
        m_document.setLine(line::TotalCapitalization,
                           m_companyPage->fieldText(CompanyDataPageView::Field::TotalCapitalization));
    const bool yearsTaken =
        m_companyPage->putFetchedText(CompanyDataPageView::Field::FiscalYear, asked.lines, f.fiscalYearField);
    if (yearsTaken) {
        m_document.edit([&f](study::StudyLines &lines) {
            lines[line::FiscalYearEnd] = f.monthText;
            lines[line::LastFiscalYear] = QString::number(f.yearEnd.year);
        });
    }
    if (f.preliminary)
        m_companyPage->showFieldText(CompanyDataPageView::Field::Notes,
                                     m_document.notes() + QStringLiteral(" Latest Quarterly Results are Preliminary"));
    if (m_companyPage->putFetchedText(CompanyDataPageView::Field::QuarterEnd, asked.lines, f.quarterEnd))
        m_document.setLine(line::QuarterEndDate, f.quarterEnd);
    study::FetchedAnnual annual;
    for (int row = 0; row < study::kYears; ++row) {
        // The years follow the fiscal year only where the user left it as it was.
        for (int column = yearsTaken ? 0 : 1; column < statementpage::annual::Columns; ++column)
            annual[size_t(row)][size_t(column)] = f.annualRows[size_t(row)][size_t(column)];
        // Prices of the study shown before belong to other years, or another company: the page's
        // years wait empty for their own.
        annual[size_t(row)][1] = QString();
        annual[size_t(row)][2] = QString();
    }
    m_companyPage->putFetchedAnnual(annual, asked.lines);
    study::FetchedQuarters quarters;
    for (int row = 0; row < study::kQuarterRows; ++row) {
        // Column 0 names the quarter, from the quarter's end.
        for (int column = 1; column < statementpage::quarterly::Columns; ++column)
            quarters[size_t(row)][size_t(column - 1)] = f.quarterRows[size_t(row)][size_t(column)];
    }
    if (!f.currentDividend.isEmpty())
        m_companyPage->putFetchedText(CompanyDataPageView::Field::Dividend, asked.lines, f.currentDividend);
    m_companyPage->putFetchedQuarters(quarters, asked.lines);
    // The quarters are named after the page's quarter end, whether or not the prices come.
    countQuarters();
    SSGdataToLastQuarter();
}

void ssWindow::sendPriceRequests(const FreeDataAsked &asked, bool fallback)
{
    const QString exchange = m_document.line(line::ExchangeCode);
    // The token waits in the keyring; the requests go when it is known, with this request's year-end.
    guiApp()->secret(secrets::kQuandl, this, [this, asked, fallback, exchange](const QString &token) {
        const QUrl service = base(endpoints::Service::PriceHistory);
        m_priceFailureTold = false;
        for (const bool high : {true, false}) {
            const Series prices = fallback ? (high ? Series::FallbackHigh : Series::FallbackLow)
                                           : (high ? Series::PrimaryHigh : Series::PrimaryLow);
            const QUrl url = fallback ? pricehistory::fallbackUrl(service, exchange, asked.ticker, high, token)
                                      : pricehistory::primaryUrl(service, asked.ticker, high, asked.yearEnd, token);
            m_pricesAsked[size_t(prices)] = asked;
            socket(Socket(int(Socket::HTTPQUANDL) + int(prices)))->send(url, RequestLimits::quoteCsv(), userAgent());
        }
    });
}

void ssWindow::takePriceReply(Series prices, const QUrl &url, int status, const QByteArray &content)
{
    const std::optional<FreeDataAsked> asked = std::exchange(m_pricesAsked[size_t(prices)], std::nullopt);
    const auto ended = qScopeGuard([this] { stopWheelUnlessAwaited(); });
    if (!asked || m_companyPage->ticker() != asked->ticker)
        return;
    const bool high = pricehistory::highs(prices);
    const auto refused = [&] {
        if (!std::exchange(m_priceFailureTold, true))
            freeDataRefused(QStringLiteral("The yearly prices could not be read"), url, status, kPricesLeftEmpty);
    };
    if (status != 200) {
        refused();
        return;
    }
    switch (pricehistory::answer(content)) {
    case pricehistory::Answer::UnknownCode:
        // The primary dataset does not know the ticker: ask the fallback, whose prices are unadjusted.
        if (prices == Series::PrimaryHigh) {
            m_pricesAsked[size_t(Series::PrimaryLow)].reset();
            sendPriceRequests(*asked, true);
            m_companyPage->showPriceWarning();
        } else if (prices == Series::FallbackHigh) {
            refused();
        }
        return;
    case pricehistory::Answer::DailyLimit:
        if (high && !std::exchange(m_priceFailureTold, true))
            prompts().message(this, pricehistory::dailyLimitMessage());
        return;
    case pricehistory::Answer::Series:
        break;
    }
    const auto years = pricehistory::yearlyExtremes(content, asked->yearEnd, high);
    if (std::none_of(years.begin(), years.end(), [](const auto &year) { return year.has_value(); })) {
        refused();
        return;
    }
    commitEditing();
    const auto once = followOnce();
    study::FetchedAnnual fetched;
    for (int row = 0; row < study::kYears && row < int(years.size()); ++row) {
        if (years[size_t(row)])
            fetched[size_t(row)][high ? 1 : 2] = text::format(*years[size_t(row)], u"#.000");
    }
    m_companyPage->putFetchedAnnual(fetched, asked->lines);
    if (!high)
        countQuarters();
}

void ssWindow::HTTPQUANDL_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &,
                                       const QByteArray &content)
{
    takePriceReply(Series::PrimaryHigh, url, status, content);
}

void ssWindow::HTTPQUANDLlow_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &,
                                          const QByteArray &content)
{
    takePriceReply(Series::PrimaryLow, url, status, content);
}

void ssWindow::HTTPQUANDLGOOGHigh_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &,
                                               const QByteArray &content)
{
    takePriceReply(Series::FallbackHigh, url, status, content);
}

void ssWindow::HTTPQUANDLGOOGlow_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &,
                                              const QByteArray &content)
{
    takePriceReply(Series::FallbackLow, url, status, content);
}

// The second statement service: nothing asks for these pages but the cash-flow statement, which
// follows a balance sheet; each page fills the latest five years, rows 9 to 5.

void ssWindow::HTTPDATA_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &,
                                     const QByteArray &content)
{
    const auto income = status == 200 ? zackspages::readIncome(QString::fromUtf8(content)) : std::nullopt;
    if (!income) {
        freeDataRefused(QStringLiteral("The income statement could not be read"), url, status);
        return;
    }
    // Nothing asked for the page, so it takes every figure; what the user is typing counts as typed.
    commitEditing();
    const auto once = followOnce();
    m_companyPage->showFieldText(CompanyDataPageView::Field::FiscalYear, income->fiscalYearField);
    const study::StudyLines asked = m_document.lines();
    study::FetchedAnnual annual;
    for (int i = 0; i < 10; ++i)
        annual[size_t(9 - i)][0] = QString::number(income->year - i);
    m_document.setLine(line::FiscalYearEnd, income->monthField);
    study::FetchedQuarters quarters;
    for (int k = 0; k < 5; ++k) {
        auto &year = annual[size_t(9 - k)];
        year[6] = income->sales[k];
        year[7] = income->netIncome[k];
        year[8] = income->taxRate[k];
        year[3] = income->eps[k];
        quarters[size_t(4 - k)] = {income->quarterSales[k], income->quarterEps[k], std::nullopt};
    }
    m_companyPage->putFetchedAnnual(annual, asked);
    m_companyPage->putFetchedQuarters(quarters, asked);
    // The quarter end the quarters are named after is the study's, as the field shows it.
    m_document.setLine(line::QuarterEndDate, income->quarterEnd);
    tellRefused(this, QStringLiteral("the income statement"), income->refused);
}

void ssWindow::HTTPDATABal_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &,
                                        const QByteArray &content)
{
    const auto balance = status == 200 ? zackspages::readBalance(QString::fromUtf8(content)) : std::nullopt;
    if (!balance) {
        freeDataRefused(QStringLiteral("The balance sheet could not be read"), url, status);
        return;
    }
    commitEditing();
    const auto once = followOnce();
    study::FetchedAnnual annual;
    for (int k = 0; k < 5; ++k)
        annual[size_t(9 - k)][5] = balance->bookValue[k];
    m_companyPage->putFetchedAnnual(annual, m_document.lines());
    // The cash-flow statement is divided by this balance sheet's share counts, not another window's.
    m_cashFlowShares = balance->shares;
    socket(Socket::HTTPDATAdiv)
        ->send(zackspages::cashFlowUrl(base(endpoints::Service::ZacksPages), m_companyPage->ticker()),
               RequestLimits::page(), userAgent());
    tellRefused(this, QStringLiteral("the balance sheet"), balance->refused);
}

void ssWindow::HTTPDATAdiv_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &,
                                        const QByteArray &content)
{
    const auto cash =
        status == 200 ? zackspages::readCashFlow(QString::fromUtf8(content), m_cashFlowShares) : std::nullopt;
    if (!cash) {
        freeDataRefused(QStringLiteral("The cash-flow statement could not be read"), url, status);
        return;
    }
    commitEditing();
    const auto once = followOnce();
    study::FetchedAnnual annual;
    for (int k = 0; k < 5; ++k) {
        annual[size_t(9 - k)][4] = cash->dividend[k];
        annual[size_t(9 - k)][9] = cash->cashFlow[k];
    }
    m_companyPage->putFetchedAnnual(annual, m_document.lines());
    tellRefused(this, QStringLiteral("the cash-flow statement"), cash->refused);
}

void ssWindow::HTTPDATAcurrent_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &,
                                            const QByteArray &content)
{
    const auto quote = status == 200 ? zackspages::readQuote(QString::fromUtf8(content)) : std::nullopt;
    if (!quote) {
        freeDataRefused(QStringLiteral("The company's quote page could not be read"), url, status);
        return;
    }
    const auto once = followOnce();
    m_companyPage->showDataSource(5);
    if (quote->exchangeItem)
        m_companyPage->showExchange(*quote->exchangeItem);
    using Field = CompanyDataPageView::Field;
    const auto put = [this](Field field, const std::optional<QString> &value) {
        if (value)
            m_companyPage->showFieldText(field, *value);
    };
    put(Field::CompanyName, quote->companyName);
    put(Field::Dividend, quote->dividend);
    put(Field::TotalCapitalization, quote->marketCap);
    put(Field::Beta, quote->beta);
    put(Field::AceEstimate, quote->growthEstimate);
    put(Field::Industry, quote->industry);
    tellRefused(this, QStringLiteral("the company's quote page"), quote->refused, false);
}
