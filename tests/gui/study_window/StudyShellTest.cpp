/*
 * Drives study windows through their controls, menu items and dropped files, then checks what they
 * show, what they write to disk and what they ask. A study reaches a window as text, given to its
 * constructor, opened by the application or dropped on it, and comes back through studyLines() or
 * an exported file split into numbered lines. The fixture's prompts stand in for the dialogs: a
 * test queues file names and answers before the action that needs them, and reads the recorded
 * messages, questions and proposed paths afterwards. Menu items take their enabled state from the
 * bar's prepare(), so it runs again after a change and before an item is read or triggered.
 */
#include "AppState.h"
#include "Controls.h"
#include "MenuCommands.h"
#include "RecordingUrlOpener.h"
#include "ShownStudyWindow.h"
#include "StudyFixtures.h"
#include "StudyWindows.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "app/SupportMail.h"
#include "library_window/LibraryWindow.h"
#include "menus/MenuBar.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

// Builds the text of a study from a few numbered lines and leaves the rest empty, so a test states
// just what matters to it. A number given twice keeps the later value.
QString studyText(std::initializer_list<std::pair<int, QString>> values)
{
    study::StudyLines lines;
    for (const auto &[n, value] : values)
        lines[n] = value;
    return study::serialise(lines);
}

// Cuts at the line feed alone, so a piece keeps its carriage return and a comparison of two files
// covers their line ends too. Study line n is at index n - 1, and the line end that closes the
// file adds one empty piece at the end.
QList<QByteArray> fileLines(const QString &path)
{
    QList<QByteArray> lines = readFile(path).split('\n');
    return lines;
}

// The framework builds a new fixture for each test, so queued answers, recorded messages and
// settings made through this application object are not meant to carry over. Windows a test opens
// through the application are not held here and have to be closed by the test itself.
struct Shell : testing::Test {
    // With no file name queued in its prompts, a save dialog counts as cancelled. Tests use that
    // on purpose by calling SaveFile(true) without queueing a target.
    FreshApp app;
};

} // namespace

// ---- Opening

// With no window to open from (its opener in WindowPlacementTest), the window stays where it was put.
TEST_F(Shell, OpeningFromNoWindowLeavesThePlaceAlone)
{
    // Checked before anything is shown: a visible active window would serve as an opener, and the
    // positions below would then test a different case.
    ASSERT_FALSE(QApplication::activeWindow() && QApplication::activeWindow()->isVisible());
    for (const QPoint placed : {QPoint(20, 150), QPoint(5, 30), QPoint(11, 31)}) {
        ssWindow w;
        w.move(placed);
        w.show();
        EXPECT_EQ(w.pos(), placed) << placed.x() << "," << placed.y();
    }
    // Qt sets WA_Moved when a window is given a position. Its absence shows that opening chose no
    // place, so the window system remains free to pick one.
    ssWindow unplaced;
    unplaced.show();
    EXPECT_FALSE(unplaced.testAttribute(Qt::WA_Moved));
}

// A caption the form's box is too narrow for in the desktop's font, or whose end another control
// stands over, takes a smaller size and shows whole, at the design size and larger.
TEST_F(Shell, CaptionsShowWholeWhereTheFontIsWiderThanTheForms)
{
    ssWindow w;
    w.show();
    const struct Caption {
        const char *label, *over; // the control over its end, or none
    } captions[] = {
        {"StaticText45", "stHighPrice"},
    };
    for (const QSize size : {QSize(795, 600), QSize(1431, 1080)}) {
        // resize() takes the whole widget, while the sizes in the list are for the content. The
        // difference between size() and contentSize() is added so that the form itself gets 795 x
        // 600, and then 1431 x 1080, which is 1.8 times as large both ways.
        w.resize(size + (w.size() - w.contentSize()));
        // Lets events still waiting after the resize run first, so the label's font and place are
        // measured at the new size.
        QApplication::processEvents();
        for (const Caption &c : captions) {
            const auto *label = control<QLabel>(w, c.label);
            // The room ends where the covering control begins, or at the label's own right edge if
            // nothing covers it. Both x() values are relative to the parent widget, so an entry
            // added to the list needs a label and a cover with the same parent.
            const int room = c.over ? control(w, c.over)->x() - label->x() : label->width();
            EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(label->text()), room)
                << c.label << " at " << size.width();
        }
    }
}

// Settings are changed before the window that should follow them is created. The first window
// shows the defaults, and the later ones show a remembered size, a zoning word in the wrong case,
// an oversized window and the exact zoning word.
TEST_F(Shell, OpensWithTheRememberedSizeAndTheZoningInForce)
{
    {
        ssWindow w;
        w.show();
        EXPECT_EQ(w.contentSize(), QSize(795, 600));
        EXPECT_EQ(w.zoning(), u"25") << "no settings file means 25/50/25";
        EXPECT_EQ(control<QLabel>(w, "stZoningType")->text(), u"25%/50%/25% Zoning");
        EXPECT_EQ(MenuBar::of(&w)->item(u"DataZoning"_s)->text(), u"Use 33/33/33 Zoning");
        EXPECT_TRUE(control<FormList>(w, "ssGrid")->toolTip().isEmpty()) << "help tags are off";
        EXPECT_FALSE(control<QPushButton>(w, "pbFetchSSG")->isHidden());
        EXPECT_TRUE(control<QPushButton>(w, "pbFreeData")->isHidden());
    }
    App->setRememberedWindowSize({900, 700});
    App->settings().ZoningPref = u"normal"_s;
    App->settings().MyHelpTag = true;
    App->settings().FreeData = true;
    ssWindow w;
    w.show();
    EXPECT_EQ(w.contentSize(), QSize(900, 700));
    {
        // A size no screen can show is fitted to the screen's room, menu bar and frame included.
        App->setRememberedWindowSize({99999999, 4294967396}); // 2^32 + 100
        ssWindow huge;
        huge.show();
        const QSize room = huge.screen()->availableGeometry().size();
        EXPECT_EQ(huge.frameGeometry().size(), room);
        // Cut to 32 bits, the remembered height would be 100. A content height above 600 shows
        // that the large number was fitted to the screen and did not wrap round to a small one.
        EXPECT_GT(huge.contentSize().height(), 600);
        // Puts a usable size back, so the window created further down does not start from the
        // oversized one.
        App->setRememberedWindowSize({900, 700});
    }
    EXPECT_EQ(w.zoning(), u"25") << "only \"Normal\" exactly is 33/33/33";
    App->settings().ZoningPref = u"Normal"_s;
    ssWindow normal;
    EXPECT_EQ(normal.zoning(), u"Normal");
    EXPECT_EQ(MenuBar::of(&normal)->item(u"DataZoning"_s)->text(), u"Use 25/50/25 Zoning");
    EXPECT_TRUE(control<QLabel>(normal, "stzoning")->text().isEmpty());
    EXPECT_EQ(control<FormList>(normal, "ssGrid")->toolTip(), u"Click the years to omit a row from calculations.");
    // This window is not shown, so isVisible() would be false for both buttons. isHidden() tells
    // whether the button itself was hidden, which is settled before the window appears.
    EXPECT_TRUE(control<QPushButton>(normal, "pbFetchSSG")->isHidden());
    EXPECT_FALSE(control<QPushButton>(normal, "pbFreeData")->isHidden());
}

