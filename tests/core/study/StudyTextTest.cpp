/*
 * Checks how the text of a study is decoded, cut into numbered lines, put together again, and read
 * from or written to disk. Bytes become a QString through decodeText or studyFileText, split turns
 * that into StudyLines, and serialise gives back text with CR+LF line ends. Lines count from 1:
 * element 0 stays unused, kLineCount lines are written, and the element after them, kLastElement,
 * can be filled by reading but is left out on writing. Several expected values come from the
 * contents of the data files, steady-grower.ssg above all, so a change to such a file can fail
 * tests here.
 */
#include "study/StudyText.h"

#include "LargeFiles.h"
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <vector>

using namespace study;
using namespace Qt::StringLiterals;

namespace {

// Lines "L1", "L2", ... with line 120 empty, each followed by the line end.
QString numberedText(int count, QStringView lineEnd)
{
    QString text;
    for (int n = 1; n <= count; ++n) {
        if (n != 120)
            text += u'L' + QString::number(n);
        text += lineEnd;
    }
    return text;
}

// Starts from new StudyLines on each call. splitText leaves an element as it was when its line is
// empty, so reused lines would carry old values into the result.
StudyLines split(QStringView text)
{
    StudyLines lines;
    splitText(text, lines);
    return lines;
}

// The folder is joined to "/" as adjacent string literals, so the build has to define
// MERIVANE_TEST_DATA as a quoted string.
QByteArray dataFile(const char *name)
{
    return readFile(QStringLiteral(MERIVANE_TEST_DATA "/") + QLatin1String(name));
}

} // namespace

TEST(StudyText, SplitsEveryLineEndTheSame)
{
    const StudyLines crlf = split(numberedText(kLineCount, u"\r\n"));
    for (int n = 1; n <= kLineCount; ++n)
        ASSERT_EQ(crlf[n], n == 120 ? QString() : u'L' + QString::number(n)) << "line " << n;
    EXPECT_TRUE(crlf[kLastElement].isEmpty());
    EXPECT_TRUE(crlf[0].isEmpty());

    // Comparing whole StudyLines covers every element at once, so the checks made on the CR+LF
    // result above hold for LF and CR as well.
    EXPECT_EQ(split(numberedText(kLineCount, u"\n")), crlf);
    EXPECT_EQ(split(numberedText(kLineCount, u"\r")), crlf);
}

TEST(StudyText, KeepsA538thLineAndIgnoresLaterOnes)
{
    // Three lines more than are written: L538 still lands in the last element, while L539 and L540
    // have no element to go to and must not overwrite it.
    const StudyLines lines = split(numberedText(540, u"\r\n"));
    EXPECT_EQ(lines[537], u"L537");
    EXPECT_EQ(lines[538], u"L538");

    // Without a final line end the last field is still a line.
    EXPECT_EQ(split(numberedText(537, u"\n") + u"last"_s)[538], u"last");
}

TEST(StudyText, EveryLineEndEndsALineAndNoLineKeepsOne)
{
    const QString long538(538, u'x');
    const struct {
        const char *what;
        QString text;
        QString line1, line2, line3;
    } cases[] = {
        {"a long first line before CR+LF", long538 + u"\r\nB\r\nC"_s, long538, u"B"_s, u"C"_s},
        {"CR+LF, LF and CR mixed", u"a\r\nb\nc\rd"_s, u"a"_s, u"b"_s, u"c"_s},
        {"LF then CR+LF later", u"a\nb"_s + long538 + u"\r\nc"_s, u"a"_s, u'b' + long538, u"c"_s},
        {"CR before CR+LF is an empty line", u"a\r\r\nc"_s, u"a"_s, {}, u"c"_s},
        {"LF before CR is two line ends", u"a\n\rc"_s, u"a"_s, {}, u"c"_s},
        {"no line break at all", u"one line, no end"_s, u"one line, no end"_s, {}, {}},
        {"blanks are kept", u"  1.5 \r\n\tB"_s, u"  1.5 "_s, u"\tB"_s, {}},
    };
    for (const auto &c : cases) {
        const StudyLines lines = split(c.text);
        EXPECT_EQ(lines[1], c.line1) << c.what;
        EXPECT_EQ(lines[2], c.line2) << c.what;
        EXPECT_EQ(lines[3], c.line3) << c.what;
        LineViews views;
        // Filled beforehand to show that splitViews resets what the text does not reach, unlike
        // splitText. For "one line, no end" elements 2 to 538 must come out empty; one left at
        // "stale" would differ from the newly split lines.
        views.fill(u"stale");
        splitViews(c.text, views);
        for (int n = 1; n <= kLastElement; ++n)
            EXPECT_EQ(views[size_t(n)], lines[n]) << c.what << ", line " << n;
        EXPECT_EQ(serialise(views), serialise(lines)) << c.what;
    }

    // Read and written again, a long first line gains nothing.
    const QString once = serialise(split(QString(600, u'x') + u"\r\nB\r\n"_s));
    EXPECT_EQ(serialise(split(once)), once);
}

