// What the user typed is kept and what the user did not touch stays as it was, through the
// window's own events: key presses, focus moves, menu commands and their shortcuts.
#include "StudyFixtures.h"
#include "study_window/ssWindow.h"

#include "AppState.h"
#include "Controls.h"
#include "RecordingWebWindowOpener.h"
#include "app/Application.h"
#include "dialogs/PreferredScreen.h"
#include "dialogs/SplitWindow.h"
#include "menus/MenuBar.h"
#include "study/CompanyFields.h"
#include "study/DataEntry.h"
#include "study/StudyGrids.h"
#include "study/StudyText.h"
#include "text/NumberText.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;
using text::toNumber;

namespace {

// Drives a live study window with simulated input and compares up to three views of the same data:
// the text a control shows, the lines the window holds and the lines of an exported file read
// back. The fixture owns the application and the window, and its helpers find the open cell editor
// through the keyboard focus, so the window must be active before keys are sent. Answers to file
// and save prompts are queued before the command that asks for them, and dialog handlers are
// registered before the dialog opens. Stored numbers are checked in the format they take on
// commit, such as 7.25 becoming 7.250.
constexpr int kPositionPage = 6;
constexpr int kExtendedPage = 7;

// Reads a study file back through the same decoding and splitting calls that can feed a window,
// without opening one, so a test can index what was written by line number.
study::StudyLines fileLines(const QString &path)
{
    study::StudyLines lines;
    study::splitText(study::decodeText(readFile(path)), lines);
    return lines;
}

// Gives null both when nothing has the focus and when the focused widget is not a line edit.
// Callers that send keys to the result need an editor to be open already.
QLineEdit *focusedEditor()
{
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

// A grid's cell editor carries its place in the dynamic properties "row" and "column". A plain
// form field has none, so {-1, -1} means that no cell is being edited, even while some field has
// the focus.
std::pair<int, int> editedCell()
{
    QLineEdit *editor = focusedEditor();
    if (!editor || !editor->property("row").isValid())
        return {-1, -1};
    return {editor->property("row").toInt(), editor->property("column").toInt()};
}

// The window is declared after the application object, so it is destroyed before it; members go in
// reverse order of declaration. Keep that order when adding fields.
struct Kept : ::testing::Test {
    FreshApp app;
    std::unique_ptr<ssWindow> w;

    // Each test starts with a window on an empty study. Those that need a sample replace it
    // through openFile.
    void SetUp() override { openText(QString()); }

    // A shown, active window with the study text loaded.
    void openText(const QString &text)
    {
        // The old window goes before the new one is built. Assigning alone would construct the new
        // one first, and two study windows would exist for a moment.
        w.reset();
        w = std::make_unique<ssWindow>(text);
        w->show();
        QApplication::setActiveWindow(w.get());
        // Focus and key events depend on the window being active. A failed assertion returns from
        // this helper only, so the calling test still runs on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    void openFile(const QString &path) { openText(study::decodeText(readFile(path))); }

    // A menu command as the menu gives it: enabled by the enabling pass, then chosen.
    void choose(const char *item)
    {
        MenuBar *bar = MenuBar::of(w.get());
        // Without this pass the action could still carry the enabled state of an earlier moment,
        // and the check below would judge the wrong state.
        bar->prepare();
        QAction *action = bar->item(QLatin1String(item));
        ASSERT_TRUE(action && action->isEnabled()) << item;
        action->trigger();
    }

    // A key with Ctrl to the control that has the focus, as the user presses it.
    static void ctrl(Qt::Key key)
    {
        // The key goes to the focused control and not to the window, so a shortcut has to get past
        // an open editor or field first. That is the situation the callers want to test.
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, key, Qt::ControlModifier);
    }

    // Opens the cell editor with F2, as the keyboard does.
    void startEditing(FormList *list, int row, int column)
    {
        // F2 acts on the current cell of the focused list, so both are set before the key. The
        // assertion then proves that the editor opened on that very cell; a cell that takes no
        // typing would fail here.
        list->setFocus();
        list->setCurrentCell(row, column);
        QTest::keyClick(list, Qt::Key_F2);
        ASSERT_EQ(editedCell(), std::make_pair(row, column));
    }

    static void typeOver(const QString &typed)
    {
        QLineEdit *editor = focusedEditor();
        ASSERT_TRUE(editor);
        // With the old content selected, the first typed character replaces it instead of adding
        // to it.
        editor->selectAll();
        QTest::keyClicks(editor, typed);
    }

    // Presses a key in every cell of a walk without typing.
    static void pass(int cells, Qt::Key key = Qt::Key_Tab)
    {
        // The editor is looked up afresh for each press, because a press can close one editor and
        // open another. If the walk leaves the grid early, the assertion names the number of the
        // cell where it stopped.
        for (int i = 0; i < cells; ++i) {
            ASSERT_NE(editedCell(), std::make_pair(-1, -1)) << "cell " << i;
            QTest::keyClick(focusedEditor(), key);
        }
        // When the last press has landed in a further cell, its editor is closed with Escape, so
        // that no open editor is left to affect the checks that follow. After a walk that left the
        // grid nothing is pressed.
        if (editedCell() != std::make_pair(-1, -1))
            QTest::keyClick(focusedEditor(), Qt::Key_Escape);
    }

    QString exportWithShortcut(const QString &name)
    {
        // The path must be queued before the shortcut, since the file prompt takes its answer from
        // the queue while the command runs. The path is returned for reading the file back.
        const QString target = app.home.file(name);
        app.prompts.files.enqueue(target);
        ctrl(Qt::Key_E);
        return target;
    }

    // Runs the whole split through its dialog: the handler fills in both share counts and presses
    // the button, so split("3", "2") enters three new shares for two old ones.
    void split(const char *newShares, const char *oldShares)
    {
        // The handler has to be registered before the command below opens the dialog; afterwards
        // there would be nobody to fill it in.
        whenShown([newShares, oldShares] {
            SplitWindow &dialog = SplitWindow::instance();
            control<QLineEdit>(dialog, "efNewShares")->setText(QLatin1String(newShares));
            control<QLineEdit>(dialog, "efOldShares")->setText(QLatin1String(oldShares));
            control<QPushButton>(dialog, "PushButton2")->click();
        });
        choose("DataStockSplit");
        // The dialog took the activation. Without this step later focus changes and keys might not
        // reach the study window.
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
};

} // namespace

// ---- Fields left as they were

TEST_F(Kept, AnAddedYearKeepsTheFieldAndItsLinesInStepThroughAnExportAndReopening)
{
    // The added year shifts the fiscal year end from 9/30/2023 to 9/30/2024 and the last fiscal
    // year to 2024. The date is held both in a field and in lines, so a field left at the old date
    // would write it back when the focus leaves it; the second half of the test looks for that.
    openFile(samplePath("cyclical-with-loss.ssg"));
    ASSERT_EQ(w->studyLines()[line::FiscalYearEnd], "9/30/2023");
    choose("DataAdd1Year");
    EXPECT_EQ(control<QLineEdit>(w, "efFiscalYear")->text(), "9/30/2024");
    EXPECT_EQ(w->studyLines()[line::FiscalYearEnd], "9/30/2024");
    EXPECT_EQ(w->studyLines()[line::LastFiscalYear], "2024");

    const QString target = app.home.file(QStringLiteral("added.ssg"));
    app.prompts.files.enqueue(target);
    choose("FileSaveAs");
    openFile(target);
    // The snapshot is taken after reopening, so the comparison below covers only what entering and
    // leaving the field does, not what saving and loading did.
    const study::StudyLines opened = w->studyLines();
    // Row 9 is the latest year and column 3 its EPS. If leaving the field shifted the years again,
    // this cell and the year in column 0 would show it.
    const QString latestYearEps = control<FormList>(w, "lbAnnualData")->cell(9, 3);

    // Into the field and out again, without typing.
    QTest::mouseClick(control<QLineEdit>(w, "efFiscalYear"), Qt::LeftButton);
    ASSERT_TRUE(control<QLineEdit>(w, "efFiscalYear")->hasFocus());
    QTest::keyClick(control<QLineEdit>(w, "efFiscalYear"), Qt::Key_Tab);
    EXPECT_FALSE(control<QLineEdit>(w, "efFiscalYear")->hasFocus());
    EXPECT_EQ(w->studyLines(), opened);
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(9, 0), "2024");
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(9, 3), latestYearEps);
    EXPECT_FALSE(w->hasUnsavedChanges());
}

