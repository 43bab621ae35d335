/*
 * Checks the settings file, a text in which a setting is known by its line number, and the size
 * and place of windows. The reader fills an existing AppSettings, so its tests begin with the
 * startup defaults to show what a blank line resets and what it leaves. The writer's text is read
 * back to show that both sides agree and that the passwords and the token stay out of it. Stored
 * window sizes are fitted to design and screen, and windows are centred on their opener within the
 * available room.
 */
#include "settings/Settings.h"

#include <gtest/gtest.h>

using namespace settings;

namespace {

// A settings text with the given lines (1-based) set, CR LF separated.
QString settingsWith(std::initializer_list<std::pair<int, QString>> lines)
{
    // All 26 lines exist from the start, so a line that is not given is blank. The number has to
    // lie between 1 and 26, as it is used as an index without a check.
    QStringList text(26);
    for (const auto &[n, value] : lines)
        text[n - 1] = value;
    return text.join(QStringLiteral("\r\n"));
}

AppSettings started()
{
    AppSettings s;
    s.setStartupDefaults();
    return s;
}

} // namespace

TEST(SettingsReader, EmptyFileResetsLinesButKeepsColoursAndUnreadSettings)
{
    AppSettings s = started();
    s.email = QStringLiteral("old");
    s.ssglocation = QStringLiteral("keep");
    s.AAII = QStringLiteral("AAII");
    s.MyHelpTag = true;
    s.FreeData = true;
    // Blank lines do not all act alike: the email and the two flags checked below are cleared,
    // while the colours, ssglocation, AAII and MyHelpTag keep their values.
    readSettingsText(QString(), s);
    EXPECT_TRUE(s.email.isEmpty());
    EXPECT_FALSE(s.FreeData);
    EXPECT_FALSE(s.updatequote);
    EXPECT_EQ(s.eColor, kDefaultEpsColor);
    EXPECT_EQ(s.cColor, kDefaultCashFlowColor);
    EXPECT_EQ(s.CARcolor, kDefaultComparisonColor);
    EXPECT_EQ(s.dblocation, QStringLiteral("Default"));
    EXPECT_EQ(s.ssglocation, QStringLiteral("keep"));
    EXPECT_EQ(s.AAII, QStringLiteral("AAII"));
    EXPECT_TRUE(s.MyHelpTag);
}

TEST(SettingsReader, Colours)
{
    struct Case {
        const char *what;
        QString text;
        Rgb e, sales, car;
    } cases[] = {
        {"line 9 empty keeps all defaults", settingsWith({{10, "1,2,3"}, {11, "4,5,6"}}), kDefaultEpsColor,
         kDefaultSalesColor, kDefaultComparisonColor},
        {"line 10 empty gives black sales", settingsWith({{9, "245,120,30"}}), 0xF5781E, 0, kDefaultComparisonColor},
        {"all four read", settingsWith({{9, "1,2,3"}, {10, "4,5,6"}, {18, "255,255,0"}}), 0x010203, 0x040506, 0xFFFF00},
        {"black comparison colour never kept", settingsWith({{18, "0,0,0"}}), kDefaultEpsColor, kDefaultSalesColor,
         kDefaultComparisonColor},
        {"missing components read 0", settingsWith({{9, "7"}, {18, "1,2"}}), 0x070000, 0, 0x010200},
    };
    for (const auto &c : cases) {
        AppSettings s = started();
        readSettingsText(c.text, s);
        EXPECT_EQ(s.eColor, c.e) << c.what;
        EXPECT_EQ(s.sColor, c.sales) << c.what;
        EXPECT_EQ(s.CARcolor, c.car) << c.what;
    }
}

TEST(SettingsReader, LocationLines)
{
    struct Case {
        QString line20, line21, dblocation, ssglocation;
    } cases[] = {
        {"", "", "Default", ""},
        {" ", " ", "Default", ""},
        {"default", "Blank", "Default", "Blank"},
        {"L2hvbWUvYS5yc2Q=", "L2hvbWU=", "L2hvbWUvYS5yc2Q=", "L2hvbWU="},
    };
    for (const auto &c : cases) {
        AppSettings s = started();
        readSettingsText(settingsWith({{20, c.line20}, {21, c.line21}}), s);
        EXPECT_EQ(s.dblocation, c.dblocation) << c.line20.toStdString();
        EXPECT_EQ(s.ssglocation, c.ssglocation) << c.line21.toStdString();
    }
}