// The constructor takes the study's text, not a path. Filling the fields from it must not count as
// an edit, or a study just opened would ask to be saved when closed.
TEST_F(Shell, LoadsTheStudyHandedOverAsItOpens)
{
    ssWindow w(QString::fromUtf8(readFile(samplePath("steady-grower.ssg"))));
    EXPECT_EQ(w.windowTitle(), u"Northwind Instruments Inc");
    EXPECT_EQ(control<QLineEdit>(w, "efTickerSymbol")->text(), u"NWI");
    EXPECT_FALSE(w.hasUnsavedChanges());
    EXPECT_EQ(w.extraCycles(), -1);

    ssWindow empty;
    EXPECT_EQ(empty.windowTitle(), u"Untitled");
    // Nothing but the exchange the popup opens on.
    study::StudyLines nothing;
    // The whole set of lines is compared, so a default value that found its way into another line
    // of an empty study would fail here, not just a wrong exchange.
    nothing[study::line::ExchangeCode] = u"NASDAQ"_s;
    EXPECT_EQ(empty.studyLines(), nothing);
}

// ---- Menus

TEST_F(Shell, MenuItemsFollowThePageAndTheStudy)
{
    ssWindow w;
    MenuBar *bar = MenuBar::of(&w);
    ASSERT_TRUE(bar);
    // Reads the state left by the last prepare(). After a change to the page, the study or the
    // settings, the bar has to be prepared again or this reports the old state.
    const auto enabled = [&](const char *name) { return bar->item(QLatin1String(name))->isEnabled(); };

    bar->prepare();
    for (const char *name : {"FilePrintPage", "FileSaveAs", "FileNew", "FilePageSetup", "SaveToLibrary", "DataAdd1Year",
                             "DataAdd1Quarter"})
        EXPECT_TRUE(enabled(name)) << name;
    for (const char *name : {"FileExportSSG", "FilePrintBoth", "FileImportSSG", "DataUndoAdd1Qtr", "DataUndoAdd1Yr",
                             "DataStockSplit", "ViewExpandChart", "ProjectionEPS", "ProjectionQTR", "DataZoning"})
        EXPECT_FALSE(enabled(name)) << name;

    typeAnEdit(&w);
    control<QLineEdit>(w, "efFiscalYear")->setText(u"12/31/2023"_s);
    control<QLineEdit>(w, "efQtrEnds")->setText(u"3/31/2024"_s);
    ASSERT_TRUE(chooseMenuItem(w, "DataAdd1Quarter"));
    // Sets the count back to 0 although a quarter was added. Undoing that quarter stays on offer,
    // while ProjectionQTR stays off on page 1 until the count is raised to 2 further down.
    w.document().setExtraQuarters(0);
    // The window is not shown in this test, so no activation arrives from the window system. This
    // call reports one to the application; FileImportSSG, off in the first check, is on in the
    // next.
    App->studyWindowActivated();
    bar->prepare();
    for (const char *name : {"FileExportSSG", "DataStockSplit", "DataUndoAdd1Qtr", "FileImportSSG"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_FALSE(enabled("DataAdd1Quarter"));

    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(1);
    // At a scale of 100 the sales graph can be moved both up and down. The pretax scale is left as
    // it was, and from there the menu offers the way down but not the way up.
    setGraphScale(w, &study::StudyDocument::GraphScales::sales, 100);
    bar->prepare();
    for (const char *name : {"FilePrintBoth", "ViewExpandChart", "ViewContractChart", "ProjectionEPS",
                             "ProjectionTrend", "ViewScaleSalesUp", "ViewScaleSalesDown", "ViewScalePretaxDown"})
        EXPECT_TRUE(enabled(name)) << name;
    for (const char *name : {"ProjectionQTR", "ViewScaleCashFlowUp", "ViewScaleCashFlowDown", "ViewScalePretaxUp",
                             "DataStockSplit", "DataUndoAdd1Qtr"})
        EXPECT_FALSE(enabled(name)) << name;

    w.document().setExtraQuarters(2);
    App->settings().PlotCashFlow = true;
    // A scale of 1 is the lower end, so the menu offers up and refuses down. Cash flow has to be
    // plotted as well: before PlotCashFlow was switched on, both directions were off.
    setGraphScale(w, &study::StudyDocument::GraphScales::cashFlow, 1);
    bar->prepare();
    EXPECT_TRUE(enabled("ProjectionQTR"));
    EXPECT_TRUE(enabled("ViewScaleCashFlowUp"));
    EXPECT_FALSE(enabled("ViewScaleCashFlowDown"));

    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(2);
    bar->prepare();
    EXPECT_TRUE(enabled("DataZoning"));
    EXPECT_TRUE(enabled("WeightedEPS"));
    EXPECT_TRUE(enabled("FilePrintPage"));

    // The Reports page prints through its own buttons.
    for (int page : {5, 6, 7, 8}) {
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(page);
        bar->prepare();
        EXPECT_FALSE(enabled("FilePrintPage")) << "page " << page;
    }
}

// Edit > Undo is enabled exactly while the control with the focus has typing to undo, and undoes
// it there; Ctrl+Z still does the same.
TEST_F(Shell, EditUndoIsEnabledWhileTheFocusedControlHasTypingToUndo)
{
    ssWindow w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Covers the two kinds of control used below, and takes whatever is not a line edit for a
    // plain text edit. A place with a third kind of control needs a branch of its own here, as the
    // cast would give null.
    const auto shownText = [](QWidget *control) {
        if (auto *field = qobject_cast<QLineEdit *>(control))
            return field->text();
        return qobject_cast<QPlainTextEdit *>(control)->toPlainText();
    };
    const struct {
        const char *place;
        // A function and not a stored pointer, because the grid's cell editor exists only once
        // editing has started, and the focus has to be set again for each way of undoing.
        std::function<QWidget *()> focus;
    } places[] = {
        {"a field",
         [&]() -> QWidget * {
             control(w, "efCompanyName")->setFocus(Qt::OtherFocusReason);
             return QApplication::focusWidget();
         }},
        {"the notes",
         [&]() -> QWidget * {
             control(w, "efNotes")->setFocus(Qt::OtherFocusReason);
             return QApplication::focusWidget();
         }},
        {"an open grid cell",
         [&]() -> QWidget * {
             startEditing(control<FormList>(w, "lbAnnualData"), 0, 3);
             return QApplication::focusWidget();
         }},
    };
    enum class Way { Chosen, FromTheKeyboard, CtrlZ };
    QMenu *edit = MenuBar::of(&w)->menu(QStringLiteral("EditMenu"));
    for (const auto &p : places) {
        // Three places and three ways give nine rounds. Each begins and ends with nothing to undo,
        // so the rounds do not depend on one another.
        for (const Way way : {Way::Chosen, Way::FromTheKeyboard, Way::CtrlZ}) {
            SCOPED_TRACE(testing::Message() << p.place << ", way " << int(way));
            // Takes the focus away from the control of the previous round first. The tab bar has
            // no typing of its own, which also gives the case where Undo must be off.
            control<TabPanel>(w, "TabPanel1")->tabBar()->setFocus(Qt::OtherFocusReason);
            EXPECT_FALSE(chooseMenuItem(w, "EditUndo")) << "the tabs have nothing to undo";
            QWidget *typed = p.focus();
            ASSERT_TRUE(typed);
            const QString before = shownText(typed);
            EXPECT_FALSE(chooseMenuItem(w, "EditUndo")) << "nothing typed yet";
            QTest::keyClicks(typed, "12");
            // Without this check the comparison after the undo would pass even if the keys had
            // never reached the control. The two keys typed are one step: a single undo must bring
            // back the text from before the 1.
            ASSERT_NE(shownText(typed), before);
            switch (way) {
            case Way::Chosen:
                EXPECT_TRUE(chooseMenuItem(w, "EditUndo"));
                break;
            case Way::FromTheKeyboard: // Alt+E opens the menu on its first item, Undo
                QTest::keyClick(typed, Qt::Key_E, Qt::AltModifier);
                // The menu opens through the event loop, so the test waits up to a second for it.
                // Return sent to a menu that is not yet open would choose nothing.
                ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }, 1000));
                EXPECT_TRUE(MenuBar::of(&w)->item(QStringLiteral("EditUndo"))->isEnabled());
                QTest::keyClick(edit, Qt::Key_Return);
                break;
            case Way::CtrlZ:
                QTest::keyClick(typed, Qt::Key_Z, Qt::ControlModifier);
                break;
            }
            EXPECT_EQ(shownText(typed), before);
            EXPECT_FALSE(chooseMenuItem(w, "EditUndo")) << "all undone";
        }
    }
}