// Compares the complete set of lines before and after the walk, so a field that rewrites its own
// value in another format on leaving is caught even if it looks the same.
TEST_F(Kept, LeavingAnyFieldUntypedChangesNoLine)
{
    openFile(samplePath("steady-grower.ssg"));
    const study::StudyLines opened = w->studyLines();
    control<QLineEdit>(w, "efTickerSymbol")->setFocus();
    // Through every field and grid cell of the Company Data page by Tab, typing nothing; a cell's
    // editor counts as its grid.
    QStringList passed;
    // Caps the walk at 300 presses, so a focus chain that never returns to the ticker ends in a
    // failed check instead of an endless loop.
    int presses = 0;
    // The body must run before the condition is tested, because the walk starts on the ticker,
    // which is also where it ends.
    do {
        QWidget *focus = QApplication::focusWidget();
        QString place = focus->objectName();
        // A cell editor is a descendant of its grid, so climbing the parents finds the list and
        // records the grid's name in place of the editor's.
        for (QWidget *up = focus->parentWidget(); up; up = up->parentWidget()) {
            if (qobject_cast<FormList *>(up)) {
                place = up->objectName();
                break;
            }
        }
        // Consecutive cells of one grid would repeat its name, so only a change of place is
        // recorded.
        if (passed.isEmpty() || passed.constLast() != place)
            passed.append(place);
        QTest::keyClick(focus, Qt::Key_Tab);
    } while (QApplication::focusWidget() != control<QLineEdit>(w, "efTickerSymbol") && ++presses < 300);
    EXPECT_TRUE(passed.contains(u"efNotes"));
    EXPECT_TRUE(passed.contains(u"lbAnnualData")) << "and the grids";
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(w, "efTickerSymbol")) << "round to the ticker again";
    EXPECT_EQ(w->studyLines(), opened);
    EXPECT_FALSE(w->hasUnsavedChanges());
}

