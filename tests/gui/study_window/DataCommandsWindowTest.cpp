/*
 * Drives the study window through its menus, buttons, tabs and fields, and compares grids, study
 * lines, change mark and exported files before and after a command. The commands exercised are
 * adding a quarter or a year and undoing it, the stock split, weighted P/E averages, zoning and
 * the preferred projected-EPS dialog. The early tests build small studies in memory whose figures
 * can be worked out by hand; later ones open copies of sample files and write them out again. A
 * command that opens a dialog needs its answer set up with whenShown beforehand, and one that asks
 * for a file needs a name queued in app.prompts.files. Undo works from the period the window keeps
 * after an addition, which loading another study discards.
 */
#include "study_window/ssWindow.h"

#include "AppState.h"
#include "QtPrinters.h"
#include "app/Application.h"
#include "dialogs/PreferredScreen.h"
#include "dialogs/SplitWindow.h"
#include "library_window/LibraryWindow.h"
#include "menus/MenuBar.h"
#include "study/StudyText.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include "Controls.h"
#include "KeyPresses.h"
#include "MenuCommands.h"
#include "ShownStudyWindow.h"
#include "SqlHelpers.h"
#include "StudyTyping.h"
#include "StudyWindowFixtures.h"
#include "StudyWindows.h"
#include "study/DataCommands.h"
#include "study/DataEntry.h"
#include "text/NumberText.h"
#include <functional>

#include <gtest/gtest.h>

namespace line = study::line;

namespace {

// Reads rows 0 to rows - 1 of one column as shown in the grid, so the result carries the grid's
// formatting ("104.00") and not the text of the study line ("104").
QStringList column(const FormList *list, int c, int rows)
{
    QStringList cells;
    for (int r = 0; r < rows; ++r)
        cells.append(list->cell(r, c));
    return cells;
}

// A study with eight quarters to 12/31/2020 and ten years to 2019.
study::StudyLines commandsStudy()
{
    // Index 0 is the oldest period in each block. Sales run 100 to 107 by quarter, and by year the
    // high prices run 20, 22 ... 38 and the low prices 10 ... 19, so a shift by one period shows
    // up as a different number. EPS by year is 1.00 throughout and cannot show one.
    study::StudyLines l;
    for (int k = 0; k < study::kQuarters; ++k) {
        l[line::QuarterSales + k] = QString::number(100 + k);
        l[line::QuarterEPS + k] = QStringLiteral("1.%10").arg(k);
        l[line::QuarterDividend + k] = QStringLiteral(".2%1").arg(k);
    }
    l[line::QuarterEndDate] = QStringLiteral("12/31/2020");
    l[line::FiscalYearEnd] = QStringLiteral("12");
    l[line::LastFiscalYear] = QStringLiteral("2019");
    for (int r = 0; r < study::kYears; ++r) {
        l[line::AnnualHighPrice + r] = QString::number(20 + 2 * r);
        l[line::AnnualLowPrice + r] = QString::number(10 + r);
        l[line::AnnualEPS + r] = QStringLiteral("1.00");
        l[line::AnnualSales + r] = QString::number(1000 + 100 * r);
    }
    l[line::StudyCompanyName] = QStringLiteral("Widgets Inc");
    return l;
}

// A window holding that study.
struct Commands : ::testing::Test {
    // Declared before the window, so it is constructed first and destroyed last; the window lives
    // wholly within it. Swapping the two members would build the window without it.
    FreshApp app;
    ssWindow w{study::serialise(commandsStudy())};
};

// What the Company Data page shows: its fields, popups and grid cells.
QStringList companyDataShown(ssWindow &w)
{
    // The popups are added by object name because pageTexts is not relied on for them: a changed
    // choice then reads as "name=old -> name=new" in textsChanged.
    QWidget *page = control<TabPanel>(w, "TabPanel1")->widget(ssWindow::PageCompanyData);
    QStringList shown = pageTexts(page);
    for (const QComboBox *popup : page->findChildren<QComboBox *>())
        shown << popup->objectName() + u'=' + popup->currentText();
    return shown;
}

// The texts that differ, each as "before -> after"; a list of another length differs whole.
QStringList textsChanged(const QStringList &before, const QStringList &after)
{
    // Entries are matched by position, so lists of unequal length cannot be paired; both are then
    // returned whole as a single entry. An empty result means the two lists are equal.
    if (before.size() != after.size())
        return {before.join(u'|') + QStringLiteral(" -> ") + after.join(u'|')};
    QStringList changed;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] != after[i])
            changed << before[i] + QStringLiteral(" -> ") + after[i];
    }
    return changed;
}

} // namespace

// ---- Add 1 Quarter

TEST_F(Commands, AddingAQuarterMovesTheQuartersBackAndUndoPutsThemBack)
{
    // The snapshot is taken before the command, because the undo must give back the whole set of
    // lines and not just the quarter series.
    const study::StudyLines before = w.studyLines();
    const QStringList labelsBefore = column(control<FormList>(w, "lbQTRdata"), 0, 5);

    chooseMenuItem(w, "DataAdd1Quarter");
    // Three months on from 12/31/2020 carries into the next year: month 12 + 3 becomes month 3 of
    // 2021. Both the field and the line must take the new date.
    EXPECT_EQ(control<QLineEdit>(w, "efQtrEnds")->text(), "3/31/2021");
    EXPECT_EQ(w.studyLines()[line::QuarterEndDate], "3/31/2021");
    // The grid shows the newest five of the eight quarters, oldest first, so its rows 0 to 4 are
    // entries 3 to 7. Before the addition they read 103 to 107; each entry then moves down one
    // place, leaving 104 to 107 and an empty last row.
    EXPECT_EQ(column(control<FormList>(w, "lbQTRdata"), 1, 5),
              QStringList({"104.00", "105.00", "106.00", "107.00", ""}));
    EXPECT_EQ(column(control<FormList>(w, "lbQTRdata"), 0, 5),
              QStringList({"1st Qtr 2020", "2nd Qtr 2020", "3rd Qtr 2020", "4th Qtr 2020", "1st Qtr 2021"}));
    EXPECT_EQ(w.studyLines()[line::QuarterSales + 7], "");
    EXPECT_TRUE(w.quarterAdded());
    EXPECT_TRUE(w.hasUnsavedChanges()) << "the addition is a change of the study";
    EXPECT_EQ(w.windowTitle(), "*Widgets Inc");

    // The menus offer the undo instead of another addition.
    MenuBar::of(&w)->prepare();
    // The two menu items exclude each other: while an added quarter can be undone, a second
    // addition is disabled. Tests that add several quarters in turn therefore undo between them.
    EXPECT_TRUE(MenuBar::of(&w)->item(QStringLiteral("DataUndoAdd1Qtr"))->isEnabled());
    EXPECT_FALSE(MenuBar::of(&w)->item(QStringLiteral("DataAdd1Quarter"))->isEnabled());

    chooseMenuItem(w, "DataUndoAdd1Qtr");
    EXPECT_EQ(w.studyLines(), before);
    EXPECT_EQ(control<QLineEdit>(w, "efQtrEnds")->text(), "12/31/2020");
    EXPECT_EQ(column(control<FormList>(w, "lbQTRdata"), 0, 5), labelsBefore);
    EXPECT_EQ(column(control<FormList>(w, "lbQTRdata"), 1, 5),
              QStringList({"103.00", "104.00", "105.00", "106.00", "107.00"}));
    EXPECT_FALSE(w.quarterAdded());
}

// The day of the new date comes from the new month and not from the old day. November 2023 leads
// to February 2024, a leap year, hence 2/29; 6/15 leads to 9/30 although the day was 15; December
// 2099 carries the year to 2100. The undo at the end of each pass makes the next addition
// possible.
TEST_F(Commands, TheNewQuarterEndsOnItsMonthsLastDay)
{
    for (const auto &[from, to] : std::initializer_list<std::pair<const char *, const char *>>{
             {"11/30/2023", "2/29/2024"}, {"6/15/2020", "9/30/2020"}, {"12/31/2099", "3/31/2100"}}) {
        control<QLineEdit>(w, "efQtrEnds")->setText(QLatin1String(from));
        chooseMenuItem(w, "DataAdd1Quarter");
        EXPECT_EQ(control<QLineEdit>(w, "efQtrEnds")->text(), QLatin1String(to)) << from;
        chooseMenuItem(w, "DataUndoAdd1Qtr");
    }
}