TEST_F(Shell, SupportEmailIsTheLibraryWindowsOne)
{
    ssWindow w;
    // Has to exist before the menu item is triggered, so that the mail address ends up in its
    // list, where the test can read the parts of the URL.
    RecordingUrlOpener opener;
    MenuBar *bar = MenuBar::of(&w);
    bar->prepare();
    bar->item("HelpEmailQuolmSoftware")->trigger();
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0].scheme(), "mailto");
    EXPECT_EQ(opener.opened[0].path(), support::kAddress);
    EXPECT_TRUE(app.prompts.messages.isEmpty());
}

TEST_F(Shell, OpenPassesOnToTheApplication)
{
    ssWindow w;
    EXPECT_FALSE(w.handleMenu(u"FileImportSSG"_s));
    EXPECT_TRUE(w.handleMenu(u"ProjectionTrend"_s));
    EXPECT_FALSE(w.handleMenu(u"FilePrintPage"_s));
}

// ---- Writing the study file

TEST_F(Shell, ExportWritesTheStudyWithItsStampAndSector)
{
    study::StudyLines lines;
    study::splitText(QString::fromUtf8(readFile(samplePath("cyclical-with-loss.ssg"))), lines);
    lines[line::SpareLine538] = u"not written"_s;
    ssWindow w(study::serialise(lines));
    control<QLineEdit>(w, "efSector")->setText(u"Materials"_s);
    ASSERT_TRUE(w.hasUnsavedChanges());

    // No file yet: the dialog proposes the ticker.
    const QString target = app.home.file(u"Documents/BRM.ssg"_s);
    // The folder is made beforehand because an export into a folder that does not exist fails, as
    // the next test relies on.
    QDir().mkpath(QFileInfo(target).absolutePath());
    app.prompts.files.enqueue(target);
    EXPECT_TRUE(w.SaveFile(false));
    // With no file yet, the proposal is the documents folder and the ticker, here BRM.ssg. Once
    // the window has a file, the last check below expects that file's folder instead.
    EXPECT_EQ(app.prompts.proposedPaths, QStringList{QDir(paths::documentsFolder()).filePath(u"BRM.ssg"_s)});
    EXPECT_EQ(w.studyFile(), target);
    EXPECT_FALSE(w.hasUnsavedChanges());
    EXPECT_EQ(w.windowTitle(), u"BRM.ssg");

    const QByteArray written = readFile(target);
    EXPECT_EQ(written.count("\r\n"), 537);
    EXPECT_TRUE(written.endsWith("\r\n"));
    study::StudyLines back;
    study::splitText(QString::fromUtf8(written), back);
    EXPECT_EQ(back[line::VersionStamp], u"MRV 4.5.7");
    EXPECT_EQ(back[line::StudySector], u"Materials");
    EXPECT_TRUE(back[line::SpareLine538].isEmpty());

    // With a file, Export .ssg rewrites it without asking; Export As always asks.
    control<QLineEdit>(w, "efSector")->setText(u"Basic Materials"_s);
    EXPECT_TRUE(w.SaveFile(false));
    // The count staying at 1 is the proof that no dialog came up for the second export. It rises
    // to 2 with Export As, since a path is proposed even when the dialog is then cancelled.
    EXPECT_EQ(app.prompts.proposedPaths.size(), 1);
    EXPECT_TRUE(readFile(target).contains("Basic Materials"));
    EXPECT_FALSE(w.SaveFile(true)) << "the dialog is cancelled";
    EXPECT_EQ(app.prompts.proposedPaths.size(), 2);
    EXPECT_EQ(app.prompts.proposedPaths.last(), QDir(QFileInfo(target).absolutePath()).filePath(u"BRM.ssg"_s));
}