// Leaving the price field for real may update the recommendation and the buy zone. Opening and
// closing a menu must not count as that, so the empty price and both placeholder labels have to
// stay.
TEST_F(Kept, AMenuOrDialogTakingTheFocusIsNoLeavingOfTheField)
{
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PageAnalysis);
    control<QLineEdit>(w, "efLowPrice")->setFocus();
    ASSERT_EQ(control<QLineEdit>(w, "efLowPrice")->text(), "");
    QMenu *file = MenuBar::of(w.get())->menu(QStringLiteral("Filemenu"));
    file->popup(w->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    QTest::keyClick(file, Qt::Key_Escape);
    EXPECT_FALSE(file->isVisible());
    EXPECT_EQ(control<QLineEdit>(w, "efLowPrice")->text(), "");
    EXPECT_EQ(control<QLabel>(w, "stRecommendation")->text(), "Recommendation");
    EXPECT_EQ(control<QLabel>(w, "stBuyZone")->text(), "Buy Zone= $________");
}

// ---- Commands commit what is being typed

TEST_F(Kept, AddOneYearTakesTheCellBeingTyped)
{
    // The edit is left open when the command runs. If the command shifted the years before taking
    // the typed text, 7.25 would be lost or end up in the new year. The check expects it in row 8,
    // one row up, with row 9 left empty for the added year.
    openFile(samplePath("cyclical-with-loss.ssg"));
    startEditing(control<FormList>(w, "lbAnnualData"), 9, 3);
    typeOver(QStringLiteral("7.25"));
    choose("DataAdd1Year");
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(8, 3), "7.250") << "the typed EPS moved up with its year";
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(9, 3), "");
}

TEST_F(Kept, ExportFromACellEditorWritesTheCellBeingTyped)
{
    openFile(samplePath("cyclical-with-loss.ssg"));
    ASSERT_FALSE(w->hasUnsavedChanges());
    // The editor is still open when the export starts, so the value has to be committed first.
    // Typed as 999, it must read 999.00 both in the file and in the grid.
    startEditing(control<FormList>(w, "lbQTRdata"), 4, 1);
    typeOver(QStringLiteral("999"));
    const QString target = exportWithShortcut(QStringLiteral("typed.ssg"));
    EXPECT_EQ(fileLines(target)[line::QuarterSales + 7], "999.00");
    EXPECT_EQ(control<FormList>(w, "lbQTRdata")->cell(4, 1), "999.00");
    EXPECT_FALSE(w->hasUnsavedChanges()) << "what the file holds is what the window shows";
}

TEST_F(Kept, MenuShortcutsReachTheMenusFromATextField)
{
    QTest::mouseClick(control<QLineEdit>(w, "efIndustry"), Qt::LeftButton);
    QTest::keyClicks(control<QLineEdit>(w, "efIndustry"), QStringLiteral("Tools"));
    // With the cursor inside the word, a Ctrl+E taken by the field as text would split "Tools" and
    // show in the exported line.
    control<QLineEdit>(w, "efIndustry")->setCursorPosition(1);
    const QString target = exportWithShortcut(QStringLiteral("tools.ssg"));
    EXPECT_EQ(fileLines(target)[line::StudyIndustry], "Tools");
    EXPECT_FALSE(w->hasUnsavedChanges());

    // The standard editing keys stay with the field.
    QTest::keyClick(control<QLineEdit>(w, "efIndustry"), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(control<QLineEdit>(w, "efIndustry")->selectedText(), "Tools");

    // The ticker, whose mask rewrites what is typed, is written as typed too.
    QTest::mouseClick(control<QLineEdit>(w, "efTickerSymbol"), Qt::LeftButton);
    QTest::keyClicks(control<QLineEdit>(w, "efTickerSymbol"), QStringLiteral("rci-b"));
    // No path is queued this time. The export has to reuse the earlier target, which is why the
    // same file is read again.
    ctrl(Qt::Key_E);
    EXPECT_EQ(fileLines(target)[line::TickerSymbol], "RCI-B") << "Export writes to the file it wrote before";
}

// The payout field appears on a click on the yield label and takes the focus. The shortcut must
// commit its text before the export writes, 40 being stored as 40.0, and must also close the
// popover.
TEST_F(Kept, ThePayoutPopoverTakesWhatWasTypedBeforeACommand)
{
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PageAnalysis);
    QTest::mouseClick(control<QLabel>(w, "st5YrYield"), Qt::LeftButton);
    ASSERT_TRUE(control<QLineEdit>(w, "efAvePayout")->hasFocus());
    QTest::keyClicks(control<QLineEdit>(w, "efAvePayout"), QStringLiteral("40"));
    const QString target = exportWithShortcut(QStringLiteral("payout.ssg"));
    EXPECT_EQ(fileLines(target)[line::AveragePayout], "40.0");
    EXPECT_FALSE(control<QLineEdit>(w, "efAvePayout")->isVisible());
}