// An empty field, month 13 and a month given as a word all fail to yield a month from 1 to 12.
// Each attempt must leave the lines as they were, keep nothing for an undo and show one message,
// which is why three messages are expected after three fields.
TEST_F(Commands, AQuarterEndWithoutAMonthIsRefused)
{
    const study::StudyLines before = w.studyLines();
    for (const char *field : {"", "13/31/2020", "Mar 31"}) {
        control<QLineEdit>(w, "efQtrEnds")->setText(QLatin1String(field));
        chooseMenuItem(w, "DataAdd1Quarter");
        EXPECT_EQ(w.studyLines(), before) << field;
        EXPECT_FALSE(w.quarterAdded());
    }
    ASSERT_EQ(app.prompts.messages.size(), 3);
    EXPECT_TRUE(app.prompts.messages[0].contains(QLatin1String("from 1 to 12")));
}

// Both a quarter and a year are added first, so that loading the other study has something of each
// kind to discard. If either were still kept, its undo would write figures of the first study into
// the second; the undo commands chosen afterwards must leave the loaded lines alone.
TEST_F(Commands, AnotherStudyCannotBeUndoneInto)
{
    chooseMenuItem(w, "DataAdd1Quarter");
    chooseMenuItem(w, "DataAdd1Year");
    study::StudyLines other;
    other[line::QuarterEndDate] = QStringLiteral("6/30/2022");
    other[line::QuarterSales + 7] = QStringLiteral("555");
    other[line::LastFiscalYear] = QStringLiteral("2021");
    w.Loaddata(study::serialise(other));
    EXPECT_FALSE(w.quarterAdded());
    EXPECT_FALSE(w.yearAdded());
    const study::StudyLines loaded = w.studyLines();
    chooseMenuItem(w, "DataUndoAdd1Qtr");
    chooseMenuItem(w, "DataUndoAdd1Yr");
    EXPECT_EQ(w.studyLines(), loaded);
}

// ---- Add 1 Year

TEST_F(Commands, AddingAYearLeavesAnEmptyRowForIt)
{
    // The field is given a full date here so that the test can see the addition advance just the
    // year in it: 12/31/2019 becomes 12/31/2020.
    control<QLineEdit>(w, "efFiscalYear")->setText(QStringLiteral("12/31/2019"));
    const study::StudyLines before = w.studyLines();
    chooseMenuItem(w, "DataAdd1Year");
    EXPECT_EQ(column(control<FormList>(w, "lbAnnualData"), 0, 10),
              QStringList({"2011", "2012", "2013", "2014", "2015", "2016", "2017", "2018", "2019", "2020"}));
    // Row 8 now stands for 2019, whose high price was 20 + 2 * 9 = 38. After the addition the grid
    // takes the line's own text, "38", while the grid of a loaded study shows "38.000", as the
    // check after the undo confirms.
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(8, 1), "38") << "the values move as the lines hold them";
    for (int c = 1; c < study::kAnnualColumns; ++c)
        EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(9, c), "") << c;
    EXPECT_EQ(w.studyLines()[line::LastFiscalYear], "2020");
    EXPECT_EQ(control<QLineEdit>(w, "efFiscalYear")->text(), "12/31/2020");
    // The quarters are a series of their own: adding a year must not move them, so the newest
    // quarter's label is unchanged.
    EXPECT_EQ(control<FormList>(w, "lbQTRdata")->cell(4, 0), "4th Qtr 2020");
    EXPECT_TRUE(w.yearAdded());
    EXPECT_TRUE(w.hasUnsavedChanges()) << "the addition is a change of the study";

    chooseMenuItem(w, "DataUndoAdd1Yr");
    EXPECT_EQ(w.studyLines(), before);
    EXPECT_EQ(column(control<FormList>(w, "lbAnnualData"), 0, 10).first(), "2010");
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(9, 1), "38.000");
    EXPECT_EQ(control<QLineEdit>(w, "efFiscalYear")->text(), "12/31/2019");
    EXPECT_FALSE(w.yearAdded());
}

// The undo must work even when the grid, with its shifted rows, has been written to the lines in
// between. A write-back of the moved rows must not become the state that the undo returns to.
TEST_F(Commands, UndoAfterTheGridWasWrittenBackRestoresTheYears)
{
    const study::StudyLines before = w.studyLines();
    chooseMenuItem(w, "DataAdd1Year");
    // Turning to the Analysis page writes the grid back.
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(2);
    EXPECT_EQ(w.studyLines()[line::AnnualHighPrice], "22");
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(0);
    chooseMenuItem(w, "DataUndoAdd1Yr");
    // These lines cover both ends of the shifted blocks: the oldest high price, which the shift
    // pushed out (20), the newest low price (19) and EPS (1.00), whose places had been emptied,
    // and the year itself (2019).
    for (int n : {int(line::AnnualHighPrice), int(line::AnnualLowPrice) + 9, int(line::AnnualEPS) + 9,
                  int(line::LastFiscalYear)})
        EXPECT_EQ(w.studyLines()[n], before[n]) << n;
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(0, 0), "2010");
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(0, 1), "20.000");
}

// Leaving the field acts on the year typed in it. Here the typed year equals the one the addition
// already set, so the rows must not move a second time and the raw texts must not be replaced.
TEST_F(Commands, LeavingTheFiscalYearKeepsAnAddedYear)
{
    w.show();
    // Focus changes reach the fields only in an active window, so the test waits for activation
    // before it types and moves the focus; without that, leaving the fiscal year might never be
    // noticed.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    control<QLineEdit>(w, "efFiscalYear")->setText(QStringLiteral("12/31/2019"));
    chooseMenuItem(w, "DataAdd1Year");
    // The fiscal year typed again, as it stands after the addition.
    control<QLineEdit>(w, "efFiscalYear")->setFocus();
    control<QLineEdit>(w, "efFiscalYear")->selectAll();
    QTest::keyClicks(control<QLineEdit>(w, "efFiscalYear"), QStringLiteral("12/31/2020"));
    control<QLineEdit>(w, "efCompanyName")->setFocus();
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(9, 0), "2020");
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(9, 1), "") << "the new year's row stays empty";
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(8, 1), "38") << "the values stay as the lines hold them";
}

TEST_F(Commands, AnExportedStudyHoldsTheAddedYear)
{
    chooseMenuItem(w, "DataAdd1Year");
    const QString target = app.home.file(QStringLiteral("added-year.ssg"));
    // SaveFile takes its file name from this queue in place of a file dialog, so the name must be
    // there before the call.
    app.prompts.files.enqueue(target);
    ASSERT_TRUE(w.SaveFile(true));

    // The file is read back and split into lines, so the checks see what was written and not what
    // the window holds. High prices 20 to 38 for 2010 to 2019 have moved one place, so entry 0 is
    // 22, entry 8 is 38 and entry 9 is empty.
    study::StudyLines written;
    study::splitText(QString::fromUtf8(readFile(target)), written);
    EXPECT_EQ(written[line::LastFiscalYear], "2020");
    EXPECT_EQ(written[line::AnnualHighPrice], "22") << "2011 is the oldest year now";
    EXPECT_EQ(written[line::AnnualHighPrice + 8], "38") << "2019 one row up";
    EXPECT_EQ(written[line::AnnualHighPrice + 9], "") << "2020 waits for its figures";
    EXPECT_TRUE(w.yearAdded()) << "the addition can still be taken back";
}

