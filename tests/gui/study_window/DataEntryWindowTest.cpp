/*
 * Drives a shown study window through its named widgets, as a user would with keys, clicks and
 * focus changes, and checks the result in the widget's own text, in the study lines and in the
 * unsaved mark on flag and title. EntryWindow supplies the moves into and out of a field, because
 * many fields act when they lose the focus, others on a keystroke, and some on both. TypeAhead
 * builds on it with a small symbols database, which is put into App before the window's own set-up
 * and taken out again afterwards. Tests that need a study or a setting in place before the window
 * exists build a window of their own. Within a test the steps share one window, so later checks
 * rest on what earlier steps left behind.
 */
#include "QtPrinters.h"
#include "ShownStudyWindow.h"
#include "SqlHelpers.h"
#include "app/Application.h"
#include "controls/ArrowButton.h"
#include "library/SymbolsDatabase.h"
#include "study/StudyText.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include "Controls.h"
#include "KeyPresses.h"
#include "StudyWindowFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace line = study::line;

namespace {

struct EntryWindow : ShownStudyWindow {
    // Types into a field and moves the focus on, as a user tabbing out of it.
    void typeAndLeave(QLineEdit *field, const QString &typed)
    {
        // Selecting the old text first makes the typed characters replace it instead of being
        // added at the cursor.
        field->setFocus();
        field->selectAll();
        // An empty string sends no keystrokes at all, so the selected text has to be deleted by a
        // key of its own.
        if (typed.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, typed);
        leave(field);
    }

    // Makes a field lose the focus, whether or not it had it before, so that its tidying and
    // storing code runs.
    void leave(QWidget *field)
    {
        // A field that does not hold the focus cannot lose it; without this line the move below
        // might send it no focus-out event.
        field->setFocus();
        // The target must differ from the field itself, as setting the focus on its present owner
        // does nothing. The company name therefore hands over to the industry, and other fields
        // hand over to the company name.
        QWidget *elsewhere = field == control<QLineEdit>(w, "efCompanyName")
                                 ? static_cast<QWidget *>(control<QLineEdit>(w, "efIndustry"))
                                 : control<QLineEdit>(w, "efCompanyName");
        elsewhere->setFocus();
    }
};

} // namespace

// ---- Company Data fields

TEST_F(EntryWindow, PricesAreTidiedWhenLeft)
{
    // Emptied first, so that the date found below can only have been written by leaving the price.
    // In the price itself the thousands comma goes and two decimals are filled in: 1,234.5 becomes
    // 1234.50.
    control<QLabel>(w, "stDate")->clear();
    typeAndLeave(control<QLineEdit>(w, "efCurrentPrice"), QStringLiteral("1,234.5"));
    EXPECT_EQ(control<QLineEdit>(w, "efCurrentPrice")->text(), "1234.50");
    EXPECT_EQ(w.studyLines()[line::CurrentPrice], "1234.50");
    EXPECT_EQ(control<QLabel>(w, "stDate")->text(), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_TRUE(marked()) << "the title shows the unsaved change";

    typeAndLeave(control<QLineEdit>(w, "efYearHigh"), QStringLiteral("1,234.5"));
    EXPECT_EQ(w.studyLines()[line::FiftyTwoWeekHigh], "1234.50");
    EXPECT_EQ(control<QLabel>(w, "st52weekHigh")->text(), "52 Week High= 1234.50");
    // What is no number is refused: the field and its line keep what they had.
    typeAndLeave(control<QLineEdit>(w, "efYearLow"), QStringLiteral("abc"));
    // Delivers events still queued from the focus change before the field, its line, the label and
    // the prompt are read.
    QApplication::processEvents();
    EXPECT_EQ(control<QLineEdit>(w, "efYearLow")->text(), "");
    EXPECT_EQ(w.studyLines()[line::FiftyTwoWeekLow], "");
    EXPECT_EQ(control<QLabel>(w, "st52WeekLow")->text(), "52 Week Low = ");
    // A count of one also shows that the two prices with commas raised no prompt. It is asserted,
    // not expected, because the next line reads element 0.
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages[0].contains(u"not a number"));

    // An empty price field is left alone, date label and all.
    control<QLineEdit>(w, "efCurrentPrice")->clear();
    // The label still holds today's date from the first step; emptied here, it would show a new
    // date if leaving the empty price wrote one.
    control<QLabel>(w, "stDate")->clear();
    leave(control<QLineEdit>(w, "efCurrentPrice"));
    EXPECT_EQ(control<QLabel>(w, "stDate")->text(), "");
}