TEST_F(Kept, CloseQuitDropAndOpenCommitTheFieldBeforeAsking)
{
    // A copy in the test's own home directory serves as the study to open or drop, so the sample
    // itself is not handed to the window.
    const QString other = app.home.file(QStringLiteral("other.ssg"));
    writeFile(other, readFile(samplePath("steady-grower.ssg")));
    // Each entry pairs a name for failure messages with the action. The entries using ctrl need no
    // fixture argument because that helper is static; the others reach the window or the prompts
    // through it.
    const struct {
        const char *way;
        std::function<void(Kept &)> act;
    } ways[] = {
        {"Ctrl+W", [](Kept &) { ctrl(Qt::Key_W); }},
        {"the close button", [](Kept &t) { t.w->close(); }},
        {"Ctrl+Q", [](Kept &) { ctrl(Qt::Key_Q); }},
        {"Ctrl+O",
         [other](Kept &t) {
             t.app.prompts.files.enqueue(other);
             ctrl(Qt::Key_O);
         }},
        {"a drop",
         [other](Kept &t) {
             // The events keep only a pointer to this data, so it has to outlive both sendEvent
             // calls.
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(other)});
             // A drop is preceded by a drag entering, as in a real drag. Both events go to a text
             // field and not to the window, so the field must not swallow the file as text.
             QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(control<QLineEdit>(t.w, "efCompanyName"), &enter);
             QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(control<QLineEdit>(t.w, "efCompanyName"), &drop);
         }},
    };
    for (const auto &way : ways) {
        // A fresh window for each way keeps the edit of the round before from counting as the
        // change that raises the question.
        openText(QString());
        // Emptied each round, because the check below compares the complete list and so also fails
        // if the question is asked twice.
        app.prompts.questions.clear();
        QTest::mouseClick(control<QLineEdit>(w, "efIndustry"), Qt::LeftButton);
        // One key is enough to make the study changed. Sent without Shift it types a small t,
        // which is the value expected in the line.
        QTest::keyClick(control<QLineEdit>(w, "efIndustry"), Qt::Key_T);
        // Cancel stops the action, so the window must still be there with its text committed and
        // its title starred.
        app.prompts.answers.enqueue(QMessageBox::Cancel);
        way.act(*this);
        EXPECT_EQ(app.prompts.questions, QStringList{QStringLiteral("Do you want to save changes to the Library?")})
            << way.way;
        EXPECT_TRUE(w->isVisible()) << way.way;
        EXPECT_EQ(w->studyLines()[line::StudyIndustry], "t") << way.way;
        EXPECT_TRUE(w->windowTitle().startsWith(u'*')) << way.way;
    }
}