// A new study with its last year typed into the grid: its fiscal-year field shows the year alone,
// and an addition undone gives back the field, the cells as typed and, when nothing else changed
// since it was saved, an unmarked study.
TEST(AddedYearOfATypedStudy, UndoGivesBackTheFieldTheCellsAndTheUnmarkedStudy)
{
    FreshApp app;
    // Each case says what happens between the addition and its undo. Nothing in between returns to
    // the saved state, so there is no mark. A save in between puts the added year into the file,
    // so the undo makes the study differ from it. A typed name is a change of its own, which the
    // undo of the year must not clear.
    const struct {
        const char *what;
        std::function<void(ssWindow &)> between;
        bool marked; // after the undo
    } cases[] = {
        {"undone at once", [](ssWindow &) {}, false},
        {"saved before the undo, which the file then lacks",
         [&app](ssWindow &w) {
             app.prompts.files.enqueue(app.home.file(QStringLiteral("added.ssg")));
             ASSERT_TRUE(chooseMenuItem(w, "FileSaveAs"));
         },
         true},
        {"a name typed before the undo", [](ssWindow &w) { type(control<QLineEdit>(w, "efCompanyName"), "Acme"); },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ssWindow w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // Typed into row 9, the newest year, moving right with Tab. The grid reformats the figures
        // on entry, so "1.5" reads "1.500" and ".5" reads ".500"; the undo must return these shown
        // forms.
        const QStringList typed = {"2023", "30", "20", "1.5", ".5", "10"};
        typeCells(control<FormList>(w, "lbAnnualData"), 9, 0, Qt::Key_Tab, int(typed.size()),
                  [&typed](int, int column) { return typed.value(column); });
        FormList *grid = control<FormList>(w, "lbAnnualData");
        const QStringList cells = {"2023", "30.000", "20.000", "1.500", ".500", "10.000"};
        for (int column = 0; column < int(cells.size()); ++column)
            ASSERT_EQ(grid->cell(9, column), cells[column]) << column;
        QLineEdit *fiscalYear = control<QLineEdit>(w, "efFiscalYear");
        ASSERT_EQ(fiscalYear->text(), "2023");
        app.prompts.files.enqueue(app.home.file(QStringLiteral("typed.ssg")));
        ASSERT_TRUE(chooseMenuItem(w, "FileSaveAs"));
        // The study has to be unmarked at this point, or the check after the undo could not tell a
        // restored mark from one left over from the typing.
        ASSERT_FALSE(w.hasUnsavedChanges());

        // The popups are left out: a new window shows none chosen, a loaded study its data source.
        const auto shownNow = [&w] {
            return pageTexts(control<TabPanel>(w, "TabPanel1")->widget(ssWindow::PageCompanyData));
        };
        // Both snapshots come after the save and before the addition: one of what the page shows,
        // one of the lines beneath it.
        const QStringList shown = shownNow();
        const study::StudyLines lines = w.studyLines();
        ASSERT_TRUE(chooseMenuItem(w, "DataAdd1Year"));
        EXPECT_EQ(fiscalYear->text(), "2024");
        // The typed row has moved from 9 to 8 and keeps its shown form, "1.500".
        EXPECT_EQ(grid->cell(8, 3), "1.500");
        c.between(w);
        ASSERT_TRUE(chooseMenuItem(w, "DataUndoAdd1Yr"));

        EXPECT_EQ(fiscalYear->text(), "2023");
        for (int column = 0; column < int(cells.size()); ++column)
            EXPECT_EQ(grid->cell(9, column), cells[column]) << column;
        EXPECT_EQ(w.hasUnsavedChanges(), c.marked);
        EXPECT_EQ(w.windowTitle().startsWith(u'*'), c.marked);
        // The full comparison is made just for the case in which nothing else happened; the typed
        // name, for one, would rightly differ. Lines are numbered from 1 and compared singly, so
        // that a failure names the line.
        if (!c.marked) {
            EXPECT_EQ(textsChanged(shown, shownNow()), QStringList());
            for (int n = 1; n <= study::kLastElement; ++n)
                EXPECT_EQ(w.studyLines()[n], lines[n]) << "line " << n;
        }
        w.close();
    }
}

// ---- Stock split

TEST_F(Commands, ATwoForOneSplitHalvesPricesAndDoublesShares)
{
    // Adds one figure of each kind the split must treat differently: a price to divide, share
    // counts to multiply, and a P/E ratio to leave as it is.
    study::StudyLines lines = commandsStudy();
    lines[line::CurrentPrice] = QStringLiteral("50");
    lines[line::CommonSharesIssued] = QStringLiteral("100");
    lines[line::AnnualSharesOutstanding + 9] = QStringLiteral("98.5");
    lines[line::AverageHighPE] = QStringLiteral("20.0");
    w.Loaddata(study::serialise(lines));
    ASSERT_EQ(w.studyLines()[line::AverageHighPE], "20.0");
    // The quarter is added so that the split has something kept for undoing to forget, which the
    // last check looks at. Undoing it after the split would bring back figures on the old share
    // basis.
    chooseMenuItem(w, "DataAdd1Quarter");
    // Written out, so that what marks the study next is the split.
    app.prompts.files.enqueue(app.home.file(QStringLiteral("added-quarter.ssg")));
    ASSERT_TRUE(chooseMenuItem(w, "FileSaveAs"));
    ASSERT_FALSE(w.hasUnsavedChanges());

    // Set up before the menu command, because the command does not come back until the dialog has
    // been answered. PushButton2 is OK and PushButton1 is Cancel.
    whenShown([] {
        SplitWindow &dialog = SplitWindow::instance();
        EXPECT_EQ(control<QLineEdit>(dialog, "efOldShares")->text(), "1.0");
        control<QLineEdit>(dialog, "efNewShares")->setText(QStringLiteral("2"));
        control<QPushButton>(dialog, "PushButton2")->click();
    });
    chooseMenuItem(w, "DataStockSplit");

    // Two new shares for 1.0 old give a ratio of 2. The price becomes 50 / 2 = 25.00, the shares
    // issued 100 * 2 = 200.000, the newest year's shares 98.5 * 2 = 197.00 and its high price 38 /
    // 2 = 19.000.
    EXPECT_EQ(control<QLineEdit>(w, "efCurrentPrice")->text(), "25.00");
    EXPECT_EQ(w.studyLines()[line::CommonSharesIssued], "200.000");
    EXPECT_EQ(control<QLineEdit>(w, "efCommonIssued")->text(), "200.000");
    EXPECT_EQ(w.studyLines()[line::AnnualSharesOutstanding + 9], "197.00");
    EXPECT_EQ(w.studyLines()[line::AnnualHighPrice + 9], "19.000");
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(9, 1), "19.000");
    // Price and earnings per share change by the same factor in a split, so the quotient of the
    // two does not.
    EXPECT_EQ(w.studyLines()[line::AverageHighPE], "20.0") << "a ratio stays";
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_TRUE(w.windowTitle().startsWith(u'*'));
    EXPECT_FALSE(w.quarterAdded()) << "the split forgets the quarter kept for undoing";
}

// Cancel, OK with no new share count and OK with a count of 0 all fail to give a ratio to apply.
// Lines and change mark must stay as they were after each of them; the window is shared by the
// three passes, so a change made by one would also show in the next.
TEST_F(Commands, ASplitWithoutARatioChangesNothing)
{
    const study::StudyLines before = w.studyLines();
    const std::function<void()> answers[] = {
        [] { control<QPushButton>(SplitWindow::instance(), "PushButton1")->click(); },
        [] {
            // The field is cleared explicitly because OK keeps the dialog with its texts between
            // uses, so its starting content depends on how it was last ended.
            control<QLineEdit>(SplitWindow::instance(), "efNewShares")->clear();
            control<QPushButton>(SplitWindow::instance(), "PushButton2")->click();
        },
        [] {
            control<QLineEdit>(SplitWindow::instance(), "efNewShares")->setText(QStringLiteral("0"));
            control<QPushButton>(SplitWindow::instance(), "PushButton2")->click();
        },
    };
    for (const auto &answer : answers) {
        whenShown(answer);
        chooseMenuItem(w, "DataStockSplit");
        EXPECT_EQ(w.studyLines(), before);
        EXPECT_FALSE(w.hasUnsavedChanges());
    }
}

TEST(SplitDialog, FieldsKeepOneDecimalAndOnlyTheButtonsEndIt)
{
    FreshApp app;
    ssWindow w;
    // From a fresh dialog: a Cancel ends any kept from before.
    whenShown([] { control<QPushButton>(SplitWindow::instance(), "PushButton1")->click(); });
    // This first use is there only to be cancelled. The dialog is shared and outlives a test, so
    // its fields could otherwise still hold what an earlier OK left in them.
    SplitWindow::ask(&w);
    whenShown([] {
        SplitWindow &dialog = SplitWindow::instance();
        EXPECT_EQ(control<QLineEdit>(dialog, "efNewShares")->text(), "");
        control<QLineEdit>(dialog, "efNewShares")->setFocus();
        QTest::keyClicks(control<QLineEdit>(dialog, "efNewShares"), QStringLiteral("1.75"));
        // Return formats the field to one decimal, 1.75 becoming 1.8, and must not act as the OK
        // button.
        QTest::keyClick(control<QLineEdit>(dialog, "efNewShares"), Qt::Key_Return);
        EXPECT_EQ(control<QLineEdit>(dialog, "efNewShares")->text(), "1.8");
        QTest::keyClick(control<QLineEdit>(dialog, "efNewShares"), Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible()) << "Return and Escape end nothing";
        // Set without leaving the field, so no formatting takes place and the text comes back as
        // "3" and not "3.0".
        control<QLineEdit>(dialog, "efOldShares")->setText(QStringLiteral("3"));
        control<QPushButton>(dialog, "PushButton2")->click();
    });
    auto [newShares, oldShares] = SplitWindow::ask(&w);
    EXPECT_EQ(newShares, "1.8");
    EXPECT_EQ(oldShares, "3") << "OK stores the texts as they stand";

    // OK keeps the dialog with its texts; Cancel ends it.
    whenShown([] {
        EXPECT_EQ(control<QLineEdit>(SplitWindow::instance(), "efNewShares")->text(), "1.8");
        control<QPushButton>(SplitWindow::instance(), "PushButton1")->click();
    });
    // The names bound at the first call are assigned again through std::tie. Cancel gives back two
    // empty texts, although the dialog held "1.8" and "3" when it was opened.
    std::tie(newShares, oldShares) = SplitWindow::ask(&w);
    EXPECT_EQ(newShares, "");
    EXPECT_EQ(oldShares, "");
    whenShown([] {
        // After the Cancel the next dialog starts over: no new share count and "1.0" for the old
        // one.
        EXPECT_EQ(control<QLineEdit>(SplitWindow::instance(), "efNewShares")->text(), "");
        EXPECT_EQ(control<QLineEdit>(SplitWindow::instance(), "efOldShares")->text(), "1.0");
        control<QPushButton>(SplitWindow::instance(), "PushButton1")->click();
    });
    SplitWindow::ask(&w);
    QApplication::processEvents();
}