TEST_F(Shell, ACancelledOrFailedExportKeepsTheUnsavedMark)
{
    // The ticker holds a colon, which some file systems do not allow in a name. The proposed file
    // name has an underscore in its place: AU:BHP becomes AU_BHP.ssg, while the study keeps its
    // ticker.
    ssWindow w{studyText({{line::TickerSymbol, u"AU:BHP"_s}, {line::StudyCompanyName, u"BHP"_s}})};
    typeAnEdit(&w);
    ASSERT_EQ(w.windowTitle(), u"*BHP");

    EXPECT_FALSE(w.SaveFile(true));
    EXPECT_EQ(app.prompts.proposedPaths.last(), QDir(paths::documentsFolder()).filePath(u"AU_BHP.ssg"_s));
    EXPECT_EQ(w.windowTitle(), u"*BHP");
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_TRUE(w.studyFile().isEmpty());
    EXPECT_EQ(w.studyLines()[line::VersionStamp], u"MRV 4.5.7") << "the stamp is in the study already";

    // The parent folder is missing, so the write fails after a name was chosen. The window must
    // not adopt that name: studyFile() stays empty and the title keeps its star.
    app.prompts.files.enqueue(app.home.file(u"no such folder/BHP.ssg"_s));
    EXPECT_FALSE(w.SaveFile(true));
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages[0].contains(u"could not be written"));
    EXPECT_EQ(w.windowTitle(), u"*BHP");
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_TRUE(w.studyFile().isEmpty());
}

