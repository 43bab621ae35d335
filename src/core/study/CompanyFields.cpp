/*
 * Translates between the values a study stores as text and what the company fields show: popup
 * rows and codes, dates, percentages and the one-line form of the notes. The row functions accept
 * several spellings, while the code tables hold one for each row, so reading a code and writing it
 * back may change its spelling. An unset optional means there is nothing to show from these
 * inputs. notesLine and givesNotesLine must agree on what counts as a line break, and so share
 * forEachNotesLineChar for notes that hold more than plain LF breaks.
 */
#include "study/CompanyFields.h"

#include "study/StudyGrids.h"
#include "text/NumberText.h"

#include <array>

using text::format;
using text::sameWord;
using text::toNumber;

namespace study {

namespace {

// Indexed by the rows that exchangeRow returns, as is the table of names below; a change of order
// must be made in all three. The two tables differ in row 1, stored as "ASE" and shown as "AMEX".
const std::array<QString, kExchangeRows> kExchangeCodes = {
    QStringLiteral("NYSE"), QStringLiteral("ASE"),   QStringLiteral("NASDAQ"),
    QStringLiteral("TSX"),  QStringLiteral("Other"),
};

const std::array<QString, kExchangeRows> kExchangeNames = {
    QStringLiteral("NYSE"), QStringLiteral("AMEX"),  QStringLiteral("NASDAQ"),
    QStringLiteral("TSX"),  QStringLiteral("Other"),
};

const std::array<QString, kDataSourceRows> kDataSourceCodes = {
    QStringLiteral("V"), QStringLiteral("BI"),   QStringLiteral("StkCntrl"),
    QStringLiteral("M"), QStringLiteral("Vexo"), QStringLiteral("Other"),
};

bool beginsWith(QStringView text, QStringView code)
{
    return text.startsWith(code, Qt::CaseInsensitive);
}

} // namespace

int exchangeRow(QStringView code)
{
    if (beginsWith(code, u"NY"))
        return 0;
    // "AMEX" does not begin with "AS", so the name shown needs a test of its own.
    if (beginsWith(code, u"AS") || sameWord(code, u"AMEX"))
        return 1;
    if (beginsWith(code, u"TSX"))
        return 3;
    if (sameWord(code, u"Other"))
        return 4;
    // A code that matches none of the tests counts as NASDAQ, not as "Other".
    return 2;
}

QString exchangeCode(int row)
{
    return row >= 0 && row < kExchangeRows ? kExchangeCodes[size_t(row)] : QString();
}

QString exchangeName(int row)
{
    return row >= 0 && row < kExchangeRows ? kExchangeNames[size_t(row)] : QString();
}

int dataSourceRow(QStringView code)
{
    // Must come before the test for "V", which "Vexo" would also pass.
    if (sameWord(code, u"Vexo"))
        return 4;
    if (beginsWith(code, u"V"))
        return 0;
    // Three spellings share this row, but dataSourceCode gives back "BI" for it.
    if (sameWord(code, u"S") || sameWord(code, u"NAIC") || sameWord(code, u"BI"))
        return 1;
    if (sameWord(code, u"StkCntrl"))
        return 2;
    if (sameWord(code, u"M"))
        return 3;
    return 5;
}

QString dataSourceCode(int row)
{
    return row >= 0 && row < kDataSourceRows ? kDataSourceCodes[size_t(row)] : QString();
}

QString monthDays(qint64 month)
{
    static const char *const days[] = {"31", "28", "31", "30", "31", "30", "31", "31", "30", "31", "30", "31"};
    // The range test also guards the array index, which is one less than the month.
    return month >= 1 && month <= 12 ? QString::fromLatin1(days[month - 1]) : QString();
}

std::optional<QString> fiscalYearShown(QStringView fiscalYearEnd, QStringView lastFiscalYear)
{
    const QStringView end = beforeLineBreak(fiscalYearEnd);
    if (end.contains(u'/'))
        return end.toString();
    const double month = toNumber(end);
    // A month "6" with the last fiscal year "2023" shows "6/30/2023". A text that does not read as
    // a month from 1 to 12 falls through to the year alone.
    if (month > 0 && month < 13)
        return end.toString() + u'/' + monthDays(text::toInteger(end)) + u'/' + lastFiscalYear.toString();
    if (!lastFiscalYear.isEmpty())
        return lastFiscalYear.toString();
    return std::nullopt;
}

std::optional<QString> debtPercentage(QStringView debt, QStringView totalCapitalization)
{
    const double capitalization = toNumber(totalCapitalization);
    // Guards the division below; a debt of 25 on a capitalization of 200 gives 12.5 percent.
    if (capitalization == 0)
        return std::nullopt;
    return format(100 * toNumber(debt) / capitalization, u"-#.00");
}

bool debtPercentageIsHigh(QStringView percentage)
{
    // Exactly 35 is not high. On a text from debtPercentage the test sees the rounded figure, so
    // 35.004 is not high either.
    return toNumber(percentage) > 35;
}

QString institutionalSharesShown(QStringView institutionalShares)
{
    return format(toNumber(institutionalShares) / 1000, u"0,.0");
}

std::optional<QString> institutionalOwnership(QStringView institutionalShares, QStringView commonShares)
{
    const double common = toNumber(commonShares);
    if (common == 0)
        return std::nullopt;
    // Thousands of shares held against millions issued.
    const double percent = 10 * toNumber(institutionalShares) / (common * 100);
    // For example, 5000 thousand shares held of 20 million issued give 50000 / 2000 = 25 percent.
    return QStringLiteral("Institutional Ownership = ") + format(percent, u"0.0") + u'%';
}

QString sectorShown(QStringView sector)
{
    return sector.size() > 2 ? sector.toString() : QString();
}

QString aceEstimateLabel(QStringView analystGrowth)
{
    // Only an empty text means no estimate; a stored "0" is shown as a percentage.
    if (analystGrowth.isEmpty())
        return QStringLiteral("ACE Estimate =");
    return QStringLiteral("ACE 5-year EPS Growth Estimate: ") + growthPercent(analystGrowth, u"-#.0") + u'%';
}

QString growthPercent(QStringView fraction, QStringView mask)
{
    return format(toNumber(fraction) * 100, mask);
}

QString growthFraction(QStringView percent)
{
    // Four decimals keep two decimals of the percentage, so 12.34 survives the way to 0.1234 and
    // back.
    return format(toNumber(percent) / 100, u"-#.0000");
}

namespace {

// CR, LF, and the Unicode line and paragraph separators (U+2028, U+2029).
constexpr bool isLineBreak(char16_t c)
{
    // The cast back to 16 bits matters: the subtraction is done in int, where "A" gives -8167 and
    // would pass the test. Wrapped to 57369 it fails, and only the two separators give 0 or 1.
    return c == u'\n' || c == u'\r' || char16_t(c - u'\u2028') <= 1;
}

// Each character of the notes line the notes give, to `put` until it answers false: a line break
// (CR LF as one) becomes a blank. Whether every character was taken.
template <typename Put>
bool forEachNotesLineChar(QStringView notes, Put put)
{
    const char16_t *at = notes.utf16();
    const char16_t *const end = at + notes.size();
    while (at != end) {
        char16_t c = *at++;
        if (isLineBreak(c)) {
            // The end is checked before the next character is read, so a CR that closes the notes
            // still becomes one blank.
            if (c == u'\r' && at != end && *at == u'\n')
                ++at;
            c = u' ';
        }
        if (!put(c))
            return false;
    }
    return true;
}

} // namespace

QString notesLine(QStringView notes)
{
    // Written in place: the notes may run to megabytes, and appending a character at a time costs
    // many times the copy.
    QString line(notes.size(), Qt::Uninitialized);
    // The buffer is large enough because each character of the notes gives at most one of the
    // line.
    char16_t *out = reinterpret_cast<char16_t *>(line.data());
    forEachNotesLineChar(notes, [&out](char16_t c) {
        *out++ = c;
        return true;
    });
    // Each CR LF pair leaves one place unused at the end, which is uninitialized and must be cut
    // off.
    line.truncate(out - reinterpret_cast<const char16_t *>(line.constData()));
    return line;
}

bool givesNotesLine(QStringView notes, QStringView line)
{
    // Breaks can shorten the text but never lengthen it.
    if (line.size() > notes.size())
        return false;
    // Notes broken by LF alone, the usual kind, give a line as long, with a blank at each LF: the
    // parts between are compared whole, many times faster than a character at a time.
    if (!notes.contains(u'\r') && !notes.contains(QChar::LineSeparator) && !notes.contains(QChar::ParagraphSeparator)) {
        // Besides deciding the answer, equal lengths keep the slices and the index into the line
        // below within bounds.
        if (line.size() != notes.size())
            return false;
        for (qsizetype from = 0;;) {
            const qsizetype lf = notes.indexOf(u'\n', from);
            const qsizetype to = lf < 0 ? notes.size() : lf;
            if (notes.sliced(from, to - from) != line.sliced(from, to - from))
                return false;
            if (lf < 0)
                return true;
            if (line[lf] != u' ')
                return false;
            from = lf + 1;
        }
    }
    const char16_t *at = line.utf16();
    const char16_t *const end = at + line.size();
    // The line may run out first, so its end is tested before each read. The last test rejects a
    // line with characters left over: notes of "a", CR LF, "b" give "a b", but not "a b" with a
    // further blank.
    return forEachNotesLineChar(notes, [&](char16_t c) { return at != end && *at++ == c; }) && at == end;
}

} // namespace study