// ---- Weighted P/E, zoning

namespace {

// Section 3 with high P/E 12 to 20 and low P/E 6 to 10, the latest year last.
study::StudyLines priceEarningsStudy()
{
    // EPS is 1.00 in each of the five years, so each P/E equals the price: highs 12, 14, 16, 18,
    // 20 average 16.0 and lows 6 to 10 average 8.0. Rows 0 to 4 stay empty.
    study::StudyLines l;
    for (int r = 0; r < 5; ++r) {
        l[line::AnnualHighPrice + 5 + r] = QString::number(12 + 2 * r);
        l[line::AnnualLowPrice + 5 + r] = QString::number(6 + r);
        l[line::AnnualEPS + 5 + r] = QStringLiteral("1.00");
    }
    l[line::LastFiscalYear] = QStringLiteral("2019");
    l[line::LastEPSYearIndex] = QStringLiteral("9");
    return l;
}

// That study on the Analysis page, with a projected EPS of 2.00 and a low EPS of 1.00 typed in.
struct PriceEarnings : ::testing::Test {
    FreshApp app;
    ssWindow w{study::serialise(priceEarningsStudy())};

    void SetUp() override
    {
        // The Analysis page is turned to first, then each figure is set and entered with Return.
        // The projected EPS and low EPS are needed for the high and low prices that are multiplied
        // out from the P/E averages.
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PageAnalysis);
        for (const auto &[field, figure] : {std::pair{"efProjEPS", "2.00"}, std::pair{"efLowEPS", "1.00"}}) {
            control<QLineEdit>(w, field)->setText(QLatin1String(figure));
            QTest::keyClick(control<QLineEdit>(w, field), Qt::Key_Return);
        }
    }
    // Looked up at each call; the command renames this item, so tests read its text to see which
    // averaging it offers next.
    QAction *item() const { return MenuBar::of(&w)->item(QStringLiteral("WeightedEPS")); }
};

} // namespace

// The years weigh 1 to 5, the latest most. Highs give (12 + 28 + 48 + 72 + 100) / 15 = 17.3 and
// lows (6 + 14 + 24 + 36 + 50) / 15 = 8.7, whose mean is 13.0.
TEST_F(PriceEarnings, WeightedAveragesCountRecentYearsMore)
{
    ASSERT_EQ(control<QLabel>(w, "stAveHighPE")->text(), "16.0");
    ASSERT_EQ(item()->text(), "Weighted Average EPS");

    chooseMenuItem(w, "WeightedEPS");
    EXPECT_EQ(control<QLabel>(w, "stAveHighPE")->text(), "17.3");
    EXPECT_EQ(control<QLineEdit>(w, "efAveHighPE")->text(), "17.3");
    EXPECT_EQ(control<QLabel>(w, "stAveLowPE")->text(), "8.7");
    EXPECT_EQ(control<QLabel>(w, "stAvePE")->text(), "13.0");
    EXPECT_EQ(w.studyLines()[line::AverageHighPE], "17.3");
    EXPECT_EQ(w.studyLines()[line::AverageLowPE], "8.7");
    EXPECT_EQ(w.studyLines()[line::AveragePERatio], "13.0");
    // The weighted figures are carried on into the prices: 17.3 * 2.00 = 34.6 for the high and 8.7
    // * 1.00 = 8.70 for the low.
    EXPECT_EQ(control<QLineEdit>(w, "efHighPrice")->text(), "34.6");
    EXPECT_EQ(control<QLineEdit>(w, "efCalcLow")->text(), "8.70");
    // Weighted averages count as figures typed over the computed ones: they turn red and set the
    // typed-over flags. The second use of the command has to clear both along with the values, or
    // the plain averages would go on being treated as overrides.
    EXPECT_EQ(textColour(control<QLineEdit>(w, "efAveHighPE")), Red);
    EXPECT_EQ(textColour(control<QLabel>(w, "stAveLowPE")), Red);
    EXPECT_FALSE(control<QLabel>(w, "w1")->isHidden());
    EXPECT_TRUE(typedOver(w).highPE && typedOver(w).lowPE);
    EXPECT_EQ(item()->text(), "Standard EPS Weights");

    chooseMenuItem(w, "WeightedEPS");
    EXPECT_EQ(control<QLabel>(w, "stAveHighPE")->text(), "16.0");
    EXPECT_EQ(control<QLineEdit>(w, "efAveHighPE")->text(), "16.0");
    EXPECT_EQ(w.studyLines()[line::AverageHighPE], "16.0");
    EXPECT_EQ(textColour(control<QLineEdit>(w, "efAveHighPE")), Black);
    EXPECT_TRUE(control<QLabel>(w, "w1")->isHidden());
    EXPECT_FALSE(typedOver(w).highPE || typedOver(w).lowPE);
    EXPECT_EQ(item()->text(), "Weighted Average EPS");
}

// Year 10 is the latest, with a high P/E of 20. The four left weigh 1 to 4: (12 + 28 + 48 + 72) /
// 10 = 16.0. An unweighted average of those four would be 15.0, so the result shows that the
// weights are still applied; with the left-out year counted it would be 17.3.
TEST_F(PriceEarnings, AYearLeftOutIsNotWeighed)
{
    w.document().setYearLeftOut(10, true);
    chooseMenuItem(w, "WeightedEPS");
    EXPECT_EQ(control<QLabel>(w, "stAveHighPE")->text(), "16.0");
}

TEST(Zoning, TheCommandSwitchesBetweenThirdsAndQuarters)
{
    FreshApp app;
    App->settings().ZoningPref = QStringLiteral("Normal");
    ssWindow w;
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PageAnalysis);
    QAction *item = MenuBar::of(&w)->item(QStringLiteral("DataZoning"));
    // The window starts from the setting. The menu item's text names the zoning that the next use
    // would bring, while the label names the one in force and is empty for thirds.
    ASSERT_EQ(w.zoning(), "Normal");
    chooseMenuItem(w, "DataZoning");
    EXPECT_EQ(w.zoning(), "25");
    EXPECT_EQ(item->text(), "Use 33/33/33 Zoning");
    EXPECT_EQ(control<QLabel>(w, "stZoningType")->text(), "25%/50%/25% Zoning");
    chooseMenuItem(w, "DataZoning");
    EXPECT_EQ(w.zoning(), "Normal");
    EXPECT_EQ(item->text(), "Use 25/50/25 Zoning");
    EXPECT_EQ(control<QLabel>(w, "stZoningType")->text(), "");
    // The command changes this window's zoning alone; the setting that other windows start from
    // must not follow it.
    EXPECT_EQ(App->settings().ZoningPref, "Normal");
}

TEST(Zoning, AStudyOpenedIntoTheWindowTakesTheSettingAndItsNote)
{
    FreshApp app;
    App->settings().ZoningPref = QStringLiteral("Normal");
    ssWindow w;
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PageAnalysis);
    chooseMenuItem(w, "DataZoning");
    ASSERT_EQ(control<QLabel>(w, "stZoningType")->text(), "25%/50%/25% Zoning");
    // Loading replaces the zoning chosen for the earlier study with the one in the settings. The
    // note has to be refreshed along with it, since it would otherwise describe zones no longer in
    // use.
    w.Loaddata(QStringLiteral("10\r\n"));
    EXPECT_EQ(w.zoning(), "Normal");
    EXPECT_EQ(control<QLabel>(w, "stZoningType")->text(), "") << "no note of 25/50/25 zones under thirds";
}

