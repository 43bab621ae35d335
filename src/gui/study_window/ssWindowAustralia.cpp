// The Australian share data of an "AU:" ticker: the share page's address from the redirect its
// first request answers with, the page's company fields and financials, then the daily prices'
// yearly highs and lows. The chain carries the ticker it asked for and the year-end the page gave;
// a reply once the study or its ticker changed fills nothing.
#include "study_window/ssWindow.h"

#include "dialogs/Prompts.h"
#include "dialogs/RequestFailureMessage.h"
#include "services/Endpoints.h"
#include "services/PageText.h"
#include "study/DataEntry.h"
#include "study/StudyGrids.h"

#include <QTimer>

#include <algorithm>

namespace line = study::line;

namespace {

constexpr int kEpsColumn = 3;
constexpr int kSalesColumn = 6;
constexpr int kNetProfitColumn = 7;
constexpr int kTaxColumn = 8;
constexpr int kOtherSource = 5; // "Other" in the data-source popup

HttpChannel::Headers userAgent()
{
    return {{"User-Agent", endpoints::table().userAgent}};
}

QUrl serviceBase(endpoints::Service service)
{
    return endpoints::endpoint(service).base();
}

} // namespace

void ssWindow::requestAustralianShareData()
{
    forgetAustralianFetch();
    if (QTimer *wheelStop = m_timers[size_t(Timer::TimerProgressWheelAU)])
        wheelStop->stop();
    const QString ticker = m_companyPage->ticker();
    // An added year waiting in the grid is the study's before the replies are checked against it.
    keepAddedYear();
    m_australianFetch = AustralianFetch{ticker, {}, m_document.lines(), m_document.description()};
    m_companyPage->showProgress(true);
    // The redirect is a step of its own: its reply comes as it is.
    RequestLimits limits = RequestLimits::page();
    limits.maxRedirects = 0;
    socket(Socket::AUstocksProcess)
        ->send(australia::sharePageUrl(serviceBase(endpoints::Service::AustralianShares), ticker), limits, userAgent());
}

void ssWindow::forgetAustralianFetch()
{
    const bool awaited = m_australianFetch.has_value();
    m_australianFetch.reset();
    for (Socket which : {Socket::AUstocksProcess, Socket::AUstocks, Socket::AUstockPrices}) {
        if (HttpChannel *made = m_sockets[size_t(which)])
            made->abort();
    }
    if (awaited)
        stopWheelUnlessAwaited();
}

// The chain's reply is still wanted: the chain is under way and the study still has its ticker.
bool ssWindow::australianReplyWanted()
{
    if (!m_australianFetch)
        return false;
    if (m_companyPage->ticker().compare(m_australianFetch->ticker, Qt::CaseInsensitive) == 0)
        return true;
    forgetAustralianFetch();
    return false;
}

// The reply is wanted and is the page asked for; a reply with another status ends the chain, said.
bool ssWindow::australianPageTaken(const QUrl &url, int status)
{
    if (!australianReplyWanted())
        return false;
    if (status == 200)
        return true;
    australianFetchFailed(RequestFailure::ofStatus(url, status));
    return false;
}

void ssWindow::AUstocksProcess_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                            const QByteArray &content)
{
    // A service that answers with the page itself needs no second request.
    const auto target = australia::redirectTarget(url, status, headers);
    if (!target) {
        AUstocks_PageReceived(url, status, headers, content);
        return;
    }
    if (australianReplyWanted()) {
        m_companyPage->showProgress(true);
        socket(Socket::AUstocks)->send(*target, RequestLimits::page(), userAgent());
    }
}

void ssWindow::AUstocks_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &,
                                     const QByteArray &content)
{
    if (!australianPageTaken(url, status))
        return;
    const auto page = australia::readSharePage(content);
    if (!page) {
        const QString ticker = m_australianFetch->ticker;
        forgetAustralianFetch();
        prompts().message(this, QStringLiteral("The share page of %1 holds no company data. The study was not "
                                               "changed.")
                                    .arg(ticker));
        return;
    }
    // What the user is typing counts as typed before the page is filled in.
    commitEditing();
    applySharePage(*page, *m_australianFetch);
    m_australianFetch->yearEnd = page->yearEnd;
    socket(Socket::AUstockPrices)
        ->send(australia::priceHistoryUrl(serviceBase(endpoints::Service::AustralianPriceHistory),
                                          m_australianFetch->ticker, page->yearEnd),
               RequestLimits::quoteCsv(), userAgent());
    if (!page->refused.isEmpty())
        prompts().message(this, pagetext::refusedFigures(QStringLiteral("the share page"), page->refused,
                                                         QStringLiteral("their places keep their values")));
}