TEST_F(Shell, AnExportOntoAFullDiskKeepsTheFileAndTheUnsavedMark)
{
    const QString original = app.home.file(u"BRM.ssg"_s);
    const QByteArray before = readFile(samplePath("cyclical-with-loss.ssg"));
    writeFile(original, before);
    ssWindow w(study::readStudyFile(original).text);
    w.document().setFile(original);
    w.show();
    control<QLineEdit>(w, "efCompanyName")->setFocus();
    QTest::keyClicks(control<QLineEdit>(w, "efCompanyName"), " Ltd");
    ASSERT_TRUE(w.hasUnsavedChanges());

    // The disk fills up after the first 2 KB of any file; the child tells what the window did.
    const pid_t child = fork();
    if (child == 0) {
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored the write returns an error instead, as on a full disk, and the window
        // gets the chance to report it.
        std::signal(SIGXFSZ, SIG_IGN);
        // Both the soft and the hard limit are 2048 bytes. The test works as long as the export is
        // longer than that; a shorter one would succeed, no message would appear and the child
        // would exit with 2.
        const rlimit limit{2048, 2048};
        setrlimit(RLIMIT_FSIZE, &limit);
        MenuBar::of(&w)->prepare();
        MenuBar::of(&w)->item(u"FileExportSSG"_s)->trigger();
        const bool told = app.prompts.messages.size() == 1 && app.prompts.messages[0].contains(u"could not be written");
        // _exit() leaves at once, without the exit handlers and static destructors the child
        // copied from its parent. The checks run in order and the first that fails gives the code,
        // so 3 implies that the failure was at least told.
        _exit(!told                                                                ? 2
              : !w.hasUnsavedChanges()                                             ? 3
              : !w.windowTitle().startsWith(u'*') && w.windowTitle() == u"BRM.ssg" ? 4
                                                                                   : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit code to read, so a crash during the export is caught
    // here and not taken for one of the listed results.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not told, 3: marked saved, 4: retitled as saved";
    // Read in the parent after the child has ended. The old bytes must all be there, so a failed
    // export may not have cut or partly replaced the file.
    EXPECT_EQ(readFile(original), before);
}

TEST_F(Shell, AnExportNeverWritesOverAFileChangedSinceTheWindowReadIt)
{
    const QString path = app.home.file(u"BRM.ssg"_s);
    writeFile(path, readFile(samplePath("cyclical-with-loss.ssg")));
    // Both windows are opened on the same path, so the path cannot tell them apart. The new window
    // is found as the one missing from the list taken before opening; null comes back if none was
    // added.
    const auto openDocument = [&] {
        const QList<ssWindow *> before = studyWindows();
        EXPECT_TRUE(App->Event_OpenDocument(path));
        for (ssWindow *w : studyWindows())
            if (!before.contains(w))
                return w;
        return static_cast<ssWindow *>(nullptr);
    };
    const auto exportWith = [&](ssWindow *w, const char *key) {
        w->show();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        // A failed assertion in here leaves this function but not the test, so the checks after
        // the call still run and will report what was not exported.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        auto *field = control<QLineEdit>(w, "efCompanyName");
        field->setFocus();
        // Moves to the end so that the typed keys are appended. The company name in the first
        // window gains \" A\" and then \" AB\"; in the second it grows from \" C\" over \" CD\"
        // and \" CDE\" to \" CDEF\", and each file read shows which export wrote it.
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, QString::fromLatin1(key));
        MenuBar::of(w)->prepare();
        MenuBar::of(w)->item(u"FileExportSSG"_s)->trigger();
    };
    ssWindow *first = openDocument();
    ssWindow *second = openDocument();
    ASSERT_TRUE(first && second);

    // The first window's export and a second one of its own write without asking.
    exportWith(first, " A");
    exportWith(first, "B");
    EXPECT_TRUE(app.prompts.messages.isEmpty());
    EXPECT_TRUE(app.prompts.proposedPaths.isEmpty());
    const QByteArray firstExport = readFile(path);
    EXPECT_TRUE(firstExport.contains(" AB"));

    // The second window read the file before that: it asks where to write, and a cancelled choice
    // leaves the other window's file and its own unsaved mark.
    exportWith(second, " C");
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages[0].contains(u"\"BRM.ssg\" has changed"));
    EXPECT_EQ(app.prompts.proposedPaths, QStringList{path});
    EXPECT_EQ(readFile(path), firstExport);
    EXPECT_TRUE(second->hasUnsavedChanges());

    // Chosen there, the file is written, and the window then owns what it wrote.
    app.prompts.files.enqueue(path);
    exportWith(second, "D");
    EXPECT_EQ(app.prompts.messages.size(), 2);
    EXPECT_TRUE(readFile(path).contains(" CD"));
    EXPECT_FALSE(second->hasUnsavedChanges());
    exportWith(second, "E");
    // Still two messages after the third export of the second window: its own write in between
    // must not look like a change made by somebody else.
    EXPECT_EQ(app.prompts.messages.size(), 2);

    // A file removed since holds nothing to lose: it is written again where it was.
    QFile::remove(path);
    exportWith(second, "F");
    EXPECT_EQ(app.prompts.messages.size(), 2);
    EXPECT_TRUE(readFile(path).contains(" CDEF"));
    closeStudyWindowsUnsaved();
}