// ---- The preferred projected-EPS dialog

namespace {

// Gives a window projected sales of 1000 at a 20% margin, 40% tax and 100 shares: EPS 1.20.
void preferredFigures(ssWindow &w, double sales)
{
    // With sales of 1000 the pretax margin of 20 / 100 gives 200, the 40% tax takes 80, and the
    // 120 left over 100 shares is 1.20. Sales are a parameter so that two windows can be given
    // figures that differ.
    w.document().setProjection({.sales = sales});
    control<QLineEdit>(w, "efCommonIssued")->setText(QStringLiteral("100"));
    // A pretax margin of 20 % and a last tax rate of 40 %.
    for (int k = 0; k < 10; ++k) {
        w.document().setLine(line::AnnualSales + k, QStringLiteral("100"));
        w.document().setLine(line::AnnualPretaxProfit + k, QStringLiteral("20"));
    }
    w.document().setLine(line::AnnualTaxRate + 9, QStringLiteral("40"));
}

} // namespace

TEST(PreferredDialog, UseMakesTheTotalTheProjectedEps)
{
    FreshApp app;
    ssWindow w;
    preferredFigures(w, 1000);
    // The argument is a whole projection in which an unnamed member takes its default, so the
    // sales are given again beside the last EPS. That EPS of 2.0 is the starting point for the
    // growth checked below.
    w.document().setProjection({.sales = 1000, .lastEps = 2.0, .lastYear = 10});
    // Setting up the figures may mark the study; clearing the mark here makes the later check show
    // that it was Use that changed it.
    w.document().setModified(false);
    whenShown([] {
        PreferredScreen &dialog = PreferredScreen::instance();
        EXPECT_EQ(control<QLineEdit>(dialog, "efsales")->text(), "1000.00");
        EXPECT_EQ(control<QLineEdit>(dialog, "eftaxes")->text(), "80.00");
        EXPECT_EQ(control<QLineEdit>(dialog, "eftotal")->text(), "1.20");
        control<QLineEdit>(dialog, "eftotal")->setText(QStringLiteral("4"));
        EXPECT_EQ(control<QLineEdit>(dialog, "eftotal")->text(), "4.00");
        control<QPushButton>(dialog, "PushButton2")->click();
    });
    // A click on this label opens the dialog, so its answer is set up above. Control returns here
    // once the dialog has been answered, and the window's fields can be read.
    QTest::mouseClick(control<QLabel>(w, "StaticText2"), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(w, "efProjEPS")->text(), "4.00");
    EXPECT_EQ(textColour(control<QLineEdit>(w, "efProjEPS")), Red);
    EXPECT_TRUE(typedOver(w).projectedEps);
    // From 2.0 to 4.00 over five years is a factor of 2, whose fifth root is 1.1487, so the field
    // shows 14.87 percent. The study line holds the same growth as a rounded fraction, .15.
    EXPECT_EQ(control<QLineEdit>(w, "EstEPSGrowth")->text(), "14.87");
    EXPECT_EQ(w.studyLines()[line::EstimatedEPSGrowth], ".15");
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_FALSE(PreferredScreen::instance().isVisible());
}

// Nothing is worked out from no figure, and Use then stores none.
TEST(PreferredDialog, WithoutFiguresShowsAndUsesNothing)
{
    FreshApp app;
    ssWindow w;
    w.document().setModified(false);
    QString earnings, total;
    // The texts are copied out while the dialog is open and compared after it has closed, since
    // Use may change what the dialog holds.
    whenShown([&earnings, &total] {
        PreferredScreen &dialog = PreferredScreen::instance();
        earnings = control<QLineEdit>(dialog, "efEarnings")->text();
        total = control<QLineEdit>(dialog, "eftotal")->text();
        control<QPushButton>(dialog, "PushButton2")->click();
    });
    QTest::mouseClick(control<QLabel>(w, "StaticText2"), Qt::LeftButton);
    EXPECT_EQ(earnings, "");
    EXPECT_EQ(total, "");
    EXPECT_EQ(control<QLineEdit>(w, "efProjEPS")->text(), "");
    EXPECT_EQ(w.studyLines()[line::ProjectedEPS], "");
    EXPECT_FALSE(typedOver(w).projectedEps);
    EXPECT_FALSE(w.hasUnsavedChanges());
}

TEST(PreferredDialog, CancelChangesNothing)
{
    FreshApp app;
    ssWindow w;
    preferredFigures(w, 1000);
    w.document().setProjection({.sales = 1000, .lastEps = 2.0});
    // An EPS is put in place first, so that Cancel has a value to preserve. The total typed into
    // the dialog, 9, must reach neither the field nor the growth line nor the typed-over flag.
    w.document().enterAnalysis([](worksheet::AnalysisEntries &e) { e.projectedEps = QStringLiteral("3.00"); });
    whenShown([] {
        control<QLineEdit>(PreferredScreen::instance(), "eftotal")->setText(QStringLiteral("9"));
        control<QPushButton>(PreferredScreen::instance(), "PushButton1")->click();
    });
    QTest::mouseClick(control<QLabel>(w, "StaticText2"), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(w, "efProjEPS")->text(), "3.00");
    EXPECT_EQ(w.studyLines()[line::EstimatedEPSGrowth], "");
    EXPECT_FALSE(typedOver(w).projectedEps);
}

// One dialog instance serves all windows, so it must be refilled at each opening. It is first
// opened from the second window, which leaves sales of 2000 in it; showing 1000 for the first
// window and nothing for the third proves that no figures are carried over.
TEST(PreferredDialog, ShowsTheFiguresOfTheWindowItWasOpenedFrom)
{
    FreshApp app;
    ssWindow first;
    ssWindow second;
    ssWindow none;
    preferredFigures(first, 1000);
    preferredFigures(second, 2000);
    // The dialog opened from the second window and closed: it holds the second window's figures.
    whenShown([] { control<QPushButton>(PreferredScreen::instance(), "PushButton1")->click(); });
    QTest::mouseClick(control<QLabel>(second, "StaticText2"), Qt::LeftButton);

    QString shown;
    const auto look = [&shown] {
        shown = control<QLineEdit>(PreferredScreen::instance(), "efsales")->text();
        control<QPushButton>(PreferredScreen::instance(), "PushButton1")->click();
    };
    whenShown(look);
    QTest::mouseClick(control<QLabel>(first, "StaticText2"), Qt::LeftButton);
    EXPECT_EQ(shown, "1000.00");
    whenShown(look);
    QTest::mouseClick(control<QLabel>(none, "StaticText2"), Qt::LeftButton);
    EXPECT_EQ(shown, "") << "a window without projected sales has no figures to show";
}

// Works on the shared dialog without showing it and calls the lost-focus handlers directly, as no
// focus moves here. Because the instance is shared, the figures are cleared both at the start and
// at the end.
TEST(PreferredDialog, ChangedFiguresAreRecomputedWhenLeft)
{
    PreferredScreen &d = PreferredScreen::instance();
    d.clearFigures();
    EXPECT_EQ(control<QLineEdit>(d, "efEarnings")->text(), "") << "nothing is worked out from no figure";
    EXPECT_EQ(control<QLineEdit>(d, "eftotal")->text(), "");
    control<QLineEdit>(d, "efsales")->setText(QStringLiteral("123.456"));
    control<QLineEdit>(d, "efexpenses")->setText(QStringLiteral("20"));
    control<QLineEdit>(d, "efnumshares")->setText(QStringLiteral("3.456"));
    // Leaving the sales rounds them to 123.46 and recomputes the earnings: 123.456 - 20 shows as
    // 103.46, with no taxes entered yet.
    d.efsales_LostFocus();
    EXPECT_EQ(control<QLineEdit>(d, "efsales")->text(), "123.46");
    EXPECT_EQ(control<QLineEdit>(d, "efEarnings")->text(), "103.46");
    d.efnumshares_LostFocus();
    // 103.456 / 3.456 gives 29.94, whereas dividing by the rounded 3.46 would give 29.90. The
    // handler must therefore compute before it formats its own field.
    EXPECT_EQ(control<QLineEdit>(d, "eftotal")->text(), "29.94") << "divided by 3.456 before the field shows 3.46";
    EXPECT_EQ(control<QLineEdit>(d, "efnumshares")->text(), "3.46");

    // A new tax rate applies to the income of the last preferred procedure.
    d.Income = 200;
    // Half of the income of 200 is a tax of 100.00, and the earnings follow as 123.46 - 20 - 100 =
    // 3.46. The tax is worked out from Income and not from the sales field.
    control<QLineEdit>(d, "eftaxrate")->setText(QStringLiteral("50"));
    d.eftaxrate_LostFocus();
    EXPECT_EQ(control<QLineEdit>(d, "eftaxes")->text(), "100.00");
    EXPECT_EQ(control<QLineEdit>(d, "efEarnings")->text(), "3.46");

    // No division by zero shares takes place; the total shows the text "NMF" in place of a number.
    control<QLineEdit>(d, "efnumshares")->setText(QStringLiteral("0"));
    d.efnumshares_LostFocus();
    EXPECT_EQ(control<QLineEdit>(d, "eftotal")->text(), "NMF");
    d.clearFigures();
}

