#include "study/StudyDocument.h"

#include "graph/GraphPreparation.h"
#include "graph/ScreenScales.h"
#include "study/CompanyFields.h"
#include "study/DataEntry.h"
#include "text/NumberText.h"
#include "worksheet/WorksheetBasics.h"

#include <QFile>

#include "study/StudyGrids.h"
#include "study/StudyText.h"
#include "text/NumberText.h"

namespace study {

namespace {

constexpr int kAnnualDividendColumn = 4;
constexpr int kAnnualNetProfitColumn = 7;
constexpr int kAnnualTaxColumn = 8;
constexpr int kAnnualCashFlowColumn = 9;

// A figure of fiscal year `year` (1 to 10) as the annual grid shows it: rounded to its column's
// places, which is what the worksheet has always read.
QString annualShown(const StudyLines &lines, int column, int year)
{
    const QString &stored = lines[annualColumnLine(column) + year - 1];
    return stored.isEmpty() ? QString() : text::format(text::toNumber(stored), annualColumnMask(column));
}

// Line 252 lists the five high P/E values, then the five low ones.
size_t peItem(int row, bool high)
{
    return size_t(high ? row : worksheet::kPeRows + row);
}

QString peExclusionText(const std::array<bool, 10> &items)
{
    QString list;
    for (const bool item : items)
        list += item ? QStringLiteral("1,") : QStringLiteral("0,");
    return list;
}

// The high price of the zones shown before anything is zoned: the form's.
const QString kBlankHighPrice = QStringLiteral("HPrice");

// The worksheet's section 4 before anything is zoned, as the Analysis page's form shows it.
StudyDocument::ZonesShown blankZones()
{
    StudyDocument::ZonesShown blank;
    blank.zones.zoning = QStringLiteral("Selected High Price $________ minus Selected Low Price $_________ = "
                                        "$_________  Range.     1/3 of Range = ________");
    blank.zones.buyZoneText = worksheet::unzonedBuyZoneText({});
    blank.zones.holdZoneText = QStringLiteral("Hold Zone = $_______");
    blank.zones.sellZoneText = worksheet::unzonedSellZoneText({});
    blank.zones.recommendation = worksheet::kRecommendationForm;
    blank.highPrice = kBlankHighPrice;
    blank.currentPrice = QStringLiteral("PrPrice");
    blank.lowPrice = QStringLiteral("LPrice");
    return blank;
}

} // namespace

StudyDocument::StudyDocument(QObject *parent) : QObject(parent), m_zonesShown(blankZones()) {}

void StudyDocument::derivedStale()
{
    m_section2Stale = true;
    m_section3Stale = true;
    m_analysisStale = true;
    m_scoreStale = true;
    m_graphSeriesStale = true;
    m_graphFiguresStale = true;
}

void StudyDocument::setLines(const StudyLines &lines)
{
    m_lines = lines;
    derivedStale();
    emit changed(Change::Lines);
}

void StudyDocument::linesChanged(bool figuresStale)
{
    if (figuresStale)
        derivedStale();
    if (m_userEdits > 0)
        setModified(true);
    emit changed(Change::Lines);
}

void StudyDocument::setLine(int n, const QString &text)
{
    if (m_lines[n] == text)
        return;
    m_lines[n] = text;
    // No figure is worked out from the score's line.
    linesChanged(n != line::TotalScore);
}

void StudyDocument::edit(const std::function<void(StudyLines &)> &change)
{
    const StudyLines before = m_lines;
    change(m_lines);
    // Whatever was written, the computed figures are found again when next asked for.
    if (m_lines != before)
        linesChanged(true);
    else
        derivedStale();
}

void StudyDocument::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit changed(Change::Modified);
}

namespace {

QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    // A file larger than any study is none the study was read from or written as, and reading it
    // whole to say so could run the program out of memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestStudy)
        return {};
    return contentDigest(file.readAll());
}

} // namespace

void StudyDocument::setFile(const QString &path, const QByteArray &digest)
{
    m_fileDigest = path.isEmpty() ? QByteArray() : !digest.isEmpty() ? digest : fileDigest(path);
    if (m_file == path)
        return;
    m_file = path;
    emit changed(Change::Links);
}

