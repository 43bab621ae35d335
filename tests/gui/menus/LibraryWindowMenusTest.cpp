/*
 * Drives the library window's menu bar and toolbar in a started application and checks which items
 * are enabled, what a command does to the library database, and what it shows or hands on. The
 * menu tests run prepare() before they read an item's enabled state, since that pass sets it.
 * Commands that leave the program are caught by recorder objects, which take over for as long as
 * they are in scope. The settings test stands outside the fixture because it needs a new
 * application, with its settings already in place, for each case.
 */
#include "LibraryWindowFixture.h"
#include "MenuCommands.h"
#include "RecordingUrlOpener.h"
#include "RecordingWebWindowOpener.h"
#include "SqlHelpers.h"
#include "app/Application.h"
#include "app/SupportMail.h"
#include "controls/LibraryListbox.h"
#include "help/HelpWindow.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"
#include "menus/MenuBar.h"
#include "menus/Toolbar.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

class LibraryWindowMenus : public LibraryWindowFixture {
protected:
    // The bar can be looked up only after start() has given the fixture its window. A failed
    // assertion here keeps the test body from running, so the tests use bar without checking it.
    void SetUp() override
    {
        start(false);
        bar = MenuBar::of(window);
        ASSERT_TRUE(bar);
    }

    MenuBar *bar = nullptr;
};

} // namespace

TEST_F(LibraryWindowMenus, ToolbarOpensWithOnlyFiveItemsEnabled)
{
    LibraryToolbar *toolbar = libraryForm::toolbar(App->libraryWindow());
    QStringList enabled;
    for (QAction *item : toolbar->actions()) {
        if (!item->isSeparator() && item->isEnabled())
            enabled.append(item->text());
    }
    // Comparing the whole list checks the order as well, and an extra enabled item fails just as a
    // missing one does.
    EXPECT_EQ(enabled, QStringList({"New Portfolio", "New Invest", "Analysis", "Comparison", "PAR"}));

    // The window reaches these by position.
    const QPair<int, const char *> positions[] = {
        {2, "Delete Portfolio"}, {3, "Delete Invest"}, {5, "Delete Stock"}, {11, "Update Data"}, {12, "Web"}};
    // An item inserted ahead of one of these moves it along, so a change to the toolbar's order
    // has to be carried through to the positions the window uses and to this table.
    for (const auto &[position, caption] : positions)
        EXPECT_EQ(toolbar->item(position)->text(), caption) << position;
}

TEST_F(LibraryWindowMenus, ExportItemsFollowTheCheckedStocks)
{
    // These three follow the tick. SaveToLibrary is checked apart from them because it stays
    // disabled in this window with or without a ticked stock.
    const char *const exports[] = {"FileExportSSG", "FileSaveAs", "FileExportDatabase"};
    bar->prepare();
    EXPECT_FALSE(bar->item("SaveToLibrary")->isEnabled());
    for (const char *name : exports)
        EXPECT_FALSE(bar->item(name)->isEnabled()) << name;
    for (const char *name : {"ImportSSG", "FileImportDatabase", "NewPortfolio", "FilePrintPage", "EditReorder"})
        EXPECT_TRUE(bar->item(name)->isEnabled()) << name;

    // The stock is put into the list alone; this test writes no row for it to the database. The
    // tick is set through the model's check state, with no mouse click involved.
    StockList *list = libraryForm::stockList(App->libraryWindow());
    library::StockRow abc;
    abc.id = 1;
    abc.ticker = "ABC";
    abc.name = "Abc Corp";
    list->fill({abc});
    list->rows()->setData(list->rows()->index(0, StockList::Ticker), Qt::Checked, Qt::CheckStateRole);
    // The states read earlier belong to the first pass, so a second one is needed to take the tick
    // into account.
    bar->prepare();
    EXPECT_FALSE(bar->item("SaveToLibrary")->isEnabled());
    for (const char *name : exports)
        EXPECT_TRUE(bar->item(name)->isEnabled()) << name;
    list->fill({});
}

// An item name the toolbar's handler does not know does nothing, so every item it carries has
// its command.
TEST_F(LibraryWindowMenus, EveryToolbarItemHasItsCommand)
{
    // Compared with object names, not captions, and nothing is triggered. A new toolbar item fails
    // here until its name is added, which should happen together with its command.
    const QStringList built = {"NewPortfolio", "Investment", "Analysis", "DeletePortfolio", "DeleteInvestments",
                               "DeleteStock",  "PAR",        "CAR",      "UpdateData",      "Web"};
    for (QAction *item : libraryForm::toolbar(App->libraryWindow())->actions()) {
        if (!item->isSeparator()) {
            EXPECT_TRUE(built.contains(item->objectName())) << item->objectName().toStdString();
        }
    }
}

