// The keyboard alone reaches every control a user can change: in each window, on each of its
// pages, Tab walks round through every shown and enabled control that takes the focus and comes
// back to where it began, and Shift+Tab does the same the other way.
#include "Controls.h"
#include "KeyPresses.h"
#include "LibraryWindowFixture.h"
#include "MenuCommands.h"
#include "PortfolioReviews.h"
#include "StudyFixtures.h"
#include "app/Application.h"
#include "comparison/CARwindow.h"
#include "controls/TabPanel.h"
#include "dialogs/PreferredScreen.h"
#include "dialogs/PrefsWindow.h"
#include "dialogs/SplitWindow.h"
#include "help/HelpWindow.h"
#include "library_window/LibraryWindow.h"
#include "review/PARwindow.h"
#include "study_window/ssWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

namespace {

// A part of a compound control (a list's cell editor, a popup's field) comes with its control.
bool partOfAControl(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(up) || qobject_cast<const QComboBox *>(up) ||
            qobject_cast<const QAbstractSpinBox *>(up))
            return true;
    }
    return false;
}

// The controls of the window a user could reach: shown, enabled and taking the focus. Labels are
// read, not changed.
QList<QWidget *> focusTakers(QWidget *window)
{
    QList<QWidget *> found;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->window() != window || !widget->isVisibleTo(window) || !widget->isEnabled() ||
            widget->focusPolicy() == Qt::NoFocus || widget->focusProxy() || qobject_cast<QLabel *>(widget) ||
            partOfAControl(widget, window))
            continue;
        found.append(widget);
    }
    return found;
}

// A radio button of a set in which one is on: the arrow keys choose among them, so Tab stops at
// one of the set.
QList<QAbstractButton *> radioSet(QWidget *widget)
{
    auto *radio = qobject_cast<QRadioButton *>(widget);
    if (!radio)
        return {};
    if (QButtonGroup *group = radio->group(); group && group->exclusive())
        return group->buttons();
    if (!radio->autoExclusive())
        return {};
    QList<QAbstractButton *> set;
    for (QRadioButton *other : radio->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly)) {
        if (other->autoExclusive() && !other->group())
            set.append(other);
    }
    return set;
}

// A control by its name, or by its kind and the name of the control it is part of.
QString nameOf(const QWidget *control)
{
    if (!control->objectName().isEmpty())
        return control->objectName();
    const QWidget *named = control->parentWidget();
    while (named && named->objectName().isEmpty())
        named = named->parentWidget();
    return QLatin1String(control->metaObject()->className()) + QStringLiteral(" in ") +
           (named ? named->objectName() : QString());
}

bool reached(QWidget *control, const std::set<QWidget *> &focused)
{
    for (QWidget *focus : focused) {
        if (focus == control || control->isAncestorOf(focus))
            return true;
    }
    for (QAbstractButton *other : radioSet(control)) {
        if (focused.count(other))
            return true;
    }
    return false;
}

// Presses Tab (Shift+Tab) once, then on until the focus comes back to where the first press
// took it (a grid entered by Tab is left from a cell), noting what had the focus on the way; the
// places passed, the last the one it came back to.
QStringList walkRound(QWidget *window, bool forward, std::set<QWidget *> &focused)
{
    pressTab(forward);
    const QString start = focusPlace();
    QStringList passed;
    for (int step = 0; step < 1000; ++step) {
        pressTab(forward);
        QWidget *focus = QApplication::focusWidget();
        passed.append(focusPlace());
        if (!focus || focus->window() != window)
            break;
        focused.insert(focus);
        if (passed.last() == start)
            return passed;
    }
    ADD_FAILURE() << "Tab did not come back to " << start.toStdString()
                  << "; its last steps: " << passed.mid(std::max(0, int(passed.size()) - 30)).join(u' ').toStdString();
    return passed;
}