bool StudyDocument::fileChangedSince() const
{
    return !m_file.isEmpty() && QFile::exists(m_file) && fileDigest(m_file) != m_fileDigest;
}

void StudyDocument::setStockRowId(const QString &id)
{
    if (m_stockRowId == id)
        return;
    m_stockRowId = id;
    emit changed(Change::Links);
}

void StudyDocument::setHoldingRowId(const QString &id)
{
    if (m_holdingRowId == id)
        return;
    m_holdingRowId = id;
    emit changed(Change::Links);
}

void StudyDocument::setProjectionType(int type)
{
    if (m_projectionType == type)
        return;
    m_projectionType = type;
    // The library row stores the projection, whether or not it moves a figure.
    if (m_userEdits > 0)
        setModified(true);
    else
        m_rowKept.projectionType = type;
    m_graphFiguresStale = true;
    emit changed(Change::Links);
}

void StudyDocument::setQuoteDate(const QString &date)
{
    if (m_quoteDate == date)
        return;
    m_quoteDate = date;
    // Only the library row keeps the date: no line changes with it.
    if (m_userEdits > 0)
        setModified(true);
    else
        m_rowKept.quoteDate = date;
    emit changed(Change::Row);
}

void StudyDocument::setDescription(const QString &text)
{
    if (m_description == text)
        return;
    m_description = text;
    if (m_userEdits > 0)
        setModified(true);
    else
        m_rowKept.description = text;
    emit changed(Change::Row);
}

void StudyDocument::setNotes(const QString &text)
{
    if (m_notes == text)
        return;
    m_notes = text;
    // Line 14 flattens the line breaks the library row keeps, so an edit that only moves one
    // changes no line and must mark the study here.
    if (m_userEdits > 0)
        setModified(true);
    else
        m_rowKept.notes = text;
    emit changed(Change::Row);
}

void StudyDocument::keepRowContents()
{
    m_rowKept = {m_quoteDate, m_description, m_notes, m_projectionType, m_lines};
}

void StudyDocument::forgetRowContents()
{
    m_rowKept = {};
}

bool StudyDocument::rowLacksChanges() const
{
    // Only a change marks: what moved outside the user's edits (a graph drawn, a figure worked out)
    // is none.
    if (!m_modified)
        return false;
    // A file loses only notes with line breaks: on one line they are whole in the notes line.
    const bool notesLack = m_notes != m_rowKept.notes && (m_rowKept.lines || notesLine(m_notes) != m_notes);
    if (m_quoteDate != m_rowKept.quoteDate || m_description != m_rowKept.description ||
        m_projectionType != m_rowKept.projectionType || notesLack)
        return true;
    if (!m_rowKept.lines)
        return false;
    // The version stamp names the program that last wrote the study, not a change of it.
    StudyLines held = *m_rowKept.lines;
    held[line::VersionStamp] = m_lines[line::VersionStamp];
    return held != m_lines;
}

void StudyDocument::setExtraQuarters(int count)
{
    m_graphFiguresStale = true;
    if (m_extraQuarters == count)
        return;
    m_extraQuarters = count;
    emit changed(Change::Quarters);
}

void StudyDocument::setQuartersReported(bool reported)
{
    if (m_quartersReported == reported)
        return;
    m_quartersReported = reported;
    m_graphFiguresStale = true;
    emit changed(Change::Quarters);
}

void StudyDocument::setYearLeftOut(int year, bool leftOut)
{
    if (year < 0 || year >= m_yearsLeftOut.size() || m_yearsLeftOut[year] == leftOut)
        return;
    m_yearsLeftOut[year] = leftOut;
    derivedStale();
    emit changed(Change::YearsLeftOut);
}

worksheet::YearFlags StudyDocument::yearFlags() const
{
    worksheet::YearFlags flags{};
    for (int n = 0; n < int(flags.size()) && n < m_yearsLeftOut.size(); ++n)
        flags[size_t(n)] = m_yearsLeftOut[n];
    return flags;
}

void StudyDocument::setYearsLeftOut(const QList<bool> &leftOut)
{
    if (m_yearsLeftOut == leftOut)
        return;
    m_yearsLeftOut = leftOut;
    derivedStale();
    emit changed(Change::YearsLeftOut);
}

