/*
 * Drives the Preferences window as a user would and checks what a save leaves behind. The fixture
 * starts the application with its library window, opens Preferences from the menu, and offers
 * helpers to turn pages, save and read the settings file back from disk. Tests compare three
 * places that have to agree: the window's controls, the settings held in memory and the numbered
 * lines of the file. File and colour pickers are answered from queues in app.prompts, which must
 * be filled before the click that opens the picker; the messages shown are recorded there too.
 */
#include "dialogs/PrefsWindow.h"
#include "AppState.h"
#include "Controls.h"
#include "KeyPresses.h"
#include "LibraryWindowFixture.h"
#include "SqlHelpers.h"
#include "XDisplay.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "app/TextFile.h"
#include "controls/ColourSample.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"
#include "menus/MenuBar.h"
#include "settings/Settings.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Preferences : public testing::Test {
protected:
    void SetUp() override
    {
        App->setStartupPauseTicks(0);
        App->Event_Open();
        ASSERT_TRUE(App->libraryWindow());
    }
    void TearDown() override
    {
        // Whatever a failed test left open is closed here, and its deferred deletion delivered,
        // before the application state is torn down with the fixture.
        for (PrefsWindow *w : openWindows())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Hidden windows are left out, because a closed window stays among the top-level widgets until
    // its deferred deletion is delivered.
    static QList<PrefsWindow *> openWindows()
    {
        QList<PrefsWindow *> found;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *prefs = qobject_cast<PrefsWindow *>(w); prefs && prefs->isVisible())
                found.append(prefs);
        }
        return found;
    }

    // Preferences from the library window's menu bar, as the user chooses it.
    PrefsWindow *openPreferences()
    {
        MenuBar::of(App->libraryWindow())->item("Preferences")->trigger();
        const QList<PrefsWindow *> windows = openWindows();
        // Only an EXPECT can stand here, since ASSERT macros need a function returning void.
        // Callers therefore get null when no window opened, and check for it before going on.
        EXPECT_EQ(windows.size(), 1);
        return windows.isEmpty() ? nullptr : windows.first();
    }

    // Pages count from 0, so "Stock Data" is 1. The tab itself is clicked, to go through the same
    // path as the user. A failed ASSERT leaves only this helper, not the test that called it.
    static void showPage(PrefsWindow *w, int page)
    {
        QTabBar *bar = control<TabPanel>(w, "TabPanel1")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        ASSERT_EQ(control<TabPanel>(w, "TabPanel1")->currentIndex(), page);
    }

    // A control of each kind on the "Stock Data" page, and the tabs.
    static QList<QWidget *> pageControls(PrefsWindow *w)
    {
        return {control<TabPanel>(w, "TabPanel1")->tabBar(), control<QLineEdit>(w, "efEmail2"),
                control<QCheckBox>(w, "cbupdatequote"), control<QRadioButton>(w, "rbDataService_1"),
                control<QPushButton>(w, "pbSSGdatafiles")};
    }

    // A save that succeeds closes the window, and the flush then deletes it, so the caller's
    // pointer must not be used again; tests that go on call openPreferences() for a new one. Only
    // a save that fails leaves the window and the pointer valid.
    static void save(PrefsWindow *w)
    {
        QTest::mouseClick(control<QPushButton>(w, "Apply"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Reads the file anew on each call, so the lines show what reached the disk and not what the
    // program holds in memory.
    static settings::CrLfLines settingsLines()
    {
        const auto file = textfile::readAll(paths::settingsFile());
        EXPECT_TRUE(file.ok) << file.error.toStdString();
        return settings::CrLfLines(QString::fromUtf8(file.bytes));
    }

    // Sorted, so that the expected lists do not depend on the order in which the library window
    // shows its stocks.
    static QStringList tickers()
    {
        QStringList out;
        const QAbstractItemModel *list = libraryForm::stockList(App->libraryWindow())->model();
        for (int i = 0; i < list->rowCount(); ++i)
            out.append(list->index(i, StockList::Ticker).data().toString());
        out.sort();
        return out;
    }

    // Built before SetUp() and destroyed after TearDown(), so it surrounds the whole life of the
    // windows.
    FreshApp app;
};

// A click on a radio button's or check box's indicator, where it always answers.
void tick(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Lets a test show that a file kept exactly the same bytes. An empty result means the file could
// not be opened; a real digest has 32 bytes.
QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

TEST_F(Preferences, FirstSaveWritesTheDefaultsAndReturnSaves)
{
    PrefsWindow *w = openPreferences();
    ASSERT_TRUE(w);
    EXPECT_EQ(control<TabPanel>(w, "TabPanel1")->currentIndex(), 1); // opens on "Stock Data"
    EXPECT_EQ(w->size(), QSize(600, 400));
    EXPECT_EQ(control<QComboBox>(w, "pmchartpref")->currentText(), "Charts"); // nothing stored yet
    // The key goes to the window itself rather than to a button, so this checks that Return alone
    // triggers the save.
    QTest::keyClick(w, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(openWindows().isEmpty());

    const settings::CrLfLines lines = settingsLines();
    // Colours are written as decimal red, green and blue: 0x007C00 becomes 0,124,0 and 0x092BD5
    // becomes 9,43,213.
    EXPECT_EQ(lines.line(9), "0,124,0");
    EXPECT_EQ(lines.line(10), "9,43,213");
    EXPECT_EQ(lines.line(11), "245,120,30");
    EXPECT_EQ(lines.line(12), "126,126,126");
    EXPECT_EQ(lines.line(18), "255,255,136");
    EXPECT_EQ(lines.line(20), "Default");
    EXPECT_EQ(lines.line(21), "Blank");
    EXPECT_EQ(App->settings().CARcolor, kDefaultComparisonColor);
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join('|').toStdString();
}

// The pages turn with Ctrl+Tab and back with Ctrl+Shift+Tab from every kind of control on them.
TEST_F(Preferences, CtrlTabTurnsThePagesFromEveryControl)
{
    PrefsWindow *w = openPreferences();
    ASSERT_TRUE(w);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page; // from "Stock Data"
    } keys[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 2},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
    };
    for (const auto &k : keys) {
        for (QWidget *from : pageControls(w)) {
            SCOPED_TRACE(testing::Message() << "key " << k.key << ", from " << from->objectName().toStdString());
            // Each round starts again from page 1, both because the last key press turned the page
            // and because these controls can take the focus only while their page is showing.
            control<TabPanel>(w, "TabPanel1")->setCurrentIndex(1);
            from->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(from, k.key, k.modifiers);
            EXPECT_EQ(control<TabPanel>(w, "TabPanel1")->currentIndex(), k.page);
        }
    }
}

TEST_F(Preferences, CtrlTabTurnsThePagesAsXDeliversIt)
{
    if (!xdisplay::available())
        GTEST_SKIP() << "needs an X display";
    PrefsWindow *w = openPreferences();
    ASSERT_TRUE(w);
    // Keyboard focus takes effect only in the active window, and the keys sent through X depend on
    // it, so the test waits for activation first.
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The same Tab keysym is sent in both cases; the modifier state alone decides whether the
    // pages go forward or back.
    const struct {
        quint16 state;
        int page; // from "Stock Data"
    } keys[] = {
        {xdisplay::Control, 2},
        {xdisplay::Control | xdisplay::Shift, 0},
    };
    for (const auto &k : keys) {
        for (QWidget *from : pageControls(w)) {
            SCOPED_TRACE(testing::Message() << "state " << k.state << ", from " << from->objectName().toStdString());
            control<TabPanel>(w, "TabPanel1")->setCurrentIndex(1);
            from->setFocus(Qt::OtherFocusReason);
            xdisplay::clickKey(from, xdisplay::Tab, k.state);
            EXPECT_EQ(control<TabPanel>(w, "TabPanel1")->currentIndex(), k.page);
        }
    }
}

namespace {

// The data service chosen with the arrow keys, Tab walks on through its account and Shift+Tab back;
// the other service chosen, Tab goes on to its folder. `press` presses a key on the focused control.
void walkTheAccount(PrefsWindow *w, const std::function<void(Qt::Key)> &press)
{
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const QStringList account = {"rbDataService_1", "efEmail2", "efPassword2", "cbshowtyping2", "cbupdatequote"};
    // Starting from the second service forces the Down key to change the choice: it must land on
    // the first one, and Up later has to return to the second.
    tick(control<QRadioButton>(w, "rbDataService_2"));
    press(Qt::Key_Down);
    EXPECT_TRUE(control<QRadioButton>(w, "rbDataService_1")->isChecked());
    // The starting place is already in the list, so the five names take four presses of Tab.
    QStringList forward{focusPlace()};
    for (int step = 1; step < account.size(); ++step) {
        press(Qt::Key_Tab);
        forward.append(focusPlace());
    }
    EXPECT_EQ(forward, account);
    QStringList back{focusPlace()};
    for (int step = 1; step < account.size(); ++step) {
        press(Qt::Key_Backtab);
        // Prepending turns the backward walk into forward order, so both directions are compared
        // with the same list.
        back.prepend(focusPlace());
    }
    EXPECT_EQ(back, account);

    press(Qt::Key_Up);
    EXPECT_TRUE(control<QRadioButton>(w, "rbDataService_2")->isChecked());
    // Same key as before, but with the other service chosen the next stop is the folder button, so
    // the tab order follows the choice.
    press(Qt::Key_Tab);
    EXPECT_EQ(focusPlace(), "pbSSGdatafiles");
}

} // namespace

TEST_F(Preferences, TabWalksTheAccountOfTheDataServiceTheArrowsChose)
{
    PrefsWindow *w = openPreferences();
    ASSERT_TRUE(w);
    walkTheAccount(w, [](Qt::Key key) {
        // The focused widget is looked up at each press, because the press before it may have
        // moved the focus.
        QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    });
}

// X delivers Shift+Tab as Backtab with Shift held.
TEST_F(Preferences, TabWalksTheAccountAsXDeliversIt)
{
    if (!xdisplay::available())
        GTEST_SKIP() << "needs an X display";
    PrefsWindow *w = openPreferences();
    ASSERT_TRUE(w);
    walkTheAccount(w, [](Qt::Key key) {
        // Down and Up have their own keysyms and any other key is sent as Tab. Backtab thus
        // becomes Tab with Shift in the state, leaving the translation to Qt.
        const quint32 keysym = key == Qt::Key_Down ? 0xff54 : key == Qt::Key_Up ? 0xff52 : xdisplay::Tab;
        xdisplay::clickKey(QApplication::focusWidget(), keysym, key == Qt::Key_Backtab ? xdisplay::Shift : 0);
    });
}

TEST_F(Preferences, ChoicesReachTheirLinesAndSurviveARestart)
{
    // One choice and its trace: what to do in the window, which line of the settings file it
    // changes, the text expected there, and a check on the settings once the application has
    // started again.
    struct Case {
        const char *what;
        std::function<void(PrefsWindow *)> choose;
        int line;
        const char *written;
        std::function<bool()> afterRestart;
    };
    const Case cases[] = {
        {"1 Year",
         [](PrefsWindow *w) {
             showPage(w, 0);
             // The menu's position is what gets stored, as text: index 11 gives "11" both on the
             // line and in chartpref.
             control<QComboBox>(w, "pmchartpref")->setCurrentIndex(11);
         },
         5, "11", [] { return App->settings().chartpref == "11"; }},
        {"25/50/25 zoning",
         [](PrefsWindow *w) {
             showPage(w, 0);
             tick(w->rbZoning(1));
         },
         4, "25", [] { return App->settings().ZoningPref == "25"; }},
        {"folder of study files",
         [this](PrefsWindow *w) {
             // The folder has to exist and be queued as the picker's answer before the button is
             // clicked.
             QDir().mkpath(app.home.file("Studies"));
             app.prompts.files.enqueue(app.home.file("Studies"));
             QTest::mouseClick(control<QPushButton>(w, "pbSSGdatafiles"), Qt::LeftButton);
         },
         6, "Folder", [] { return App->settings().DataService == "Folder" && !App->settings().ssglocation.isEmpty(); }},
        {"data service", [](PrefsWindow *w) { tick(w->rbDataService(1)); }, 6, "RorivOdaviru",
         [] { return App->settings().DataService == "RorivOdaviru"; }},
        {"solid lines",
         [](PrefsWindow *w) {
             showPage(w, 2);
             tick(w->rbDotted(1));
         },
         13, "Solid", [] { return !App->settings().UseDottedLine; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PrefsWindow *w = openPreferences();
        ASSERT_TRUE(w);
        c.choose(w);
        save(w);
        EXPECT_EQ(settingsLines().line(c.line), c.written);

        // Dropping the state in memory before opening again means that afterRestart() can pass
        // only on values read back from the file.
        resetApplicationState();
        App->Event_Open();
        EXPECT_TRUE(c.afterRestart());
        // Opened again, the window saves the choice back unchanged.
        w = openPreferences();
        ASSERT_TRUE(w);
        save(w);
        EXPECT_EQ(settingsLines().line(c.line), c.written);
    }
}

TEST_F(Preferences, TheTwoLoginsStaySeparateAndNoSecretReachesTheFile)
{
    // Set before the window opens, since the window fills its fields from these values.
    App->settings().email = "naic-user";
    App->setSecret(secrets::kPassword, "naic-secret");
    App->settings().DataService = "RorivOdaviru";
    PrefsWindow *w = openPreferences();
    ASSERT_TRUE(w);
    EXPECT_EQ(control<QLineEdit>(w, "efPassword")->text(), "naic-secret");
    EXPECT_TRUE(control<QLineEdit>(w, "efPassword2")->isVisible());
    control<QLineEdit>(w, "efEmail2")->setFocus();
    QTest::keyClicks(control<QLineEdit>(w, "efEmail2"), "rv-user");
    control<QLineEdit>(w, "efPassword2")->setFocus();
    QTest::keyClicks(control<QLineEdit>(w, "efPassword2"), "rv-secret");
    save(w);

    EXPECT_EQ(App->settings().email, "naic-user");
    EXPECT_EQ(App->settings().password, "naic-secret");
    EXPECT_EQ(App->settings().email2, "rv-user");
    EXPECT_EQ(App->settings().password2, "rv-secret");
    const auto file = textfile::readAll(paths::settingsFile());
    // Both passwords contain the word "secret" and the user names do not, so one search of the raw
    // bytes covers the two logins.
    EXPECT_FALSE(file.bytes.contains("secret"));
    const settings::CrLfLines lines = settingsLines();
    EXPECT_EQ(lines.line(1), "naic-user");
    EXPECT_EQ(lines.line(16), "rv-user");
}

TEST_F(Preferences, WithoutAKeyringTheWindowSaysPasswordsLastTheSession)
{
    // A keyring that never answers: read() drops its callback without calling it, and write()
    // reports failure at once.
    struct Silent : SecretStore {
        void read(const QString &, ReadDone) override {}
        void write(const QString &, const QString &, WriteDone done) override { done(false); }
    };
    App->setSecretStore(std::make_unique<Silent>());
    App->setKeyringWait(0);
    PrefsWindow *w = openPreferences();
    ASSERT_TRUE(w);
    // Polled, because the label may appear only after the event loop has run.
    QTRY_VERIFY(control<QLabel>(w, "stSessionSecrets")->isVisible());
    control<QPushButton>(w, "Cancel")->click();
}

TEST_F(Preferences, ColourSwatchesStartAtTheirColourAndACancelledPickerChangesNothing)
{
    PrefsWindow *w = openPreferences();
    ASSERT_TRUE(w);
    showPage(w, 2);
    // No colour is queued, so the picker returns without a choice and the swatch's colour has to
    // stay as it was.
    QTest::mouseClick(control<ColourSample>(w, "eRectangle"), Qt::LeftButton); // cancelled
    EXPECT_EQ(w->myEcolor, kDefaultEpsColor);
    app.prompts.colours.enqueue(QColor(10, 20, 30));
    QTest::mouseClick(control<ColourSample>(w, "sRectangle"), Qt::LeftButton);
    // The cancelled picker is recorded as well, so two starting colours are expected: the one for
    // eRectangle, then the one for sRectangle.
    EXPECT_EQ(app.prompts.startingColours, QList<QColor>({QColor(0x007C00), QColor(0x092BD5)}));
    EXPECT_EQ(control<QLabel>(w, "stSales")->palette().color(QPalette::WindowText), QColor(10, 20, 30));

    showPage(w, 3);
    app.prompts.colours.enqueue(QColor(1, 2, 3));
    QTest::mouseClick(control<ColourSample>(w, "CARrectangle"), Qt::LeftButton);
    EXPECT_EQ(app.prompts.startingColours.last(), QColor(0xFFFF88));
    save(w);
    const settings::CrLfLines lines = settingsLines();
    EXPECT_EQ(lines.line(9), "0,124,0");
    EXPECT_EQ(lines.line(10), "10,20,30");
    EXPECT_EQ(lines.line(18), "1,2,3");
    // The same colour packed into one number: 10, 20 and 30 are 0x0A, 0x14 and 0x1E.
    EXPECT_EQ(App->settings().sColor, 0x0A141Eu);
}

TEST_F(Preferences, PresetsAndShowTyping)
{
    PrefsWindow *w = openPreferences();
    ASSERT_TRUE(w);
    // A password typed anew shows while the box is ticked; a field holding text stays masked.
    tick(control<QCheckBox>(w, "cbshowtyping2"));
    control<QLineEdit>(w, "efPassword2")->setFocus();
    QTest::keyClicks(control<QLineEdit>(w, "efPassword2"), "abc");
    EXPECT_EQ(control<QLineEdit>(w, "efPassword2")->echoMode(), QLineEdit::Normal);
    tick(control<QCheckBox>(w, "cbshowtyping2"));
    EXPECT_EQ(control<QLineEdit>(w, "efPassword2")->echoMode(), QLineEdit::Password);
    // The field now holds text, so this click must not take: the box stays clear and the password
    // masked.
    tick(control<QCheckBox>(w, "cbshowtyping2"));
    EXPECT_FALSE(control<QCheckBox>(w, "cbshowtyping2")->isChecked());
    EXPECT_EQ(control<QLineEdit>(w, "efPassword2")->echoMode(), QLineEdit::Password);

    showPage(w, 2);
    EXPECT_FALSE(control<QLineEdit>(w, "efPassword2")->isVisibleTo(w));
    QTest::mouseClick(control<QPushButton>(w, "PushButton2"), Qt::LeftButton);
    // The values are in the order of the four fields, and clicking PushButton1 afterwards brings
    // the defaults back.
    EXPECT_EQ(std::vector<Rgb>({w->myEcolor, w->myScolor, w->myPcolor, w->myCcolor}),
              std::vector<Rgb>({0x0000FF, 0x008000, 0xFF00FF, 0x7E7E7E}));
    QTest::mouseClick(control<QPushButton>(w, "PushButton1"), Qt::LeftButton);
    EXPECT_EQ(w->myEcolor, kDefaultEpsColor);
    tick(control<QCheckBox>(w, "cbCashFlow"));
    EXPECT_TRUE(App->settings().PlotCashFlow); // at once, before any Save
    control<QPushButton>(w, "Cancel")->click();
    // Cancel writes nothing, although the cash flow choice has already changed the settings in
    // memory.
    EXPECT_FALSE(QFileInfo::exists(paths::settingsFile()));
}

TEST_F(Preferences, MovingTheLibraryAndBackListsEachFileAndChangesNeither)
{
    const QString first = paths::defaultLibraryFile();
    const QString second = app.home.file("Elsewhere/Second.rsd");
    QDir().mkpath(QFileInfo(second).absolutePath());
    // Copied before any stock is added, so both libraries have the same tables and differ only in
    // the one ticker each receives below.
    ASSERT_TRUE(QFile::copy(first, second));
    for (const auto &[path, ticker] : {std::pair{first, "AAA"}, std::pair{second, "ZZZ"}}) {
        QSqlDatabase db = openTestDatabase(path, "prefs-make");
        execAll(db, {QStringLiteral("INSERT INTO Stocks (StockTicker, Name) VALUES ('%1', 'Firm')").arg(ticker)});
        // The handle is released before the connection is closed by name, as Qt expects no live
        // handle on a connection being removed.
        db = QSqlDatabase();
        closeTestDatabase("prefs-make");
    }
    // The stocks were inserted behind the program's back, so its list has to be refreshed by hand.
    App->libraryWindow()->UpdateLibraryList();
    ASSERT_EQ(tickers(), QStringList({"AAA"}));
    // Taken after the inserts, so any later difference comes from switching libraries.
    const QByteArray firstBytes = digest(first), secondBytes = digest(second);

    PrefsWindow *w = openPreferences();
    ASSERT_TRUE(w);
    showPage(w, 0);
    app.prompts.files.enqueue(second);
    QTest::mouseClick(control<QPushButton>(w, "PushButton4"), Qt::LeftButton);
    // Picking a file also selects the button for a library of the user's own, without a separate
    // click.
    EXPECT_TRUE(w->rbDatabase(1)->isChecked());
    save(w);
    EXPECT_EQ(tickers(), QStringList({"ZZZ"}));
    EXPECT_EQ(QFileInfo(App->libraryDb().databaseName()), QFileInfo(second));
    // The line holds a file reference, which has to be resolved before it can be compared with a
    // path.
    EXPECT_EQ(paths::resolveFileReference(settingsLines().line(20)), QFileInfo(second).absoluteFilePath());

    w = openPreferences();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->rbDatabase(1)->isChecked());
    showPage(w, 0);
    tick(w->rbDatabase(0));
    save(w);
    EXPECT_EQ(tickers(), QStringList({"AAA"}));
    EXPECT_EQ(settingsLines().line(20), "Default");
    EXPECT_EQ(digest(first), firstBytes);
    EXPECT_EQ(digest(second), secondBytes);
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join('|').toStdString();
}

TEST_F(Preferences, AFileThatIsNoLibraryLeavesTheLibraryInUse)
{
    // The extension is that of a library, so only the content can give the file away.
    const QString notLibrary = app.home.file("Documents/Notes.rsd");
    QFile file(notLibrary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("just some text\n");
    file.close();

    PrefsWindow *w = openPreferences();
    ASSERT_TRUE(w);
    showPage(w, 0);
    app.prompts.files.enqueue(notLibrary);
    QTest::mouseClick(control<QPushButton>(w, "PushButton4"), Qt::LeftButton);
    save(w);
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages.first().contains("Notes.rsd"));
    // After the refusal, the setting, the saved line and the open database must all still point to
    // the default library.
    EXPECT_EQ(App->settings().dblocation, "Default");
    EXPECT_EQ(settingsLines().line(20), "Default");
    EXPECT_EQ(QFileInfo(App->libraryDb().databaseName()), QFileInfo(paths::defaultLibraryFile()));
    EXPECT_TRUE(App->libraryDb().isOpen());
}

TEST_F(Preferences, AStoredFolderTheWindowDidNotChangeIsKept)
{
    QDir().mkpath(app.home.file("Studies"));
    App->settings().ssglocation = paths::fileReference(app.home.file("Studies"));
    App->settings().DataService = "RorivOdaviru"; // the window shows no folder for this service
    PrefsWindow *w = openPreferences();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->ssgpath.isEmpty());
    save(w);
    // The window held an empty path, yet the save must keep the stored reference and not overwrite
    // it with that emptiness.
    EXPECT_EQ(settingsLines().line(21), paths::fileReference(app.home.file("Studies")));

    // "Blank" stands for no folder chosen; the window then shows a prompt text in the path field
    // instead of that word.
    App->settings().ssglocation = "Blank";
    App->settings().DataService = "Folder";
    w = openPreferences();
    ASSERT_TRUE(w);
    EXPECT_EQ(control<QLineEdit>(w, "efSSGdataPath")->text(), "Folder of .ssg Data Files");
    control<QPushButton>(w, "Cancel")->click();
}

TEST_F(Preferences, ASettingsFileThatCannotBeWrittenKeepsTheWindowAndTheLibrary)
{
    QDir().mkpath(paths::settingsFile()); // a folder where the file should go
    const QString second = app.home.file("Elsewhere/Second.rsd");
    QDir().mkpath(QFileInfo(second).absolutePath());
    ASSERT_TRUE(QFile::copy(paths::defaultLibraryFile(), second));

    PrefsWindow *w = openPreferences();
    ASSERT_TRUE(w);
    showPage(w, 0);
    control<QLineEdit>(w, "efName")->setFocus();
    QTest::keyClicks(control<QLineEdit>(w, "efName"), "Ann");
    app.prompts.files.enqueue(second);
    QTest::mouseClick(control<QPushButton>(w, "PushButton4"), Qt::LeftButton);
    save(w);
    ASSERT_EQ(app.prompts.messages.size(), 1);
    EXPECT_TRUE(app.prompts.messages.first().contains("not saved"));
    // The window survives the flush inside save(), so it was neither closed nor marked for
    // deletion, and what the user typed is still there to save again.
    EXPECT_EQ(openWindows(), QList<PrefsWindow *>({w}));
    // A failed write must leave memory untouched too: neither the typed name nor the picked
    // library takes effect.
    EXPECT_TRUE(App->settings().Preparer.isEmpty());
    EXPECT_EQ(App->settings().dblocation, "Default");
    EXPECT_EQ(QFileInfo(App->libraryDb().databaseName()), QFileInfo(paths::defaultLibraryFile()));
}

TEST_F(Preferences, FreeDataDisablesTheLoginsAndIsSavedAsFree)
{
    App->settings().DataService = "Free";
    App->settings().FreeData = true;
    App->settings().email = "naic-user";
    PrefsWindow *w = openPreferences();
    ASSERT_TRUE(w);
    EXPECT_TRUE(control<QCheckBox>(w, "cbFreeData")->isChecked());
    EXPECT_TRUE(app.prompts.messages.isEmpty()); // no notice before the window shows
    // The login is cleared as soon as the window opens with free data, before any save.
    EXPECT_TRUE(App->settings().email.isEmpty());
    for (QWidget *field : std::initializer_list<QWidget *>{
             control<QLineEdit>(w, "efEmail2"), control<QLineEdit>(w, "efPassword2"),
             control<QPushButton>(w, "pbSSGdatafiles"), control<QLineEdit>(w, "efSSGdataPath"), w->rbDataService(1),
             w->rbDataService(2)})
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    save(w);
    EXPECT_EQ(settingsLines().line(6), "Free");
    EXPECT_TRUE(App->settings().FreeData);
}