TEST_F(LibraryWindowMenus, LibraryCommandsOfTheMenus)
{
    // The window as the user first sees it.
    EXPECT_EQ(App->libraryWindow()->windowTitle(), "Stock Analysis Library");
    EXPECT_EQ(App->libraryWindow()->contentSize(), QSize(900, 675));
    EXPECT_EQ(App->libraryWindow()->centralWidget()->minimumSize(), QSize(795, 580));

    // New Portfolio twice: two "Untitled" portfolios, the second after the first.
    bar->prepare();
    bar->item("NewPortfolio")->trigger();
    bar->item("NewPortfolio")->trigger();
    // The join returns a portfolio only if it has a row in both tables, so one that was created
    // but never given a place in the order would leave the list short.
    EXPECT_EQ(
        rowsOf(App->libraryDb(),
               "SELECT p.PortfolioName FROM ListOrder o JOIN PortfolioList p ON p.ID = o.ID ORDER BY o.SortOrder"),
        QStringList({"Untitled", "Untitled"}));
    EXPECT_EQ(libraryForm::sourceList(App->libraryWindow())->LastIndex(), 2);

    // The support e-mail goes through the URL opener, every part encoded.
    RecordingUrlOpener opener;
    bar->item("HelpEmailQuolmSoftware")->trigger();
    ASSERT_EQ(opener.opened.size(), 1);
    const QUrl mail = opener.opened[0];
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_EQ(mail.path(), support::kAddress);
    const QUrlQuery query(mail);
    // Only the start is compared, because the text after "for " is filled in by the program. The
    // call to mailUrl() below supplies that text itself and can compare the whole subject.
    EXPECT_TRUE(query.queryItemValue("subject", QUrl::FullyDecoded).startsWith("[MRV]Help with MRV 4.5.7 for "));
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), "Describe your problem here.");
    // The ampersand is the hard case: left unencoded it would end the query value, and the subject
    // would read back as far as "for Mac " with the rest taken for another item.
    const QUrl mac = support::mailUrl("Mac & Co");
    EXPECT_EQ(QUrlQuery(mac).queryItemValue("subject", QUrl::FullyDecoded), "[MRV]Help with MRV 4.5.7 for Mac & Co");
    EXPECT_FALSE(mac.toEncoded().contains(" "));
}

TEST(LibraryWindowForm, FetchButtonAndHelpTagsFollowTheSettings)
{
    // "Free" and "free" must both disable the button, so the service name is compared without
    // regard to case. With neither login nor ticker, NAIC stops at the missing account, while Vexo
    // gets as far as asking for the ticker.
    const struct {
        const char *service;
        bool helpTags;
        bool fetchEnabled;
        const char *fetchMessage; // a click with no login and no ticker
    } cases[] = {{"Free", true, false, ""},
                 {"free", false, false, ""},
                 {"NAIC", false, true, "You must enter your Data Service account information in Preferences"},
                 {"Vexo", true, true, "Enter stock ticker symbol before fetching SSG data"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.service);
        // Made inside the loop so that no settings, window or recorded prompt carries over from
        // one case to the next.
        FreshApp app;
        App->settings().DataService = QLatin1String(c.service);
        App->settings().MyHelpTag = c.helpTags;
        App->Event_Open();
        ASSERT_TRUE(App->libraryWindow());
        EXPECT_EQ(libraryForm::fetchButton(App->libraryWindow())->isEnabled(), c.fetchEnabled);
        EXPECT_EQ(libraryForm::stockList(App->libraryWindow())->toolTip().isEmpty(), !c.helpTags);
        if (c.fetchEnabled) {
            QTest::mouseClick(libraryForm::fetchButton(App->libraryWindow()), Qt::LeftButton);
            EXPECT_EQ(app.prompts.messages, QStringList{c.fetchMessage});
        }
        // The ticker field takes what a ticker holds, in capitals.
        libraryForm::tickerField(App->libraryWindow())->setFocus();
        QTest::keyClicks(libraryForm::tickerField(App->libraryWindow()), "brk.b");
        EXPECT_EQ(libraryForm::tickerField(App->libraryWindow())->text(), "BRK.B");
    }
}

// Web opens a web window with nothing handed over; help opens the help window; neither changes
// the library.
TEST_F(LibraryWindowMenus, WebAndHelpOpenTheirWindows)
{
    // The row has to be in the database before UpdateLibraryList() runs, or there would be no ABC
    // in the list to tick.
    execAll(App->libraryDb(), {"INSERT INTO Stocks (StockTicker, Name) VALUES ('ABC', 'Abc Corp')"});
    App->libraryWindow()->UpdateLibraryList();
    App->settings().DataService = "NAIC";
    // A tick gives Web something to act on.
    tick(libraryForm::stockList(App->libraryWindow()), "ABC");
    QApplication::processEvents();
    const QStringList before = rowsOf(App->libraryDb(), "SELECT * FROM Stocks");
    QAction *web = libraryForm::toolbar(App->libraryWindow())->item(QStringLiteral("Web"));
    // Web is not among the items enabled when the window opens, so this shows that the tick has
    // taken effect. A click on a disabled button would do nothing and the checks below would fail
    // for the wrong reason.
    ASSERT_TRUE(web->isEnabled());
    app.prompts.messages.clear();
    {
        // The block sets the recorder's lifetime: the first click reaches it, and the same click
        // after the block finds no opener and brings up the message instead.
        RecordingWebWindowOpener opener;
        QTest::mouseClick(libraryForm::toolbar(App->libraryWindow())->widgetForAction(web), Qt::LeftButton);
        ASSERT_EQ(opener.opened.size(), 1);
        EXPECT_TRUE(opener.opened[0].ticker.isEmpty());
        EXPECT_TRUE(opener.opened[0].size.isEmpty());
    }
    EXPECT_TRUE(app.prompts.messages.isEmpty());
    // A build without the web window says so.
    QTest::mouseClick(libraryForm::toolbar(App->libraryWindow())->widgetForAction(web), Qt::LeftButton);
    EXPECT_EQ(app.prompts.messages, QStringList{"This build of the program has no web window."});
    // Help > Merivane Help.
    app.prompts.messages.clear();
    EXPECT_TRUE(chooseMenuItem(*App->libraryWindow(), "HelpMRVHelp"));
    EXPECT_TRUE(app.prompts.messages.isEmpty());
    ASSERT_TRUE(HelpWindow::existing());
    EXPECT_TRUE(HelpWindow::existing()->isVisible());
    // The help window is reached through a static function and not through this fixture, so it is
    // deleted here to keep it from outliving the test.
    delete HelpWindow::existing();
    EXPECT_EQ(rowsOf(App->libraryDb(), "SELECT * FROM Stocks"), before);
}