const worksheet::Section2 &StudyDocument::section2() const
{
    if (m_section2Stale) {
        m_section2 = worksheet::section2(m_lines, yearFlags());
        m_section2Stale = false;
    }
    return m_section2;
}

const score::Result &StudyDocument::score() const
{
    if (m_scoreStale) {
        const worksheet::Section2 &s = section2();
        score::Sources sources;
        for (int r = 0; r < worksheet::kSection2Rows; ++r) {
            sources.section2Latest[size_t(r)] = s.cells[size_t(r)][9];
            sources.section2Trend[size_t(r)] = s.cells[size_t(r)][worksheet::kTrendColumn];
        }
        const Valuation v = valuation();
        sources.latestPayout = v.latestPayout;
        sources.PEGratio = v.pegRatio;
        sources.RV = v.relativeValue;
        m_score = score::evaluate(m_lines, sources);
        m_scoreStale = false;
    }
    return m_score;
}

void StudyDocument::setGraphScales(const GraphScales &scales)
{
    if (m_graphScales == scales)
        return;
    m_graphScales = scales;
    m_graphFiguresStale = true;
}

void StudyDocument::setQuarterlyEps(const std::array<double, 5> &eps)
{
    m_graphFiguresStale = true;
    if (m_quarterlyEps == eps)
        return;
    m_quarterlyEps = eps;
    emit changed(Change::Quarters);
}

semilog::PassInput StudyDocument::graphInput() const
{
    namespace line = study::line;
    semilog::PassInput in;
    in.lastEpsYearIndex = m_lines[line::LastEPSYearIndex];
    for (int row = 0; row < kYears; ++row)
        in.epsCells[size_t(row)] = m_lines[line::AnnualEPS + row];
    in.sScaleFactor = m_graphScales.sales;
    in.pScaleFactor = m_graphScales.pretax;
    in.cScaleFactor = m_graphScales.cashFlow;
    in.ExtraCycles = m_graphScales.extraCycles;
    for (int i = 0; i < int(in.DontPlot.size()) && i < m_yearsLeftOut.size(); ++i)
        in.DontPlot[size_t(i)] = m_yearsLeftOut[i];
    for (int year = 1; year <= kYears; ++year)
        in.cashDontPlot[size_t(year)] = m_lines[line::AnnualCashFlow + year - 1].trimmed().isEmpty();
    in.PretaxPlotSymbol = semilog::thirdSeriesSymbol(m_lines);
    in.currentPrice = m_lines[line::CurrentPrice];
    in.yearHigh = m_lines[line::FiftyTwoWeekHigh];
    in.yearLow = m_lines[line::FiftyTwoWeekLow];
    // The 52-week bar and the results box as the Company Data page shows them.
    in.yearHighField = fieldAmountShown(in.yearHigh);
    in.yearLowField = fieldAmountShown(in.yearLow);
    const QuarterValues quarters = quarterValues(m_lines);
    in.lastQuarter = latestQuarter(quarters[4][1], quarters[0][1], quarters[4][0], quarters[0][0]).cells;
    in.quarterEnds = m_lines[line::QuarterEndDate];
    in.numQtrs = m_extraQuarters;
    in.plotqtrs = m_quartersReported;
    in.QTRdata = m_quarterlyEps;
    in.ProjectionType = m_projectionType;
    in.EstEPSGrowth = epsGrowth();
    // The estimates as the Graph page shows them, to two places.
    if (!m_lines[line::EstimatedEPSGrowth].isEmpty())
        in.EstEPSGrowthShown = growthPercent(m_lines[line::EstimatedEPSGrowth], u"-#.00");
    if (!m_lines[line::EstimatedSalesGrowth].isEmpty())
        in.EstSalesGrowth = growthPercent(m_lines[line::EstimatedSalesGrowth], u"-#.00");
    return in;
}

const SSGgraph &StudyDocument::graphSeries() const
{
    if (m_graphSeriesStale) {
        const auto rows = semilog::graphRows(m_lines);
        m_graphSeries = SSGgraph();
        semilog::fillPlot(m_graphSeries, QList<semilog::GraphRow>(rows.begin(), rows.end()));
        m_graphSeriesStale = false;
    }
    return m_graphSeries;
}