TEST(StudyText, SplittingNeverClearsAnElement)
{
    StudyLines lines;
    lines[5] = QStringLiteral("old five");
    lines[120] = QStringLiteral("old 120");
    splitText(numberedText(kLineCount, u"\r\n"), lines);
    EXPECT_EQ(lines[4], u"L4");
    EXPECT_EQ(lines[5], u"L5");
    EXPECT_EQ(lines[120], u"old 120");

    lines.clear();
    EXPECT_TRUE(lines[5].isEmpty());
}

TEST(StudyText, SerialisesExactly537Lines)
{
    StudyLines lines;
    lines[0] = QStringLiteral("never written");
    lines[1] = QStringLiteral("first");
    lines[kLineCount] = QStringLiteral("last");
    lines[kLastElement] = QStringLiteral("never written either");

    const QString text = serialise(lines);
    EXPECT_TRUE(text.startsWith(u"first\r\n"));
    EXPECT_TRUE(text.endsWith(u"\r\nlast\r\n"));
    EXPECT_EQ(text.count(u"\r\n"), kLineCount);
    // Five characters of "first", four of "last" and two for each of the 537 line ends, 1083 in
    // all. Text from element 0 or kLastElement, or a separator too many, would change the sum.
    EXPECT_EQ(text.size(), 5 + 4 + 2 * kLineCount);
}

TEST(StudyText, AStudyFileRoundTripsUnchanged)
{
    // Equal bytes can be expected only of files already in the form serialise gives: UTF-8 without
    // a byte order mark, CR+LF line ends and exactly 537 lines.
    for (const char *name : {"steady-grower.ssg", "young-no-dividend.ssg"}) {
        const QByteArray bytes = dataFile(name);
        ASSERT_FALSE(bytes.isEmpty()) << name;
        const StudyLines lines = split(decodeText(bytes));
        EXPECT_EQ(serialise(lines).toUtf8(), bytes) << name;
    }
}

TEST(StudyText, DecodesUtf8OrElseLatin1)
{
    const StudyLines lines = split(decodeText(dataFile("young-no-dividend.ssg")));
    EXPECT_EQ(lines[line::StudyIndustry], u"Software\u2014Application");
    EXPECT_EQ(lines[line::StudyCompanyName], u"Kestrel Software Ltd");

    // The bytes C3 A9 are valid UTF-8 for one character. In the next text E9 is followed by a
    // space, which no UTF-8 sequence allows, so that line is taken as Latin-1, where E9 is the
    // same letter.
    EXPECT_EQ(decodeText("Caf\xc3\xa9"), u"Caf\u00e9");
    EXPECT_EQ(decodeText("Caf\xe9 Ltd"), u"Caf\u00e9 Ltd");
    // Each line on its own: one Latin-1 line leaves the UTF-8 of the others alone.
    EXPECT_EQ(decodeText("Z\xc3\xbcrich\r\nCaf\xe9\nS\xc3\xa3o\rM\xfcnchen\r\n"),
              u"Z\u00fcrich\r\nCaf\u00e9\nS\u00e3o\rM\u00fcnchen\r\n");
    // The literal is in two parts because a hex escape takes all hex digits that follow: "\xbf1"
    // would be read as one number too large for a char.
    EXPECT_EQ(split(decodeText("\xef\xbb\xbf"
                               "1.5\r\n"))[1],
              u"1.5");
    // Each line drops a byte order mark at its start, however the rest of the text decodes.
    EXPECT_EQ(decodeText("1.5\r\n\xef\xbb\xbf"
                         "2.5\r\n"),
              u"1.5\r\n2.5\r\n");
    // Inside a line the mark is an ordinary character and stays as U+FEFF; it is dropped only at
    // the start of a line.
    EXPECT_EQ(decodeText("1.5 \xef\xbb\xbf"
                         "x\r\n"),
              u"1.5 \ufeffx\r\n");
}