TEST(SettingsReader, OlderSingleLoginMovesToTheDataServiceAccount)
{
    AppSettings s = started();
    readSettingsText(settingsWith({{1, "me@example.com"}, {2, "secret"}, {6, "RorivOdaviru"}}), s);
    EXPECT_EQ(s.email2, QStringLiteral("me@example.com"));
    EXPECT_EQ(s.password2, QStringLiteral("secret"));
    EXPECT_TRUE(s.email.isEmpty());
    EXPECT_TRUE(s.password.isEmpty());

    AppSettings kept = started();
    readSettingsText(settingsWith({{1, "naic"}, {6, "rorivodaviru"}, {16, "user2"}}), kept);
    EXPECT_EQ(kept.email, QStringLiteral("naic"));
    EXPECT_EQ(kept.email2, QStringLiteral("user2"));
}

TEST(SettingsReader, WordsIgnoreLetterCase)
{
    AppSettings s = started();
    readSettingsText(
        settingsWith(
            {{6, "free"}, {7, "UPDATES"}, {13, "dotted"}, {14, "plotcashflow"}, {15, "updatequote"}, {19, "HELPTAGS"}}),
        s);
    EXPECT_TRUE(s.FreeData);
    EXPECT_EQ(s.DataService, QStringLiteral("free"));
    EXPECT_TRUE(s.checkupdates);
    EXPECT_TRUE(s.UseDottedLine);
    EXPECT_TRUE(s.PlotCashFlow);
    EXPECT_TRUE(s.updatequote);
    EXPECT_TRUE(s.MyHelpTag);

    readSettingsText(settingsWith({{19, "NoTags"}}), s);
    EXPECT_FALSE(s.MyHelpTag);
}

TEST(SettingsReader, LfOnlyFileIsOneLongFirstLine)
{
    AppSettings s = started();
    readSettingsText(QStringLiteral("a\nb\nc"), s);
    EXPECT_EQ(s.email, QStringLiteral("a\nb\nc"));
    EXPECT_TRUE(s.Preparer.isEmpty());
}