void ssWindow::applySharePage(const australia::SharePage &page, const AustralianFetch &asked)
{
    const auto once = followOnce();
    // A field the user changed meanwhile keeps what they typed, and the lines it stands for with it.
    const auto putField = [this, &asked](CompanyDataPageView::Field field, const std::optional<QString> &value) {
        return value && m_companyPage->putFetchedText(field, asked.lines, *value);
    };
    if (putField(CompanyDataPageView::Field::CompanyName, page.companyName))
        m_document.setLine(line::StudyCompanyName, m_companyPage->fieldText(CompanyDataPageView::Field::CompanyName));
    putField(CompanyDataPageView::Field::TotalCapitalization, page.totalCapitalization);
    putField(CompanyDataPageView::Field::CommonShares, page.commonShares);
    putField(CompanyDataPageView::Field::Sector, page.sector);
    putField(CompanyDataPageView::Field::Industry, page.industry);
    if (page.description && m_document.description() == asked.description)
        m_companyPage->showFieldText(CompanyDataPageView::Field::Description, *page.description);
    putField(CompanyDataPageView::Field::Dividend, page.dividend);

    const australia::YearEnd &end = page.yearEnd;
    const bool yearsTaken = putField(CompanyDataPageView::Field::FiscalYear,
                                     QStringLiteral("%1/%2/%3").arg(end.month).arg(end.day).arg(end.year));
    if (yearsTaken) {
        keepAddedYear();
        const study::FiscalYearLines years =
            study::fiscalYearOnLeaving(m_companyPage->fieldText(CompanyDataPageView::Field::FiscalYear));
        m_document.edit([&years](study::StudyLines &lines) {
            lines[line::FiscalYearEnd] = years.fiscalYearEnd;
            lines[line::LastFiscalYear] = years.lastFiscalYear;
        });
    }

    study::FetchedAnnual annual;
    // The years follow the fiscal year only where the user left it as it was.
    for (int i = 0; yearsTaken && i < study::kYears; ++i)
        annual[size_t(study::kYears - 1 - i)][0] = QString::number(end.year - i);
    const qsizetype count = page.years.size();
    for (qsizetype n = 0; n < count; ++n) {
        const int row = int(study::kYears - count + n);
        const australia::YearFigures &year = page.years[n];
        const auto put = [&](int column, const std::optional<QString> &value) {
            if (value)
                annual[size_t(row)][size_t(column)] = study::annualCellShown(column, *value);
        };
        put(kSalesColumn, year.sales);
        put(kNetProfitColumn, year.netProfit);
        put(kTaxColumn, year.taxRate);
        put(kEpsColumn, year.eps);
    }
    m_companyPage->putFetchedAnnual(annual, asked.lines);
    annualGridFetched();
    m_companyPage->hideTickerMatches();
    m_companyPage->showDataSource(kOtherSource);
}

// What an edit of the annual grid does, for cells a reply filled.
void ssWindow::annualGridFetched()
{
    // The fetched figures went into the lines with the grid: what follows from them follows once
    // the added year is the study's.
    const auto once = followOnce();
    m_document.setLine(line::LastEPSYearIndex, study::lastEpsYearIndex(study::annualCellsShown(m_document.lines())));
    DataToGraphListBox();
    YearAdded = false;
    m_yearUndo.clear();
    m_document.setModified(true);
}

void ssWindow::AUstockPrices_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &,
                                          const QByteArray &content)
{
    if (!australianPageTaken(url, status))
        return;
    const AustralianFetch fetch = *std::exchange(m_australianFetch, std::nullopt);
    const auto years = australia::yearlyPrices(content, fetch.yearEnd);
    if (std::none_of(years.begin(), years.end(), [](const auto &year) { return year.has_value(); })) {
        stopWheelUnlessAwaited();
        prompts().message(this, QStringLiteral("The price history of %1 holds no prices. The high and low prices were "
                                               "not changed.")
                                    .arg(fetch.ticker));
        return;
    }
    commitEditing();
    study::FetchedAnnual annual;
    for (int i = 0; i < study::kYears; ++i) {
        if (const auto &year = years[size_t(i)])
            annual[size_t(study::kYears - 1 - i)] = {std::nullopt, year->high, year->low};
    }
    m_companyPage->putFetchedAnnual(annual, fetch.lines);
    annualGridFetched();
    timer(Timer::TimerProgressWheelAU)->start();
}

void ssWindow::australianFetchFailed(const RequestFailure &failure)
{
    m_australianFetch.reset();
    stopWheelUnlessAwaited();
    tellRequestFailed(this, nullptr, QStringLiteral("The Australian share data could not be fetched"), failure,
                      QStringLiteral("What had arrived before stays in the study."));
}

void ssWindow::TimerProgressWheelAU_Action()
{
    stopWheelUnlessAwaited();
}

void ssWindow::TimerProgressWheel2_Action()
{
    stopWheelUnlessAwaited();
    ExtraQTRs();
}

// The company summary look-up: nothing starts its timer.
void ssWindow::GetDescription_Action()
{
    if (const auto url =
            australia::companySummaryUrl(serviceBase(endpoints::Service::CompanySummary), m_companyPage->ticker()))
        socket(Socket::HTTPauSocket)->send(*url, RequestLimits::page(), userAgent());
}

void ssWindow::HTTPauSocket_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &,
                                         const QByteArray &content)
{
    // Another ticker now: the summary is not this study's.
    if (url != australia::companySummaryUrl(serviceBase(endpoints::Service::CompanySummary), m_companyPage->ticker()))
        return;
    const auto summary = status == 200 ? australia::companySummary(content) : std::nullopt;
    if (!summary) {
        prompts().message(this, QStringLiteral("No company summary was found. The description was not changed."));
        return;
    }
    m_companyPage->showFieldText(CompanyDataPageView::Field::Description, *summary);
}