TEST(StudyText, CrLfReaderSplitsAtCrLfOnly)
{
    StudyLines lines;
    lines[3] = QStringLiteral("kept");
    splitTextAtCrLf(u"a\nb\r\nc\rd\r\n\r\n"_s + numberedText(540, u"\r\n"), lines);
    EXPECT_EQ(lines[1], u"a\nb");
    EXPECT_EQ(lines[2], u"c\rd");
    EXPECT_EQ(lines[3], u"kept");
    EXPECT_EQ(lines[4], u"L1");
    EXPECT_EQ(lines[538], u"L535");

    const QString stored = decodeText(dataFile("steady-grower.ssg"));
    EXPECT_EQ(crLfLine(stored, line::StudyCompanyName), u"Northwind Instruments Inc");
    EXPECT_EQ(crLfLine(stored, line::TickerSymbol), u"NWI");
    EXPECT_EQ(crLfLine(stored, 1), u"33.600");
    // A number outside the text gives an empty line, not an error: 538 is past the last line end,
    // 600 is past any element and 0 is before the first line.
    EXPECT_TRUE(crLfLine(stored, 538).isEmpty());
    EXPECT_TRUE(crLfLine(stored, 600).isEmpty());
    EXPECT_TRUE(crLfLine(stored, 0).isEmpty());
    EXPECT_EQ(crLfLine(u"no line end", 1), u"no line end");
}

// An empty field can mean two things to stampForFile. If the stored sector is one the field could
// not show, the user has not seen it and it is kept; if the field could show it, empty means the
// user removed it.
TEST(StudyFile, AnEmptySectorFieldKeepsASectorItCannotShow)
{
    const struct {
        const char *stored, *field, *written;
    } cases[] = {
        {"IT", "", "IT"}, // the field shows no sector of two characters
        {"", "", ""},
        {"IT", "Energy", "Energy"},
        {"Technology", "", ""}, // shown, then emptied by the user
    };
    for (const auto &c : cases) {
        StudyLines lines;
        lines[line::StudySector] = QString::fromUtf8(c.stored);
        stampForFile(lines, QString::fromUtf8(c.field));
        EXPECT_EQ(lines[line::StudySector], QString::fromUtf8(c.written)) << c.stored << " / " << c.field;
    }
}

TEST(StudyFile, StampsVersionAndSectorAndWrites537Lines)
{
    StudyLines lines;
    lines[line::StudyCompanyName] = QStringLiteral("Caf\u00e9 Holdings");
    lines[line::StudySector] = QStringLiteral("old sector");
    lines[kLastElement] = QStringLiteral("not written");
    // Stamping is a step of its own, done before writing: it sets the version line and replaces
    // the stored sector with the text of the field.
    stampForFile(lines, QStringLiteral("Consumer Cyclical"));
    EXPECT_EQ(lines[line::VersionStamp], u"MRV 4.5.7");
    EXPECT_EQ(lines[line::StudySector], u"Consumer Cyclical");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CAFE.ssg"));
    QString error;
    ASSERT_TRUE(writeStudyFile(path, lines, &error)) << error.toStdString();

    const QByteArray bytes = readFile(path);
    // Splitting at LF leaves a CR at the end of each piece and one empty piece after the last line
    // end, hence kLineCount + 1 pieces. Line n is piece n - 1. As the CR+LF count is 537 too, no
    // LF stands without its CR.
    const QList<QByteArray> written = bytes.split('\n');
    ASSERT_EQ(written.size(), kLineCount + 1);
    EXPECT_TRUE(written.last().isEmpty());
    EXPECT_EQ(bytes.count("\r\n"), kLineCount);
    EXPECT_EQ(written.at(line::VersionStamp - 1), "MRV 4.5.7\r");
    EXPECT_EQ(written.at(line::StudySector - 1), "Consumer Cyclical\r");
    EXPECT_EQ(written.at(line::StudyCompanyName - 1), "Caf\xc3\xa9 Holdings\r");
    EXPECT_FALSE(bytes.contains("not written"));
}

