/*
 * Checks the menu tables, the bars built from them, the pass that enables items, and the route a
 * chosen item takes. The table tests read the rows directly, and the bar tests then compare the
 * actions with those same rows. An enabling pass returns items to their defaults and then lets the
 * window enable more. A chosen editing item goes first to a focused text field; otherwise the
 * window is asked, and the application acts only if the window does not answer. TestWindow plays
 * the window's part and records what it is asked.
 */
#include "menus/MenuBar.h"
#include "RecordingUrlOpener.h"
#include "ScriptedPrompts.h"
#include "app/Application.h"
#include "dialogs/AboutWindow.h"
#include "menus/MenuHandler.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A window that records what reaches it and answers the items it is told to.
class TestWindow : public QWidget, public MenuHandler {
public:
    // Names of the items the window was asked to carry out, in order, whether or not it answered
    // them.
    QStringList offered;
    QStringList answers;
    QStringList enables;
    // Counts enabling passes even when enables is empty, so a test can tell that a pass ran
    // without looking at an item.
    int passes = 0;

    // Requests other than CarryOut get the same answer but are not recorded, which keeps offered a
    // list of commands alone. Returning true ends the handling, so the application is not asked.
    bool answerMenuItem(const QString &itemName, MenuRequest request) override
    {
        if (request == MenuRequest::CarryOut)
            offered.append(itemName);
        return answers.contains(itemName);
    }
    // Only ever enables: an item missing from enables keeps the state the pass gave it before
    // calling the window.
    void Event_EnableMenuItems(MenuBar &bar) override
    {
        ++passes;
        for (const QString &name : enables)
            bar.enable(name);
    }
};

const menus::MenuTable *const kTables[] = {&menus::Menu(), &menus::MenuPAR()};

} // namespace

// Each row of a table is found by its name alone, and its parent is built before it: a menu for a
// separator or an item, a menu or an item for a placeholder.
TEST(MenuTables, NamesAreUniqueAndParentsComeFirst)
{
    for (const menus::MenuTable *table : kTables) {
        SCOPED_TRACE(table->name);
        // Filled while the rows are read, so a lookup finds only rows further up the table. That
        // is how a parent placed after its child is caught. Lower case is used because the bar
        // ignores case, and two names differing only in case would clash there.
        QHash<QString, const menus::MenuItemRow *> seen; // by lower-case name
        for (const menus::MenuItemRow &row : table->items) {
            const QString name = QString::fromLatin1(row.name).toLower();
            EXPECT_FALSE(seen.contains(name)) << row.name << " twice";
            if (*row.parent) {
                const menus::MenuItemRow *parent = seen.value(QString::fromLatin1(row.parent).toLower());
                ASSERT_TRUE(parent) << row.name << " comes before its parent " << row.parent;
                // A captioned row, separators included, needs a parent that has no parent itself,
                // which is what makes it a menu. A row with an empty caption is a placeholder and
                // may also stand under an item.
                if (*row.caption) {
                    EXPECT_FALSE(*parent->parent) << row.name << " is in " << row.parent << ", which is no menu";
                }
            } else {
                EXPECT_STRNE(row.caption, "-") << row.name;
                EXPECT_FALSE(*row.shortcut) << row.name;
            }
            seen.insert(name, &row);
        }
    }
}

// Each menu title carries a mnemonic, a different letter in each bar, and Alt with that letter
// opens the menu from the keyboard.
TEST(MenuBars, TitlesCarryTheirOwnMnemonics)
{
    for (const menus::MenuTable *table : kTables) {
        SCOPED_TRACE(table->name);
        TestWindow window;
        window.setObjectName(QStringLiteral("window"));
        // Declared after the window, so it is destroyed first and the window never tries to delete
        // a child that lives on the stack.
        MenuBar bar(*table, &window);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QSet<QChar> letters;
        for (QAction *title : bar.actions()) {
            if (!title->isVisible())
                continue;
            SCOPED_TRACE(title->text().toStdString());
            const QString text = title->text();
            // For a title such as "&File" mark is 0 and the letter is F. The assertion also
            // rejects a title ending in the ampersand, where the next index would be out of range.
            const qsizetype mark = text.indexOf(u'&');
            ASSERT_TRUE(mark >= 0 && mark + 1 < text.size());
            const QChar letter = text[mark + 1].toUpper();
            ASSERT_TRUE(letter.isLetter());
            EXPECT_FALSE(letters.contains(letter)) << "shared by two menus of the bar";
            letters.insert(letter);

            // A menu whose items are all placeholders opens onto nothing.
            const QList<QAction *> items = title->menu()->actions();
            // Skipped only after its letter has been recorded, so an empty menu still may not
            // share a mnemonic with another.
            if (std::none_of(items.begin(), items.end(), [](QAction *item) { return item->isVisible(); }))
                continue;
            // The cast works because Qt's key codes for A to Z equal the capital letters'
            // character codes, which is why the letter was raised to upper case above.
            QTest::keyClick(&window, Qt::Key(letter.unicode()), Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return title->menu()->isVisible(); }, 1000));
            // An open popup takes the keyboard, so it has to go before the next title's Alt key is
            // sent to the window.
            title->menu()->hide();
        }
        window.close();
    }
}

