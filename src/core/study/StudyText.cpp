#include "study/StudyText.h"

#include "app/TextFile.h"
#include "app/Version.h"
#include "study/FigureLines.h"
#include "text/LineScan.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <new>
#include <optional>

namespace study {

namespace {

// Each named line block starts where the one before it ends, from line 1 through element 538.
struct Block {
    int first;
    int count;
};

constexpr Block kBlocks[] = {
    {line::AnnualHighPrice, kYears},
    {line::AnnualLowPrice, kYears},
    {line::AnnualSales, kYears},
    {line::AnnualTaxRate, kYears},
    {line::AnnualPretaxProfit, kYears},
    {line::AnnualNetProfit, kYears},
    {line::AnnualBookValue, kYears},
    {line::AnnualEPS, kYears},
    {line::AnnualDividend, kYears},
    {line::CurrentPrice, 1},
    {line::ProjectedPERatio, 1},
    {line::CurrentDividend, 1},
    {line::LastFiscalYear, 1},
    {line::LastEPSYearIndex, 1},
    {line::FiftyTwoWeekHigh, 1},
    {line::FiftyTwoWeekLow, 1},
    {line::CommonSharesIssued, 1},
    {line::CommonSharesAuthorized, 1},
    {line::PreferredSharesIssued, 1},
    {line::PreferredSharesAuthorized, 1},
    {line::Debt, 1},
    {line::PotentialDilution, 1},
    {line::ProviderLines104To105, 2},
    {line::SplitScaledLines106To107, 2},
    {line::ProviderLine108, 1},
    {line::SplitScaledLine109, 1},
    {line::SelectedLowPrice, 1},
    {line::AverageHighPE, 1},
    {line::AverageLowPE, 1},
    {line::SpareLine113, 1},
    {line::YearExcludedFlag, kYears},
    {line::LowEPS, 1},
    {line::QuarterEPSChange, 1},
    {line::EstimatedEPSGrowth, 1},
    {line::QuarterSalesChange, 1},
    {line::EstimatedSalesGrowth, 1},
    {line::ProviderLines129To130, 2},
    {line::HistoricalEPSGrowth, 1},
    {line::AveragePERatio, 1},
    {line::UpDownRatio, 1},
    {line::ProviderLines134To136, 3},
    {line::PreferredDividend, 1},
    {line::ProviderLines138To139, 2},
    {line::PreferredProcedureEPS, 1},
    {line::ProjectedEPS, 1},
    {line::ProviderLine142, 1},
    {line::HistoricalSalesGrowth, 1},
    {line::ProviderLine144, 1},
    {line::CalculatedLowPrice, 1},
    {line::ProviderLines146To147, 2},
    {line::AveragePayout, 1},
    {line::ProviderLine149, 1},
    {line::ProjectedEPSShown, 1},
    {line::ProjectedHighPrice, 1},
    {line::PositionCurrent, kPositionItems},
    {line::PositionYearAgo, kPositionItems},
    {line::TotalCapitalization, 1},
    {line::AnnualLongTermDebt, kYears},
    {line::AnnualSharesOutstanding, kYears},
    {line::AnnualCashFlow, kYears},
    {line::TotalAssets, 1},
    {line::InterestCoverage, 1},
    {line::ProjectedAnnualReturn, 1},
    {line::SpareLines198To201, 4},
    {line::QuarterSales, kQuarters},
    {line::QuarterEPS, kQuarters},
    {line::QuarterDividend, kQuarters},
    {line::InsiderOwnership, 1},
    {line::InstitutionalShares, 1},
    {line::ProviderLine228, 1},
    {line::AnalystEPSGrowth, 1},
    {line::ProviderLines230To231, 2},
    {line::FiscalYearEnd, 1},
    {line::SustainableGrowth, 1},
    {line::ProviderLines234To235, 2},
    {line::StudyCompanyName, 1},
    {line::TickerSymbol, 1},
    {line::ExchangeCode, 1},
    {line::DataSourceCode, 1},
    {line::DataDate, 1},
    {line::ProviderLine241, 1},
    {line::PreparedBy, 1},
    {line::VersionStamp, 1},
    {line::StudyIndustry, 1},
    {line::SpareLines245To249, 5},
    {line::PreferredGrowthRate, 1},
    {line::StudyNotes, 1},
    {line::PEExclusionList, 1},
    {line::SpareLines253To254, 2},
    {line::QuarterEndDate, 1},
    {line::SpareLines256To269, 14},
    {line::QuarterlyProjectionMonth, 1},
    {line::ProviderLine271, 1},
    {line::SpareLines272To277, 6},
    {line::ProviderLine278, 1},
    {line::SICCode, 1},
    {line::StrengthRating, 1},
    {line::ProviderLines281To282, 2},
    {line::SpareLines283To284, 2},
    {line::TotalScore, 1},
    {line::Beta, 1},
    {line::SpareLines287To314, 28},
    {line::QuarterPretaxProfit, kQuarters},
    {line::ProviderLines323To331, 9},
    {line::SpareLines332To353, 22},
    {line::CurrentYield, 1},
    {line::ProviderLines355To356, 2},
    {line::EPSGrowthRSquared, 1},
    {line::ProviderLine358, 1},
    {line::SpareLines359To364, 6},
    {line::SalesGrowthRSquared, 1},
    {line::SpareLines366To400, 35},
    {line::StudySector, 1},
    {line::OlderQuarterSales, kOlderQuarters},
    {line::OlderQuarterEPS, kOlderQuarters},
    {line::OlderQuarterPretaxProfit, kOlderQuarters},
    {line::ProviderLines438To477, 40},
    {line::MonthlyClosePrice, kMonths},
    {line::SpareLine538, 1},
};

constexpr bool blocksTileTheText()
{
    int next = 1;
    for (const Block &b : kBlocks) {
        if (b.first != next || b.count < 1)
            return false;
        next += b.count;
    }
    return next == kLastElement + 1 && line::MonthlyClosePrice + kMonths - 1 == kLineCount;
}
static_assert(blocksTileTheText(), "every line from 1 to 538 belongs to exactly one name");

constexpr QStringView kCrLf = u"\r\n";

// The first bytes of every SQLite database file, the library's among them.
const QByteArray kSqliteHeader("SQLite format 3\0", 16);

// Stores fields 1 to 538 of the text, split at every separator, skipping empty ones.
void storeFields(QStringView text, QStringView separator, StudyLines &lines)
{
    qsizetype from = 0;
    for (int field = 1; field <= kLastElement; ++field) {
        const qsizetype at = text.indexOf(separator, from);
        const QStringView value = at < 0 ? text.sliced(from) : text.sliced(from, at - from);
        if (!value.isEmpty())
            lines[field] = value.toString();
        if (at < 0)
            return;
        from = at + separator.size();
    }
}

} // namespace

void splitViews(QStringView text, LineViews &lines)
{
    lines.fill({});
    qsizetype from = 0;
    for (int field = 1; field <= kLastElement; ++field) {
        qsizetype at = from;
        while (at < text.size() && text[at] != u'\r' && text[at] != u'\n')
            ++at;
        lines[size_t(field)] = text.sliced(from, at - from);
        if (at == text.size())
            return;
        from = at + (text.sliced(at).startsWith(kCrLf) ? 2 : 1);
    }
}

void splitText(QStringView text, StudyLines &lines)
{
    LineViews views;
    splitViews(text, views);
    for (int field = 1; field <= kLastElement; ++field) {
        if (!views[size_t(field)].isEmpty())
            lines[field] = views[size_t(field)].toString();
    }
}

void splitLines(QByteArrayView utf8Text, std::span<const int> numbers, LineViews &lines, QString &text)
{
    // Line ends are ASCII, never part of a UTF-8 sequence, so the bytes split as the text would.
    const char *at = utf8Text.data();
    const char *const end = at + utf8Text.size();
    // Where each wanted line's text starts in `text`: the views are made once it no longer grows.
    std::array<qsizetype, kLastElement + 1> starts;
    Q_ASSERT(numbers.size() <= starts.size());
    text.resize(0);
    int number = 1;
    for (size_t k = 0; k < numbers.size(); ++k) {
        const int wanted = numbers[k];
        if (number < wanted) {
            at = text::skipLines(at, end, wanted - number);
            number = wanted;
        }
        starts[k] = text.size();
        if (number != wanted || at == end)
            continue;
        // The lines between those wanted are skipped a word at a time; a wanted line, a few bytes,
        // is walked a byte at a time, too short for a library search (memchr) to make up for its
        // cost. ASCII is its own UTF-16, the rest is decoded, a BOM starting the line kept as the
        // whole text decoded keeps it.
        const char *lineEnd = at;
        bool ascii = true;
        for (; lineEnd != end && *lineEnd != '\r' && *lineEnd != '\n'; ++lineEnd)
            ascii = ascii && static_cast<unsigned char>(*lineEnd) < 0x80;
        if (ascii) {
            text.append(QLatin1StringView(at, lineEnd));
        } else {
            QStringDecoder decoder(QStringConverter::Utf8,
                                   QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
            const QByteArrayView bytes(at, lineEnd);
            const qsizetype from = text.size();
            text.resize(from + decoder.requiredSpace(bytes.size()));
            text.resize(decoder.appendToBuffer(text.data() + from, bytes) - text.constData());
        }
    }
    const QStringView all = text;
    for (size_t k = 0; k < numbers.size(); ++k) {
        const qsizetype next = k + 1 < numbers.size() ? starts[k + 1] : text.size();
        lines[size_t(numbers[k])] = all.sliced(starts[k], next - starts[k]);
    }
}

void splitTextAtCrLf(QStringView text, StudyLines &lines)
{
    storeFields(text, kCrLf, lines);
}

QStringView crLfLine(QStringView text, int n)
{
    if (n < 1)
        return {};
    qsizetype from = 0;
    for (int field = 1; field < n; ++field) {
        const qsizetype at = text.indexOf(kCrLf, from);
        if (at < 0)
            return {};
        from = at + kCrLf.size();
    }
    const qsizetype at = text.indexOf(kCrLf, from);
    return at < 0 ? text.sliced(from) : text.sliced(from, at - from);
}

namespace {

template <typename Lines>
QString serialised(const Lines &lines)
{
    qsizetype size = kLineCount * kCrLf.size();
    for (int n = 1; n <= kLineCount; ++n)
        size += lines[n].size();
    QString text;
    text.reserve(size);
    for (int n = 1; n <= kLineCount; ++n) {
        text += lines[n];
        text += kCrLf;
    }
    return text;
}

} // namespace

QString serialise(const StudyLines &lines)
{
    return serialised(lines);
}

QString serialise(const LineViews &lines)
{
    return serialised(lines);
}

qint64 utf8Size(QStringView text)
{
    qint64 size = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (c < 0x80) {
            size += 1;
        } else if (c < 0x800) {
            size += 2;
        } else if (QChar::isHighSurrogate(c) && at + 1 < text.size() && QChar::isLowSurrogate(text[at + 1].unicode())) {
            size += 4;
            ++at;
        } else {
            size += 3; // a lone surrogate too, written as the replacement character
        }
    }
    return size;
}

namespace {

template <typename Lines>
qint64 linesWrittenSize(const Lines &lines)
{
    qint64 size = kLineCount * kCrLf.size();
    for (int n = 1; n <= kLineCount; ++n)
        size += utf8Size(lines[n]);
    return size;
}

QString byteCount(qint64 bytes)
{
    return QStringLiteral("%1 bytes (%2)").arg(QLocale(QLocale::English).toString(bytes), shortSize(bytes));
}

} // namespace

QString shortSize(qint64 bytes)
{
    // A whole number of its unit needs no fraction; any other size shows one, so that a study just
    // over the bound does not read as the bound.
    qint64 unit = 1;
    while (bytes / unit >= 1024)
        unit *= 1024;
    return QLocale(QLocale::English)
        .formattedDataSize(bytes, bytes % unit == 0 ? 0 : 1, QLocale::DataSizeTraditionalFormat);
}

qint64 writtenSize(const StudyLines &lines)
{
    return linesWrittenSize(lines);
}

qint64 writtenSize(const LineViews &lines)
{
    return linesWrittenSize(lines);
}

QString tooLarge(qint64 bytes)
{
    return QStringLiteral("holds %1, and a study holds at most %2.").arg(byteCount(bytes), byteCount(kLargestStudy));
}

QString decodeText(const QByteArray &bytes)
{
    // Line by line: one stray byte of another program must not garble the accents of every other
    // line. Line ends are ASCII and never part of a UTF-8 sequence, so text that is UTF-8 throughout
    // decodes whole as it does line by line, unless a line after the first starts with a byte order
    // mark, which the decoder drops only at the start.
    if (bytes.indexOf("\xEF\xBB\xBF", 1) < 0) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        QString whole = utf8.decode(bytes);
        if (!utf8.hasError())
            return whole;
    }
    QString text;
    text.reserve(bytes.size());
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype at = from;
        while (at < bytes.size() && bytes[at] != '\r' && bytes[at] != '\n')
            ++at;
        const QByteArrayView line = QByteArrayView(bytes).sliced(from, at - from);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString decoded = utf8.decode(line);
        text += utf8.hasError() ? QString::fromLatin1(line) : decoded;
        while (at < bytes.size() && (bytes[at] == '\r' || bytes[at] == '\n'))
            text += QLatin1Char(bytes[at++]);
        from = at;
    }
    return text;
}