// The Company Data page follows the lines, which typing there writes key by key: what is typed
// stays under the cursor, and the study is marked changed once. A study opened into the window
// then replaces every field and cell, unchanged.
TEST_F(Kept, TypingOnTheCompanyDataPageStaysUnderTheCursorUntilAnotherStudyReplacesIt)
{
    openFile(samplePath("steady-grower.ssg"));
    // Counts notices that the study has become modified. The handler tests the flag and the
    // present state, so a notice that the mark was cleared is not counted.
    int marks = 0;
    QObject::connect(&w->document(), &study::StudyDocument::changed, w.get(),
                     [this, &marks](study::StudyDocument::Changes what) {
                         if (what.testFlag(study::StudyDocument::Change::Modified) && w->document().isModified())
                             ++marks;
                     });
    auto *name = control<QLineEdit>(w, "efCompanyName");
    const QString stored = name->text();
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, u" Holdings"_s);
    // Typing at the start is the sensitive case: if the page wrote the line back into the field on
    // each key, setText would send the cursor to the end. It must stand at 4, just after the four
    // characters of "The ".
    QTest::keyClick(name, Qt::Key_Home);
    QTest::keyClicks(name, u"The "_s);
    EXPECT_EQ(name->text(), u"The "_s + stored + u" Holdings"_s);
    EXPECT_EQ(name->cursorPosition(), 4);
    EXPECT_EQ(w->studyLines()[line::StudyCompanyName], name->text());

    auto *price = control<QLineEdit>(w, "efCurrentPrice");
    QTest::mouseClick(price, Qt::LeftButton);
    // Selects the old price so that the typed one replaces it.
    QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(price, u"41.5"_s);
    // While the focus is in the field the text stays as typed, 41.5. It becomes 41.50 only once
    // the field is left, as checked after the grid takes the focus.
    EXPECT_EQ(price->text(), u"41.5"_s);
    EXPECT_EQ(price->cursorPosition(), 4);

    // From the field into the annual grid: the cell left is shown as stored, the next one keeps
    // what is typed into it.
    startEditing(control<FormList>(w, "lbAnnualData"), 9, 3);
    EXPECT_EQ(w->studyLines()[line::CurrentPrice], u"41.50"_s);
    EXPECT_EQ(price->text(), w->studyLines()[line::CurrentPrice]);
    focusedEditor()->selectAll();
    // Tab stores this cell and opens the next. Storing refreshes the grid, and that refresh must
    // not touch the text or the cursor of the editor now open on (9, 4).
    QTest::keyClicks(focusedEditor(), u"3.1"_s);
    QTest::keyClick(focusedEditor(), Qt::Key_Tab);
    ASSERT_EQ(editedCell(), std::make_pair(9, 4));
    QTest::keyClicks(focusedEditor(), u"0.4"_s);
    EXPECT_EQ(focusedEditor()->text(), u"0.4"_s);
    EXPECT_EQ(focusedEditor()->cursorPosition(), 3);
    // Compared as a number, because the cell shows the stored format and not the characters typed.
    // The next check ties the shown text to the stored line.
    EXPECT_EQ(toNumber(control<FormList>(w, "lbAnnualData")->cell(9, 3)), 3.1);
    EXPECT_EQ(w->studyLines()[line::AnnualEPS + 9], control<FormList>(w, "lbAnnualData")->cell(9, 3));
    QTest::keyClick(focusedEditor(), Qt::Key_Escape);
    // Many keys in two fields and two cells have gone by, yet the study turned modified just once;
    // later edits find it modified already.
    EXPECT_EQ(marks, 1);
    EXPECT_TRUE(w->windowTitle().startsWith(u'*'));

    const QString other = samplePath("young-no-dividend.ssg");
    // Both answers must be waiting before the shortcut: No to saving the edits, then the file to
    // open.
    app.prompts.answers.enqueue(QMessageBox::No);
    app.prompts.files.enqueue(other);
    ctrl(Qt::Key_O);
    // Read straight from the file, so the company name is compared with a source independent of
    // the window.
    const study::StudyLines opened = fileLines(other);
    EXPECT_FALSE(w->hasUnsavedChanges());
    EXPECT_FALSE(w->windowTitle().startsWith(u'*'));
    // A reference to the window's own lines, bound after the new study was opened, so the expected
    // values below are those of that study.
    const study::StudyLines &l = w->studyLines();
    EXPECT_EQ(l[line::StudyCompanyName], opened[line::StudyCompanyName]);
    // Some fields show their line as it is, others a formatted or derived value. The expected text
    // comes from the study's own display functions; the debt percentage, for one, is worked out
    // from two lines and is blank when there is no result.
    const struct {
        const char *field;
        QString shown;
    } fields[] = {
        {"efCompanyName", l[line::StudyCompanyName]},
        {"efTickerSymbol", l[line::TickerSymbol]},
        {"efCurrentPrice", study::fieldAmountShown(l[line::CurrentPrice])},
        {"efDividend", l[line::CurrentDividend]},
        {"efInsider", l[line::InsiderOwnership]},
        {"efQtrEnds", l[line::QuarterEndDate]},
        {"efTotCap", study::fieldAmountShown(l[line::TotalCapitalization])},
        {"efCapital", study::debtPercentage(study::fieldAmountShown(l[line::Debt]),
                                            study::fieldAmountShown(l[line::TotalCapitalization]))
                          .value_or(QString())},
        {"efInst", study::institutionalSharesShown(l[line::InstitutionalShares])},
    };
    for (const auto &f : fields)
        EXPECT_EQ(control<QLineEdit>(w, f.field)->text(), f.shown) << f.field;
    const study::AnnualCells cells = study::annualCellsShown(l);
    // Covers the cells that take no typing too, so a leftover from the former study would be found
    // in any column.
    for (int row = 0; row < study::kYears; ++row) {
        for (int column = 0; column < study::kAnnualColumns; ++column)
            EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(row, column), cells[size_t(row)][size_t(column)])
                << row << ", " << column;
    }
}

// ---- Grids

TEST_F(Kept, PassingThroughEveryCellAfterASplitChangesNothing)
{
    openFile(samplePath("cyclical-with-loss.ssg"));
    split("3", "2");
    // Taken after the split, so the lines hold adjusted values, which may have more digits than a
    // cell shows. A walk that wrote the shown text back would round them and fail the comparison.
    // From here on the local name hides the helper split.
    const study::StudyLines split = w->studyLines();
    // The split itself marks the study as changed. The mark is cleared so that only the walks can
    // set it again.
    w->document().setModified(false);
    // A title the window would not choose itself: if a walk makes it rewrite the title, this one
    // is gone. It is set after the mark is cleared, so that clearing cannot overwrite it.
    w->setWindowTitle(QStringLiteral("Split"));

    startEditing(control<FormList>(w, "lbAnnualData"), 0, 1);
    // One press for each cell that takes typing. The walk starts in column 1, so column 0 is left
    // out of the product.
    pass(study::kYears * (study::kAnnualColumns - 1));
    startEditing(control<FormList>(w, "lbQTRdata"), 0, 1);
    // This walk uses Return, so that moving on with that key is covered as well as Tab.
    pass(study::kQuarterRows * 3, Qt::Key_Return);
    // A page has to be showing before its grid can take the focus, hence the page change ahead of
    // the next walk.
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(kExtendedPage);
    startEditing(control<FormList>(w, "lbExtended"), 0, 1);
    pass(2 * study::kYears);
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(kPositionPage);
    // Its fourteen cells that keep typing, the last Tab leaving the grid.
    startEditing(control<FormList>(w, "lbPosition"), 0, 1);
    pass(14);

    EXPECT_EQ(w->studyLines(), split);
    EXPECT_FALSE(w->hasUnsavedChanges());
    EXPECT_EQ(w->windowTitle(), "Split");
}