// The lines are read with no field left in between, the source date apart. Several fields are
// filled by setText, which emits textChanged but not textEdited, so the writing to the study must
// also follow changes made by code.
TEST_F(EntryWindow, TypingWritesTheLinesAtOnce)
{
    QTest::keyClicks(control<QLineEdit>(w, "efCompanyName"), QStringLiteral("Acme"));
    EXPECT_EQ(w.studyLines()[line::StudyCompanyName], "Acme");
    control<QLineEdit>(w, "efInsider")->setText(QStringLiteral("3.2"));
    control<QLineEdit>(w, "efBeta")->setText(QStringLiteral("1.05"));
    control<QLineEdit>(w, "efSIC")->setText(QStringLiteral("3829"));
    QTest::keyClicks(control<QLineEdit>(w, "efSourceDate"), QStringLiteral("3-7-2026"));
    // Typed in thousands, stored in units with three decimals: 80,580.0 loses its comma and is
    // multiplied by 1000 to give 80580000.000.
    control<QLineEdit>(w, "efInst")->setText(QStringLiteral("80,580.0"));
    EXPECT_EQ(w.studyLines()[line::InsiderOwnership], "3.2");
    EXPECT_EQ(w.studyLines()[line::Beta], "1.05");
    EXPECT_EQ(w.studyLines()[line::SICCode], "3829");
    EXPECT_EQ(w.studyLines()[line::InstitutionalShares], "80580000.000");
    // The date is checked after the field is left: 3-7-2026 gets slashes and no leading zeros, so
    // the line holds 3/7/2026.
    leave(control<QLineEdit>(w, "efSourceDate"));
    EXPECT_EQ(w.studyLines()[line::DataDate], "3/7/2026");
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_TRUE(marked()) << "the title shows the unsaved change";

    // An emptied share count is stored as a zero, 0.000, unlike the dividend and the analysts'
    // estimate, whose lines become empty.
    control<QLineEdit>(w, "efInst")->clear();
    EXPECT_EQ(w.studyLines()[line::InstitutionalShares], "0.000");
    control<QLineEdit>(w, "efSector")->setText(QStringLiteral("Technology"));
    EXPECT_EQ(w.studyLines()[line::StudySector], "Technology");
    EXPECT_TRUE(marked());
}

// The percentage is debt over total capitalization: 700 / 2000 gives 35.00 in black, 701 / 2000
// gives 35.05 in red. The two values sit on either side of the colour change, so 35.00 itself
// still counts as black. Capitalization is entered first, since the share is worked out when the
// debt is left.
TEST_F(EntryWindow, DebtAsAShareOfCapitalization)
{
    typeAndLeave(control<QLineEdit>(w, "efTotCap"), QStringLiteral("2000"));
    typeAndLeave(control<QLineEdit>(w, "efDebt"), QStringLiteral("700"));
    EXPECT_EQ(control<QLineEdit>(w, "efCapital")->text(), "35.00");
    EXPECT_EQ(textColour(control<QLineEdit>(w, "efCapital")), Black);
    // Typed by hand here and not through typeAndLeave, because the old percentage has to be seen
    // while the debt still has the focus.
    control<QLineEdit>(w, "efDebt")->setFocus();
    control<QLineEdit>(w, "efDebt")->selectAll();
    QTest::keyClicks(control<QLineEdit>(w, "efDebt"), QStringLiteral("701"));
    EXPECT_EQ(control<QLineEdit>(w, "efCapital")->text(), "35.00") << "only leaving the field recomputes";
    leave(control<QLineEdit>(w, "efDebt"));
    EXPECT_EQ(control<QLineEdit>(w, "efCapital")->text(), "35.05");
    EXPECT_EQ(textColour(control<QLineEdit>(w, "efCapital")), Red);
    EXPECT_EQ(w.studyLines()[line::Debt], "701");

    // No capitalization, no new percentage.
    typeAndLeave(control<QLineEdit>(w, "efTotCap"), QString());
    EXPECT_EQ(control<QLineEdit>(w, "efCapital")->text(), "35.05");
}

// Here the stored line and the unsaved flag part ways: a keystroke writes StudyIndustry at once,
// but the flag and the star in the title wait until the focus goes.
TEST_F(EntryWindow, IndustryMarksTheTitleOnlyWhenLeft)
{
    QTest::keyClicks(control<QLineEdit>(w, "efIndustry"), QStringLiteral("Tools"));
    EXPECT_EQ(w.studyLines()[line::StudyIndustry], "Tools");
    EXPECT_FALSE(w.hasUnsavedChanges());
    leave(control<QLineEdit>(w, "efIndustry"));
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_EQ(w.windowTitle(), "*Widgets Inc");
    // The title already starts with a star, and leaving the field again must not put a second one
    // in front of it.
    leave(control<QLineEdit>(w, "efIndustry"));
    EXPECT_EQ(w.windowTitle(), "*Widgets Inc") << "one mark only";
}