std::array<double, 11> StudyDocument::graphEps() const
{
    std::array<double, 11> byYear{};
    const QList<double> &eps = graphSeries().eYvalue;
    for (int year = 0; year < int(byYear.size()) && year < eps.size(); ++year)
        byYear[size_t(year)] = eps[year];
    return byYear;
}

const semilog::GraphFigures &StudyDocument::graphFigures() const
{
    if (m_graphFiguresStale) {
        m_graphFigures = semilog::screenFigures(graphSeries(), graphInput());
        m_graphFiguresStale = false;
    }
    return m_graphFigures;
}

void StudyDocument::takeGraphFigures()
{
    namespace line = study::line;
    const semilog::PassInput in = graphInput();
    const semilog::GraphFigures figures = graphFigures();
    const semilog::SeriesScales factors =
        semilog::screenScaleFactors(in.sScaleFactor, in.pScaleFactor, in.cScaleFactor);
    GraphScales scales = m_graphScales;
    scales.sales = factors.sales;
    scales.pretax = factors.pretax;
    scales.cashFlow = factors.cashFlow;
    setGraphScales(scales);
    if (in.lastEpsYearIndex.isEmpty())
        setLine(line::LastEPSYearIndex, epsYearIndex(m_lines));
    setLine(line::HistoricalEPSGrowth, semilog::trendRateLine(figures.eps));
    setLine(line::EPSGrowthRSquared, semilog::trendR2Line(figures.eps));
    setLine(line::HistoricalSalesGrowth, semilog::trendRateLine(figures.sales));
    setLine(line::SalesGrowthRSquared, semilog::trendR2Line(figures.sales));
    Projection projection = m_projection;
    // Where the projection starts, also without an estimate: an EPS typed there implies one.
    const std::optional<semilog::EpsStart> &start = figures.epsStart;
    projection.lastYear = start ? float(start->base) : 0;
    projection.lastEps = start ? start->eps : 0;
    m_graphProjected = figures.epsProjection ? figures.epsProjection->projected : QString();
    projection.eps = float(text::toNumber(m_graphProjected));
    // Signed: a negative projection must not come back positive. An estimate the graph projects
    // nothing from (a year without sales) leaves no projected sales to work from.
    if (const auto &sales = figures.salesProjection)
        projection.sales = text::toNumber(text::format(double(m_graphScales.sales) * sales->plotted, u"-#.00"));
    else if (!in.EstSalesGrowth.isEmpty())
        projection.sales = 0;
    m_projection = projection;
}

const worksheet::PeHistory &StudyDocument::section3() const
{
    if (m_section3Stale) {
        m_section3 =
            worksheet::peHistory(m_lines, yearFlags(), m_lines[line::FiftyTwoWeekLow], m_lines[line::FiftyTwoWeekHigh],
                                 annualShown(m_lines, kAnnualDividendColumn, 10));
        m_section3Stale = false;
    }
    return m_section3;
}

void StudyDocument::setAnalysisEntries(const worksheet::AnalysisEntries &entries)
{
    if (m_analysisEntries == entries)
        return;
    m_analysisEntries = entries;
    m_analysisStale = true;
    m_scoreStale = true;
    emit changed(Change::Analysis);
}

void StudyDocument::setTypedOver(const TypedOver &typed)
{
    if (m_typedOver == typed)
        return;
    m_typedOver = typed;
    emit changed(Change::Marks);
}

void StudyDocument::setWeightedPE(const WeightedPE &weighted)
{
    if (m_weightedPE == weighted)
        return;
    m_weightedPE = weighted;
    emit changed(Change::Marks);
}

std::array<bool, 10> StudyDocument::peValuesLeftOut() const
{
    return peExclusions(m_lines[line::PEExclusionList]);
}

void StudyDocument::setPeValueLeftOut(int row, bool high, bool leftOut)
{
    if (row < 0 || row >= worksheet::kPeRows)
        return;
    std::array<bool, 10> items = peValuesLeftOut();
    items[peItem(row, high)] = leftOut;
    setLine(line::PEExclusionList, peExclusionText(items));
}

