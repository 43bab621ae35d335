// The library window's toolbar, its check-all button and Fetch SSG reach the keyboard: Tab and
// Shift+Tab bring the focus to each enabled item, Space, Return and Enter run it, and the focus
// passing through the toolbar leaves the stock list the list in use, as a click on an item does.
#include "Controls.h"
#include "KeyPresses.h"
#include "LibraryWindowFixture.h"
#include "RecordingWebWindowOpener.h"
#include "app/Application.h"
#include "comparison/CARwindow.h"
#include "controls/LibraryListbox.h"
#include "controls/LibraryListboxList.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"
#include "menus/Toolbar.h"
#include "review/PARwindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

template <class Window>
Window *shownWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

struct LibraryKeyboard : LibraryWindowFixture {
    void SetUp() override
    {
        writeLibrary(
            {"INSERT INTO Stocks (ID, StockTicker, Name) VALUES (1, 'ABC', 'Abc Corp'), (2, 'XYZ', 'Xyz Inc')"});
        start();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        App->settings().DataService = QStringLiteral("NAIC");
    }

    void TearDown() override
    {
        QList<QPointer<QWidget>> opened;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<CARwindow *>(widget) || qobject_cast<PARwindow *>(widget))
                opened.append(widget);
        }
        for (const QPointer<QWidget> &widget : opened)
            delete widget.data();
    }

    // Every place Tab (or Shift+Tab) brings the focus to from the stock list, until it comes back.
    QStringList round(bool forward)
    {
        stockList()->setFocus(Qt::TabFocusReason);
        QStringList seen;
        for (int step = 0; step < 100; ++step) {
            pressTab(forward);
            if (QApplication::focusWidget() == stockList())
                return seen;
            seen.append(focusPlace());
        }
        ADD_FAILURE() << "the focus never came back to the stock list";
        return seen;
    }

    // Tab from the stock list on to the place, with the rows ticked as they are.
    bool tabFromTheListTo(const QString &place)
    {
        stockList()->setFocus(Qt::TabFocusReason);
        for (int step = 0; step < 100 && focusPlace() != place; ++step)
            pressTab();
        return focusPlace() == place;
    }
};

} // namespace

TEST_F(LibraryKeyboard, TabReachesEveryEnabledToolbarItemAndTheCheckButtonAndShiftTabWalksBack)
{
    tick(stockList(), "ABC");
    QStringList forward = round(true);
    EXPECT_EQ(forward,
              (QStringList{"NewPortfolio", "Investment", "DeleteStock", "Analysis", "CAR", "PAR", "UpdateData", "Web",
                           "LibraryList", "CheckButton", "efTickerSymbol", "pbFetchSSG", "DWsearchfield1"}));
    // The round went on from the toolbar to other controls, which took the stock list's commands.
    forward.removeAll(QStringLiteral("DeleteStock"));
    forward.removeAll(QStringLiteral("UpdateData"));
    QStringList back = round(false);
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, forward);
}