// The bar shows each row as its table gives it: menus in table order, hidden when caption-less
// and enabled always; items with their caption, shortcut, role and menu; separators; placeholders
// found by name but never shown, and never turning the item they stand under into a submenu.
TEST(MenuBars, ShowEachRowOfTheirTable)
{
    for (const menus::MenuTable *table : kTables) {
        SCOPED_TRACE(table->name);
        QWidget window;
        MenuBar bar(*table, &window);
        QStringList menusShown;
        for (const menus::MenuItemRow &row : table->items) {
            SCOPED_TRACE(row.name);
            QAction *item = bar.item(QString::fromLatin1(row.name));
            ASSERT_TRUE(item);
            EXPECT_EQ(item, bar.item(QString::fromLatin1(row.name).toUpper())) << "looked up without regard to case";
            const QString caption = QString::fromUtf8(row.caption);
            // For a row without a parent, item() gives the action of the menu itself. The checks
            // further down concern entries inside a menu, hence the early continue.
            if (!*row.parent) {
                menusShown.append(QString::fromLatin1(row.name));
                EXPECT_EQ(item->isVisible(), !caption.isEmpty());
                EXPECT_EQ(item->text(), caption);
                continue;
            }
            EXPECT_EQ(item->isSeparator(), caption == u"-");
            EXPECT_EQ(item->isVisible(), !caption.isEmpty());
            EXPECT_FALSE(item->menu());
            // There is no menu to find when the parent is itself an item, as it may be for a
            // placeholder. The item must then stay a plain one, since a submenu would stop it from
            // acting as a command.
            if (QMenu *parent = bar.menu(QString::fromLatin1(row.parent))) {
                EXPECT_TRUE(parent->actions().contains(item));
            } else {
                EXPECT_FALSE(bar.item(QString::fromLatin1(row.parent))->menu()) << "a placeholder makes no submenu";
            }
            if (caption.isEmpty() || caption == u"-")
                continue;
            EXPECT_EQ(item->text(), caption);
            EXPECT_EQ(item->shortcut(), QKeySequence(QString::fromLatin1(row.shortcut), QKeySequence::PortableText));
            // The comparison above builds its expected value from the same text, so it would also
            // hold if that text gave an empty sequence. This check rules that out.
            EXPECT_FALSE(*row.shortcut && item->shortcut().isEmpty()) << "a shortcut Qt cannot read: " << row.shortcut;
            // A standard key without a binding on the running platform gives an empty list, and
            // nothing is checked for it.
            for (const QKeySequence &key : QKeySequence::keyBindings(row.standardKey))
                EXPECT_TRUE(item->shortcuts().contains(key))
                    << "the platform's key too: " << key.toString().toStdString();
            EXPECT_EQ(item->menuRole(), menus::qtRole(row.role));
        }
        QStringList barMenus;
        for (const QAction *menu : bar.actions())
            barMenus.append(menu->objectName());
        // Equal lists mean that the bar keeps the table's order and holds no menu the table lacks.
        EXPECT_EQ(barMenus, menusShown);
    }
}