bool StudyDocument::peValueMarked(int row, bool high) const
{
    return row >= 0 && row < worksheet::kPeRows && m_peMarks[peItem(row, high)];
}

void StudyDocument::markPeValuesAsStored()
{
    m_peMarks = peValuesLeftOut();
}

void StudyDocument::markNmfPeValues(const worksheet::PeHistory &history)
{
    // Marks only: a figure that becomes meaningful again keeps its mark until clicked.
    for (int row = 0; row < worksheet::kPeRows; ++row) {
        const worksheet::PeHistoryRow &r = history.rows[size_t(row)];
        if (r.peHighNmf)
            m_peMarks[peItem(row, true)] = true;
        if (r.peLowNmf)
            m_peMarks[peItem(row, false)] = true;
    }
}

void StudyDocument::markPeYear(int year, bool leftOut)
{
    // The P/E history holds fiscal years 6 to 10.
    const int row = year - 6;
    if (row < 0 || row >= worksheet::kPeRows)
        return;
    m_peMarks[peItem(row, true)] = leftOut;
    m_peMarks[peItem(row, false)] = leftOut;
}

void StudyDocument::flipPeValueMark(int row, bool high)
{
    if (row < 0 || row >= worksheet::kPeRows)
        return;
    m_peMarks[peItem(row, high)] = !m_peMarks[peItem(row, high)];
}

QString StudyDocument::peMarkList() const
{
    return peExclusionText(m_peMarks);
}

void StudyDocument::storePeMarks()
{
    setLine(line::PEExclusionList, peMarkList());
}

worksheet::PeAverage StudyDocument::averagePE(bool high) const
{
    const worksheet::PeHistory &history = section3();
    if (history.processedRows == 0)
        return {};
    const std::array<bool, 10> leftOut = peValuesLeftOut();
    const int column = high ? worksheet::ColPeHigh : worksheet::ColPeLow;
    std::array<worksheet::PeCell, worksheet::kPeRows> cells;
    for (int row = 0; row < worksheet::kPeRows; ++row) {
        const worksheet::PeHistoryRow &r = history.rows[size_t(row)];
        const bool nmf = high ? r.peHighNmf : r.peLowNmf;
        cells[size_t(row)] = {r.cells[size_t(column)], nmf || leftOut[size_t(high ? row : worksheet::kPeRows + row)]};
    }
    return worksheet::averagePE(cells);
}

QString StudyDocument::averagePERatio() const
{
    return worksheet::averagePERatio(averagePE(true).text, averagePE(false).text);
}

std::array<QString, 4> StudyDocument::latestQuarterEps() const
{
    // The grid's rows 1 to 4: row 0 is the quarter a year before the latest.
    const QuarterValues quarters = quarterValues(m_lines);
    return {quarters[1][1], quarters[2][1], quarters[3][1], quarters[4][1]};
}

QString StudyDocument::lastYearEps() const
{
    const QString &eps = m_lines[line::AnnualEPS + 9];
    return worksheet::isEmptyLine(eps) ? QString() : text::format(text::toNumber(eps), u"#.00");
}

void StudyDocument::setYieldAsPercent(bool percent)
{
    if (m_yieldAsPercent == percent)
        return;
    m_yieldAsPercent = percent;
    m_analysisStale = true;
    m_scoreStale = true;
    emit changed(Change::Analysis);
}

void StudyDocument::setZoning(const QString &type)
{
    if (m_zoning == type)
        return;
    m_zoning = type;
    m_analysisStale = true;
    emit changed(Change::Analysis);
}

QString StudyDocument::selectedLowPrice() const
{
    const QString &selected = m_lines[line::SelectedLowPrice];
    if (selected.isEmpty())
        return m_analysisEntries.lowPrice;
    // One stored at or below 0 is no low price.
    const std::optional<double> price = worksheet::priceOf(selected);
    return price ? text::format(*price, u"-#.0") : QString();
}

