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
#include "controls/ColourSample.h"
#include "controls/LinkLabel.h"
#include "controls/TabPanel.h"
#include "dialogs/PreferredScreen.h"
#include "dialogs/PrefsWindow.h"
#include "dialogs/SplitWindow.h"
#include "help/HelpWindow.h"
#include "library_window/LibraryWindow.h"
#include "review/PARwindow.h"
#include "services/StudyRequest.h"
#include "study_window/ssWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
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

// A part of a compound control (a list's cell editor, a popup's field, a field's clear button, a
// tab bar's scroll arrows) comes with its control.
bool partOfAControl(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(up) || qobject_cast<const QComboBox *>(up) ||
            qobject_cast<const QAbstractSpinBox *>(up) || qobject_cast<const QLineEdit *>(up) ||
            qobject_cast<const QTabBar *>(up))
            return true;
    }
    return false;
}

// A button, drawn or not, is there to be pressed: it counts whatever its focus policy, as one Tab
// never reaches is the fault looked for. Left out: the Graph page's drawn scale buttons, which its
// Graph menu repeats, and the help window's headings, which press nothing.
bool pressable(QWidget *widget)
{
    static const QStringList reachedOtherwise = {"GraphPlus",  "GraphMinus",  "SalesPlus", "SalesMinus",
                                                 "PretaxPlus", "PretaxMinus", "CashPlus",  "CashMinus"};
    if (reachedOtherwise.contains(widget->objectName()))
        return false;
    if (auto *button = qobject_cast<QPushButton *>(widget);
        button && (button->text() == u"Topics" || button->text() == u"Help Text"))
        return false;
    if (qobject_cast<QAbstractButton *>(widget))
        return true;
    QAccessibleInterface *described = QAccessible::queryAccessibleInterface(widget);
    return described && described->role() == QAccessible::Button;
}

// The controls of the window a user could reach: shown, enabled and taking the focus, or there to
// be pressed. Labels are read, not changed, but for a label that stands for a command.
QList<QWidget *> focusTakers(QWidget *window)
{
    QList<QWidget *> found;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->window() != window || !widget->isVisibleTo(window) || !widget->isEnabled() ||
            (widget->focusPolicy() == Qt::NoFocus && !pressable(widget)) || widget->focusProxy() ||
            (qobject_cast<QLabel *>(widget) && !qobject_cast<LinkLabel *>(widget)) || partOfAControl(widget, window))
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

    // Preferences from the library window's menu, at that page.
    QWidget *preferencesPage(int page)
    {
        if (!shownPreferences())
            chooseMenuItem(*window, "Preferences");
        PrefsWindow *prefs = shownPreferences();
        if (prefs)
            showPage(prefs, page);
        return prefs;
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
             return preferencesPage(0);
         }},
        {"Preferences, Stock Data",
         [&] { return preferencesPage(1); },
         {"pbSSGdatafiles", "efSSGdataPath", "efEmail2", "efPassword2", "cbshowtyping2", "cbupdatequote"}},
        {"Preferences, Graph",
         [&] { return preferencesPage(2); },
         {"eRectangle", "sRectangle", "pRectangle", "cRectangle", "PushButton1", "PushButton2"}},
        {"Preferences, Comparisons", [&] { return preferencesPage(3); }},
    };
    for (const auto &s : shown) {
        SCOPED_TRACE(s.name);
        QWidget *opened = s.open();
        ASSERT_TRUE(opened);
        checkEveryControlReached(opened, s.order);
    }
}