// Qt runs neither action when two enabled ones in the same window share a key, so a duplicate
// would silence both. The set is new for each table, as two different bars may use the same key.
TEST(MenuBars, NoShortcutIsClaimedTwice)
{
    for (const menus::MenuTable *table : kTables) {
        SCOPED_TRACE(table->name);
        QWidget window;
        MenuBar bar(*table, &window);
        QSet<QKeySequence> seen;
        // The search is recursive, so it reaches items inside the menus, and shortcuts() includes
        // the platform's own keys besides the one in the table.
        for (QAction *item : bar.findChildren<QAction *>()) {
            for (const QKeySequence &key : item->shortcuts()) {
                EXPECT_FALSE(seen.contains(key)) << key.toString().toStdString();
                seen.insert(key);
            }
        }
    }
}

TEST(MenuEnabling, OpenWaitsForTheFirstStudyWindow)
{
    TestWindow window;
    MenuBar bar(menus::Menu(), &window);
    // Whether Open is offered is remembered by the application, not by this bar. The test relies
    // on no study window having been activated so far, and forgetSession() at the end restores
    // that for later tests.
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
    // Two kinds of leftover are set up: FilePrintBoth was enabled by the window in the last pass,
    // and EditUndo is enabled directly between passes. The next pass must clear both.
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
    // The test never calls prepare() itself, so the single pass counted below can only come from
    // the menu being about to show. popup() returns at once, where exec() would wait for a choice.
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
    // Guards the test's premise: had showing the window already left the item enabled, the
    // shortcut would work without a new pass and prove nothing.
    ASSERT_FALSE(bar->item("FilePrintBoth")->isEnabled());

    // Qt does not run a disabled action's shortcut, so the pass has to come between the key press
    // and the search for its action.
    QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(window.offered, QStringList({"FilePrintBoth"}));
    // More than one pass for a single key press is accepted; what matters is that at least one
    // ran.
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
        // The window is asked exactly once in both cases; its answer decides only whether the
        // application gets its turn.
        EXPECT_EQ(window.offered, QStringList({c.item}));
        // A guarded pointer, which turns null if closing the window deletes it.
        QPointer<AboutWindow> about = AboutWindow::existing();
        EXPECT_EQ(about && about->isVisible(), c.aboutShown);
        if (about)
            about->close();
        // No event loop runs between the cases, so a deletion put off by close() is carried out
        // here and the next case starts without this window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
        {"HelpQuolmWebsite", "", true},
        {"FilePageSetup", "", false},
        {"FileExportSSG", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        ScriptedPrompts prompts;
        RecordingUrlOpener urls;
        // A plain widget is no MenuHandler, so these items go on to the application with no window
        // to answer them first.
        QWidget window; // answers nothing itself
        MenuBar bar(menus::Menu(), &window);
        bar.choose(c.item);
        EXPECT_EQ(prompts.messages, *c.message ? QStringList{c.message} : QStringList{});
        // Fatal, because first() below needs an entry in the list. It also checks that the items
        // without a website open no address.
        ASSERT_EQ(urls.opened.size(), c.opensWebsite ? 1 : 0);
        if (c.opensWebsite) {
            EXPECT_EQ(urls.opened.first().scheme(), "https");
        }
    }
}

TEST(MenuDispatch, HandlerNamesMatchWithoutRegardToCase)
{
    RecordingUrlOpener urls;
    // Called on the application directly, past bar and window. The result tells whether the name
    // was known: true for the lower-case spelling, false for a name with no command.
    EXPECT_TRUE(App->handleMenu("helpquolmwebsite"));
    EXPECT_EQ(urls.opened.size(), 1);
    EXPECT_FALSE(App->handleMenu("NoSuchItem"));
}

TEST(MenuDispatch, FocusedTextFieldTakesTheEditingItems)
{
    TestWindow window;
    MenuBar bar(menus::Menu(), &window);
    auto *field = new QLineEdit(QStringLiteral("12.50"), &window);
    // The window is never shown, so this only marks the field as the one the window would focus.
    field->setFocus();
    // Copy takes the selected text, so without a selection nothing would reach the clipboard.
    // Clearing the clipboard next makes sure that "12.50" can only have come from this copy.
    field->selectAll();
    QGuiApplication::clipboard()->clear();

    bar.choose("EditCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "12.50");
    EXPECT_TRUE(window.offered.isEmpty());

    // Items a text field does not carry out still reach the window.
    bar.choose("FilePrintPage");
    EXPECT_EQ(window.offered, QStringList({"FilePrintPage"}));
}