TEST_F(Shell, AStudyExportedUnchangedKeepsEveryLineLoadingDoesNotRewrite)
{
    // Lines that loading writes: the EPS-year count, the latest-quarter changes, the worksheet's
    // sections 2 to 5, the shown text of the fields whose change handlers store it, and the stamp
    // and sector of every file save, with the score's total; the graph's historical growth and fit,
    // drawn by the Analysis page's recompute that every export starts from; the growth estimate
    // as every save stores it.
    const std::set<int> rewritten = {
        line::HistoricalEPSGrowth,   line::HistoricalSalesGrowth,
        line::EPSGrowthRSquared,     line::SalesGrowthRSquared,
        line::LastEPSYearIndex,      line::QuarterEPSChange,
        line::QuarterSalesChange,    line::ProjectedPERatio,
        line::SelectedLowPrice,      line::AverageHighPE,
        line::AverageLowPE,          line::LowEPS,
        line::AveragePERatio,        line::UpDownRatio,
        line::PreferredProcedureEPS, line::ProjectedEPS,
        line::CalculatedLowPrice,    line::AveragePayout,
        line::ProjectedEPSShown,     line::ProjectedHighPrice,
        line::ProjectedAnnualReturn, line::SustainableGrowth,
        line::PreferredGrowthRate,   line::CurrentYield,
        line::CurrentPrice,          line::FiftyTwoWeekHigh,
        line::FiftyTwoWeekLow,       line::Debt,
        line::TotalCapitalization,   line::VersionStamp,
        line::StudySector,           line::TotalScore,
        line::EstimatedEPSGrowth,
    };
    for (const char *name : {"steady-grower.ssg", "cyclical-with-loss.ssg", "young-no-dividend.ssg"}) {
        const QString original = app.home.file(QLatin1String(name));
        writeFile(original, readFile(samplePath(name)));
        App->Event_OpenDocument(original);
        ssWindow *w = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *study = qobject_cast<ssWindow *>(top); study && study->studyFile() == original)
                w = study;
        }
        ASSERT_TRUE(w) << name;
        const QString copy = app.home.file(u"copy.ssg"_s);
        app.prompts.files.enqueue(copy);
        ASSERT_TRUE(w->SaveFile(true)) << name;

        const QList<QByteArray> before = fileLines(original);
        const QList<QByteArray> after = fileLines(copy);
        // Stops before the loop if the files differ in length, since an index past the end would
        // be invalid. With equal lengths, a difference is reported under its own line number.
        ASSERT_EQ(before.size(), after.size()) << name;
        for (int n = 1; n <= study::kLineCount; ++n) {
            if (!rewritten.count(n)) {
                EXPECT_EQ(after[n - 1], before[n - 1]) << name << " line " << n;
            }
        }
        w->close();
    }
    // Carries out the deletions that closing the windows has posted, while the application object
    // of the fixture still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Shell, AStoredWorksheetIsWrittenAsTheAnalysisPageShowsItWhereverTheStudyWasShown)
{
    const QString original = app.home.file(u"CMH.ssg"_s);
    writeFile(original, readFile(samplePath("stored-projection.ssg")));
    const QList<int> computed = {line::ProjectedPERatio,  line::AverageHighPE,      line::AverageLowPE,
                                 line::UpDownRatio,       line::ProjectedEPS,       line::CalculatedLowPrice,
                                 line::ProjectedEPSShown, line::ProjectedHighPrice, line::ProjectedAnnualReturn,
                                 line::CurrentYield};
    // Exports through the menu into a file named after the case, so the cases do not overwrite
    // each other, and reads that file back. The second part holds the computed figures in the
    // order of the list above, ready to be compared as one value.
    const auto exported = [&](ssWindow &w, const char *how) {
        const QString target = app.home.file(QLatin1String(how) + u".ssg"_s);
        app.prompts.files.enqueue(target);
        MenuBar::of(&w)->prepare();
        MenuBar::of(&w)->item(u"FileSaveAs"_s)->trigger();
        study::StudyLines lines;
        study::splitText(QString::fromUtf8(readFile(target)), lines);
        QStringList figures;
        for (int n : computed)
            figures << lines[n];
        return std::pair{lines, figures};
    };

    ssWindow fresh(study::readStudyFile(original).text);
    fresh.show();
    const auto [unshown, unshownFigures] = exported(fresh, "unshown");
    EXPECT_EQ(unshown[line::ProjectedEPSShown], u"6.25");
    EXPECT_EQ(unshown[line::ProjectedEPS], u"6.25") << "no graph drew a projection";
    EXPECT_EQ(unshown[line::AverageHighPE], u"24.5");
    EXPECT_EQ(unshown[line::ProjectedHighPrice], u"153.1"); // 6.25 x 24.5

    // The same figures once every page was shown, and on the Analysis page itself.
    for (int page = 0; page < control<TabPanel>(fresh, "TabPanel1")->count(); ++page)
        control<TabPanel>(fresh, "TabPanel1")->setCurrentIndex(page);
    control<TabPanel>(fresh, "TabPanel1")->setCurrentIndex(2);
    EXPECT_EQ(control<QLineEdit>(fresh, "efProjEPS")->text(), u"6.25");
    EXPECT_EQ(control<QLineEdit>(fresh, "efAveHighPE")->text(), u"24.5");
    EXPECT_EQ(control<QLineEdit>(fresh, "efHighPrice")->text(), u"153.1");
    EXPECT_EQ(unshown[line::UpDownRatio], u"3.1") << "no low price: the stored ratio stays";
    // The label's formText property holds its text from the form. Equality means the label still
    // shows that text and no zone was written into it, which is right while there is no low price
    // to zone.
    EXPECT_EQ(control<QLabel>(fresh, "stUpDown")->text(),
              control<QLabel>(fresh, "stUpDown")->property("formText").toString())
        << "and nothing is zoned";
    EXPECT_EQ(exported(fresh, "shown").second, unshownFigures);

    // And in a window that showed another study first, the file dropped on it.
    ssWindow used{QString::fromUtf8(readFile(samplePath("cyclical-with-loss.ssg")))};
    used.show();
    // Shows the Analysis page for the first study, so that its figures are worked out and stand in
    // the fields. If loading the next study left one of them behind, the comparison at the end
    // would show it.
    control<TabPanel>(used, "TabPanel1")->setCurrentIndex(2);
    control<TabPanel>(used, "TabPanel1")->setCurrentIndex(0);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(original)});
    // A drop follows an enter event in Qt, so both are sent, in that order. They go to a text
    // field and not to the window, since that is where a user's file may land.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control<QLineEdit>(used, "efIndustry"), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control<QLineEdit>(used, "efIndustry"), &drop);
    // Confirms that the dropped study is loaded before its figures are compared; otherwise a drop
    // that was ignored would appear as ten wrong figures.
    ASSERT_EQ(control<QLineEdit>(used, "efTickerSymbol")->text(), u"CMH");
    EXPECT_EQ(exported(used, "used").second, unshownFigures);
}

TEST_F(Shell, ValuesThePopupsAndTheSectorFieldCannotShowAreKept)
{
    const QString original = app.home.file(u"CMH.ssg"_s);
    writeFile(original, readFile(samplePath("stored-projection.ssg")));
    App->Event_OpenDocument(original);
    // A first choice in case no window carries the path; the loop replaces it with the window that
    // has this file.
    ssWindow *w = ssWindow::frontmost();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *study = qobject_cast<ssWindow *>(top); study && study->studyFile() == original)
            w = study;
    }
    ASSERT_TRUE(w);
    EXPECT_EQ(control<QComboBox>(w, "pmExchange")->currentText(), u"NASDAQ") << "the nearest row shows";
    EXPECT_EQ(control<QComboBox>(w, "pmDataSource")->currentText(), u"BetterInvesting");
    EXPECT_TRUE(control<QLineEdit>(w, "efSector")->text().isEmpty());

    // The file is written from the study's own lines and not from what the controls show. LSE
    // appears as NASDAQ, and IT as an empty sector field, yet both codes must come out of the
    // export as they went in.
    MenuBar::of(w)->prepare();
    MenuBar::of(w)->item(u"FileExportSSG"_s)->trigger();
    study::StudyLines lines;
    study::splitText(QString::fromUtf8(readFile(original)), lines);
    EXPECT_EQ(lines[line::ExchangeCode], u"LSE");
    EXPECT_EQ(lines[line::DataSourceCode], u"NAIC");
    EXPECT_EQ(lines[line::StudySector], u"IT");

    // A row the user picks is written as its code.
    control<QComboBox>(w, "pmExchange")->setCurrentIndex(0);
    EXPECT_EQ(w->studyLines()[line::ExchangeCode], u"NYSE");
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Shell, TypedNotesAreExportedOnOneLine)
{
    const QString original = app.home.file(u"CMH.ssg"_s);
    writeFile(original, readFile(samplePath("stored-projection.ssg")));
    ssWindow w(study::readStudyFile(original).text);
    // Ties the window to the file, so that the export by keyboard below writes there without
    // asking for a name.
    w.document().setFile(original);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(control<QPlainTextEdit>(w, "efNotes")->toPlainText(), u"Stored notes: résumé of the naïve case.");

    control<QPlainTextEdit>(w, "efNotes")->setFocus();
    // Ctrl+End puts the cursor behind the last character, so the new text follows the stored
    // notes.
    QTest::keyClick(control<QPlainTextEdit>(w, "efNotes"), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(control<QPlainTextEdit>(w, "efNotes"), Qt::Key_Return);
    QTest::keyClicks(control<QPlainTextEdit>(w, "efNotes"), "Margins up");
    QTest::keyClick(control<QPlainTextEdit>(w, "efNotes"), Qt::Key_Return);
    QTest::keyClicks(control<QPlainTextEdit>(w, "efNotes"), "again");
    EXPECT_TRUE(w.hasUnsavedChanges());
    // Sent to the window as a shortcut, which is why the window had to be active. The two line
    // breaks typed above each become one space in the file, as a line break there would begin the
    // next study line.
    QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);

    study::StudyLines lines;
    study::splitText(QString::fromUtf8(readFile(original)), lines);
    EXPECT_EQ(lines[line::StudyNotes], u"Stored notes: résumé of the naïve case. Margins up again");
    // Their line breaks only a library row keeps.
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_TRUE(w.windowTitle().startsWith(u'*'));
}