// The institutional ownership follows the common shares it is a share of, split or typed.
TEST_F(Kept, TheInstitutionalOwnershipFollowsTheSharesIssued)
{
    openFile(samplePath("steady-grower.ssg"));
    auto *label = control<QLabel>(w, "stInstOwnership");
    // Works out the expected text from the lines as they are at the moment of the call, so the
    // same lambda serves after the split and after the typing.
    const auto held = [this] {
        const study::StudyLines &l = w->studyLines();
        return study::institutionalOwnership(l[line::InstitutionalShares], l[line::CommonSharesIssued])
            .value_or(QString());
    };
    const QString before = label->text();
    // An empty label at the start would let the "differs from before" check pass without showing
    // that an existing figure was updated.
    ASSERT_FALSE(before.isEmpty());
    // Two for one doubles the shares issued. Held shares of 50 out of 100 are 50 percent; against
    // 200 issued they are 25.
    split("2", "1");
    EXPECT_NE(label->text(), before) << "the split halves the ownership";
    EXPECT_EQ(label->text(), held());

    auto *common = control<QLineEdit>(w, "efCommonIssued");
    common->setFocus();
    // Focus set from code does not select the text, so this makes 400 replace the old count.
    common->selectAll();
    QTest::keyClicks(common, u"400"_s);
    QTest::keyClick(common, Qt::Key_Tab);
    ASSERT_EQ(w->studyLines()[line::CommonSharesIssued].toDouble(), 400);
    EXPECT_EQ(label->text(), held());
}

TEST_F(Kept, GridEntryDropsSeparatorsAndCurrencyAndRefusesWhatIsNoNumber)
{
    // The cases run in order on one window. The refused entries expect 215.400 because that is
    // what the case before them stored, so reordering the table changes the expected values.
    const struct {
        const char *typed;
        const char *cell;
        const char *stored;
    } cases[] = {
        {"2,250.5", "2250.500", "2250.500"},
        {"$215.4", "215.400", "215.400"},
        {"abc", "215.400", "215.400"},
        {"12x", "215.400", "215.400"},
    };
    for (const auto &c : cases) {
        // Cleared for each case, so the count below belongs to that entry alone.
        app.prompts.messages.clear();
        startEditing(control<FormList>(w, "lbAnnualData"), 9, 6);
        typeOver(QLatin1String(c.typed));
        QTest::keyClick(focusedEditor(), Qt::Key_Tab);
        // Lets queued events run, so that a message shown only after the key press is counted too.
        QApplication::processEvents();
        EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(9, 6), c.cell) << c.typed;
        EXPECT_EQ(w->studyLines()[line::AnnualSales + 9], c.stored) << c.typed;
        const bool refused =
            QLatin1String(c.typed) == QLatin1String("abc") || QLatin1String(c.typed) == QLatin1String("12x");
        EXPECT_EQ(app.prompts.messages.size(), refused ? 1 : 0) << c.typed;
    }
    // Relies on the last case being a refused one: messages are cleared at the start of each case,
    // and constFirst needs a list that is not empty.
    EXPECT_TRUE(app.prompts.messages.constFirst().contains(u"not a number"));
}

TEST_F(Kept, PositionTabMovesOnlyBetweenTheCellsThatKeepTyping)
{
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(kPositionPage);
    startEditing(control<FormList>(w, "lbPosition"), 4, 2);
    // From (4, 2) the walk takes both cells of row 5, then only column 1 of row 6, and passes over
    // row 7 to reach (8, 1).
    const std::pair<int, int> walk[] = {{5, 1}, {5, 2}, {6, 1}, {8, 1}};
    for (const auto &cell : walk) {
        QTest::keyClick(focusedEditor(), Qt::Key_Tab);
        EXPECT_EQ(editedCell(), cell);
    }
    // The last cell that keeps typing ends the walk: Tab leaves the grid.
    QTest::keyClick(focusedEditor(), Qt::Key_Tab);
    EXPECT_FALSE(control<FormList>(w, "lbPosition")->isAncestorOf(QApplication::focusWidget()));
    // Typed digits land in the cell the walk shows.
    startEditing(control<FormList>(w, "lbPosition"), 5, 2);
    // Tab moves from (5, 2) to (6, 1), so the 7.5 typed next must be stored as the interest
    // coverage and not in the cell the walk started from.
    QTest::keyClick(focusedEditor(), Qt::Key_Tab);
    typeOver(QStringLiteral("7.5"));
    QTest::keyClick(focusedEditor(), Qt::Key_Tab);
    EXPECT_EQ(w->studyLines()[line::InterestCoverage], "7.5");

    // The list itself, reached by Tab, takes typing in its first editable cell.
    control<FormList>(w, "lbPosition")->setCurrentCell(0, 0);
    // Setting the focus on a widget that already has it sends no focus event. Clearing it first
    // makes the Tab focus below a real arrival.
    control<FormList>(w, "lbPosition")->clearFocus();
    control<FormList>(w, "lbPosition")->setFocus(Qt::TabFocusReason);
    // The key goes to whatever has the focus, since the grid may have passed it on to an editor.
    // The digit must reach the current position line, stored as 4.0.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
    QTest::keyClick(focusedEditor(), Qt::Key_Return);
    EXPECT_EQ(w->studyLines()[line::PositionCurrent], "4.0");
}