qsizetype lineCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n')
            ++at;
        if (text[at] == u'\r' || text[at] == u'\n')
            ++count;
    }
    // A last line without its line end counts too.
    if (!text.isEmpty() && text.back() != u'\r' && text.back() != u'\n')
        ++count;
    return count;
}

bool isWholeStudyText(QStringView text)
{
    return lineCount(text) == kLineCount;
}

namespace {

bool isUtf16(QByteArrayView bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

// Text with a UTF-16 byte order mark, decoded without it; nothing for any other bytes. error is
// set when the bytes after the mark are no whole UTF-16 text.
std::optional<QString> utf16Text(const QByteArray &bytes, bool *error)
{
    if (!isUtf16(bytes))
        return std::nullopt;
    const bool little = bytes.startsWith("\xFF\xFE");
    QStringDecoder utf16(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, QStringConverter::Flag::Stateless);
    QString text = utf16.decode(bytes);
    // The decoder keeps a last odd byte for more text to come instead of reporting it.
    *error = utf16.hasError() || bytes.size() % 2 != 0;
    return text;
}

// Why a file whose bytes start so is no study, or nothing: it is a database or holds binary data.
std::optional<QString> whyBinary(QByteArrayView start)
{
    // Shown as text, a library's bytes become a study that a later save writes over the library.
    if (start.startsWith(kSqliteHeader))
        return QStringLiteral("it is a database, not a study file.");
    // UTF-16 holds a NUL in every ASCII character, so it is told by its byte order mark first.
    if (!isUtf16(start) && start.contains('\0'))
        return QStringLiteral("it holds binary data, not a study.");
    return std::nullopt;
}

QString refusal(const QString &fileName, const QString &why)
{
    return QStringLiteral("The file \"%1\" cannot be opened: %2").arg(fileName, why);
}

QString noMemory(const QString &fileName)
{
    return refusal(fileName, QStringLiteral("there is not enough memory to read it. Nothing was changed."));
}

bool isControl(QChar c)
{
    return (c < u' ' && c != u'\t' && c != u'\r' && c != u'\n') || c == u'\x7F';
}

// Why a text cannot be a study, or nothing. Every study begins with its yearly figures and prices
// (lines 1 to 93) and names its latest fiscal year on line 94. So a text is no study when it is
// blank, when it ends before line 94, or when those first lines hold control characters (binary
// data) or markup (a web page saved or served in place of a study). Words among the figures are
// still read as 0, as they always have been.
std::optional<QString> whyNoStudy(QStringView text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("it is empty.");
    LineViews lines;
    splitViews(text, lines);
    bool markup = false;
    for (int n = 1; n < line::LastFiscalYear; ++n) {
        const QStringView at = lines[size_t(n)];
        if (std::any_of(at.begin(), at.end(), isControl))
            return QStringLiteral("it holds binary data, not a study.");
        markup = markup || at.trimmed().startsWith(u'<');
    }
    if (const qsizetype count = lineCount(text); count < line::LastFiscalYear)
        return QStringLiteral("it has %1 line%2 of text, and a study has %3.")
            .arg(count)
            .arg(count == 1 ? "" : "s")
            .arg(kLineCount);
    if (markup)
        return QStringLiteral("it is a web page or other markup, not a study.");
    return std::nullopt;
}

} // namespace

StudyFileText studyFileText(const QByteArray &bytes, const QString &fileName, Taker taker)
{
    StudyFileText result;
    const auto refuse = [&](const QString &why) {
        result.error = refusal(fileName, why);
        return result;
    };
    // The same bound as a file's, for the texts that come from elsewhere.
    if (bytes.size() > kLargestStudy)
        return refuse(QStringLiteral("it ") + tooLarge(bytes.size()));
    if (const auto why = whyBinary(bytes))
        return refuse(*why);
    bool damagedUtf16 = false;
    const std::optional<QString> wide = utf16Text(bytes, &damagedUtf16);
    if (damagedUtf16)
        return refuse(QStringLiteral("its UTF-16 text is damaged."));
    if (wide && wide->contains(QChar(0)))
        return refuse(QStringLiteral("it holds binary data, not a study."));
    const QString text = wide ? *wide : decodeText(bytes);
    if (taker == Taker::Library && !isWholeStudyText(text))
        return refuse(QStringLiteral("it does not hold a whole study (%1 lines).").arg(kLineCount));
    if (const auto why = whyNoStudy(text))
        return refuse(*why);
    // Latin-1, UTF-16 or LF line ends take more bytes as the program writes the study, which it
    // must be able to write back.
    LineViews lines;
    splitViews(text, lines);
    if (const qint64 written = writtenSize(lines); written > kLargestStudy)
        return refuse(QStringLiteral("written as a study file it ") + tooLarge(written));
    result.ok = true;
    result.text = text;
    result.noFigures = emptyNoFigures(result.text);
    return result;
}

textfile::ReadResult readStudyBytes(const QString &path)
{
    const QFileInfo info(path);
    textfile::ReadResult result;
    // From its size alone: a larger file is no study the program wrote, and reading it would hold
    // the program or run it out of memory.
    if (info.isFile() && info.size() > kLargestStudy) {
        result.error = refusal(info.fileName(), QStringLiteral("it ") + tooLarge(info.size()));
        return result;
    }
    try {
        // A film, an archive or a library says what it is in its first bytes; only a file whose
        // start could be a study's is read whole.
        constexpr qint64 kStart = 64 * 1024;
        result = textfile::readStart(path, kStart);
        if (!result.ok || result.bytes.size() < kStart)
            return result;
        if (const auto why = whyBinary(result.bytes)) {
            result.ok = false;
            result.bytes.clear();
            result.error = refusal(info.fileName(), *why);
            return result;
        }
        // One that has grown since its size was looked at is still read no further than the bound.
        return textfile::readAll(path, kLargestStudy);
    } catch (const std::bad_alloc &) {
        result = {};
        result.error = noMemory(info.fileName());
        return result;
    }
}

StudyFileText readStudyFile(const QString &path, Taker taker)
{
    const textfile::ReadResult read = readStudyBytes(path);
    StudyFileText result;
    if (!read.ok) {
        result.error = read.error;
        return result;
    }
    try {
        result = studyFileText(read.bytes, QFileInfo(path).fileName(), taker);
        result.digest = contentDigest(read.bytes);
    } catch (const std::bad_alloc &) {
        result = {};
        result.error = noMemory(QFileInfo(path).fileName());
    }
    return result;
}

QByteArray contentDigest(const QByteArray &bytes)
{
    // It tells a change, not a forgery: SHA-1 takes a fifth of SHA-256's time, which an export of
    // long notes spends twice (the file before, the bytes written).
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

QString versionStamp()
{
    return QStringLiteral("MRV ") + QLatin1String(version::text);
}

void stampForFile(StudyLines &lines, const QString &sector)
{
    lines[line::VersionStamp] = versionStamp();
    // The field shows no sector of two characters or fewer; an empty field keeps such a one.
    if (!(sector.isEmpty() && lines[line::StudySector].size() <= 2))
        lines[line::StudySector] = sector;
}

bool writeStudyFile(const QString &path, const StudyLines &lines, QString *error)
{
    // A study written over a library, the open one above all, would lose every study in it.
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.read(kSqliteHeader.size()) == kSqliteHeader) {
        if (error)
            *error = QStringLiteral("The file \"%1\" is a database, not a study file: no study is written over it. "
                                    "Choose another name.")
                         .arg(QFileInfo(path).fileName());
        return false;
    }
    existing.close();
    // What is refused on opening is never written.
    if (const qint64 size = writtenSize(lines); size > kLargestStudy) {
        if (error)
            *error = QStringLiteral("The file \"%1\" could not be written: the study %2 Nothing was written.")
                         .arg(QFileInfo(path).fileName(), tooLarge(size));
        return false;
    }
    return textfile::writeAll(path, serialise(lines).toUtf8(), error);
}

} // namespace study