// ---- Closing

TEST_F(Shell, ClosingWithoutChangesRemembersTheSize)
{
    ssWindow w;
    w.show();
    ASSERT_FALSE(App->studyWindowClosedLast());
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(App->studyWindowClosedLast());
    // Width first, then height, each on a line of its own with a carriage return and line feed.
    // The numbers are the content size, without menu bar or frame.
    EXPECT_EQ(readFile(paths::windowSizeFile()), "795\r\n600\r\n");
    EXPECT_TRUE(app.prompts.questions.isEmpty());
}

TEST_F(Shell, ASizeThatCannotBeRememberedIsToldButDoesNotKeepTheWindow)
{
    // Puts a folder where the size file belongs, so that writing the file must fail whatever
    // rights the user running the test has.
    QDir().mkpath(paths::windowSizeFile());
    ssWindow w;
    w.show();
    EXPECT_TRUE(w.close());
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages[0].contains(u"could not be written"));
}

TEST_F(Shell, ClosingWithChangesAsksToSave)
{
    ssWindow w;
    w.show();
    typeAnEdit(&w);

    app.prompts.answers.enqueue(QMessageBox::Cancel);
    EXPECT_FALSE(w.close());
    EXPECT_EQ(app.prompts.questions, QStringList{u"Do you want to save changes to the Library?"_s});
    EXPECT_FALSE(App->studyWindowClosedLast());

    // A save that fails (no library is open here) keeps the window and its changes.
    app.prompts.answers.enqueue(QMessageBox::Yes);
    EXPECT_FALSE(w.close());
    // Two messages for one failed save: the library reports the database error first, then the
    // window says that the study could not be saved.
    ASSERT_EQ(app.prompts.messages.size(), 2);
    EXPECT_TRUE(app.prompts.messages[0].startsWith(u"Database Error: ")) << app.prompts.messages[0].toStdString();
    EXPECT_TRUE(app.prompts.messages[1].contains(u"could not be saved"));
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_FALSE(App->studyWindowClosedLast());

    app.prompts.answers.enqueue(QMessageBox::No);
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(App->studyWindowClosedLast());
    EXPECT_FALSE(QFile::exists(paths::windowSizeFile())) << "a window closed with changes leaves the size";
}

TEST_F(Shell, FileCloseMarksAWindowClosedEvenWhenItStays)
{
    ssWindow w;
    w.show();
    typeAnEdit(&w);
    app.prompts.answers.enqueue(QMessageBox::Cancel);
    // The close is refused at the question, yet the application is told that a study window
    // closed. The flag remains set until a study window is activated again.
    chooseMenuItem(w, "FileClose");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(App->studyWindowClosedLast());
    // The user turns to another window and back.
    QWidget elsewhere;
    // The window is still the active one, and activating it again would send no event. Another
    // window has to take over first, so that coming back counts as an activation.
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_FALSE(App->studyWindowClosedLast());
    EXPECT_TRUE(App->fileOpenOffered());
    EXPECT_EQ(ssWindow::frontmost(), &w);
}

// ---- A dropped study file

TEST_F(Shell, ADroppedStudyReplacesTheOneShownAndLeavesItsLibraryRow)
{
    ssWindow w(QString::fromUtf8(readFile(samplePath("steady-grower.ssg"))));
    // Invented row numbers and a path that need not exist: they are there to be cleared or
    // replaced. If they survived the drop, a later save could write the new study over the library
    // row of the old one.
    w.document().setStockRowId(u"12"_s);
    w.document().setHoldingRowId(u"3"_s);
    w.document().setFile(u"/elsewhere/NWI.ssg"_s);
    const QString dropped = app.home.file(u"KSW.ssg"_s);
    // The line ends are turned into bare line feeds before the drop, so the test also covers a
    // file that does not use the carriage returns the program writes.
    writeFile(dropped, readFile(samplePath("young-no-dividend.ssg")).replace("\r\n", "\n"));

    w.Event_DropObject(dropped);
    EXPECT_EQ(w.windowTitle(), u"Kestrel Software Ltd");
    EXPECT_TRUE(w.stockRowId().isEmpty());
    EXPECT_TRUE(w.holdingRowId().isEmpty());
    EXPECT_EQ(w.studyFile(), dropped);
    EXPECT_EQ(control<QPlainTextEdit>(w, "efNotes")->toPlainText(), u"Six years of history only; no dividend.");
    EXPECT_EQ(control<QLineEdit>(w, "efIndustry")->text(), u"Software\u2014Application");
    EXPECT_TRUE(control<QLineEdit>(w, "efFiscalYear")->text().isEmpty() ||
                control<QLineEdit>(w, "efFiscalYear")->text() == w.studyLines()[line::LastFiscalYear]);
    EXPECT_FALSE(w.hasUnsavedChanges());
}