TEST_F(Kept, TheMonthlySpacerTakesNoTyping)
{
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(kExtendedPage);
    startEditing(control<FormList>(w, "lbmonthly"), 0, 1);
    // Column 2 is the spacer: Tab goes from column 1 straight to 3, and Shift+Tab goes back the
    // same way. The last check asks for it in another row.
    QTest::keyClick(focusedEditor(), Qt::Key_Tab);
    EXPECT_EQ(editedCell(), std::make_pair(0, 3));
    QTest::keyClick(focusedEditor(), Qt::Key_Backtab);
    EXPECT_EQ(editedCell(), std::make_pair(0, 1));
    EXPECT_FALSE(control<FormList>(w, "lbmonthly")->isCellEditable(5, 2));
}

TEST_F(Kept, GridWalksEndAtTheGridsEndsAndCtrlTabLetsTheKeyboardOut)
{
    startEditing(control<FormList>(w, "lbAnnualData"), 9, 9);
    QTest::keyClick(focusedEditor(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control(w, "pmExchange")) << "Tab after the last cell leaves the grid";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(editedCell(), std::make_pair(9, 9)) << "Shift+Tab comes back in at the last cell";
    // Inside the grid the same key steps one cell back, to column 8, which is the tax rate typed
    // over below.
    QTest::keyClick(focusedEditor(), Qt::Key_Backtab);
    EXPECT_EQ(editedCell(), std::make_pair(9, 8));

    // Ctrl+Tab leaves for the next page, keeping what was typed.
    typeOver(QStringLiteral("4"));
    QTest::keyClick(focusedEditor(), Qt::Key_Tab, Qt::ControlModifier);
    // Ctrl+Tab must commit before it leaves: the typed 4 is stored as 4.000 for the latest year.
    EXPECT_EQ(w->studyLines()[line::AnnualTaxRate + 9], "4.000");
    // Kept for comparison with where Ctrl+Shift+Tab ends up, so that both shortcuts landing in the
    // same place would fail.
    QWidget *after = QApplication::focusWidget();
    EXPECT_TRUE(after && after != control<FormList>(w, "lbAnnualData") &&
                !control<FormList>(w, "lbAnnualData")->isAncestorOf(after));

    // Ctrl+Shift+Tab for the page before.
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(0);
    // Back on the first page, the editor is opened on the first typing cell this time, for the way
    // out backwards.
    startEditing(control<FormList>(w, "lbAnnualData"), 0, 1);
    QTest::keyClick(focusedEditor(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QWidget *before = QApplication::focusWidget();
    EXPECT_TRUE(before && before != control<FormList>(w, "lbAnnualData") &&
                !control<FormList>(w, "lbAnnualData")->isAncestorOf(before));
    EXPECT_NE(before, after);

    // Escape ends editing; Tab then leaves the grid.
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(0);
    startEditing(control<FormList>(w, "lbQTRdata"), 2, 2);
    QTest::keyClick(focusedEditor(), Qt::Key_Escape);
    // Escape hands the focus from the editor to the list itself. Tab from there must go on to
    // another control instead of opening a cell.
    EXPECT_TRUE(control<FormList>(w, "lbQTRdata")->hasFocus());
    QTest::keyClick(control<FormList>(w, "lbQTRdata"), Qt::Key_Tab);
    EXPECT_FALSE(control<FormList>(w, "lbQTRdata")->hasFocus());
    EXPECT_FALSE(control<FormList>(w, "lbQTRdata")->isAncestorOf(QApplication::focusWidget()));
}

// A dividend is typed first, so the later change has something to replace. The quarterly entry of
// .6 then sets the yearly figure to four times that, 2.40, and the field must follow the line
// instead of keeping 1.00.
TEST_F(Kept, TheDividendFieldShowsWhatLine93Holds)
{
    QTest::mouseClick(control<QLineEdit>(w, "efDividend"), Qt::LeftButton);
    QTest::keyClicks(control<QLineEdit>(w, "efDividend"), QStringLiteral("1.00"));
    QTest::keyClick(control<QLineEdit>(w, "efDividend"), Qt::Key_Tab);
    startEditing(control<FormList>(w, "lbQTRdata"), 4, 3);
    typeOver(QStringLiteral(".6"));
    QTest::keyClick(focusedEditor(), Qt::Key_Return);
    EXPECT_EQ(w->studyLines()[line::CurrentDividend], "2.40");
    EXPECT_EQ(control<QLineEdit>(w, "efDividend")->text(), "2.40");
}

// ---- The preferred procedure's EPS

TEST_F(Kept, ThePreferredEpsChosenStaysWhenTheAnalysisPageShows)
{
    // Sets up figures that give an EPS of their own: sales of 1000 at a pretax profit of 20 on 100
    // make 200, less 40 percent tax 120, over 100 shares 1.20. The 4.00 from the dialog differs,
    // so a recalculation would be noticed.
    w->document().setLine(line::LastFiscalYear, QStringLiteral("2019"));
    w->document().setProjection({.sales = 1000});
    control<QLineEdit>(w, "efCommonIssued")->setText(QStringLiteral("100"));
    for (int k = 0; k < 10; ++k) {
        w->document().setLine(line::AnnualSales + k, QStringLiteral("100"));
        w->document().setLine(line::AnnualPretaxProfit + k, QStringLiteral("20"));
    }
    w->document().setLine(line::AnnualTaxRate + 9, QStringLiteral("40"));
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(1);
    // Registered before the click below opens the dialog. It enters the total directly and accepts
    // it.
    whenShown([] {
        PreferredScreen &dialog = PreferredScreen::instance();
        control<QLineEdit>(dialog, "eftotal")->setText(QStringLiteral("4"));
        control<QPushButton>(dialog, "PushButton2")->click();
    });
    QTest::mouseClick(control<QLabel>(w, "StaticText2"), Qt::LeftButton);
    ASSERT_EQ(control<QLineEdit>(w, "efProjEPS")->text(), "4.00");
    // Showing this page is the step under test: it must neither refill the field nor change the
    // stored projection.
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PageAnalysis);
    EXPECT_EQ(control<QLineEdit>(w, "efProjEPS")->text(), "4.00");
    EXPECT_EQ(w->studyLines()[line::ProjectedEPS], "4.00");
}

// ---- What the window shows

TEST_F(Kept, TheStudyToolbarSitsOnTheWindowOpensTheWebAndPrintingKeepsTyping)
{
    ASSERT_TRUE(control<MRVtoolbar>(w, "MRVtoolbar1"));
    EXPECT_TRUE(control<MRVtoolbar>(w, "MRVtoolbar1")->isVisible());
    EXPECT_EQ(w->toolBarArea(control<MRVtoolbar>(w, "MRVtoolbar1")), Qt::TopToolBarArea);
    EXPECT_EQ(w->contentSize(), QSize(ssWindow::DesignWidth, ssWindow::DesignHeight))
        << "the toolbar takes no room from the form";
    EXPECT_EQ(control<FormList>(w, "ssGrid")->rowHeight(0), 17) << "the heading and five years fill the P/E history";

    // "Web Window" hands a new web window the study's ticker and the window's size.
    {
        // Lives only in this block and records the request for a web window, so that the ticker
        // and the size passed on can be checked.
        RecordingWebWindowOpener web;
        app.prompts.messages.clear();
        control<QLineEdit>(w, "efCompanyName")->setFocus();
        control<MRVtoolbar>(w, "MRVtoolbar1")->item(QStringLiteral("WebButton"))->trigger();
        EXPECT_TRUE(app.prompts.messages.isEmpty());
        ASSERT_EQ(web.opened.size(), 1);
        EXPECT_EQ(web.opened[0].ticker, control<QLineEdit>(w, "efTickerSymbol")->text());
        EXPECT_EQ(web.opened[0].size, w->size());
    }

    // Printing keeps a name being typed: the summary prints it, and the study has it.
    const std::function<void()> prints[] = {
        [this] { control<MRVtoolbar>(w, "MRVtoolbar1")->item(QStringLiteral("PrintButton"))->trigger(); },
        [] { ctrl(Qt::Key_P); },
        [this] {
            // This way leaves the first page before it prints, so the typed name must survive a
            // page change as well.
            control<TabPanel>(w, "TabPanel1")->setCurrentIndex(5);
            QTest::mouseClick(control<QPushButton>(w, "BevelButton5"), Qt::LeftButton);
        },
    };
    // A different name for each way, so that a name left from the round before cannot satisfy the
    // check.
    const char *names[] = {"Acme", "Bolt", "Crane"};
    app.prompts.messages.clear();
    for (int k = 0; k < int(std::size(prints)); ++k) {
        // The last way ends on another page, and the name field can take the focus only while its
        // own page shows.
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(0);
        control<QLineEdit>(w, "efCompanyName")->setFocus();
        control<QLineEdit>(w, "efCompanyName")->selectAll();
        QTest::keyClicks(control<QLineEdit>(w, "efCompanyName"), QLatin1String(names[k]));
        app.prompts.printTo.enqueue(QString());
        prints[k]();
        // Recordings pile up over the rounds, so exactly one more is expected each time and the
        // last one belongs to this way.
        ASSERT_EQ(app.prompts.recordings.size(), k + 1) << names[k];
        const QString title = QLatin1String(names[k]) + QStringLiteral(" (");
        // Looks for a printed text that begins with the name and an opening bracket, such as "Acme
        // (". The name alone might match some other text.
        EXPECT_TRUE(std::any_of(app.prompts.recordings.last()->texts.begin(),
                                app.prompts.recordings.last()->texts.end(),
                                [&](const auto &t) { return t.text.startsWith(title); }))
            << names[k];
        EXPECT_EQ(w->studyLines()[study::line::StudyCompanyName], names[k]);
        // Printing stores the name but saves nothing, so the study must still count as changed.
        EXPECT_TRUE(w->hasUnsavedChanges());
    }
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();

    // Import .ssg goes to the Library; without a library window the study window says why not.
    app.prompts.messages.clear();
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(0);
    control<QLineEdit>(w, "efCompanyName")->setFocus();
    ctrl(Qt::Key_I);
    EXPECT_EQ(app.prompts.messages, QStringList{QStringLiteral("Importing studies needs the Library window.")});
}

TEST_F(Kept, ANewWindowTakesTypingInTheTicker)
{
    // No click comes first: the ticker must have the focus as soon as the window is active. The
    // letters are turned into capitals while typing and the dot is kept.
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(w, "efTickerSymbol"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("brk.b"));
    EXPECT_EQ(control<QLineEdit>(w, "efTickerSymbol")->text(), "BRK.B");
}
