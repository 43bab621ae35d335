#include "study/StudyDocument.h"

#include "study/StudyGrids.h"
#include "text/NumberText.h"

namespace study {

namespace {

constexpr int kAnnualDividendColumn = 4;
constexpr int kAnnualTaxColumn = 8;

// A figure of fiscal year `year` (1 to 10) as the annual grid shows it: rounded to its column's
// places, which is what the worksheet has always read.
QString annualShown(const StudyLines &lines, int column, int year)
{
    const QString &stored = lines[annualColumnLine(column) + year - 1];
    return stored.isEmpty() ? QString() : text::format(text::toNumber(stored), annualColumnMask(column));
}

worksheet::YearFlags yearFlags(const QList<bool> &leftOut)
{
    worksheet::YearFlags flags{};
    for (int n = 0; n < int(flags.size()) && n < leftOut.size(); ++n)
        flags[size_t(n)] = leftOut[n];
    return flags;
}

} // namespace

StudyDocument::StudyDocument(QObject *parent) : QObject(parent) {}

void StudyDocument::derivedStale()
{
    m_section2Stale = true;
    m_section3Stale = true;
    m_analysisStale = true;
    m_scoreStale = true;
}

void StudyDocument::setLines(const StudyLines &lines)
{
    m_lines = lines;
    derivedStale();
    emit changed(Change::Lines);
}

void StudyDocument::setLine(int n, const QString &text)
{
    if (m_lines[n] == text)
        return;
    m_lines[n] = text;
    derivedStale();
    emit changed(Change::Lines);
}

StudyLines &StudyDocument::editLines()
{
    // Whatever is written through it, the computed figures are found again when next asked for.
    derivedStale();
    return m_lines;
}

void StudyDocument::linesEdited()
{
    derivedStale();
    emit changed(Change::Lines);
}

void StudyDocument::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit changed(Change::Modified);
}

void StudyDocument::setFile(const QString &path)
{
    if (m_file == path)
        return;
    m_file = path;
    emit changed(Change::Links);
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
    emit changed(Change::Links);
}

void StudyDocument::setQuoteDate(const QString &date)
{
    if (m_quoteDate == date)
        return;
    m_quoteDate = date;
    emit changed(Change::Row);
}

void StudyDocument::setDescription(const QString &text)
{
    if (m_description == text)
        return;
    m_description = text;
    emit changed(Change::Row);
}

void StudyDocument::setYearLeftOut(int year, bool leftOut)
{
    if (year < 0 || year >= m_yearsLeftOut.size() || m_yearsLeftOut[year] == leftOut)
        return;
    m_yearsLeftOut[year] = leftOut;
    derivedStale();
    emit changed(Change::YearsLeftOut);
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
        m_section2 = worksheet::section2(m_lines, yearFlags(m_yearsLeftOut));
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

const worksheet::PeHistory &StudyDocument::section3() const
{
    if (m_section3Stale) {
        m_section3 =
            worksheet::peHistory(m_lines, yearFlags(m_yearsLeftOut), m_lines[line::FiftyTwoWeekLow],
                                 m_lines[line::FiftyTwoWeekHigh], annualShown(m_lines, kAnnualDividendColumn, 10));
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

void StudyDocument::setAnalysisSources(const AnalysisSources &sources)
{
    if (m_analysisSources == sources)
        return;
    m_analysisSources = sources;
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

const worksheet::Analysis &StudyDocument::analysis() const
{
    if (m_analysisStale) {
        worksheet::AnalysisInput in;
        in.entries = m_analysisEntries;
        in.thirds = text::sameWord(m_zoning, u"Normal");
        in.currentPrice = m_lines[line::CurrentPrice];
        in.avePayoutLabel = section3().avePayout;
        in.avePE = m_analysisSources.avePE;
        in.currentDividend = m_lines[line::CurrentDividend];
        in.quarterEps = m_analysisSources.quarterEps;
        in.epsSeries = m_analysisSources.epsSeries;
        in.leftOut = yearFlags(m_yearsLeftOut);
        in.yieldAsPercent = m_analysisSources.yieldAsPercent;
        m_analysis = worksheet::analysis(in);
        m_analysisStale = false;
    }
    return m_analysis;
}

std::optional<worksheet::Preferred> StudyDocument::preferred() const
{
    worksheet::PreferredInput in;
    in.sharesAuthorized = m_lines[line::CommonSharesAuthorized];
    in.sharesIssued = m_lines[line::CommonSharesIssued];
    in.preferredDividend = m_lines[line::PreferredDividend];
    in.projectedSales = m_projection.sales;
    in.yearInUse = worksheet::latestYearInUse(yearFlags(m_yearsLeftOut));
    if (in.yearInUse > 0)
        in.taxRate = annualShown(m_lines, kAnnualTaxColumn, in.yearInUse);
    in.averageMargin = section2().cells[0][worksheet::kAverageColumn];
    return worksheet::preferredProcedure(in);
}

StudyDocument::Valuation StudyDocument::valuation() const
{
    const worksheet::Analysis &a = analysis();
    Valuation v;
    v.latestPayout = section3().rows[worksheet::kPeRows - 1].cells[worksheet::ColPayout];
    v.pegRatio = a.peg.pegRatio;
    v.relativeValue = a.section5.rv;
    v.fiveYearYield = a.section5.fiveYearYieldValue;
    return v;
}

} // namespace study