// The places of `order` in the order a walk round passed them, from the first of `order`.
QStringList passedInOrder(const QStringList &passed, const QStringList &order)
{
    QStringList seen;
    for (const QString &place : passed) {
        if (order.contains(place) && !seen.contains(place))
            seen.append(place);
    }
    const qsizetype first = seen.indexOf(order.value(0));
    return first < 0 ? seen : seen.mid(first) + seen.mid(0, first);
}

// Every control of the window is reached both ways from where the window put the focus; Tab
// passes the controls of `order`, where the form gives one, in that order.
void checkEveryControlReached(QWidget *window, const QStringList &order = {})
{
    const QList<QWidget *> controls = focusTakers(window);
    if (controls.isEmpty())
        return;
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != window) {
        QTest::keyClick(window, Qt::Key_Tab);
        ASSERT_TRUE(QApplication::focusWidget());
    }
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "Tab" : "Shift+Tab");
        std::set<QWidget *> focused;
        const QStringList passed = walkRound(window, forward, focused);
        if (forward && !order.isEmpty()) {
            EXPECT_EQ(passedInOrder(passed, order), order);
        }
        QStringList missed;
        for (QWidget *control : controls) {
            if (!reached(control, focused))
                missed.append(nameOf(control));
        }
        EXPECT_EQ(missed, QStringList());
    }
}

void showPage(QWidget *window, int page)
{
    QTabBar *bar = control<TabPanel>(window, "TabPanel1")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    QApplication::processEvents();
    ASSERT_EQ(control<TabPanel>(window, "TabPanel1")->currentIndex(), page);
}

PrefsWindow *shownPreferences()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *prefs = qobject_cast<PrefsWindow *>(top); prefs && prefs->isVisible())
            return prefs;
    }
    return nullptr;
}