TEST(SettingsWriter, WritesNoSecretAndReadsBackTheSameSettings)
{
    AppSettings s = started();
    s.email = QStringLiteral("naic-user");
    s.password = QStringLiteral("pw-one");
    s.password2 = QStringLiteral("pw-two");
    s.Quandl = QStringLiteral("tok-123");
    s.email2 = QStringLiteral("rv-user");
    s.Preparer = QStringLiteral("Ann O'Hara");
    s.ZoningPref = QStringLiteral("25");
    s.chartpref = QStringLiteral("2");
    s.checkupdates = true;
    s.PlotCashFlow = true;
    s.MyHelpTag = true;
    s.CARcolor = 0x123456;
    s.dblocation = QStringLiteral("L3gvbGliLnJzZA==");

    const QString text = settingsText(s, QStringLiteral("12/13/2026"));
    EXPECT_FALSE(text.contains(QStringLiteral("pw-one")));
    EXPECT_FALSE(text.contains(QStringLiteral("pw-two")));
    EXPECT_FALSE(text.contains(QStringLiteral("tok-123")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Blank\r\n\r\n\r\n")));

    const CrLfLines lines(text);
    EXPECT_EQ(lines.count(), 27);
    EXPECT_EQ(lines.line(6), QStringLiteral("RorivOdaviru"));
    EXPECT_EQ(lines.line(9), QStringLiteral("0,124,0"));
    // An empty ssglocation is written as the word "Blank", and the reader keeps that word, so this
    // field is not among those compared below.
    EXPECT_EQ(lines.line(21), QStringLiteral("Blank"));
    EXPECT_EQ(lines.line(22), QStringLiteral("False"));

    AppSettings back = started();
    readSettingsText(text, back);
    EXPECT_EQ(back.email, s.email);
    EXPECT_EQ(back.email2, s.email2);
    EXPECT_EQ(back.Preparer, s.Preparer);
    EXPECT_EQ(back.ZoningPref, s.ZoningPref);
    EXPECT_EQ(back.chartpref, s.chartpref);
    EXPECT_EQ(back.checkupdates, s.checkupdates);
    EXPECT_EQ(back.PlotCashFlow, s.PlotCashFlow);
    EXPECT_EQ(back.MyHelpTag, s.MyHelpTag);
    EXPECT_EQ(back.CARcolor, s.CARcolor);
    EXPECT_EQ(back.dblocation, s.dblocation);
    EXPECT_EQ(back.eColor, kDefaultEpsColor);
    EXPECT_TRUE(back.password2.isEmpty());
    EXPECT_TRUE(back.Quandl.isEmpty());
}

TEST(WindowSizeFile, ReadsTruncatedWidthAndHeight)
{
    // The fraction is dropped, not rounded: 800.9 gives 800. A missing line or a word reads as 0,
    // which fittedWindowSize() treats as no usable size.
    const auto size = readWindowSizeText(QStringLiteral("800.9\r\n600\r\n"));
    EXPECT_EQ(size.width, 800);
    EXPECT_EQ(size.height, 600);
    EXPECT_EQ(readWindowSizeText(QStringLiteral("640")).height, 0);
    EXPECT_EQ(readWindowSizeText(QStringLiteral("wide\r\n-3")).width, 0);
    EXPECT_EQ(windowSizeText(1024, 700), QStringLiteral("1024\r\n700\r\n"));
}

TEST(WindowSizeFile, SizesAreFittedToTheScreenAndTheDesign)
{
    const QSize design(795, 600);
    const QSize screen(1400, 1000);
    // One side of 0 or less makes the whole size invalid, even if the other side is good.
    // Otherwise each side is raised to the design and cut to the screen, so 300 x 200 becomes 795
    // x 600.
    struct Case {
        const char *file;
        QSize used; // invalid: the window keeps its own size
    } cases[] = {
        {"1000\r\n700\r\n", {1000, 700}},
        {"99999999\r\n99999999\r\n", {1400, 1000}},
        {"32767\r\n32767\r\n", {1400, 1000}},
        {"4294967396\r\n700\r\n", {1400, 700}}, // 2^32 + 100: never a 100-pixel window
        {"300\r\n200\r\n", {795, 600}},
        {"0\r\n700\r\n", {}},
        {"1000\r\n-700\r\n", {}},
        {"-99999999999999999999\r\n700\r\n", {}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fittedWindowSize(readWindowSizeText(QString::fromLatin1(c.file)), design, screen), c.used) << c.file;
    EXPECT_EQ(fittedWindowSize({2000, 2000}, design, QSize(640, 480)), QSize(640, 480))
        << "the screen wins over the design on a small screen";
    // The cut to the screen has to come last: 300 x 200 grows to 795 x 600 and is then cut to 640
    // x 480. In the other order the window would end up larger than the screen.
    EXPECT_EQ(fittedWindowSize({300, 200}, design, QSize(640, 480)), QSize(640, 480));
}

TEST(WindowPlacement, CentredOnTheOpenerWithinTheScreen)
{
    const QRect screen(0, 0, 1400, 1000);
    // The numbers follow QRect's whole-number centre: an opener from 100 to 999 has its centre at
    // 549, and 549 - 794 / 2 gives x = 152. The window is then pushed into the available room, so
    // at the bottom right x stops at 1400 - 795 = 605. A window larger than the room shrinks to
    // it.
    struct Case {
        const char *what;
        QSize size;
        QRect opener, available, placed;
    } cases[] = {
        {"centred", {795, 600}, {100, 50, 900, 675}, screen, {152, 88, 795, 600}},
        {"opener at the left edge", {795, 600}, {-300, 0, 400, 300}, screen, {0, 0, 795, 600}},
        {"opener at the bottom right", {795, 600}, {1200, 900, 400, 300}, screen, {605, 400, 795, 600}},
        {"larger than the screen", {1600, 1200}, {100, 50, 900, 675}, screen, screen},
        {"a second screen's room", {400, 300}, {1500, 100, 200, 100}, {1400, 0, 800, 600}, {1400, 0, 400, 300}},
        {"a taskbar's room kept free", {795, 600}, {0, 0, 900, 675}, {0, 40, 1400, 960}, {52, 40, 795, 600}},
    };
    for (const auto &c : cases) {
        const QRect placed = centredWindow(c.size, c.opener, c.available);
        EXPECT_EQ(placed, c.placed) << c.what;
        EXPECT_TRUE(c.available.contains(placed)) << c.what;
    }
}