TEST_F(Shell, ADropThatCannotBeReadOrWouldLoseChangesChangesNothing)
{
    ssWindow w{studyText({{line::StudyCompanyName, u"Kept Co"_s}})};

    w.Event_DropObject(app.home.file(u"gone.ssg"_s));
    EXPECT_EQ(app.prompts.messages, QStringList{u"Import Error\n\nThere was an error when opening the  file."_s});

    const QString big = app.home.file(u"big.ssg"_s);
    // One byte more than 1 MiB and no line end in it, so the whole content counts as a single
    // line. That is the number the message has to give.
    writeFile(big, QByteArray(1024 * 1024 + 1, 'x'));
    w.Event_DropObject(big);
    ASSERT_EQ(app.prompts.messages.size(), 2);
    EXPECT_TRUE(app.prompts.messages[1].contains(u"it has 1 line of text"));

    const QString other = app.home.file(u"other.ssg"_s);
    writeFile(other, studyText({{line::StudyCompanyName, u"Other Co"_s}}).toUtf8());
    // Before this edit a drop would have nothing to ask about. With it, Cancel must keep the shown
    // study and No must let the dropped one replace it.
    typeAnEdit(&w);
    app.prompts.answers.enqueue(QMessageBox::Cancel);
    w.Event_DropObject(other);
    EXPECT_EQ(app.prompts.questions.size(), 1);
    EXPECT_EQ(control<QLineEdit>(w, "efCompanyName")->text(), u"Kept Co");

    app.prompts.answers.enqueue(QMessageBox::No);
    w.Event_DropObject(other);
    EXPECT_EQ(control<QLineEdit>(w, "efCompanyName")->text(), u"Other Co");
}

TEST_F(Shell, ADropOnATypedStudyKeepsNothingOfIt)
{
    ssWindow w;
    // Set as if typed, in a window without a study. The dropped file has a company name and
    // nothing else, so its empty lines must clear these two fields and not be passed over.
    control<QLineEdit>(w, "efInsider")->setText(u"5"_s);
    control<QLineEdit>(w, "efSector")->setText(u"Utilities"_s);
    const QString other = app.home.file(u"other.ssg"_s);
    writeFile(other, studyText({{line::StudyCompanyName, u"Other Co"_s}}).toUtf8());
    app.prompts.answers.enqueue(QMessageBox::No);
    w.Event_DropObject(other);
    EXPECT_EQ(control<QLineEdit>(w, "efCompanyName")->text(), u"Other Co");
    EXPECT_EQ(control<QLineEdit>(w, "efInsider")->text(), u"") << "the dropped study has no insider ownership";
    EXPECT_EQ(control<QLineEdit>(w, "efSector")->text(), u"");
}

TEST_F(Shell, AStudyFileDroppedOnAFieldLoadsInsteadOfBecomingText)
{
    ssWindow w;
    w.show();
    const QString dropped = app.home.file(u"NWI.ssg"_s);
    writeFile(dropped, readFile(samplePath("steady-grower.ssg")));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped)});
    // The drag also carries the path as plain text, which a line edit would accept and insert by
    // itself. The window has to step in first for the file to be loaded as a study.
    data.setText(dropped);

    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control<QLineEdit>(w, "efIndustry"), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control<QLineEdit>(w, "efIndustry"), &drop);
    EXPECT_EQ(control<QLineEdit>(w, "efIndustry")->text(), u"Scientific & Technical Instruments");
    EXPECT_EQ(w.windowTitle(), u"Northwind Instruments Inc");

    // Other files are not taken.
    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(app.home.file(u"notes.txt"_s))});
    QDragEnterEvent other(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Clears the flag beforehand, so the result does not depend on the state in which Qt creates
    // the event: it is true afterwards only if the window accepted the drag.
    other.setAccepted(false);
    QApplication::sendEvent(&w, &other);
    EXPECT_FALSE(other.isAccepted());
}

TEST_F(Shell, AStudyLoadedIntoAUsedWindowShowsWhatAFreshWindowShows)
{
    const QString second = QString::fromUtf8(readFile(samplePath("young-no-dividend.ssg")));
    // A window that has shown nothing else supplies the expected values, so the test has no
    // figures of its own to keep up to date with the sample.
    ssWindow fresh{second};

    ssWindow used{QString::fromUtf8(readFile(samplePath("steady-grower.ssg")))};
    // A value from neither file. It must be gone after the load, along with whatever was worked
    // out from it and from the first study.
    control<QLineEdit>(used, "efLowPrice")->setText(u"61.0"_s);
    used.Loaddata(second);

    // Takes six shown fields and two stored lines, because a leftover may sit in the study without
    // showing in a field, or the other way round.
    const auto fields = [](ssWindow &w) {
        return QStringList{control<QLineEdit>(w, "efAveHighPE")->text(), control<QLineEdit>(w, "efAveLowPE")->text(),
                           control<QLineEdit>(w, "efProjEPS")->text(),   control<QLineEdit>(w, "efLowPrice")->text(),
                           control<QLineEdit>(w, "efHighPrice")->text(), control<QLineEdit>(w, "efCalcLow")->text(),
                           w.studyLines()[line::AverageLowPE],           w.studyLines()[line::UpDownRatio]};
    };
    EXPECT_EQ(fields(used), fields(fresh));
}