struct EveryControlByTab : LibraryWindowFixture {
    void SetUp() override
    {
        writeLibrary({"INSERT INTO Stocks (StockTicker, Name) VALUES ('ABC', 'Abc Corp')"});
        start();
    }
    void TearDown() override
    {
        if (PrefsWindow *prefs = shownPreferences())
            prefs->close();
        delete HelpWindow::existing();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST_F(EveryControlByTab, TabReachesEveryControlOfEveryWindowAndPage)
{
    std::unique_ptr<ssWindow> study;
    std::unique_ptr<CARwindow> comparison;
    const auto shownStudy = [&study](int page) -> QWidget * {
        if (!study) {
            study = std::make_unique<ssWindow>(sampleStudy("steady-grower"));
            study->show();
        }
        showPage(study.get(), page);
        return study.get();
    };
    const auto shownPreferencesPage = [this](int page) -> QWidget * {
        if (!shownPreferences())
            chooseMenuItem(*window, "Preferences");
        PrefsWindow *prefs = shownPreferences();
        if (prefs)
            showPage(prefs, page);
        return prefs;
    };
    // Each opens a window, or a page of one, and answers the window.
    // Each opens a window, or a page of one, and answers the window; where the form orders its
    // controls, the order Tab keeps among some of them.
    const struct {
        const char *name;
        std::function<QWidget *()> open;
        QStringList order = {};
    } shown[] = {
        {"library window", [this] { return static_cast<QWidget *>(window); }},
        {"study window, Company Data", [&] { return shownStudy(0); }},
        {"study window, Graph", [&] { return shownStudy(1); }},
        {"study window, Analysis",
         [&] { return shownStudy(2); },
         {"efHighPrice", "efAveHighPE", "efProjEPS", "efLowPrice", "bt5yrYield", "efPriceVariant"}},
        {"study window, Performance", [&] { return shownStudy(3); }},
        {"study window, Data Graphs", [&] { return shownStudy(4); }},
        {"study window, Reports", [&] { return shownStudy(5); }},
        {"study window, Position", [&] { return shownStudy(6); }},
        {"study window, Extended Data", [&] { return shownStudy(7); }},
        {"study window, MRV Score", [&] { return shownStudy(8); }},
        {"comparison window",
         [&] {
             study.reset();
             comparison = std::make_unique<CARwindow>();
             comparison->show();
             return static_cast<QWidget *>(comparison.get());
         }},
        {"help window",
         [&] {
             comparison.reset();
             chooseMenuItem(*window, "HelpMRVHelp");
             return static_cast<QWidget *>(HelpWindow::existing());
         }},
        {"Preferences, General",
         [&] {
             if (HelpWindow *help = HelpWindow::existing())
                 help->close();
             return shownPreferencesPage(0);
         }},
        {"Preferences, Stock Data",
         [&] { return shownPreferencesPage(1); },
         {"pbSSGdatafiles", "efSSGdataPath", "efEmail2", "efPassword2", "cbshowtyping2", "cbupdatequote"}},
        {"Preferences, Graph", [&] { return shownPreferencesPage(2); }},
        {"Preferences, Comparisons", [&] { return shownPreferencesPage(3); }},
    };
    for (const auto &s : shown) {
        SCOPED_TRACE(s.name);
        QWidget *opened = s.open();
        ASSERT_TRUE(opened);
        checkEveryControlReached(opened, s.order);
    }
}

// The same for the windows the library and study windows open, and the dialogs that wait for an
// answer, walked while they wait.
TEST_F(EveryControlByTab, TabReachesEveryControlOfTheWindowsAndDialogsOpenedFromThem)
{
    const auto shownTop = [](const char *className) -> QWidget * {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->inherits(className))
                return top;
        }
        return nullptr;
    };
    const std::unique_ptr<PARwindow> review = shownReview(rowsOfStudies(3));
    const struct {
        const char *name;
        std::function<QWidget *()> open;
        QStringList order = {};
    } windows[] = {{"portfolio review", [&] { return static_cast<QWidget *>(review.get()); }},
                   {"Stock Quote",
                    [&] {
                        chooseMenuItem(*window, "HelpStockQuote");
                        return shownTop("StockQuote");
                    },
                    {"ticker", "QuoteText", "PushButton1", "efYrRange"}},
                   {"Reorder Portfolios",
                    [&] {
                        chooseMenuItem(*window, "EditReorder");
                        return shownTop("PortfolioListWindow");
                    },
                    {"PortfolioList", "InvestmentList", "SaveButton", "CancelButton"}},
                   {"About", [&] {
                        chooseMenuItem(*window, "FileAboutMerivane");
                        return shownTop("AboutWindow");
                    }}};
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name);
        QWidget *opened = w.open();
        ASSERT_TRUE(opened);
        checkEveryControlReached(opened, w.order);
        opened->close();
    }

    ssWindow study(sampleStudy("steady-grower"));
    study.show();
    QApplication::setActiveWindow(&study);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&study));
    const struct {
        const char *name;
        QDialog *dialog;
        int page; // the study window's page that offers it
        std::function<void()> open;
        QStringList order = {};
    } dialogs[] = {
        {"Stock Split",
         &SplitWindow::instance(),
         0,
         [&] { EXPECT_TRUE(chooseMenuItem(study, "DataStockSplit")); },
         {"efNewShares", "efOldShares"}},
        {"Preferred Procedure", &PreferredScreen::instance(), 1,
         [&] {
             QWidget *link = control(study, "StaticText2");
             link->setFocus(Qt::TabFocusReason);
             QTest::keyClick(link, Qt::Key_Return);
         }},
    };
    for (const auto &d : dialogs) {
        SCOPED_TRACE(d.name);
        showPage(&study, d.page);
        whenShown([&d] {
            checkEveryControlReached(d.dialog, d.order);
            control<QPushButton>(d.dialog, "PushButton1")->click();
        });
        d.open();
        EXPECT_FALSE(d.dialog->isVisible());
    }
}
