// Pages whose requests nothing sends: a yearly historical-quotes table, the earnings date and
// exchange, and the analysts' growth estimate. Each reply fills only what its page holds.
#include "study_window/ssWindow.h"

#include "study_window/GraphPageView.h"

#include "dialogs/Prompts.h"
#include "dialogs/Test.h"
#include "services/MarketPages.h"
#include "text/NumberText.h"

namespace line = study::line;
using text::format;

// A reply other than 200 and a page without a readable table end the same way: the user gets the
// message and neither the grid nor the study is touched.
void ssWindow::HistoricalQuotes_PageReceived(const QUrl &, int status, const HttpChannel::Headers &,
                                             const QByteArray &content)
{
    const auto years = status == 200 ? marketpages::readHistoricalQuotes(content) : std::nullopt;
    if (!years) {
        prompts().message(this, QStringLiteral("The historical quotes page holds no table. The high and low prices "
                                               "were not changed."));
        return;
    }
    study::FetchedAnnual annual;
    // The rows are turned end for end: the first year read goes into the last row of the grid and
    // the last one read into row 0. With ten years, i = 0 fills row 9 and i = 9 fills row 0. Only
    // slots 1 (high) and 2 (low) of a row are assigned.
    for (int i = 0; i < study::kYears; ++i) {
        const marketpages::YearRange &year = (*years)[size_t(i)];
        annual[size_t(study::kYears - 1 - i)][1] = year.high;
        annual[size_t(study::kYears - 1 - i)][2] = year.low;
    }
    // Nothing waits on this page: every figure it brings is taken.
    const study::StudyLines asked = m_document.lines();
    m_companyPage->putFetchedAnnual(annual, asked);
    annualGridFetched();
    // The three texts are read back from the page, so this has to follow putFetchedAnnual and
    // annualGridFetched. Run earlier, it would store the texts that stood there before the fetch.
    m_document.edit([this](study::StudyLines &lines) {
        lines[line::CurrentPrice] = m_companyPage->fieldText(CompanyDataPageView::Field::CurrentPrice);
        lines[line::FiftyTwoWeekHigh] = m_companyPage->fieldText(CompanyDataPageView::Field::YearHigh);
        lines[line::FiftyTwoWeekLow] = m_companyPage->fieldText(CompanyDataPageView::Field::YearLow);
    });
}

// A failed reply is dropped without a message, unlike one for the historical quotes. The window
// shows the bytes decoded as UTF-8, while both readers below work on the undecoded bytes.
void ssWindow::HTTPannounce_PageReceived(const QUrl &, int status, const HttpChannel::Headers &,
                                         const QByteArray &content)
{
    if (status != 200)
        return;
    auto *page = new Test;
    page->showPageText(QString::fromUtf8(content));
    page->show();
    // The earnings label is handed over whatever the reader returns, but the exchange changes only
    // when a row for it was found.
    m_companyPage->showEarnings(marketpages::earningsLabel(content));
    if (const auto row = marketpages::exchangeRow(content))
        m_companyPage->showExchange(*row);
}

void ssWindow::HTTPAnalyst_PageReceived(const QUrl &, int status, const HttpChannel::Headers &,
                                        const QByteArray &content)
{
    const auto estimate = status == 200 ? marketpages::analystGrowthEstimate(content) : std::nullopt;
    if (!estimate)
        return;
    m_companyPage->showFieldText(CompanyDataPageView::Field::AceEstimate, format(*estimate, u"-#.0"));
    // The page shows the estimate in percent and the study holds it as a fraction: 12.5 is shown
    // with one decimal and stored as 0.125. Three decimals in the fraction keep the one decimal of
    // the percentage.
    m_document.setLine(line::AnalystEPSGrowth, format(*estimate / 100, u"-#.000"));
    m_graphPage->setAceEstimate(QStringLiteral("ACE 5-year EPS Growth Estimate: ") + format(*estimate, u"-#.0") + u'%');
}