const worksheet::Analysis &StudyDocument::analysis() const
{
    if (m_analysisStale) {
        worksheet::AnalysisInput in;
        in.entries = m_analysisEntries;
        in.thirds = text::sameWord(m_zoning, u"Normal");
        in.currentPrice = m_lines[line::CurrentPrice];
        in.avePayoutLabel = section3().avePayout;
        in.avePE = averagePERatio();
        in.currentDividend = m_lines[line::CurrentDividend];
        in.quarterEps = latestQuarterEps();
        in.epsSeries = graphEps();
        in.leftOut = yearFlags();
        in.yieldAsPercent = m_yieldAsPercent;
        m_analysis = worksheet::analysis(in);
        m_analysisStale = false;
        keepZones();
    }
    return m_analysis;
}

void StudyDocument::keepZones() const
{
    if (m_analysis.zones)
        m_zonesShown = {*m_analysis.zones, m_analysis.highPrice, m_lines[line::CurrentPrice],
                        m_analysisEntries.lowPrice};
    // Zones drawn up to an earlier forecast high are none of a study that projects none.
    else if (m_analysis.highPrice.isEmpty() && !m_zonesShown.unzoned())
        m_zonesShown = blankZones();
    // Nothing zoned yet still bounds the buy zone by a low price chosen, the sell zone by a forecast
    // high there is.
    if (m_zonesShown.unzoned()) {
        m_zonesShown.zones.buyZoneText = worksheet::unzonedBuyZoneText(selectedLowPrice());
        m_zonesShown.zones.sellZoneText = worksheet::unzonedSellZoneText(m_analysis.highPrice);
    }
}

bool StudyDocument::ZonesShown::unzoned() const
{
    return highPrice == kBlankHighPrice;
}

const StudyDocument::ZonesShown &StudyDocument::zonesShown() const
{
    // Zones worked out now win over a zoning line cleared since.
    analysis();
    keepZones();
    return m_zonesShown;
}

void StudyDocument::clearZoningLine()
{
    if (m_zonesShown.zones.zoning.isEmpty())
        return;
    m_zonesShown.zones.zoning.clear();
    emit changed(Change::Marks);
}

void StudyDocument::clearLowPrice()
{
    m_lowPriceEntered = false;
    setLine(line::SelectedLowPrice, QString());
    // Nor the up/down ratio of a low price no longer chosen.
    setLine(line::UpDownRatio, QString());
    enterAnalysis([](worksheet::AnalysisEntries &entries) { entries.lowPrice.clear(); });
    m_zonesShown = blankZones();
    emit changed(Change::Marks);
}

std::optional<worksheet::Preferred> StudyDocument::preferred() const
{
    worksheet::PreferredInput in;
    in.sharesAuthorized = m_lines[line::CommonSharesAuthorized];
    in.sharesIssued = m_lines[line::CommonSharesIssued];
    in.preferredDividend = m_lines[line::PreferredDividend];
    in.projectedSales = m_projection.sales;
    in.yearInUse = worksheet::latestYearInUse(yearFlags());
    if (in.yearInUse > 0)
        in.taxRate = annualShown(m_lines, kAnnualTaxColumn, in.yearInUse);
    in.averageMargin = section2().cells[0][worksheet::kAverageColumn];
    return worksheet::preferredProcedure(in);
}

std::optional<worksheet::Preferred> StudyDocument::workOutPreferredEps()
{
    std::optional<worksheet::Preferred> result = preferred();
    // Without projected sales there is none, and no growth rate from one found before.
    if (!result) {
        m_preferredEps = {};
        return result;
    }
    PreferredEps found = m_preferredEps;
    found.year = worksheet::latestYearInUse(yearFlags());
    if (result->eps)
        found.eps = float(*result->eps);
    m_preferredEps = found;
    setLine(line::PreferredProcedureEPS, result->line);
    return result;
}

std::optional<float> StudyDocument::workOutPreferredRate()
{
    worksheet::PreferredRateInput in;
    in.preferred = m_preferredEps.eps;
    in.preferredYear = m_preferredEps.year;
    in.projectionType = m_projectionType;
    in.quarters = m_extraQuarters;
    in.quarterlyEps = m_quarterlyEps;
    in.epsSeries = graphEps();
    in.leftOut = yearFlags();
    const worksheet::PreferredRate rate = worksheet::preferredRate(in);
    m_projection.lastYear = rate.startYear;
    if (rate.startEps)
        m_projection.lastEps = *rate.startEps;
    return rate.rate;
}