// The controls that answered only the mouse: Tab and Shift+Tab reach each, and Space and Return
// on it open what a click opens, in its window, which stays open.
TEST_F(EveryControlByTab, ColourSamplesAndFetchSsgAnswerTabSpaceAndReturn)
{
    App->settings().DataService = QStringLiteral("NAIC"); // with no account: the fetch says so at once
    // Space or Return on the sample opens the picker at its colour, and the colour chosen is shown.
    const auto picksAColour = [this](const char *place) {
        return [this, place](Qt::Key key) {
            const auto *sample = control<ColourSample>(shownPreferences(), place);
            ASSERT_TRUE(sample);
            const QColor was = sample->colour();
            const QColor chosen = key == Qt::Key_Space ? QColor(10, 20, 30) : QColor(200, 100, 50);
            app.prompts.colours.enqueue(chosen);
            QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_EQ(app.prompts.startingColours, QList<QColor>{was});
            EXPECT_EQ(sample->colour(), chosen);
        };
    };
    const struct {
        const char *place;
        int page;                           // of Preferences; none for the library window
        std::function<void(Qt::Key)> press; // presses the key and checks what it opened
    } controls[] = {
        {"pbFetchSSG", -1,
         [this](Qt::Key key) {
             QTest::keyClick(QApplication::focusWidget(), key);
             EXPECT_EQ(app.prompts.messages, QStringList{studydata::kMissingLogin});
         }},
        {"eRectangle", 2, picksAColour("eRectangle")},
        {"sRectangle", 2, picksAColour("sRectangle")},
        {"pRectangle", 2, picksAColour("pRectangle")},
        {"cRectangle", 2, picksAColour("cRectangle")},
        {"CARrectangle", 3, picksAColour("CARrectangle")},
    };
    const auto reachAndPress = [this](const auto &c, Qt::Key key) {
        const QString place = QLatin1String(c.place);
        const QPointer<QWidget> opened = c.page < 0 ? static_cast<QWidget *>(window) : preferencesPage(c.page);
        ASSERT_TRUE(opened);
        QApplication::setActiveWindow(opened);
        ASSERT_TRUE(QTest::qWaitForWindowActive(opened));
        if (!QApplication::focusWidget())
            QTest::keyClick(opened, Qt::Key_Tab);
        for (int step = 0; step < 60 && focusPlace() != place; ++step)
            pressTab();
        ASSERT_EQ(focusPlace(), place) << "Tab never reached it";
        pressTab();
        pressTab(false);
        ASSERT_EQ(focusPlace(), place) << "Shift+Tab did not come back to it";

        app.prompts.messages.clear();
        app.prompts.startingColours.clear();
        c.press(key);
        QApplication::processEvents();
        ASSERT_TRUE(opened && opened->isVisible()) << "the key closed its window";
        EXPECT_EQ(focusPlace(), place);
    };
    for (const auto &c : controls) {
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            SCOPED_TRACE(testing::Message() << c.place << (key == Qt::Key_Space ? ", Space" : ", Return"));
            reachAndPress(c, key);
        }
    }
}

// A sample the keyboard reaches shows that it has the focus, on a light and on a dark desktop, and
// shows its colour as before.
TEST_F(EveryControlByTab, AFocusedColourSampleShowsItInLightAndDarkThemes)
{
    QPalette dark;
    for (auto [role, colour] : {std::pair{QPalette::Window, QColor(53, 53, 53)},
                                {QPalette::WindowText, QColor(230, 230, 230)},
                                {QPalette::Button, QColor(53, 53, 53)},
                                {QPalette::ButtonText, QColor(230, 230, 230)},
                                {QPalette::Highlight, QColor(42, 130, 218)}})
        dark.setColor(role, colour);
    const QPalette light = QApplication::palette();
    const struct {
        const char *place;
        int page;
    } samples[] = {{"eRectangle", 2}, {"sRectangle", 2}, {"pRectangle", 2}, {"cRectangle", 2}, {"CARrectangle", 3}};
    for (const QPalette &palette : {light, dark}) {
        QApplication::setPalette(palette);
        for (const auto &c : samples) {
            SCOPED_TRACE(testing::Message() << c.place << (&palette == &light ? ", light" : ", dark"));
            QWidget *prefs = preferencesPage(c.page);
            ASSERT_TRUE(prefs);
            QApplication::setActiveWindow(prefs);
            ASSERT_TRUE(QTest::qWaitForWindowActive(prefs));
            auto *sample = control<ColourSample>(prefs, c.place);
            ASSERT_TRUE(sample);
            // The focus comes by the keys, as the platform shows it only then.
            for (int step = 0; step < 60 && !sample->hasFocus(); ++step)
                pressTab();
            ASSERT_TRUE(sample->hasFocus());
            const QImage focused = sample->grab().toImage();
            pressTab();
            ASSERT_FALSE(sample->hasFocus());
            const QImage plain = sample->grab().toImage();
            EXPECT_NE(plain, focused);
            const QPoint middle = plain.rect().center();
            EXPECT_EQ(plain.pixelColor(middle), sample->colour());
            EXPECT_EQ(focused.pixelColor(middle), sample->colour());
        }
    }
    QApplication::setPalette(light);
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