TEST_F(LibraryKeyboard, SpaceReturnAndEnterRunTheToolbarItemsAndTheCheckButton)
{
    RecordingWebWindowOpener web;
    const struct {
        const char *place;
        Qt::Key key;
        bool ticked; // a row ticked first, as Update Data and Web need
        std::function<void()> done;
    } cases[] = {
        {"Investment", Qt::Key_Space, false,
         [] { EXPECT_EQ(rows("SELECT PortfolioName FROM InvestList"), QStringList{"Untitled"}); }},
        {"CAR", Qt::Key_Return, false, [] { EXPECT_TRUE(shownWindow<CARwindow>()); }},
        {"PAR", Qt::Key_Enter, true, [] { EXPECT_TRUE(shownWindow<PARwindow>()); }},
        {"UpdateData", Qt::Key_Return, true,
         [this] {
             EXPECT_EQ(app.prompts.messages,
                       QStringList{"You must enter your Data Service account information in Preferences"});
         }},
        {"Web", Qt::Key_Space, true, [&] { EXPECT_EQ(web.opened.size(), 1); }},
        {"CheckButton", Qt::Key_Space, false,
         [this] {
             for (const char *ticker : {"ABC", "XYZ"})
                 EXPECT_EQ(rowOf(stockList(), QLatin1String(ticker)).checkState(), Qt::Checked) << ticker;
         }},
        {"pbFetchSSG", Qt::Key_Enter, false,
         [this] {
             EXPECT_EQ(app.prompts.messages,
                       QStringList{"You must enter your Data Service account information in Preferences"});
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.place);
        QApplication::setActiveWindow(window);
        window->UpdateLibraryList();
        QApplication::processEvents();
        app.prompts.messages.clear();
        if (c.ticked)
            tick(stockList(), "ABC");
        ASSERT_TRUE(tabFromTheListTo(QLatin1String(c.place)));
        QTest::keyClick(QApplication::focusWidget(), c.key,
                        c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QApplication::processEvents();
        c.done();
    }
}

// Leaving the stock list for the toolbar keeps Delete Stock and Update Data as a click there keeps
// them; the focus landing on another control then takes them away, as it always has.
TEST_F(LibraryKeyboard, TheToolbarKeepsTheStockListsCommandsUntilTheFocusLandsElsewhere)
{
    const auto enabled = [this](const char *item) {
        return libraryForm::toolbar(window)->item(QLatin1String(item))->isEnabled();
    };
    tick(stockList(), "ABC");
    ASSERT_TRUE(tabFromTheListTo(QStringLiteral("Web")));
    EXPECT_TRUE(enabled("DeleteStock"));
    EXPECT_TRUE(enabled("UpdateData"));
    pressTab(false);
    EXPECT_EQ(focusPlace(), "UpdateData");
    EXPECT_TRUE(enabled("UpdateData"));
    while (libraryForm::toolbar(window)->isAncestorOf(QApplication::focusWidget()))
        pressTab();
    EXPECT_NE(QApplication::focusWidget(), stockList());
    EXPECT_FALSE(enabled("DeleteStock"));
    EXPECT_FALSE(enabled("UpdateData"));
}

// At the window's narrowest the last items lie beyond the toolbar's edge, behind its extension
// button: Tab reaches it after the items shown, a screen reader names it, and Return lists the
// others in a menu whose items run as the toolbar's do.
TEST_F(LibraryKeyboard, AtItsNarrowestTheItemsBeyondTheEdgeAreReachedThroughTheExtension)
{
    RecordingWebWindowOpener web;
    window->resize(LibraryWindow::MinimumWidth, window->height());
    QApplication::processEvents();
    Toolbar *toolbar = libraryForm::toolbar(window);
    ASSERT_FALSE(toolbar->widgetForAction(toolbar->item(QStringLiteral("Web")))->isVisible());
    tick(stockList(), "ABC");
    const QStringList forward = round(true);
    const auto at = [&forward](const char *place) { return forward.indexOf(QLatin1String(place)); };
    EXPECT_EQ(at("qt_toolbar_ext_button"), at("PAR") + 1) << forward.join(u' ').toStdString();

    ASSERT_TRUE(tabFromTheListTo(QStringLiteral("qt_toolbar_ext_button")));
    QAccessibleInterface *more = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    ASSERT_TRUE(more);
    EXPECT_EQ(more->text(QAccessible::Name), "More toolbar items");
    QStringList listed;
    QTimer::singleShot(0, [&listed] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no menu";
            return;
        }
        for (QAction *item : menu->actions())
            listed.append(item->objectName());
        // Down to the last item, Web, and Return.
        for (qsizetype step = 0; step < listed.size(); ++step)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(listed, (QStringList{"UpdateData", "Web"}));
    EXPECT_EQ(web.opened.size(), 1);
}