TEST_F(EntryWindow, TheDatesRelabelTheGrids)
{
    typeAndLeave(control<QLineEdit>(w, "efFiscalYear"), QStringLiteral("12-31-2023"));
    EXPECT_EQ(control<QLineEdit>(w, "efFiscalYear")->text(), "12/31/2023");
    EXPECT_EQ(w.studyLines()[line::FiscalYearEnd], "12/31/2023");
    EXPECT_EQ(w.studyLines()[line::LastFiscalYear], "2023");
    // The annual grid has the last fiscal year in row 9 and counts back from there, so row 0 shows
    // 2023 - 9 = 2014.
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(0, 0), "2014");
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(9, 0), "2023");
    EXPECT_TRUE(marked());

    // The focus is set before the text so that Return reaches a field being edited. Leaving and
    // Return are handled differently in this field, which is why both are tried.
    control<QLineEdit>(w, "efFiscalYear")->setFocus();
    control<QLineEdit>(w, "efFiscalYear")->setText(QStringLiteral("6-30-2024"));
    QTest::keyClick(control<QLineEdit>(w, "efFiscalYear"), Qt::Key_Return);
    // Return stores the month alone as the year end and takes the year from the same text, whereas
    // leaving the field stored the full date with slashes. These checks come before the focus
    // moves on, since leaving has its own effect on field and line.
    EXPECT_EQ(w.studyLines()[line::FiscalYearEnd], "6");
    EXPECT_EQ(w.studyLines()[line::LastFiscalYear], "2024");
    EXPECT_EQ(control<QLineEdit>(w, "efFiscalYear")->text(), "6-30-2024") << "Return leaves the text as typed";

    // In this field Return does tidy the text, to 6/30/2024 in both field and line. June closes
    // the fiscal year entered just before, so the quarter is labelled as the 4th of 2024.
    control<QLineEdit>(w, "efQtrEnds")->setFocus();
    control<QLineEdit>(w, "efQtrEnds")->setText(QStringLiteral("6-30-2024"));
    QTest::keyClick(control<QLineEdit>(w, "efQtrEnds"), Qt::Key_Return);
    EXPECT_EQ(w.studyLines()[line::QuarterEndDate], "6/30/2024");
    EXPECT_EQ(control<QLineEdit>(w, "efQtrEnds")->text(), "6/30/2024");
    EXPECT_EQ(control<FormList>(w, "lbQTRdata")->cell(4, 0), "4th Qtr 2024");

    // A single blank changes nothing.
    const study::StudyLines before = w.studyLines();
    // The star from the earlier edits is taken off the title, so that marked() can tell whether
    // the blanks below put it back. The unsaved flag is still set from before and would prove
    // nothing here.
    w.setWindowTitle(QStringLiteral("Widgets Inc"));
    typeAndLeave(control<QLineEdit>(w, "efQtrEnds"), QStringLiteral(" "));
    control<QLineEdit>(w, "efFiscalYear")->setText(QStringLiteral(" "));
    QTest::keyClick(control<QLineEdit>(w, "efFiscalYear"), Qt::Key_Return);
    // Comparing the whole set of lines also catches a change to a line other than the two dates,
    // such as LastFiscalYear.
    EXPECT_EQ(w.studyLines(), before);
    EXPECT_FALSE(marked());
}

// The reverse of the industry field: the first keystroke sets the unsaved flag, while PreparedBy
// stays empty until the field is left.
TEST_F(EntryWindow, ThePreparerReachesTheStudyWhenLeft)
{
    QTest::keyClicks(control<QLineEdit>(w, "efPreparer"), QStringLiteral("JS"));
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_EQ(w.studyLines()[line::PreparedBy], "");
    leave(control<QLineEdit>(w, "efPreparer"));
    EXPECT_EQ(w.studyLines()[line::PreparedBy], "JS");

    // The button copies the preparer from the settings into the field and straight into the study,
    // with no need to leave the field. An empty setting is copied too, and so clears both.
    App->settings().Preparer = QStringLiteral("Jane Smith");
    QTest::mouseClick(control<ArrowButton>(w, "btpreparer"), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(w, "efPreparer")->text(), "Jane Smith");
    EXPECT_EQ(w.studyLines()[line::PreparedBy], "Jane Smith");
    App->settings().Preparer.clear();
    QTest::mouseClick(control<ArrowButton>(w, "btpreparer"), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(w, "efPreparer")->text(), "");
    EXPECT_EQ(w.studyLines()[line::PreparedBy], "");
}

