#include "RecordingUrlOpener.h"
#include "ScriptedPrompts.h"
#include "app/Application.h"
#include "menus/MenuBar.h"
#include "menus/MenuHandler.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A window that records what reaches it and answers the items it is told to.
class TestWindow : public QWidget, public MenuHandler {
public:
    QStringList offered;
    QStringList answers;
    QStringList enables;
    int passes = 0;

    bool handleMenu(const QString &itemName) override
    {
        offered.append(itemName);
        return answers.contains(itemName);
    }
    void Event_EnableMenuItems(MenuBar &bar) override
    {
        ++passes;
        for (const QString &name : enables)
            bar.enable(name);
    }
};

QStringList visibleTitles(const QList<QAction *> &actions)
{
    QStringList titles;
    for (const QAction *action : actions) {
        if (action->isVisible())
            titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return titles;
}

} // namespace

TEST(MainMenu, SixMenusInOrder)
{
    QWidget window;
    MenuBar bar(menus::Menu(), &window);
    EXPECT_EQ(visibleTitles(bar.actions()),
              QStringList({"File", "Edit", "Data", "Graph", "Analysis", "Help"}));
    EXPECT_EQ(visibleTitles(bar.menu("Filemenu")->actions()),
              QStringList({"About MRV", "-", "New Analysis", "New Portfolio", "Open...", "-", "Close",
                           "Save to Library", "-", "Import .ssg", "Export .ssg", "Export As...", "-",
                           "Import Database...", "Export Database...", "-", "Page Setup...", "Print",
                           "Print Both", "&Quit"}));
}