// ---- Help tags

TEST(SmallHelpers, HelpTags)
{
    FreshApp app;
    // Set before the window is constructed, so that the window finds help tags switched on while
    // it sets up its controls.
    App->settings().MyHelpTag = true;
    ssWindow w;
    EXPECT_FALSE(control<FormList>(w, "ssGrid")->toolTip().isEmpty());
}

// Two edits are typed for each title, because the second must not add another star. A title that
// already starts with one keeps it as it is, and an empty title becomes a lone star.
TEST(ChangeMark, OneStarWhateverTheTitle)
{
    ssWindow w;
    const struct {
        const char *before;
        const char *after;
    } cases[] = {{"Widgets Inc", "*Widgets Inc"}, {"*Widgets Inc", "*Widgets Inc"}, {"", "*"}};
    for (const auto &c : cases) {
        w.setWindowTitle(QLatin1String(c.before));
        typeAnEdit(&w);
        typeAnEdit(&w);
        EXPECT_EQ(w.windowTitle(), QLatin1String(c.after)) << c.before;
    }
}

// ---- Adding a period to a whole study, through the window's menus and buttons

namespace {

// Every sample study, opened as a user opens a file.
QStringList sampleStudies()
{
    // The macro has to expand to a string literal, since other tests join a file name directly
    // onto it. Entries are sorted by name, which keeps the order of the runs the same from one
    // machine to another.
    const QDir folder(QStringLiteral(MERIVANE_TEST_DATA));
    QStringList files;
    for (const QString &name : folder.entryList({QStringLiteral("*.ssg")}, QDir::Files, QDir::Name))
        files.append(folder.filePath(name));
    return files;
}

// Stricter than a plain trigger: the menus are prepared first so that the enabled state is
// current, and a disabled item fails the test. A failed ASSERT leaves only this function, so the
// calling test carries on after it.
void choose(ssWindow &w, const char *item)
{
    MenuBar *bar = MenuBar::of(&w);
    bar->prepare();
    QAction *action = bar->item(QLatin1String(item));
    ASSERT_TRUE(action);
    ASSERT_TRUE(action->isEnabled()) << item;
    action->trigger();
}

// Turns the page with a real click on the tab, as a user would, so that whatever happens on
// leaving a page happens here too. As in choose, a failure here does not stop the caller.
void showPage(ssWindow &w, int page)
{
    QTabBar *tabs = control<TabPanel>(w, "TabPanel1")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    ASSERT_EQ(control<TabPanel>(w, "TabPanel1")->currentIndex(), page);
}

// The lines of two study files that differ, as "line n: after (before)".
QString differingLines(const QByteArray &after, const QByteArray &before)
{
    // The longer file sets the number of lines compared; value() gives an empty array past the
    // end, so extra lines are listed against nothing. Trimming for display drops the carriage
    // returns.
    const QList<QByteArray> a = after.split('\n');
    const QList<QByteArray> b = before.split('\n');
    QString differing;
    for (qsizetype n = 0; n < std::max(a.size(), b.size()); ++n) {
        if (a.value(n) != b.value(n))
            differing += QStringLiteral("\n  line %1: \"%2\" (\"%3\")")
                             .arg(n + 1)
                             .arg(QString::fromUtf8(a.value(n).trimmed()), QString::fromUtf8(b.value(n).trimmed()));
    }
    return differing;
}

constexpr int kExtendedDataPage = 7;

// One way of adding a period, with what the tests need to check it: add performs it in a window,
// undo names the menu item that takes it back, and period tells whether the quarter or the year
// series move.
struct Addition {
    const char *name;
    std::function<void(ssWindow &)> add;
    const char *undo;
    study::Period period;
};

// A quarter can be added from the menu or with the button on the extended data page, and both are
// undone by the same item. The button's entry turns back to the Company Data page, so that the
// checks find the same page shown after each of the three.
const Addition kAdditions[] = {
    {"Add 1 Quarter", [](ssWindow &w) { choose(w, "DataAdd1Quarter"); }, "DataUndoAdd1Qtr", study::Period::Quarter},
    {"Add Quarter",
     [](ssWindow &w) {
         showPage(w, kExtendedDataPage);
         clickInTheMiddle(control<QPushButton>(w, "BevelButton1"));
         showPage(w, ssWindow::PageCompanyData);
     },
     "DataUndoAdd1Qtr", study::Period::Quarter},
    {"Add 1 Year", [](ssWindow &w) { choose(w, "DataAdd1Year"); }, "DataUndoAdd1Yr", study::Period::Year},
};

// A sample study opened from a copy in the documents folder, in a shown and active window.
struct AddingPeriods : ::testing::Test {
    FreshApp app;

    ssWindow *open(const QString &sample)
    {
        // Works on a copy, since tests write back to the file they opened. The copy's path depends
        // on the sample's name alone, so opening the same sample again overwrites it.
        const QString copy = app.home.file(QStringLiteral("Documents/") + QFileInfo(sample).fileName());
        writeFile(copy, readFile(sample));
        App->Event_OpenDocument(copy);
        // Event_OpenDocument hands back no window, so the new one is found by its file among the
        // visible windows. An earlier window left open on the same copy would match too, which is
        // why tests close theirs before the next open. Null means no window was found or it never
        // became active.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *w = qobject_cast<ssWindow *>(top);
            if (w && w->isVisible() && w->studyFile() == copy) {
                QApplication::setActiveWindow(w);
                if (!QTest::qWaitForWindowActive(w))
                    return nullptr;
                return w;
            }
        }
        return nullptr;
    }

    // File > Export As... into a new file of the home.
    QByteArray exportAs(ssWindow &w, const QString &name)
    {
        // The name is queued before the command is chosen, because the command asks for it at
        // once. The bytes returned are read from the file, so the result is what was really
        // written.
        const QString target = app.home.file(name);
        app.prompts.files.enqueue(target);
        choose(w, "FileSaveAs");
        return readFile(target);
    }

    void TearDown() override
    {
        // Catches windows that a failed ASSERT left open. topLevelWidgets() returns a list of its
        // own, so closing windows while going through it does not disturb the loop.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *w = qobject_cast<ssWindow *>(top); w && w->isVisible()) {
                w->close();
            }
        }
        // Deferred deletions normally wait for an event loop, and none is running here. Sending
        // them now makes any windows queued for deletion go while the fixture's app is still
        // there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

// Runs each sample through each addition twice, once undone straight away and once after a turn to
// the Analysis page and back, which writes the shifted grid into the lines.
TEST_F(AddingPeriods, UndoGivesBackTheExportedStudyByteForByte)
{
    for (const QString &sample : sampleStudies()) {
        for (const Addition &addition : kAdditions) {
            for (const bool analysisShown : {false, true}) {
                const std::string what = QFileInfo(sample).fileName().toStdString() + ", " + addition.name +
                                         (analysisShown ? ", Analysis page shown" : "");
                ssWindow *w = open(sample);
                ASSERT_TRUE(w) << what;
                // This export gives the bytes to compare with, and it is also the last save
                // against which the undone study must count as unchanged.
                const QByteArray before = exportAs(*w, QStringLiteral("before.ssg"));
                ASSERT_FALSE(before.isEmpty()) << what;
                const QStringList shown = companyDataShown(*w);

                addition.add(*w);
                if (analysisShown) {
                    showPage(*w, ssWindow::PageAnalysis);
                    showPage(*w, ssWindow::PageCompanyData);
                }
                choose(*w, addition.undo);
                // The study as it was exported: nothing unsaved, so Export .ssg has nothing to write.
                EXPECT_FALSE(w->hasUnsavedChanges()) << what;
                EXPECT_FALSE(w->windowTitle().startsWith(u'*')) << what;
                const QByteArray after = exportAs(*w, QStringLiteral("after.ssg"));
                // Compared as a plain truth value so that a failure prints the differing lines
                // alone, not two whole files.
                EXPECT_TRUE(after == before) << what << differingLines(after, before).toStdString();
                EXPECT_EQ(textsChanged(shown, companyDataShown(*w)), QStringList()) << what;

                w->close();
            }
        }
    }
}