TEST(EntryOpen, TheSettingsPreparerFillsANewWindow)
{
    // The setting has to be in place before the window is constructed, so this test does without
    // the fixture. FreshApp comes first because App is used on the next line, and being declared
    // first it also outlives the window.
    FreshApp app;
    App->settings().Preparer = QStringLiteral("Jane Smith");
    ssWindow w;
    EXPECT_EQ(control<QLineEdit>(w, "efPreparer")->text(), "Jane Smith");
    // Values filled in as the window opens are not edits, even though the preparer and the date
    // are already showing.
    EXPECT_FALSE(w.hasUnsavedChanges());
    EXPECT_EQ(control<QLabel>(w, "stDate")->text(), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    EXPECT_EQ(control<QComboBox>(w, "pmExchange")->currentText(), "NASDAQ");
    // An index of -1 means that no data source is chosen, while the exchange starts on a real
    // entry.
    EXPECT_EQ(control<QComboBox>(w, "pmDataSource")->currentIndex(), -1);
}

TEST_F(EntryWindow, PopupsWriteTheirCodes)
{
    // One case names the popup, the row to pick, the study line it writes and the code expected
    // there. Order matters: a combo box signals a change of index, not the setting of the same
    // one, so a case must pick another row than the case before it on that popup, as 1 and then 0
    // do for the exchange.
    const struct {
        QComboBox *popup;
        int row;
        int line;
        const char *code;
    } cases[] = {
        {control<QComboBox>(w, "pmExchange"), 1, line::ExchangeCode, "ASE"},
        {control<QComboBox>(w, "pmExchange"), 0, line::ExchangeCode, "NYSE"},
        {control<QComboBox>(w, "pmDataSource"), 3, line::DataSourceCode, "M"},
        {control<QComboBox>(w, "pmDataSource"), 2, line::DataSourceCode, "StkCntrl"},
        {control<QComboBox>(w, "pmDataSource"), 5, line::DataSourceCode, "Other"},
    };
    for (const auto &c : cases) {
        c.popup->setCurrentIndex(c.row);
        EXPECT_EQ(w.studyLines()[c.line], QLatin1String(c.code));
    }
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_TRUE(marked());
}

TEST_F(EntryWindow, NotesMarkTheStudyOnEveryKey)
{
    control<QPlainTextEdit>(w, "efNotes")->setFocus();
    // An arrow key moves the cursor and alters no text, yet it marks the study: in the notes the
    // key press itself counts.
    QTest::keyClick(control<QPlainTextEdit>(w, "efNotes"), Qt::Key_Left);
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_TRUE(marked());
}

// A copy is no edit; a paste is one, as typing is.
TEST_F(EntryWindow, NotesPastedMarkTheStudyButACopyDoesNot)
{
    auto *notes = control<QPlainTextEdit>(w, "efNotes");
    {
        // With the editor's signals blocked, filling it does not look like an edit to the window.
        // The inner braces end the block before the keys are sent, so the later paste is noticed.
        const QSignalBlocker quiet(notes); // as a study fills them
        notes->setPlainText(QStringLiteral("Met the CFO"));
    }
    notes->setFocus();
    // Select all and copy are keystrokes too, but unlike the arrow key they must leave flag and
    // title alone.
    pressCtrlLetter(notes, Qt::Key_A);
    pressCtrlLetter(notes, Qt::Key_C);
    EXPECT_FALSE(w.hasUnsavedChanges());
    EXPECT_FALSE(marked());
    // Moves to the end and drops the selection. With the text still selected, the paste would
    // replace it with itself and leave the notes unchanged.
    QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
    pressCtrlLetter(notes, Qt::Key_V);
    EXPECT_EQ(notes->toPlainText(), "Met the CFOMet the CFO");
    EXPECT_TRUE(w.studyLines()[line::StudyNotes].startsWith(u"Met the CFOMet"));
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_TRUE(marked());
}

// Line 14 holds the notes on one line, the library row with their breaks: a change by the mouse
// alone that only breaks a line is an edit all the same.
TEST_F(EntryWindow, NotesPastedByTheMouseMarkTheStudyWhenOnlyALineBreakChanges)
{
    // The study is serialised and handed to the constructor, so the notes are there from the start
    // and the window begins with no unsaved changes.
    study::StudyLines lines;
    lines[line::StudyNotes] = QStringLiteral("Met the CFO");
    ssWindow v(study::serialise(lines));
    v.show();
    QApplication::setActiveWindow(&v);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    ASSERT_FALSE(v.hasUnsavedChanges());

    auto *notes = control<QPlainTextEdit>(v, "efNotes");
    QTextCursor blank = notes->textCursor();
    // Selects the single blank between the words: "Met the" takes positions 0 to 6, so the blank
    // lies between 7 and 8. Pasting a line break over it changes that one character and nothing
    // else.
    blank.setPosition(7);
    blank.setPosition(8, QTextCursor::KeepAnchor);
    notes->setTextCursor(blank);
    QApplication::clipboard()->setText(QStringLiteral("\n"));
    // createStandardContextMenu passes ownership to the caller, hence the unique_ptr. Qt enables
    // the paste action according to the clipboard when it builds the menu, so the clipboard must
    // be filled before this line; triggering a disabled action does nothing.
    const std::unique_ptr<QMenu> menu(notes->createStandardContextMenu());
    auto *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"));
    ASSERT_TRUE(paste);
    // Triggering the action pastes without a key press, so the marking cannot come from the key
    // handling seen in the tests above.
    paste->trigger();

    EXPECT_EQ(notes->toPlainText(), "Met the\nCFO");
    // The line reads just as it did before the paste, so comparing study lines could not reveal
    // this edit; the mark has to come from the text of the editor.
    EXPECT_EQ(v.studyLines()[line::StudyNotes], "Met the CFO");
    EXPECT_TRUE(v.hasUnsavedChanges());
    EXPECT_TRUE(v.windowTitle().startsWith(u'*'));
}

// ---- Dividend, estimate and the average payout

TEST_F(EntryWindow, TheDividendIsStoredAsTypedAndTidiedWhenLeft)
{
    control<QLineEdit>(w, "efDividend")->setFocus();
    QTest::keyClicks(control<QLineEdit>(w, "efDividend"), QStringLiteral("1.2"));
    EXPECT_EQ(w.studyLines()[line::CurrentDividend], "1.2");
    EXPECT_TRUE(marked());
    // Until now the line held the raw 1.2; Return pads it to three decimals, 1.200, in the field
    // and in the line together.
    QTest::keyClick(control<QLineEdit>(w, "efDividend"), Qt::Key_Return);
    EXPECT_EQ(control<QLineEdit>(w, "efDividend")->text(), "1.200");
    EXPECT_EQ(w.studyLines()[line::CurrentDividend], "1.200");

    // Emptying the field empties the line.
    control<QLineEdit>(w, "efDividend")->clear();
    EXPECT_EQ(w.studyLines()[line::CurrentDividend], "");
    // Leaving the empty field must not fill in a formatted zero such as 0.000.
    leave(control<QLineEdit>(w, "efDividend"));
    EXPECT_EQ(control<QLineEdit>(w, "efDividend")->text(), "");
}

TEST_F(EntryWindow, TheAnalystsEstimateIsAFraction)
{
    // The field and the label show a percentage, but the line keeps the fraction without a leading
    // zero: 12.5 / 100 is stored as .125.
    typeAndLeave(control<QLineEdit>(w, "efACEestimate"), QStringLiteral("12.5"));
    EXPECT_EQ(control<QLineEdit>(w, "efACEestimate")->text(), "12.50");
    EXPECT_EQ(w.studyLines()[line::AnalystEPSGrowth], ".125");
    EXPECT_EQ(control<QLabel>(w, "stACEestimate")->text(), "ACE 5-year EPS Growth Estimate: 12.50%");
    EXPECT_TRUE(marked());

    typeAndLeave(control<QLineEdit>(w, "efACEestimate"), QString());
    EXPECT_EQ(w.studyLines()[line::AnalystEPSGrowth], "");
    // isHidden asks whether the label itself was hidden. A test for not being visible would also
    // pass if merely a parent of the label were out of sight.
    EXPECT_TRUE(control<QLabel>(w, "stACEestimate")->isHidden());
}

TEST_F(EntryWindow, ThePayoutPopoverTakesAnOverrideOnlyFromItsKeys)
{
    // A computed average payout of 25 %: a dividend of 1.00 on an EPS of 4.00.
    // The figures before the year that makes them a study: the annual grid keeps the count of EPS
    // years as figures are typed into it, which these writes past it do not.
    w.document().setLine(line::AnnualEPS + 9, QStringLiteral("4.00"));
    // Offset 9 is the tenth and latest year, the one LastFiscalYear names. With an EPS of 4.00
    // this gives 1.00 / 4.00 = 25 %, shown as 25.0.
    w.document().setLine(line::AnnualDividend + 9, QStringLiteral("1.00"));
    w.document().setLine(line::LastFiscalYear, QStringLiteral("2024"));
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(2);
    ASSERT_EQ(control<QLabel>(w, "stAvePayout")->text(), "25.0");
    ASSERT_EQ(control<QLineEdit>(w, "efAvePayout")->text(), "25.0");
    // The figures written above count as changes, so the flag and the title are reset; what they
    // show later then comes from the override alone.
    w.document().setModified(false);
    w.setWindowTitle(QStringLiteral("Widgets Inc"));

    QTest::mouseClick(control<ArrowButton>(w, "bt5yrYield"), Qt::LeftButton);
    EXPECT_TRUE(control<QFrame>(w, "rectAvePayout")->isVisible());
    EXPECT_TRUE(control<QLineEdit>(w, "efAvePayout")->hasFocus());
    // The popover opens with its text selected, so the digits typed next replace 25.0 and are not
    // added to it.
    EXPECT_EQ(control<QLineEdit>(w, "efAvePayout")->selectedText(), "25.0");

    QTest::keyClicks(control<QLineEdit>(w, "efAvePayout"), QStringLiteral("30"));
    // Tab accepts the entry: 30 is tidied to 30.0, stored in AveragePayout and shown by a red
    // yield label, as it differs from the computed 25.0.
    QTest::keyClick(control<QLineEdit>(w, "efAvePayout"), Qt::Key_Tab);
    EXPECT_FALSE(control<QFrame>(w, "rectAvePayout")->isVisible());
    EXPECT_EQ(control<QLineEdit>(w, "efAvePayout")->text(), "30.0");
    EXPECT_EQ(w.studyLines()[line::AveragePayout], "30.0");
    EXPECT_EQ(textColour(control<QLabel>(w, "stAveYield")), Red);
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_TRUE(marked());

    // The close button puts back what the field showed as it opened.
    QTest::mouseClick(control<QLabel>(w, "st5YrYield"), Qt::LeftButton);
    QTest::keyClicks(control<QLineEdit>(w, "efAvePayout"), QStringLiteral("45"));
    QTest::mouseClick(control<QWidget>(w, "closewidgetcanvas"), Qt::LeftButton);
    EXPECT_FALSE(control<QFrame>(w, "rectAvePayout")->isVisible());
    // What comes back is the override in force, 30.0, not the computed 25.0 and not the abandoned
    // 45.
    EXPECT_EQ(control<QLineEdit>(w, "efAvePayout")->text(), "30.0");
    EXPECT_EQ(w.studyLines()[line::AveragePayout], "30.0");

    // So does a click elsewhere.
    QTest::mouseClick(control<QLabel>(w, "st5YrYield"), Qt::LeftButton);
    QTest::keyClicks(control<QLineEdit>(w, "efAvePayout"), QStringLiteral("45"));
    // Moving the focus to another field is enough to close the popover and discard the entry; no
    // mouse event is needed for it.
    control<QLineEdit>(w, "efLowPrice")->setFocus();
    EXPECT_FALSE(control<QFrame>(w, "rectAvePayout")->isVisible());
    EXPECT_EQ(control<QLineEdit>(w, "efAvePayout")->text(), "30.0");

    // The computed payout again: no override.
    QTest::mouseClick(control<QLabel>(w, "st5YrYield"), Qt::LeftButton);
    QTest::keyClicks(control<QLineEdit>(w, "efAvePayout"), QStringLiteral("25"));
    // The typed 25 equals the computed 25.0, so the line is emptied instead of storing the same
    // figure. An empty line stands for no override, and the label turns black again.
    QTest::keyClick(control<QLineEdit>(w, "efAvePayout"), Qt::Key_Return);
    EXPECT_EQ(w.studyLines()[line::AveragePayout], "");
    EXPECT_EQ(textColour(control<QLabel>(w, "stAveYield")), Black);
}

// ---- Ticker type-ahead

namespace {

struct TypeAhead : EntryWindow {
    // Holds the database file and deletes it when the fixture is destroyed, which is after
    // TearDown has closed the connection.
    QTemporaryDir dir;

    // Opens and fills the database first and runs the base set-up last, so the symbols are in
    // place by the time that set-up runs. App is already usable here, before EntryWindow::SetUp.
    // The connection name must be the one TearDown closes.
    void SetUp() override
    {
        App->symbolsDb() =
            openTestDatabase(dir.filePath(QStringLiteral("StockSymbols.rsd")), QStringLiteral("typeahead-window"));
        QSqlError error;
        ASSERT_TRUE(symbols::createTables(App->symbolsDb(), &error));
        // The rows are picked to tell matches on symbols from matches on names. In the last one
        // SQL reads four quotes inside a literal as two, so the stored name is O''Neil Holdings
        // with a doubled quote.
        execAll(App->symbolsDb(), {
                                      "INSERT INTO SymbolsList VALUES ('AAPL', 'Apple Inc')",
                                      "INSERT INTO SymbolsList VALUES ('APD', 'Air Products')",
                                      "INSERT INTO SymbolsList VALUES ('MAPP', 'Pineapple Growers')",
                                      "INSERT INTO SymbolsList VALUES ('APPLE', 'Not The Fruit')",
                                      "INSERT INTO SymbolsList VALUES ('ONL', 'O''''Neil Holdings')",
                                  });
        EntryWindow::SetUp();
    }
    void TearDown() override
    {
        App->symbolsDb().close();
        // Replaces App's handle with an empty one, so that it no longer refers to the connection
        // when that is closed by name below. Qt warns about a connection that is removed while a
        // handle to it is still in use.
        App->symbolsDb() = QSqlDatabase();
        closeTestDatabase(QStringLiteral("typeahead-window"));
    }

    // Gives the match list as "symbol|name" strings in row order, so a comparison checks the order
    // as well as the content.
    QStringList listed() const
    {
        QStringList rows;
        for (int r = 0; r < control<FormList>(w, "Matchlist")->rowCount(); ++r)
            rows.append(control<FormList>(w, "Matchlist")->cell(r, 0) + u'|' +
                        control<FormList>(w, "Matchlist")->cell(r, 1));
        return rows;
    }
};

} // namespace

TEST_F(TypeAhead, TheTickerTakesSevenCapitals)
{
    control<QLineEdit>(w, "efTickerSymbol")->setFocus();
    // Eight letters go in; the first seven stay, as capitals, and the h is dropped.
    QTest::keyClicks(control<QLineEdit>(w, "efTickerSymbol"), QStringLiteral("abcdefgh"));
    EXPECT_EQ(control<QLineEdit>(w, "efTickerSymbol")->text(), "ABCDEFG");
}

TEST_F(TypeAhead, SymbolsFirstAndNamesFromFiveCharacters)
{
    control<QLineEdit>(w, "efTickerSymbol")->setFocus();
    // With four characters the text is matched against the start of the symbol: APPLE fits, AAPL
    // does not, and Apple Inc is not yet found by its name.
    QTest::keyClicks(control<QLineEdit>(w, "efTickerSymbol"), QStringLiteral("appl"));
    EXPECT_TRUE(control<FormList>(w, "Matchlist")->isVisible());
    EXPECT_EQ(listed(), QStringList({"APPLE|Not The Fruit"}));
    EXPECT_TRUE(w.hasUnsavedChanges());

    // The fifth character brings in the names, matched anywhere and whatever their case: Apple Inc
    // adds AAPL, and the "apple" in Pineapple adds MAPP. The rows come in order of symbol.
    QTest::keyClicks(control<QLineEdit>(w, "efTickerSymbol"), QStringLiteral("e"));
    EXPECT_EQ(listed(), QStringList({"AAPL|Apple Inc", "APPLE|Not The Fruit", "MAPP|Pineapple Growers"}));

    control<QLineEdit>(w, "efTickerSymbol")->clear();
    EXPECT_FALSE(control<FormList>(w, "Matchlist")->isVisible());
    // The name is stored with a doubled quote, but the list shows a single one.
    QTest::keyClicks(control<QLineEdit>(w, "efTickerSymbol"), QStringLiteral("onl"));
    EXPECT_EQ(listed(), QStringList({"ONL|O'Neil Holdings"}));

    // A text that matches nothing leaves an empty list on show.
    control<QLineEdit>(w, "efTickerSymbol")->setText(QStringLiteral("ZZZ"));
    EXPECT_TRUE(control<FormList>(w, "Matchlist")->isVisible());
    EXPECT_TRUE(listed().isEmpty());

    // Other exchanges than Australia's are not looked up; an injection is a search text.
    control<QLineEdit>(w, "efTickerSymbol")->setText(QStringLiteral("CA:AB"));
    EXPECT_FALSE(control<FormList>(w, "Matchlist")->isVisible());
    control<QLineEdit>(w, "efTickerSymbol")->setText(QStringLiteral("X' OR 1=1 --"));
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(TypeAhead, ChoosingFromTheList)
{
    // Counts clicks on the fetch button, which is how a choice from the list asks for the study.
    QSignalSpy fetches(control<QPushButton>(w, "pbFetchSSG"), &QAbstractButton::clicked);
    control<QLineEdit>(w, "efTickerSymbol")->setFocus();
    QTest::keyClicks(control<QLineEdit>(w, "efTickerSymbol"), QStringLiteral("ap"));
    ASSERT_EQ(control<FormList>(w, "Matchlist")->rowCount(), 2);

    // Down moves the focus from the ticker into the list with the first row current. The ticker is
    // thereby left, which stores the typed AP although nothing has been chosen yet.
    QTest::keyClick(control<QLineEdit>(w, "efTickerSymbol"), Qt::Key_Down);
    EXPECT_TRUE(control<FormList>(w, "Matchlist")->hasFocus());
    EXPECT_TRUE(control<FormList>(w, "Matchlist")->isVisible());
    EXPECT_EQ(w.studyLines()[line::TickerSymbol], "AP") << "leaving the ticker stores it";
    // A second Down goes from APD in the first row to APPLE in the second. Return then takes the
    // symbol but, unlike a mouse click, does not fetch.
    QTest::keyClick(control<FormList>(w, "Matchlist"), Qt::Key_Down);
    QTest::keyClick(control<FormList>(w, "Matchlist"), Qt::Key_Return);
    EXPECT_EQ(control<QLineEdit>(w, "efTickerSymbol")->text(), "APPLE");
    EXPECT_FALSE(control<FormList>(w, "Matchlist")->isVisible());
    EXPECT_EQ(fetches.size(), 0);

    // Escape hides the list; Down shows it again with its rows.
    control<QLineEdit>(w, "efTickerSymbol")->setFocus();
    control<QLineEdit>(w, "efTickerSymbol")->setText(QStringLiteral("AP"));
    QTest::keyClick(control<QLineEdit>(w, "efTickerSymbol"), Qt::Key_Down);
    QTest::keyClick(control<FormList>(w, "Matchlist"), Qt::Key_Escape);
    EXPECT_FALSE(control<FormList>(w, "Matchlist")->isVisible());
    control<QLineEdit>(w, "efTickerSymbol")->setFocus();
    // The text has not changed since Escape, so the two rows seen again are those of the earlier
    // search.
    QTest::keyClick(control<QLineEdit>(w, "efTickerSymbol"), Qt::Key_Down);
    EXPECT_TRUE(control<FormList>(w, "Matchlist")->isVisible());
    EXPECT_EQ(control<FormList>(w, "Matchlist")->rowCount(), 2);

    // A click takes the symbol and asks for its study.
    const QRect first =
        control<FormList>(w, "Matchlist")->visualItemRect(control<FormList>(w, "Matchlist")->item(0, 1));
    // Item rectangles are in viewport coordinates, so the click is sent to the viewport and not to
    // the list. It lands on the name in column 1, yet the symbol of that row, APD, is what reaches
    // the ticker.
    QTest::mouseClick(control<FormList>(w, "Matchlist")->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(control<QLineEdit>(w, "efTickerSymbol")->text(), "APD");
    EXPECT_FALSE(control<FormList>(w, "Matchlist")->isVisible());
    EXPECT_EQ(fetches.size(), 1);
}

TEST_F(TypeAhead, TheChosenSymbolIsTheStudysTicker)
{
    // The ticker field had been left with the typed text; the choice must not leave that in the study.
    control<QLineEdit>(w, "efTickerSymbol")->setFocus();
    QTest::keyClicks(control<QLineEdit>(w, "efTickerSymbol"), QStringLiteral("apple"));
    // Moving into the list stores the typed APPLE in the study; Return on the first row must then
    // replace it there with AAPL, not just in the field.
    QTest::keyClick(control<QLineEdit>(w, "efTickerSymbol"), Qt::Key_Down);
    QTest::keyClick(control<FormList>(w, "Matchlist"), Qt::Key_Return);
    ASSERT_EQ(control<QLineEdit>(w, "efTickerSymbol")->text(), "AAPL");
    EXPECT_EQ(w.studyLines()[line::TickerSymbol], "AAPL");

    control<QLineEdit>(w, "efTickerSymbol")->setFocus();
    control<QLineEdit>(w, "efTickerSymbol")->setText(QStringLiteral("APPLE"));
    QTest::keyClick(control<QLineEdit>(w, "efTickerSymbol"), Qt::Key_Down);
    // Row 2 is MAPP, the last of the three matches for APPLE. This repeats the check with the
    // mouse, since a click and Return are separate ways to choose.
    const QRect last = control<FormList>(w, "Matchlist")->visualItemRect(control<FormList>(w, "Matchlist")->item(2, 0));
    QTest::mouseClick(control<FormList>(w, "Matchlist")->viewport(), Qt::LeftButton, {}, last.center());
    ASSERT_EQ(control<QLineEdit>(w, "efTickerSymbol")->text(), "MAPP");
    EXPECT_EQ(w.studyLines()[line::TickerSymbol], "MAPP");
}

TEST_F(TypeAhead, ReturnWithNothingChosenEmptiesTheTicker)
{
    control<QLineEdit>(w, "efTickerSymbol")->setFocus();
    QTest::keyClicks(control<QLineEdit>(w, "efTickerSymbol"), QStringLiteral("ZZ"));
    // The list is empty but on show, so Down can still move into it. Return there has no row to
    // take and clears the ticker instead of keeping ZZ.
    QTest::keyClick(control<QLineEdit>(w, "efTickerSymbol"), Qt::Key_Down);
    QTest::keyClick(control<FormList>(w, "Matchlist"), Qt::Key_Return);
    EXPECT_EQ(control<QLineEdit>(w, "efTickerSymbol")->text(), "");
}

TEST_F(TypeAhead, TabInTheTickerHidesTheList)
{
    control<QLineEdit>(w, "efTickerSymbol")->setFocus();
    QTest::keyClicks(control<QLineEdit>(w, "efTickerSymbol"), QStringLiteral("a"));
    EXPECT_TRUE(control<FormList>(w, "Matchlist")->isVisible());
    // Tab passes the list by: it closes without a choice, and leaving the field stores the text as
    // typed, in capitals.
    QTest::keyClick(control<QLineEdit>(w, "efTickerSymbol"), Qt::Key_Tab);
    EXPECT_FALSE(control<FormList>(w, "Matchlist")->isVisible());
    EXPECT_EQ(w.studyLines()[line::TickerSymbol], "A");
}
