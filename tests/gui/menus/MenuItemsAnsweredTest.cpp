#include "Controls.h"
#include "FixtureHttpServer.h"
#include "LibraryWindowFixture.h"
#include "MenuCommands.h"
#include "PortfolioReviews.h"
#include "RecordingUrlOpener.h"
#include "StudyFixtures.h"
#include "app/Application.h"
#include "comparison/CARwindow.h"
#include "controls/TabPanel.h"
#include "help/HelpWindow.h"
#include "library_window/LibraryWindow.h"
#include "menus/MenuBar.h"
#include "menus/MenuHandler.h"
#include "services/Endpoints.h"
#include "study_window/ssWindow.h"

#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

// Every enabled command does something: the items each window's menu bar shows enabled are
// answered, and those whose feature is not built yet say so.

namespace {

const char *const kKinds[] = {"library window", "study window", "comparison window", "portfolio review", "help window"};

// The items of a bar as the user sees them: those of every menu and submenu, without separators,
// submenu titles and what is never shown.
QList<QAction *> itemsShown(const MenuBar &bar)
{
    QList<QAction *> items;
    std::function<void(const QMenu *)> walk = [&](const QMenu *menu) {
        for (QAction *action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            if (action->menu())
                walk(action->menu());
            else
                items.append(action);
        }
    };
    for (const QAction *title : bar.actions()) {
        if (title->isVisible() && title->menu())
            walk(title->menu());
    }
    return items;
}

// Each kind of window with a menu bar, opened over the library window (which holds a study) as
// the user opens it.
class MenuWindows : public LibraryWindowFixture {
protected:
    void SetUp() override
    {
        writeLibrary({"INSERT INTO Stocks (StockTicker, Name) VALUES ('ABC', 'Abc Corp')"});
        start();
    }

    QWidget &open(const QString &kind)
    {
        QWidget *shown = window;
        if (kind == u"study window") {
            study = std::make_unique<ssWindow>(sampleStudy("steady-grower"));
            shown = study.get();
        } else if (kind == u"comparison window") {
            comparison = std::make_unique<CARwindow>();
            shown = comparison.get();
        } else if (kind == u"portfolio review") {
            review = shownReview(rowsOfStudies(3));
            shown = review.get();
        } else if (kind == u"help window") {
            window->handleMenu(QStringLiteral("HelpMRVHelp"));
            shown = HelpWindow::existing();
        }
        shown->show();
        QApplication::setActiveWindow(shown);
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
        return *shown;
    }

    // Takes the window through the states in which its bar enables different items, calling
    // `visit` in each.
    void eachState(QWidget &shown, const std::function<void(const QString &state)> &visit)
    {
        visit(QStringLiteral("as opened"));
        if (&shown == window) {
            tick(stockList(), QStringLiteral("ABC"));
            visit(QStringLiteral("with a study ticked"));
        } else if (&shown == study.get()) {
            QTabBar *tabs = control<TabPanel>(shown, "TabPanel1")->tabBar();
            for (int page = 0; page < tabs->count(); ++page) {
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
                visit(QStringLiteral("on page ") + tabs->tabText(page));
            }
        }
    }

    std::unique_ptr<ssWindow> study;
    std::unique_ptr<CARwindow> comparison;
    std::unique_ptr<PARwindow> review;

    void TearDown() override { delete HelpWindow::existing(); }
};

} // namespace

// An item counts as answered when the text controls, the window's handler or the application's
// carries it out; asked, not chosen, so that nothing runs.
TEST_F(MenuWindows, EveryEnabledItemIsAnswered)
{
    for (const char *kind : kKinds) {
        SCOPED_TRACE(kind);
        QWidget &shown = open(QLatin1String(kind));
        MenuBar *bar = MenuBar::of(&shown);
        auto *handler = dynamic_cast<MenuHandler *>(&shown);
        ASSERT_TRUE(bar && handler);
        int enabled = 0;
        QMap<QString, QString> unanswered; // each item with the first state it was enabled in
        eachState(shown, [&](const QString &state) {
            bar->prepare();
            for (const QAction *item : itemsShown(*bar)) {
                const QString name = item->objectName();
                if (!item->isEnabled())
                    continue;
                ++enabled;
                if (!MenuBar::textControlsAnswer(name) && !handler->answersMenu(name) && !App->answersMenu(name) &&
                    !unanswered.contains(name))
                    unanswered.insert(name, state);
            }
        });
        EXPECT_GT(enabled, 0);
        QStringList where;
        for (auto it = unanswered.cbegin(); it != unanswered.cend(); ++it)
            where.append(it.key() + QStringLiteral(" (") + it.value() + u')');
        EXPECT_TRUE(unanswered.isEmpty()) << where.join(u", ").toStdString();
    }
}

// Chosen through the menu bar, a command answered for a window that lacks it does what it does
// elsewhere, and one that shows a window of its own shows it, without a message (the update check
// asks a local feed, which answers too late to matter).
TEST_F(MenuWindows, ItemsThatOpenSomethingOpenIt)
{
    FixtureHttpServer server;
    server.serve(QStringLiteral("/updates/update3.xml"), {404, "", {}, 5000});
    const endpoints::ScopedEndpoints local(server.origin());
    const struct {
        const char *kind;
        const char *item;
        QString message; // empty: none
        const char *opens;
        const char *shows; // the class of the window it shows; empty: none
    } cases[] = {
        {"library window", "HelpCheckforUpdates", "", "", "updateWindow"},
        {"library window", "HelpStockQuote", "", "", "StockQuote"},
        {"study window", "HelpCheckforUpdates", "", "", "updateWindow"},
        {"study window", "HelpStockQuote", "", "", "StockQuote"},
        {"comparison window", "HelpCheckforUpdates", "", "", "updateWindow"},
        {"portfolio review", "HelpCheckforUpdates", "", "", "updateWindow"},
        {"library window", "HelpEmailQuolmSoftware", "", "mailto", ""},
        {"study window", "HelpEmailQuolmSoftware", "", "mailto", ""},
        {"portfolio review", "HelpEmailQuolmSoftware", "", "mailto", ""},
        {"comparison window", "HelpMRVHelp", "", "", "HelpWindow"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.item);
        QWidget &shown = open(QLatin1String(c.kind));
        app.prompts.messages.clear();
        RecordingUrlOpener urls;
        EXPECT_TRUE(chooseMenuItem(shown, c.item)) << "enabled";
        EXPECT_EQ(app.prompts.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        QStringList opened;
        for (const QUrl &url : urls.opened)
            opened.append(url.scheme());
        EXPECT_EQ(opened, *c.opens ? QStringList{c.opens} : QStringList());
        QStringList windows;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            const QString name = QLatin1String(top->metaObject()->className());
            if (top->isVisible() && (name == u"updateWindow" || name == u"StockQuote" || name == u"HelpWindow")) {
                windows.append(name);
                top->close();
            }
        }
        EXPECT_EQ(windows, *c.shows ? QStringList{c.shows} : QStringList());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