TEST(StudyFile, AFileThatCannotBeWrittenIsReported)
{
    QTemporaryDir dir;
    StudyLines lines;
    lines[1] = QStringLiteral("1.0");
    // The folder "missing" does not exist, and the writer is expected to fail instead of creating
    // it. The message has to name the file, since the caller gets nothing else to show.
    const QString path = dir.filePath(QStringLiteral("missing/NWI.ssg"));
    QString error;
    EXPECT_FALSE(writeStudyFile(path, lines, &error));
    EXPECT_TRUE(error.contains(u"NWI.ssg")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(StudyText, OnlyATextOf537LinesIsAWholeStudy)
{
    study::StudyLines lines;
    lines[1] = QStringLiteral("ABC");
    lines[537] = QStringLiteral("75");
    const QString written = study::serialise(lines);
    QString unended = written;
    unended.chop(2);
    const struct {
        const char *what;
        QString text;
        bool whole;
    } cases[] = {
        {"as written", written, true},
        {"last line without its end", unended, true},
        {"LF line ends", QString(written).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), true},
        {"empty", QString(), false},
        {"one line short", written.left(written.size() - QStringLiteral("75\r\n").size()), false},
        {"a line too many", written + QStringLiteral("x\r\n"), false},
        {"cut in the middle", written.left(written.size() / 2), false},
    };
    for (const auto &test : cases)
        EXPECT_EQ(study::isWholeStudyText(test.text), test.whole) << test.what;
}

TEST(StudyText, SomeLinesOfUtf8BytesSplitAsTheWholeTextDoes)
{
    const QString long538(538, u'x');
    const QString texts[] = {
        numberedText(kLineCount, u"\r\n"),
        numberedText(kLineCount, u"\n"),
        numberedText(kLineCount, u"\r"),
        numberedText(540, u"\r\n"),
        numberedText(537, u"\n") + u"last"_s,
        long538 + u"\r\nB\r\nC"_s,
        u"a\r\nb\nc\rd"_s,
        u"a\r\r\nc"_s,
        u"a\n\rc\r"_s,
        u"  1.5 \r\n\tB"_s,
        u"Soci\u00e9t\u00e9 \u00c9nergie \u2013 \U0001F4C8\r\n\u00e9"_s,
        u"\uFEFF1\r\n\uFEFF2.5\r\n\uFEFF"_s, // a BOM starting a line is a character of it
        u"one line, no end"_s,
        QString(),
        decodeText(dataFile("steady-grower.ssg")),
        decodeText(dataFile("accented-mixed.ssg")),
    };
    std::vector<int> every(kLastElement);
    std::iota(every.begin(), every.end(), 1);
    const std::vector<int> some = {2, 3, 120, 236, 537, 538};
    // One text holds the lines of every study in turn, as for a reader of many.
    QString held;
    for (const QString &text : texts) {
        const StudyLines whole = split(text);
        // Lines left from another study are replaced, also by an empty line.
        LineViews lines;
        lines.fill(u"before");
        // The UTF-8 bytes are a temporary that is gone after this statement, so the views must not
        // point into them; held keeps the decoded text. It has to outlive the views and is filled
        // again by the next call, which is why these lines are compared before that.
        splitLines(text.toUtf8(), some, lines, held);
        for (int n : some)
            EXPECT_EQ(lines[size_t(n)].toString(), whole[n]) << "line " << n << " of " << text.left(40).toStdString();
        EXPECT_EQ(lines[1], u"before");
        LineViews views;
        splitLines(text.toUtf8(), every, views, held);
        StudyLines all;
        for (int n : every)
            all[n] = views[size_t(n)].toString();
        EXPECT_EQ(all, whole) << text.left(40).toStdString();
    }
}

namespace {

// The encoder writes the byte order mark first. encode gives a conversion that refers to the
// encoder and runs when it becomes the QByteArray returned, while the encoder still exists.
QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// Bytes of no particular kind, none of them a NUL.
QByteArray noiseWithoutNul(qsizetype size)
{
    // The fixed seed gives the same bytes on every run and platform, as the standard defines the
    // output of mt19937. The size must be at least 1, because the first byte is set afterwards.
    std::mt19937 random(537);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(1 + random() % 255);
    bytes[0] = 'x'; // no byte order mark by chance
    return bytes;
}

} // namespace

TEST(StudyFile, ATextThatCannotBeAStudyIsRefusedAndEveryStudyLayoutIsRead)
{
    const QByteArray grower = dataFile("steady-grower.ssg");
    const QString growerText = decodeText(grower);
    QByteArray firstLines; // an older, shorter study: its figures and fiscal year, nothing after
    // Each piece still ends in its CR, so adding the LF makes an exact beginning of the file, up
    // to and including the line of the fiscal year.
    for (const QByteArray &l : grower.split('\n').first(line::LastFiscalYear))
        firstLines += l + '\n';
    QByteArray odd = grower; // a few figures in words, which read as 0 as always
    odd.replace("33.600\r\n", "n/a\r\n").replace("24.000\r\n", "--\r\n");
    QByteArray words;
    for (int n = 1; n <= kLineCount; ++n)
        words += "Line " + QByteArray::number(n) + "\n";
    StudyLines blank;
    stampForFile(blank, QString());
    // Three lines and then 600 make 603, more than a study has. The library therefore refuses the
    // full page for its line count, and only the page cut to 537 lines gets as far as being
    // refused as markup.
    QByteArray page = "<!DOCTYPE html>\n<html><head><title>Not Found</title></head>\n<body>\n";
    for (int n = 0; n < 600; ++n)
        page += "<p>Nothing here, line " + QByteArray::number(n) + "</p>\n";
    // Starts with the two bytes of its mark. Without them the text is taken for binary data;
    // without its last byte the number of bytes is odd and the final character is cut in half.
    const QByteArray wideLittle = utf16(growerText, QStringConverter::Utf16LE);
    StudyLines grown = split(growerText); // as a study window writes long notes and a long name
    grown[line::StudyNotes] = u"Margins widen \u00e9 "_s.repeated(70'000);
    const QByteArray longNotes = serialise(grown).toUtf8();
    grown[line::StudyCompanyName] = QString(40'000, u'N');
    const QByteArray longName = serialise(grown).toUtf8();

    const char16_t *const empty = u"it is empty.";
    const char16_t *const binary = u"it holds binary data, not a study.";
    const char16_t *const partial = u"it does not hold a whole study (537 lines).";
    // The two takers differ in what they demand. The window reads a study that stops at its fiscal
    // year, while the library wants all 537 lines and often gives that as its reason where the
    // window names the kind of content. Content that is wrong in a text of full length, such as a
    // control character, gives both the same reason.
    const struct {
        const char *what;
        QByteArray bytes;
        const char16_t *window, *library; // why each refuses the text; nothing when it is read
    } cases[] = {
        {"steady-grower.ssg", grower, nullptr, nullptr},
        {"cyclical-with-loss.ssg", dataFile("cyclical-with-loss.ssg"), nullptr, nullptr},
        {"young-no-dividend.ssg", dataFile("young-no-dividend.ssg"), nullptr, nullptr},
        {"LF line ends", dataFile("accented-mixed.ssg"), nullptr, nullptr},
        {"Latin-1", dataFile("accented-latin1.ssg"), nullptr, nullptr},
        {"CR line ends", QByteArray(grower).replace("\r\n", "\r"), nullptr, nullptr},
        {"a new study as written", serialise(blank).toUtf8(), nullptr, nullptr},
        {"notes of 1.1 MB", longNotes, nullptr, nullptr},
        {"and a name of 40,000 characters", longName, nullptr, nullptr},
        {"a few figures in words", odd, nullptr, nullptr},
        {"words for every figure", words, nullptr, nullptr},
        {"up to its fiscal year only", firstLines, nullptr, partial},
        {"UTF-16 LE with its mark", wideLittle, nullptr, nullptr},
        {"UTF-16 BE with its mark", utf16(growerText, QStringConverter::Utf16BE), nullptr, nullptr},
        {"empty", QByteArray(), empty, partial},
        {"line ends only", QByteArray(537, '\n'), empty, empty},
        {"two lines", "Short Note Co\r\nSecond line\r\n", u"it has 2 lines of text, and a study has 537.", partial},
        {"one line", "33.600", u"it has 1 line of text, and a study has 537.", partial},
        {"random bytes", noiseWithoutNul(200 * 1024), binary, partial},
        {"a control character among the figures", QByteArray(grower).replace("33.600", "33\x1b.600"), binary, binary},
        {"an HTML page", page, u"it is a web page or other markup, not a study.", partial},
        {"an HTML page of 537 lines", page.split('\n').first(537).join('\n'),
         u"it is a web page or other markup, not a study.", u"it is a web page or other markup, not a study."},
        {"UTF-16 without its mark", wideLittle.sliced(2), binary, binary},
        {"UTF-16 cut in a character", wideLittle.chopped(1), u"its UTF-16 text is damaged.",
         u"its UTF-16 text is damaged."},
    };
    for (const auto &c : cases) {
        for (const Taker taker : {Taker::Window, Taker::Library}) {
            const StudyFileText read = studyFileText(c.bytes, u"some.ssg"_s, taker);
            const char16_t *refused = taker == Taker::Library ? c.library : c.window;
            const std::string what = std::string(c.what) + (taker == Taker::Library ? " (library)" : "");
            EXPECT_EQ(read.ok, !refused) << what << ": " << read.error.toStdString();
            // The whole message is compared, with the file name and the reason, and a text that is
            // read must leave the error empty.
            const QString told =
                refused ? u"The file \"some.ssg\" cannot be opened: "_s + QString::fromUtf16(refused) : QString();
            EXPECT_EQ(read.error.toStdString(), told.toStdString()) << what;
        }
    }
    // The marked UTF-16 texts read as the same study as the UTF-8 file.
    EXPECT_EQ(studyFileText(wideLittle, u"wide.ssg"_s).text, growerText);
    EXPECT_EQ(studyFileText(utf16(growerText, QStringConverter::Utf16BE), u"wide.ssg"_s).text, growerText);
}

// A figure line that writes no finite number is no figure: emptied, named, the rest of the text as it
// was (its line ends too); words among the figures, and lines that hold no figure, stay as they are.
TEST(StudyFile, AFigureLineOfNoFiniteNumberIsEmptiedAndNamed)
{
    // 1 followed by 401 zeros is 1e401, far beyond the largest double of about 1.8e308. It is
    // written with digits only and still gives no finite number.
    const QString pastTheRange = u'1' + QString(401, u'0');
    // All rows go into one text. The names count from the first line of each block: the annual
    // figures run over ten years up to the fiscal year 2023, so offset 0 is 2014 and offset 9 is
    // 2023. Quarters count towards the latest, so offset 7 of QuarterEPS is the latest quarter.
    const struct {
        int line;
        QString text;
        const char16_t *name; // nothing: the line stays
    } cases[] = {
        {line::AnnualSales, u"inf"_s, u"the sales of 2014"},
        {line::AnnualBookValue, u"nan"_s, u"the book value per share of 2014"},
        {line::AnnualEPS + 1, pastTheRange, u"the EPS of 2015"},
        {line::AnnualEPS + 2, u"1e999"_s, u"the EPS of 2016"},
        {line::AnnualEPS + 9, u"1.#INF"_s, u"the EPS of 2023"},
        {line::CurrentPrice, u"-inf"_s, u"the current price"},
        {line::PositionYearAgo + 1, u"NaN"_s, u"the receivables a year ago"},
        {line::QuarterEPS + 7, u"Infinity"_s, u"the EPS of the latest quarter"},
        {line::OlderQuarterSales, u"inf"_s, u"the sales of the quarter 20 back"},
        {line::MonthlyClosePrice, u"inf"_s, u"the close price of the month 59 back"},
        {line::AnnualEPS + 3, u"NA"_s, nullptr},
        {line::AnnualDividend, u"n/a"_s, nullptr},
        {line::QuarterEPSChange, u"NMF (P)"_s, nullptr},
        {line::TotalAssets, u"1,234"_s, nullptr},
        {line::AnnualHighPrice, u"1e5"_s, nullptr},
        {line::StudyNotes, u"inf"_s, nullptr},
        {line::StudyCompanyName, u"NaN Holdings"_s, nullptr},
        {line::QuarterEndDate, u"inf"_s, nullptr},
    };
    StudyLines given = split(decodeText(dataFile("steady-grower.ssg")));
    for (const auto &c : cases)
        given[c.line] = c.text;
    // LF line ends, unlike what serialise writes, so that a reader which rebuilt the text from its
    // lines would show up in the comparison below.
    const QString text = serialise(given).replace(u"\r\n"_s, u"\n"_s);

    const StudyFileText read = studyFileText(text.toUtf8(), u"odd.ssg"_s);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    StudyLines expected = given;
    QStringList named;
    for (const auto &c : cases) {
        if (c.name) {
            expected[c.line].clear();
            named.append(QString::fromUtf16(c.name) + u" = "_s + c.text);
        }
    }
    QString expectedText = serialise(expected).replace(u"\r\n"_s, u"\n"_s);
    EXPECT_EQ(read.text, expectedText);
    QStringList told;
    for (const NoFigure &figure : read.noFigures) {
        told.append(figure.name + u" = "_s + figure.text);
        // The report keeps the line number and the text as it was in the file, though the line in
        // read.text is now empty; without that the user could not be told what was removed.
        EXPECT_EQ(figure.text, given[figure.line]);
    }
    // Both lists are sorted because the rows above are not in the order of the report.
    named.sort();
    told.sort();
    EXPECT_EQ(told, named);

    // Without a fiscal year the years are counted back from the latest.
    given[line::LastFiscalYear].clear();
    const StudyFileText unnamed = studyFileText(serialise(given).toUtf8(), u"odd.ssg"_s);
    ASSERT_TRUE(unnamed.ok);
    ASSERT_FALSE(unnamed.noFigures.isEmpty());
    // The same line was named "the sales of 2014" above; 2014 is nine years before 2023. It also
    // has to be the first one reported.
    EXPECT_EQ(unnamed.noFigures.first().name, u"the sales of the year 9 back"_s);
}

TEST(StudyFile, AFileLargerThanAnyStudyIsRefusedFromItsSizeAndAnyOtherReadWhole)
{
    TempHome home;
    const QString refused = u"\" cannot be opened: it holds "_s;
    const QString bound = u", and a study holds at most 16,777,216 bytes (16 MB)."_s;
    for (const LargeFile &file : writeLargeFiles(home.path())) {
        const QString told =
            u"The file \""_s + QFileInfo(file.path).fileName() + refused + QLatin1String(file.holds) + bound;
        for (const Taker taker : {Taker::Window, Taker::Library}) {
            const StudyFileText read = readStudyFile(file.path, taker);
            EXPECT_FALSE(read.ok) << file.holds;
            EXPECT_EQ(read.error.toStdString(), told.toStdString());
        }
        // Reading the bytes alone applies the same bound with the same message, and returns no
        // part of the file.
        const textfile::ReadResult bytes = readStudyBytes(file.path);
        EXPECT_FALSE(bytes.ok) << file.holds;
        EXPECT_TRUE(bytes.bytes.isEmpty());
        EXPECT_EQ(bytes.error.toStdString(), told.toStdString());
    }

    // A study up to the bound is read whole, one of exactly the bound too.
    StudyLines atBound = split(decodeText(dataFile("steady-grower.ssg")));
    atBound[line::StudyNotes].clear();
    // The notes are cleared first so that writtenSize counts all the rest. Each "n" is one byte in
    // UTF-8, so the difference to the bound is exactly the number of letters that fills it.
    atBound[line::StudyNotes] = QString(kLargestStudy - writtenSize(atBound), u'n');
    for (const QByteArray &study :
         {growerWithNotes(1'100'000), growerWithNotes(5'000'000), serialise(atBound).toUtf8()}) {
        const QString path = home.file(u"notes.ssg"_s);
        writeFile(path, study);
        ASSERT_LE(study.size(), kLargestStudy);
        for (const Taker taker : {Taker::Window, Taker::Library}) {
            const StudyFileText read = readStudyFile(path, taker);
            EXPECT_TRUE(read.ok) << read.error.toStdString();
            EXPECT_EQ(read.text, QString::fromUtf8(study)) << study.size() << " bytes";
        }
        EXPECT_EQ(readStudyBytes(path).bytes, study);
    }

    // Up to the bound, a file that starts as a library or binary data is not read whole.
    const QString database = home.file(u"library.ssg"_s);
    // The length 16 is given because the SQLite header ends in a NUL, which a plain C string would
    // drop. A real study follows the header, so the refusal has to come from the first bytes and
    // not from missing lines.
    writeSparseFile(database, QByteArray("SQLite format 3\0", 16) + dataFile("steady-grower.ssg"), kLargestStudy);
    const QString binary = home.file(u"film.ssg"_s);
    writeSparseFile(binary, {}, kLargestStudy);
    const struct {
        QString path;
        const char *told;
    } cases[] = {
        {database, "The file \"library.ssg\" cannot be opened: it is a database, not a study file."},
        {binary, "The file \"film.ssg\" cannot be opened: it holds binary data, not a study."},
    };
    for (const auto &c : cases) {
        for (const Taker taker : {Taker::Window, Taker::Library})
            EXPECT_EQ(readStudyFile(c.path, taker).error.toStdString(), c.told);
        EXPECT_EQ(readStudyBytes(c.path).error.toStdString(), c.told);
    }
}

// What is refused on opening is what would be written larger than the bound: the bytes given, or
// the study as the program writes it (UTF-8, CR+LF), which Latin-1 or LF line ends make larger.
TEST(StudyFile, AStudyTheProgramWouldWriteLargerThanAnyStudyIsRefusedAndNotWritten)
{
    StudyLines lines = split(decodeText(dataFile("steady-grower.ssg")));
    lines[line::StudyNotes].clear();
    // The bytes left for the notes once everything else is counted. The cases below are placed one
    // byte around this number.
    const qint64 room = kLargestStudy - writtenSize(lines);
    // Works on a copy, so each case starts from the same study with empty notes and no case adds
    // to another.
    const auto withNotes = [&](const QString &notes) {
        StudyLines noted = lines;
        noted[line::StudyNotes] = notes;
        return noted;
    };
    const QByteArray atBound = serialise(withNotes(QString(room, u'n'))).toUtf8();
    const QString over = u"written as a study file it holds 16,777,217 bytes (16.0 MB), and a study holds at most "
                         u"16,777,216 bytes (16 MB)."_s;
    // The last two cases are within the bound as bytes but not as written. In Latin-1 the accented
    // letter is one byte and in UTF-8 two, which makes 16,777,217. With LF the text is 537 bytes
    // shorter, 16,776,680, and gets them back as CR+LF.
    const struct {
        const char *what;
        QByteArray bytes;
        QString told; // none: read
    } cases[] = {
        {"exactly the bound", atBound, {}},
        {"a byte over", serialise(withNotes(QString(room + 1, u'n'))).toUtf8(),
         u"it holds 16,777,217 bytes (16.0 MB), and a study holds at most 16,777,216 bytes (16 MB)."_s},
        {"Latin-1 at the bound, a byte over in UTF-8",
         serialise(withNotes(QString(room - 1, u'n') + u"\u00e9"_s)).toLatin1(), over},
        {"LF line ends under the bound, a byte over with CR+LF",
         serialise(withNotes(QString(room + 1, u'n'))).replace(u"\r\n"_s, u"\n"_s).toUtf8(), over},
    };
    for (const auto &c : cases) {
        for (const Taker taker : {Taker::Window, Taker::Library}) {
            const StudyFileText read = studyFileText(c.bytes, u"some.ssg"_s, taker);
            EXPECT_EQ(read.ok, c.told.isEmpty()) << c.what;
            EXPECT_EQ(read.error, c.told.isEmpty() ? QString() : u"The file \"some.ssg\" cannot be opened: "_s + c.told)
                << c.what;
        }
    }

    // The writer holds the same bound: a byte over writes nothing, not even a part.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"NWI.ssg"_s);
    QString error;
    EXPECT_FALSE(writeStudyFile(path, withNotes(QString(room + 1, u'n')), &error));
    EXPECT_EQ(error, u"The file \"NWI.ssg\" could not be written: the study holds 16,777,217 bytes (16.0 MB), and a "
                     u"study holds at most 16,777,216 bytes (16 MB). Nothing was written."_s);
    // The folder must be empty, so neither the study itself nor a temporary file may stay behind
    // after the refusal.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    ASSERT_TRUE(writeStudyFile(path, withNotes(QString(room, u'n')), &error)) << error.toStdString();
    EXPECT_EQ(readFile(path), atBound);
}

// The size a study is written at is counted without writing it.
TEST(StudyFile, TheSizeOfAWrittenStudyIsItsUtf8WithCrLfLineEnds)
{
    // Characters of one to four bytes in UTF-8. The chart sign is a surrogate pair, two UTF-16
    // units that make four bytes together, so counting three for each unit would give six. With "
    // chart" the text has 8 units and 10 bytes.
    const QString texts[] = {
        u""_s, u"ascii"_s, u"\u00e9t\u00e9"_s, u"\u4e2d\u6587"_s, u"\U0001F4C8 chart"_s, u"\u20ac 5"_s,
    };
    for (const QString &text : texts) {
        EXPECT_EQ(utf8Size(text), text.toUtf8().size()) << text.toStdString();
        StudyLines lines;
        lines[line::StudyNotes] = text;
        lines[line::StudyCompanyName] = text + text;
        // Must not be counted, as serialise leaves this element out. The empty text checks the
        // smallest size, 537 line ends or 1074 bytes.
        lines[kLastElement] = u"never written"_s;
        EXPECT_EQ(writtenSize(lines), serialise(lines).toUtf8().size()) << text.toStdString();
    }
}