bool StudyDocument::takeNewProjection()
{
    // A graph that no longer projects (its estimate emptied, no EPS to start from) takes its
    // projection away: nothing claims one.
    const QString projected = m_graphProjected;
    if (projected == m_projectionTaken)
        return false;
    m_projectionTaken = projected;
    setLine(line::ProjectedEPS, projected);
    worksheet::AnalysisEntries entries = m_analysisEntries;
    entries.projectedEps = projected;
    setAnalysisEntries(entries);
    return true;
}

void StudyDocument::keepProjectedEps()
{
    // An empty line 141 has no projection of its own: the graph's is taken. Where the graph
    // projects nothing, the EPS stays until it does.
    const QString &stored = m_lines[line::ProjectedEPS];
    const auto &eps = graphFigures().epsProjection;
    m_projectionTaken = stored.isEmpty() || !eps ? QString() : eps->projected;
}

void StudyDocument::takeStoredProjection()
{
    // Section 3 stores the projected EPS in use as line 150. With an EPS growth estimate that is
    // line 141, which the graph's projection replaces in the work-out; without one, line 150 as
    // stored, or line 141 in a study that never showed its Analysis page.
    const QString &shown = m_lines[line::ProjectedEPSShown];
    const bool estimated = !epsGrowth().isEmpty();
    QString projected = estimated || shown.isEmpty() ? m_lines[line::ProjectedEPS] : shown;
    if (!estimated && !projected.trimmed().isEmpty()) {
        // The growth it implies from where the graph's projection starts, as typing it on the
        // Analysis page gives, so that the graph projects it; from no start, no projection.
        const std::optional<semilog::EpsStart> &start = graphFigures().epsStart;
        const std::optional<double> rate =
            start ? worksheet::impliedGrowthRate(text::toNumber(projected), start->eps, start->base) : std::nullopt;
        if (rate)
            setLine(line::EstimatedEPSGrowth, worksheet::plainText(*rate / 100));
        else
            projected.clear();
    }
    enterAnalysis([&projected](worksheet::AnalysisEntries &e) { e.projectedEps = projected; });
    m_projectionTaken = m_lines[line::ProjectedEPS];
}

void StudyDocument::clearProjection()
{
    m_projectionTaken.clear();
    setLine(line::EstimatedEPSGrowth, QString());
    setLine(line::ProjectedEPS, QString());
    setLine(line::ProjectedEPSShown, QString());
    enterAnalysis([](worksheet::AnalysisEntries &e) { e.projectedEps.clear(); });
    markTypedOver(&TypedOver::projectedEps, false);
}

void StudyDocument::startStudy()
{
    m_projection = {};
    m_graphProjected.clear();
    m_preferredEps = {};
    m_projectionTaken.clear();
    m_analysisEntries = {};
    m_quarterlyEps = {};
    m_peMarks = {};
    m_graphScales = {};
    m_typedOver = {};
    m_weightedPE = {};
    m_ownAverages = {};
    m_ownAveragesTaken = false;
    m_lowPriceEntered = false;
    m_zonesShown = blankZones();
    derivedStale();
}

QStringList StudyDocument::worksheetInputs() const
{
    // The pretax income (41-50) is derived from the net income and tax rates listed here.
    const std::pair<int, int> ranges[] = {
        {line::AnnualHighPrice, line::AnnualPretaxProfit - 1},
        {line::AnnualNetProfit, line::CurrentPrice},
        {line::CurrentDividend, line::PotentialDilution},
        {line::PreferredDividend, line::PreferredDividend},
        {line::AnnualLongTermDebt, line::AnnualCashFlow + kYears - 1},
        {line::QuarterSales, line::QuarterDividend + kQuarters - 1},
        {line::FiscalYearEnd, line::FiscalYearEnd},
        {line::QuarterEndDate, line::QuarterEndDate},
        {line::QuarterPretaxProfit, line::QuarterPretaxProfit + kQuarters - 1},
    };
    QStringList inputs;
    for (const auto &[first, last] : ranges) {
        for (int n = first; n <= last; ++n)
            inputs.append(m_lines[n]);
    }
    inputs.append(QString::number(m_extraQuarters) + (m_quartersReported ? u'+' : u'-'));
    inputs.append(QString::number(m_projectionType));
    for (const double eps : m_quarterlyEps)
        inputs.append(QString::number(eps, 'g', 17));
    return inputs;
}