TEST(MainMenu, CaptionsAndShortcuts)
{
    struct Case {
        const char *name;
        const char *menu;
        const char *caption;
        QKeySequence shortcut;
    };
    const Case cases[] = {
        {"FileAboutMerivane", "Filemenu", "About MRV", {}},
        {"FileNew", "Filemenu", "New Analysis", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"FileImportSSG", "Filemenu", "Open...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"FileClose", "Filemenu", "Close", QKeySequence(Qt::CTRL | Qt::Key_W)},
        {"SaveToLibrary", "Filemenu", "Save to Library", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"ImportSSG", "Filemenu", "Import .ssg", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"FileExportSSG", "Filemenu", "Export .ssg", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"FilePrintPage", "Filemenu", "Print", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"FilePrintBoth", "Filemenu", "Print Both", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {"FileQuit", "Filemenu", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"EditUndo", "EditMenu", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"EditCut", "EditMenu", "Cut", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"EditCopy", "EditMenu", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"EditPaste", "EditMenu", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"Preferences", "EditMenu", "&MRV Preferences...", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {"EditReorder", "EditMenu", "Reorder Portfolios", {}},
        {"HelpStockQuote", "DataMenu", "Stock Quotes", {}},
        {"DataStockSplit", "DataMenu", "Stock Split", {}},
        {"ViewExpandChart", "ViewMenu", "Expand Graph", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {"ViewContractChart", "ViewMenu", "Contract Graph", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {"ProjectionTrend", "ViewMenu", "Proj From Trend Line", {}},
        {"DataZoning", "AnalysisMenu", "Use 25/50/25 Zoning", {}},
        {"WeightedEPS", "AnalysisMenu", "Weighted Average EPS", {}},
        {"HelpQuolmWebsite", "HelpMenu", "Quolm Software Website", {}},
        {"HelpEmailQuolmSoftware", "HelpMenu", "Email Quolm Software", {}},
        {"HelpCheckforUpdates", "HelpMenu", "Check for Updates", {}},
    };
    QWidget window;
    MenuBar bar(menus::Menu(), &window);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QAction *item = bar.item(c.name);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text(), c.caption);
        EXPECT_EQ(item->shortcut(), c.shortcut);
        EXPECT_TRUE(bar.menu(c.menu)->actions().contains(item));
    }
    // The roles move these three to the application menu on a platform that has one.
    EXPECT_EQ(bar.item("FileQuit")->menuRole(), QAction::QuitRole);
    EXPECT_EQ(bar.item("Preferences")->menuRole(), QAction::PreferencesRole);
    EXPECT_EQ(bar.item("FilePageSetup")->menuRole(), QAction::NoRole);
}

TEST(MenuBars, NoShortcutIsClaimedTwice)
{
    for (const menus::MenuTable *table : {&menus::Menu(), &menus::MenuPAR()}) {
        SCOPED_TRACE(table->name);
        QWidget window;
        MenuBar bar(*table, &window);
        QSet<QKeySequence> seen;
        for (QAction *item : bar.findChildren<QAction *>()) {
            if (item->shortcut().isEmpty())
                continue;
            EXPECT_FALSE(seen.contains(item->shortcut())) << item->shortcut().toString().toStdString();
            seen.insert(item->shortcut());
        }
    }
}

TEST(ReportMenu, SevenMenusFramedByTwoEmptyOnes)
{
    QWidget window;
    MenuBar bar(menus::MenuPAR(), &window);
    QStringList names;
    for (const QAction *menu : bar.actions())
        names.append(menu->objectName());
    EXPECT_EQ(names, QStringList({"UntitledMenu3", "UntitledMenu2", "UntitledMenu0", "ViewMenu", "WindowMenu",
                                  "HelpMenu", "UntitledMenu4"}));
    EXPECT_EQ(visibleTitles(bar.actions()), QStringList({"File", "Edit", "View", "Window", "Help"}));
    EXPECT_TRUE(bar.menu("UntitledMenu3")->actions().isEmpty());
    EXPECT_TRUE(bar.menu("UntitledMenu4")->actions().isEmpty());

    // Placeholders under the about, quit and preferences items are found, and leave those items commands.
    for (const char *name : {"UntitledMenu13", "UntitledMenu12", "UntitledMenu10"})
        EXPECT_TRUE(bar.item(name)) << name;
    for (const char *name : {"FileAboutMerivane", "FileQuit", "Preferences"})
        EXPECT_FALSE(bar.item(name)->menu()) << name;

    EXPECT_EQ(bar.item("ViewShowKey")->text(), "Show Column Key");
    EXPECT_EQ(bar.item("ViewShowKey")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    EXPECT_EQ(bar.item("HelpMRVHelp")->text(), "Merivane Help");
    EXPECT_EQ(bar.item("HelpMRVHelp")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Question));
}

TEST(MenuEnabling, OpenWaitsForTheFirstStudyWindow)
{
    TestWindow window;
    MenuBar bar(menus::Menu(), &window);
    ASSERT_FALSE(App->fileOpenOffered());
    bar.prepare();
    EXPECT_FALSE(bar.item("FileImportSSG")->isEnabled());
    for (const char *name : {"FileNew", "ImportSSG", "FileQuit", "HelpQuolmWebsite", "HelpCheckforUpdates"})
        EXPECT_TRUE(bar.item(name)->isEnabled()) << name;
    // Not auto-enabled and enabled by nobody here.
    for (const char *name : {"SaveToLibrary", "FilePrintBoth", "EditUndo", "ViewExpandChart", "DataZoning"})
        EXPECT_FALSE(bar.item(name)->isEnabled()) << name;

    App->studyWindowActivated();
    bar.prepare();
    EXPECT_TRUE(bar.item("FileImportSSG")->isEnabled());
    App->forgetSession();
}

TEST(MenuEnabling, EachPassStartsFromTheDefaults)
{
    TestWindow window;
    MenuBar bar(menus::Menu(), &window);
    window.enables = {"FilePrintBoth"};
    bar.prepare();
    EXPECT_TRUE(bar.item("FilePrintBoth")->isEnabled());
    window.enables.clear();
    bar.enable("EditUndo");
    bar.prepare();
    EXPECT_FALSE(bar.item("FilePrintBoth")->isEnabled());
    EXPECT_FALSE(bar.item("EditUndo")->isEnabled());
    // Top-level menus stay usable although File and Edit are not auto-enabled.
    EXPECT_TRUE(bar.menu("Filemenu")->menuAction()->isEnabled());
    EXPECT_TRUE(bar.menu("EditMenu")->menuAction()->isEnabled());
}

TEST(MenuEnabling, RunsBeforeAMenuShows)
{
    TestWindow window;
    auto *bar = new MenuBar(menus::Menu(), &window);
    window.enables = {"FilePrintBoth"};
    QMenu *file = bar->menu("Filemenu");
    file->popup(QPoint(0, 0));
    EXPECT_EQ(window.passes, 1);
    EXPECT_TRUE(bar->item("FilePrintBoth")->isEnabled());
    file->close();
}

TEST(MenuEnabling, RunsBeforeAShortcutActs)
{
    // "Print Both" is enabled only by the window's pass, so its shortcut works only if the pass ran first.
    TestWindow window;
    auto *bar = new MenuBar(menus::Menu(), &window);
    window.enables = {"FilePrintBoth"};
    window.answers = {"FilePrintBoth"};
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_FALSE(bar->item("FilePrintBoth")->isEnabled());

    QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(window.offered, QStringList({"FilePrintBoth"}));
    EXPECT_GE(window.passes, 1);
}

TEST(MenuDispatch, WindowFirstThenApplication)
{
    struct Case {
        const char *item;
        bool windowAnswers;
        bool aboutShown;
    };
    const Case cases[] = {
        {"FileAboutMerivane", false, true}, // the window passes it on
        {"FileAboutMerivane", true, false}, // the window ends the handling
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " window answers " << c.windowAnswers);
        ScriptedPrompts prompts;
        TestWindow window;
        MenuBar bar(menus::Menu(), &window);
        if (c.windowAnswers)
            window.answers = {c.item};
        bar.item(c.item)->trigger();
        EXPECT_EQ(window.offered, QStringList({c.item}));
        EXPECT_EQ(prompts.messages.size(), c.aboutShown ? 1 : 0);
    }
}

TEST(MenuDispatch, ApplicationCommands)
{
    struct Case {
        const char *item;
        const char *message; // empty: none
        bool opensWebsite;
    };
    const Case cases[] = {
        {"FileAboutMerivane", "Merivane 4\nVersion 4.5.7\n\nCopyright Quolm Software", false},
        {"HelpCheckforUpdates", "Checking for updates is not available in this version yet.", false},
        {"HelpQuolmWebsite", "", true},
        {"FilePageSetup", "", false},
        {"FileExportSSG", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        ScriptedPrompts prompts;
        RecordingUrlOpener urls;
        QWidget window; // answers nothing itself
        MenuBar bar(menus::Menu(), &window);
        bar.choose(c.item);
        EXPECT_EQ(prompts.messages, *c.message ? QStringList{c.message} : QStringList{});
        ASSERT_EQ(urls.opened.size(), c.opensWebsite ? 1 : 0);
        if (c.opensWebsite) {
            EXPECT_EQ(urls.opened.first().scheme(), "https");
        }
    }
}

TEST(MenuDispatch, HandlerNamesMatchWithoutRegardToCase)
{
    RecordingUrlOpener urls;
    EXPECT_TRUE(App->handleMenu("helpquolmwebsite"));
    EXPECT_EQ(urls.opened.size(), 1);
    EXPECT_FALSE(App->handleMenu("NoSuchItem"));
}

TEST(MenuDispatch, FocusedTextFieldTakesTheEditingItems)
{
    TestWindow window;
    MenuBar bar(menus::Menu(), &window);
    auto *field = new QLineEdit(QStringLiteral("12.50"), &window);
    field->setFocus();
    field->selectAll();
    QGuiApplication::clipboard()->clear();

    bar.choose("EditCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "12.50");
    EXPECT_TRUE(window.offered.isEmpty());

    // Items a text field does not carry out still reach the window.
    bar.choose("FilePrintPage");
    EXPECT_EQ(window.offered, QStringList({"FilePrintPage"}));
}