// A year whose sales read "NA" but which the study does not leave out stays in through Add 1 Year
// and its undo: the undo gives back the study as saved to the library, unmarked, and the next
// save stores it as it was.
TEST_F(AddingPeriods, UndoKeepsInAYearThatReadsNAButIsNotLeftOut)
{
    // The study ends in 2023, so entry 7 of its ten years, 2014 to 2023, is 2021. Its sales read
    // "NA" while its exclusion flag is empty, a pairing that a rule going by the text alone would
    // get wrong.
    study::StudyLines lines;
    study::splitText(study::decodeText(readFile(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"))), lines);
    lines[line::AnnualSales + 7] = QStringLiteral("NA");
    ASSERT_EQ(lines[line::YearExcludedFlag + 7], "");
    const QString path = app.home.file(QStringLiteral("sales-na.ssg"));
    writeFile(path, study::serialise(lines).toUtf8());
    App->Event_Open();
    ASSERT_TRUE(App->libraryDb().isOpen());
    ssWindow *w = open(path);
    ASSERT_TRUE(w);
    // Ctrl+S stores the study in the library, which had to be opened first; a row id shows that it
    // arrived. The lines kept next are those of the saved state, which the undo must return to.
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(w->stockRowId().isEmpty());
    const study::StudyLines saved = w->studyLines();
    showPage(*w, ssWindow::PageAnalysis);
    // The P/E history lists the last five years, so index 2 is 2021. The year staying in this
    // column is the visible sign that it was not left out.
    const QStringList years = column(control<FormList>(*w, "ssGrid"), 0, 5);
    ASSERT_EQ(years[2], "2021");

    showPage(*w, ssWindow::PageCompanyData);
    choose(*w, "DataAdd1Year");
    choose(*w, "DataUndoAdd1Yr");
    showPage(*w, ssWindow::PageAnalysis);
    EXPECT_EQ(column(control<FormList>(*w, "ssGrid"), 0, 5), years) << "the P/E history";
    EXPECT_FALSE(w->windowTitle().startsWith(u'*')) << w->windowTitle().toStdString();
    for (int n = 1; n <= study::kLastElement; ++n)
        EXPECT_EQ(w->studyLines()[n], saved[n]) << "line " << n;
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    study::StudyLines stored;
    study::splitText(
        rowsOf(App->libraryDb(), QStringLiteral("SELECT SSG FROM Stocks WHERE ID=") + w->stockRowId()).value(0),
        stored);
    // Read from the database row after the second save, not from the window, so that a flag set on
    // the way into the library would be caught as well.
    for (const int n : {line::YearExcludedFlag + 7, line::HistoricalEPSGrowth})
        EXPECT_EQ(stored[n], saved[n]) << "line " << n;
    w->close();
}

// An addition is a change of the study as shown: the title is marked at once and Export .ssg
// writes the moved series and the new date before any figure of the new period is typed.
TEST_F(AddingPeriods, AnAdditionMarksTheStudyAndExportWritesIt)
{
    for (const Addition &addition : kAdditions) {
        SCOPED_TRACE(addition.name);
        ssWindow *w = open(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"));
        ASSERT_TRUE(w);
        study::StudyLines before;
        study::splitText(study::decodeText(readFile(w->studyFile())), before);
        addition.add(*w);
        EXPECT_TRUE(w->windowTitle().startsWith(u'*')) << w->windowTitle().toStdString();
        EXPECT_TRUE(w->hasUnsavedChanges());

        // Ctrl+E writes to the study's own file without asking for a name, so the result is read
        // back from studyFile() and compared with what that file held at the start.
        QTest::keyClick(w, Qt::Key_E, Qt::ControlModifier);
        study::StudyLines written;
        study::splitText(study::decodeText(readFile(w->studyFile())), written);
        const bool quarter = addition.period == study::Period::Quarter;
        const int date = quarter ? line::QuarterEndDate : line::LastFiscalYear;
        EXPECT_EQ(written[date], quarter ? "6/30/2024" : "2024");
        const int series = quarter ? line::QuarterSales : line::AnnualHighPrice;
        const int count = quarter ? study::kQuarters : study::kYears;
        // Each place holds what the next one held before: 7 comparisons for the 8 quarters, 9 for
        // the 10 years. The last place has no successor and is checked to be empty after the loop.
        for (int k = 0; k < count - 1; ++k)
            EXPECT_EQ(written[series + k], before[series + k + 1]) << "line " << series + k;
        EXPECT_EQ(written[series + count - 1], "") << "the new period waits for its figures";
        EXPECT_FALSE(w->windowTitle().startsWith(u'*'));
        w->close();
    }
}

// The notes line holds the notes on one line; the notes typed keep their line breaks in the field
// and in the library row through an addition, its undo and a split, which refill the page from
// the lines, and the field never shows the line in their place on the way.
TEST_F(AddingPeriods, TypedNotesKeepTheirLineBreaks)
{
    const struct {
        const char *what;
        std::function<void(ssWindow &)> change;
    } cases[] = {
        {"Add 1 Quarter undone",
         [](ssWindow &w) {
             choose(w, "DataAdd1Quarter");
             choose(w, "DataUndoAdd1Qtr");
         }},
        {"Add 1 Year", [](ssWindow &w) { choose(w, "DataAdd1Year"); }},
        {"Add 1 Year undone",
         [](ssWindow &w) {
             choose(w, "DataAdd1Year");
             choose(w, "DataUndoAdd1Yr");
         }},
        {"a two-for-one split",
         [](ssWindow &w) {
             whenShown([] {
                 control<QLineEdit>(SplitWindow::instance(), "efNewShares")->setText(QStringLiteral("2"));
                 control<QPushButton>(SplitWindow::instance(), "PushButton2")->click();
             });
             choose(w, "DataStockSplit");
         }},
    };
    // Opens the library, which the save at the end of each case needs.
    App->Event_Open();
    ASSERT_TRUE(App->libraryDb().isOpen());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ssWindow *w = open(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"));
        ASSERT_TRUE(w);
        auto *notes = control<QPlainTextEdit>(*w, "efNotes");
        notes->setFocus();
        // Selects the sample's own notes so that the typing replaces them. Tab then leaves the
        // field, and that is when the text reaches the study line, with the line break turned into
        // a space.
        pressCtrlLetter(notes, Qt::Key_A);
        QTest::keyClicks(notes, "Met the CFO");
        QTest::keyClick(notes, Qt::Key_Return);
        QTest::keyClicks(notes, "Margins up");
        QTest::keyClick(notes, Qt::Key_Tab);
        ASSERT_FALSE(notes->hasFocus());
        ASSERT_EQ(w->studyLines()[line::StudyNotes], "Met the CFO Margins up");

        // Every text the field takes on the way: the notes stand for their line, so it is never shown.
        QStringList shown;
        // Checking the text only at the end would miss a moment in which the field was filled from
        // the one-line form and then put right; recording each change catches it. The connection
        // is cut right after the command because the slot holds a reference to a list that lives
        // for this pass alone.
        const QMetaObject::Connection watching = QObject::connect(notes->document(), &QTextDocument::contentsChanged,
                                                                  [&] { shown.append(notes->toPlainText()); });
        c.change(*w);
        QObject::disconnect(watching);
        EXPECT_FALSE(shown.contains("Met the CFO Margins up")) << shown.join(u'|').toStdString();
        EXPECT_EQ(notes->toPlainText(), "Met the CFO\nMargins up");
        EXPECT_EQ(w->studyLines()[line::StudyNotes], "Met the CFO Margins up");
        choose(*w, "SaveToLibrary");
        ASSERT_FALSE(w->stockRowId().isEmpty());
        // The library row keeps the notes with their break, whereas the study line holds them
        // joined by a space, so the two are checked against different texts.
        EXPECT_EQ(rowsOf(App->libraryDb(), QStringLiteral("SELECT Notes FROM Stocks WHERE ID = ") + w->stockRowId()),
                  QStringList{QStringLiteral("Met the CFO\nMargins up")});
        w->close();
    }
}

TEST_F(AddingPeriods, EverySeriesKeepsItsDates)
{
    // The series oldest first; the older quarters of sales, EPS and pretax profit run on into
    // their eight-quarter blocks.
    const auto run = [](std::initializer_list<std::pair<int, int>> runs) {
        QList<int> lines;
        for (const auto &[first, last] : runs) {
            for (int n = first; n <= last; ++n)
                lines.append(n);
        }
        return lines;
    };
    const QList<QList<int>> years = {
        run({{1, 10}}),    run({{11, 20}}),   run({{21, 30}}),   run({{31, 40}}), run({{41, 50}}),
        run({{51, 60}}),   run({{61, 70}}),   run({{71, 80}}),   run({{81, 90}}), run({{114, 123}}),
        run({{165, 174}}), run({{175, 184}}), run({{185, 194}}),
    };
    const QList<QList<int>> quarters = {
        run({{402, 413}, {202, 209}}),
        run({{414, 425}, {210, 217}}),
        run({{426, 437}, {315, 322}}),
        run({{218, 225}}),
    };

    for (const QString &sample : sampleStudies()) {
        for (const Addition &addition : kAdditions) {
            const std::string what = QFileInfo(sample).fileName().toStdString() + ", " + addition.name;
            ssWindow *w = open(sample);
            ASSERT_TRUE(w) << what;
            study::StudyLines before;
            study::splitText(QString::fromUtf8(exportAs(*w, QStringLiteral("before.ssg"))), before);
            addition.add(*w);
            study::StudyLines after;
            study::splitText(QString::fromUtf8(exportAs(*w, QStringLiteral("after.ssg"))), after);

            const bool year = addition.period == study::Period::Year;
            if (year) {
                EXPECT_EQ(after[line::LastFiscalYear].toInt(), before[line::LastFiscalYear].toInt() + 1) << what;
            } else {
                const QStringList was = before[line::QuarterEndDate].split(u'/');
                const QStringList now = after[line::QuarterEndDate].split(u'/');
                ASSERT_EQ(now.size(), 3) << what;
                // Year * 12 + month puts dates on a single scale of months, so the step is 3 even
                // across a year end: 3/2021 is 24255 and 12/2020 is 24252.
                EXPECT_EQ((now[2].toInt() * 12 + now[0].toInt()) - (was[2].toInt() * 12 + was[0].toInt()), 3) << what;
            }
            // Each period's value is where that period now is: one step back.
            for (const QList<int> &series : year ? years : quarters) {
                for (qsizetype k = 0; k + 1 < series.size(); ++k) {
                    const int n = series[k];
                    // The margin of 0.006 admits a difference of half a hundredth from rounding,
                    // but not one of a whole hundredth. The other series are moved as text and
                    // must match exactly.
                    if (n >= line::AnnualPretaxProfit && n < line::AnnualPretaxProfit + study::kYears) {
                        // Computed again from the net profit and tax rate as the grid is written back.
                        EXPECT_NEAR(text::toNumber(after[n]), text::toNumber(before[series[k + 1]]), 0.006)
                            << what << ", line " << n;
                    } else {
                        EXPECT_EQ(after[n], before[series[k + 1]]) << what << ", line " << n;
                    }
                }
                // The new period waits empty; the grid gives the pretax profit of an empty year.
                if (series.first() != line::AnnualPretaxProfit) {
                    EXPECT_FALSE(study::isEntered(after[series.last()])) << what << ", line " << series.last();
                }
            }
            w->close();
        }
    }
}

TEST_F(AddingPeriods, AddQuarterOpensANewTopRowOfTheHistory)
{
    ssWindow *w = open(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"));
    ASSERT_TRUE(w);
    // Pins the sample's starting date, on which the labels below depend. This history lists the
    // newest quarter first, the reverse of lbQTRdata, so a new quarter opens row 0 and pushes 3-24
    // down to row 1.
    ASSERT_EQ(w->studyLines()[line::QuarterEndDate], "3/31/2024");
    const QString latestSales = w->studyLines()[line::QuarterSales + 7];
    const QString latestDividend = w->studyLines()[line::QuarterDividend + 7];
    showPage(*w, kExtendedDataPage);
    ASSERT_EQ(control<FormList>(w, "lbPRTdata")->cell(0, 0), "3-24");
    // Kept as the grid shows it, apart from the line's text in latestSales, since the two can be
    // formatted differently.
    const QString latestShown = control<FormList>(w, "lbPRTdata")->cell(0, 1);

    clickInTheMiddle(control<QPushButton>(w, "BevelButton1"));
    EXPECT_EQ(column(control<FormList>(w, "lbPRTdata"), 0, 3), QStringList({"6-24", "3-24", "12-23"}));
    EXPECT_EQ(control<FormList>(w, "lbPRTdata")->cell(0, 1), "");
    EXPECT_EQ(control<FormList>(w, "lbPRTdata")->cell(1, 1), latestShown);
    EXPECT_EQ(w->studyLines()[line::QuarterEndDate], "6/30/2024");
    EXPECT_EQ(control<QLineEdit>(w, "efQtrEnds")->text(), "6/30/2024");
    EXPECT_EQ(w->studyLines()[line::QuarterDividend + 6], latestDividend);
    EXPECT_EQ(w->studyLines()[line::QuarterDividend + 7], "");

    // What is typed into the new top row is the new quarter; the latest stays the quarter before.
    startEditing(control<FormList>(w, "lbPRTdata"), 0, 1);
    typeAndPress(QStringLiteral("321.5"), Qt::Key_Tab);
    // Row 0 of the history stands for the newest quarter, entry 7 of the block. The figure must
    // land there and leave entry 6, the quarter before, alone; the same figure then shows in row 4
    // of the Company Data grid as 321.50.
    EXPECT_EQ(w->studyLines()[line::QuarterSales + 7], "321.5");
    EXPECT_EQ(w->studyLines()[line::QuarterSales + 6], latestSales);
    EXPECT_EQ(control<FormList>(w, "lbQTRdata")->cell(4, 1), "321.50");
}

namespace {

// The enabled controls shown in a window whose middle is covered by another widget, as
// "name (covered by name)".
QStringList coveredControls(QWidget *window)
{
    QStringList covered;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        // Limits the check to kinds of widget that a user clicks or types into; labels and frames
        // may lie behind others without harm. Hidden and disabled ones are passed over below,
        // which leaves out controls on tab pages not in front.
        const bool takesClicks = qobject_cast<QAbstractButton *>(control) || qobject_cast<QLineEdit *>(control) ||
                                 qobject_cast<QAbstractItemView *>(control) || qobject_cast<QComboBox *>(control) ||
                                 qobject_cast<QPlainTextEdit *>(control);
        if (!takesClicks || !control->isVisible() || !control->isEnabled())
            continue;
        QWidget *hit = window->childAt(control->mapTo(window, control->rect().center()));
        // A hit on a child of the control counts as reaching it, since a grid's viewport lies over
        // the grid itself. No hit at all is reported as covered by "nothing".
        if (hit != control && !control->isAncestorOf(hit))
            covered.append(control->objectName() + QStringLiteral(" (covered by ") +
                           (hit ? hit->objectName() : QStringLiteral("nothing")) + u')');
    }
    return covered;
}

} // namespace

TEST(ControlsInReach, AClickInTheMiddleOfAControlReachesIt)
{
    FreshApp app;
    // With the free data service, Fetch Data stands where Fetch SSG stands otherwise.
    for (const bool freeData : {false, true}) {
        // Set before the window is constructed, because the setting decides which of the two
        // buttons stands in the shared place; each value gets a window of its own.
        App->settings().FreeData = freeData;
        ssWindow w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        for (const bool maximised : {false, true}) {
            if (maximised) {
                w.showMaximized();
                // Maximising takes effect some time after the call, so the test waits until the
                // content is wider than its design width. Checking sooner would look at the old
                // layout again.
                ASSERT_TRUE(QTest::qWaitFor([&] { return w.contentSize().width() > ssWindow::DesignWidth; }));
            }
            // Controls on a page can be tested only while that page is in front, so each page is
            // turned to before the check.
            for (int page = 0; page < control<TabPanel>(w, "TabPanel1")->count(); ++page) {
                control<TabPanel>(w, "TabPanel1")->setCurrentIndex(page);
                EXPECT_EQ(coveredControls(&w), QStringList())
                    << "study window page " << page << (freeData ? ", free data" : "")
                    << (maximised ? ", maximised" : "");
            }
        }
    }

    App->Event_Open();
    ASSERT_TRUE(App->libraryWindow());
    App->libraryWindow()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(App->libraryWindow()));
    EXPECT_EQ(coveredControls(App->libraryWindow()), QStringList()) << "library window";
}