void StudyDocument::derivePretaxProfit()
{
    std::array<semilog::AnnualGraphCells, kYears> annual;
    for (int year = 1; year <= kYears; ++year)
        annual[size_t(year - 1)] = {annualShown(m_lines, kAnnualNetProfitColumn, year),
                                    annualShown(m_lines, kAnnualTaxColumn, year),
                                    annualShown(m_lines, kAnnualCashFlowColumn, year)};
    // The grid writes the derived pretax income alone; the figures are found again only if it did.
    std::array<QString, kYears> pretax;
    for (int year = 0; year < kYears; ++year)
        pretax[size_t(year)] = m_lines[line::AnnualPretaxProfit + year];
    semilog::graphDataGrid(m_lines, annual);
    for (int year = 0; year < kYears; ++year) {
        if (m_lines[line::AnnualPretaxProfit + year] != pretax[size_t(year)]) {
            derivedStale();
            emit changed(Change::Lines);
            break;
        }
    }
}

void StudyDocument::storeAnalysisLines(const worksheet::Analysis &a)
{
    setLine(line::ProjectedHighPrice, a.highPrice);
    setLine(line::CalculatedLowPrice, a.calculatedLowLine);
    // A low price stored at or below 0 is none, as one typed so is: neither it nor a ratio to it is
    // kept.
    if (const QString &low = m_lines[line::SelectedLowPrice]; !low.isEmpty() && !worksheet::hasPrice(low)) {
        setLine(line::SelectedLowPrice, QString());
        setLine(line::UpDownRatio, QString());
    }
    // Without a selected low price there is nothing to zone: line 133 stays as it is. Without a
    // forecast high price there is no ratio to the high to keep.
    if (a.zones)
        setLine(line::UpDownRatio, a.zones->upDown);
    else if (a.highPrice.isEmpty())
        setLine(line::UpDownRatio, QString());
    const worksheet::Section5 &s = a.section5;
    if (s.currentYieldLine)
        setLine(line::CurrentYield, *s.currentYieldLine);
    setLine(line::ProjectedAnnualReturn, s.annualReturnLine);
    if (s.projectedPELine)
        setLine(line::ProjectedPERatio, *s.projectedPELine);
}

QString StudyDocument::storedAverage(const QString &shown)
{
    // An average of nothing (0 where no P/E counts, or no number) stays empty: stored as 0 it
    // would be read as one the user typed.
    const std::optional<double> average = text::typedNumber(shown);
    return average && *average != 0 ? text::format(*average, u"-#.0") : QString();
}

void StudyDocument::storeFiguresInUse()
{
    // One change: what follows the lines, the score among them, follows once.
    const QString high = storedAverage(m_analysisEntries.aveHighPE);
    const QString low = storedAverage(m_analysisEntries.aveLowPE);
    const QString &projected = m_analysisEntries.projectedEps;
    edit([&](StudyLines &lines) {
        lines[line::AverageHighPE] = high;
        lines[line::AverageLowPE] = low;
        lines[line::ProjectedEPS] = projected;
        lines[line::ProjectedEPSShown] = projected;
    });
    keepScoreLine();
}

void StudyDocument::keepScoreLine()
{
    // Quietly: rating the study is no change of its own, and a page shown writes no change.
    m_lines[line::TotalScore] = QString::number(score().total);
}

StudyDocument::Valuation StudyDocument::valuation() const
{
    const worksheet::Analysis &a = analysis();
    Valuation v;
    v.latestPayout = section3().rows[worksheet::kPeRows - 1].cells[worksheet::ColPayout];
    v.pegRatio = a.peg.pegRatio;
    v.relativeValue = a.section5.rv;
    if (!a.section5.fiveYearYield.isEmpty())
        v.fiveYearYield = a.section5.fiveYearYieldValue;
    return v;
}

} // namespace study
