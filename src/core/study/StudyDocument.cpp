#include "study/StudyDocument.h"

#include <QCryptographicHash>
#include <QFile>

namespace study {

StudyDocument::StudyDocument(QObject *parent) : QObject(parent) {}

void StudyDocument::derivedStale()
{
    m_section2Stale = true;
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

namespace {

QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

} // namespace

void StudyDocument::setFile(const QString &path)
{
    m_fileDigest = path.isEmpty() ? QByteArray() : fileDigest(path);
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
        worksheet::YearFlags flags{};
        for (int n = 0; n < int(flags.size()) && n < m_yearsLeftOut.size(); ++n)
            flags[size_t(n)] = m_yearsLeftOut[n];
        m_section2 = worksheet::section2(m_lines, flags);
        m_section2Stale = false;
    }
    return m_section2;
}

void StudyDocument::setValuation(const Valuation &valuation)
{
    if (m_valuation == valuation)
        return;
    m_valuation = valuation;
    m_scoreStale = true;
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
        sources.latestPayout = m_valuation.latestPayout;
        sources.PEGratio = m_valuation.pegRatio;
        sources.RV = m_valuation.relativeValue;
        m_score = score::evaluate(m_lines, sources);
        m_scoreStale = false;
    }
    return m_score;
}

} // namespace study
