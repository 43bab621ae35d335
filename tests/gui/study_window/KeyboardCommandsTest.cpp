// Every command of the study window reaches the keyboard: Tab and Shift+Tab bring the focus to the
// toolbar's items, the Reports page's buttons, the Graph page's link and the arrows and buttons
// of the pages, each shows it has the focus, and Space, Return or Enter then runs the command.
// Print, menu item or toolbar item, is greyed where the page has nothing of its own to print.
#include "Controls.h"
#include "KeyPresses.h"
#include "RecordingWebWindowOpener.h"
#include "ScriptedPrompts.h"
#include "ShownStudyWindow.h"
#include "StudyFixtures.h"
#include "app/Application.h"
#include "controls/FormList.h"
#include "controls/TabPanel.h"
#include "dialogs/PreferredScreen.h"
#include "menus/MenuBar.h"
#include "menus/Toolbar.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

struct KeyboardCommands : ShownStudyWindow {
    ScriptedPrompts &answers = app.prompts;

    void show(ssWindow::Page page)
    {
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(page);
        QApplication::processEvents();
    }

    // Every place Tab (or Shift+Tab) brings the focus to from `start`, until it comes back there.
    QStringList round(QWidget *start, bool forward)
    {
        start->setFocus(Qt::TabFocusReason);
        const QString from = focusPlace();
        QStringList seen;
        for (int step = 0; step < 400; ++step) {
            pressTab(forward);
            if (focusPlace() == from)
                return seen;
            seen.append(focusPlace());
        }
        ADD_FAILURE() << "the focus never came back to " << from.toStdString();
        return seen;
    }

    // Presses Tab until the named place has the focus; false when the round passes it by.
    bool tabTo(const QString &place, bool forward = true)
    {
        for (int step = 0; step < 400 && focusPlace() != place; ++step)
            pressTab(forward);
        return focusPlace() == place;
    }

    QWidget *toolbarButton(const char *item)
    {
        auto *bar = control<MRVtoolbar>(w, "MRVtoolbar1");
        return bar->widgetForAction(bar->item(QLatin1String(item)));
    }
};

QStringList reversed(QStringList list)
{
    std::reverse(list.begin(), list.end());
    return list;
}

// The places of `wanted` in `round`, in the round's order.
QStringList inRound(const QStringList &round, const QStringList &wanted)
{
    QStringList found;
    for (const QString &place : round) {
        if (wanted.contains(place))
            found.append(place);
    }
    return found;
}

} // namespace

TEST_F(KeyboardCommands, TabReachesTheToolbarAndEachPagesCommandsAndShiftTabWalksTheSameWayBack)
{
    w.Loaddata(sampleStudy("steady-grower"));
    const QStringList toolbar = {"QuoteButton", "WebButton", "PrintButton"};
    const struct {
        ssWindow::Page page;
        const char *start;
        QStringList commands; // the page's own, in the round's order
        QStringList toolbar;  // the items enabled there
    } pages[] = {
        {ssWindow::PageCompanyData, "efTickerSymbol", {"btpreparer"}, toolbar},
        {ssWindow::PageGraph, "EstSalesGrowth", {"StaticText2"}, toolbar},
        {ssWindow::PageReports,
         "BevelButton5",
         {"bbPrintReports", "BevelButton2", "BevelButton3", "BevelButton4"},
         {"QuoteButton", "WebButton"}},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.start);
        show(p.page);
        const QStringList forward = round(control(w, p.start), true);
        EXPECT_EQ(inRound(forward, p.commands), p.commands);
        EXPECT_EQ(inRound(forward, toolbar), p.toolbar) << forward.join(u' ').toStdString();
        EXPECT_EQ(round(control(w, p.start), false), reversed(forward));
    }
}

// The toolbar's items take Space, Return and keypad Enter, each as a click.
TEST_F(KeyboardCommands, SpaceReturnAndEnterOnAToolbarItemRunItsCommand)
{
    RecordingWebWindowOpener web;
    const struct {
        const char *item;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<void()> done;
    } cases[] = {
        {"QuoteButton", Qt::Key_Space, Qt::NoModifier,
         [&] { EXPECT_EQ(answers.messages, QStringList{"Enter stock ticker symbol before fetching quote"}); }},
        {"WebButton", Qt::Key_Return, Qt::NoModifier,
         [&] {
             ASSERT_EQ(web.opened.size(), 1);
             EXPECT_EQ(web.opened[0].ticker, "");
             EXPECT_EQ(web.opened[0].size, w.size());
         }},
        {"PrintButton", Qt::Key_Enter, Qt::KeypadModifier,
         [&] { EXPECT_EQ(answers.printSettings.size(), 1) << "the print dialog showed"; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        answers.messages.clear();
        answers.printSettings.clear();
        web.opened.clear();
        control(w, "efTickerSymbol")->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(tabTo(QLatin1String(c.item), false));
        EXPECT_EQ(QApplication::focusWidget(), toolbarButton(c.item));
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        c.done();
    }
}

// The Stock Summary and Company Performance reports, and the three others, print from the keys.
TEST_F(KeyboardCommands, TheReportsPagesButtonsPrintTheirReportsFromTheKeys)
{
    w.Loaddata(sampleStudy("steady-grower"));
    show(ssWindow::PageReports);
    const struct {
        const char *button;
        Qt::Key key;
        int pages;
        QString lastPageShows; // empty for the graph page, a picture
    } rows[] = {
        {"BevelButton5", Qt::Key_Space, 1, "ANNUAL DATA"},
        {"bbPrintReports", Qt::Key_Return, 1, ""},
        {"BevelButton2", Qt::Key_Space, 1, "2  EVALUATING MANAGEMENT"},
        {"BevelButton3", Qt::Key_Enter, 2, "2  EVALUATING MANAGEMENT"},
        {"BevelButton4", Qt::Key_Return, 1, "S A L E S"},
    };
    control<TabPanel>(w, "TabPanel1")->tabBar()->setFocus(Qt::TabFocusReason);
    for (const auto &r : rows) {
        SCOPED_TRACE(r.button);
        pressTab();
        ASSERT_EQ(focusPlace(), r.button) << "Tab walks the rows from the top";
        answers.printTo.enqueue(QString());
        const qsizetype before = answers.recordings.size();
        QTest::keyClick(QApplication::focusWidget(), r.key);
        ASSERT_EQ(answers.recordings.size(), before + 1) << "nothing printed";
        const RecordingSurface &job = *answers.recordings.last();
        EXPECT_EQ(job.pages, r.pages);
        if (!r.lastPageShows.isEmpty()) {
            EXPECT_TRUE(std::any_of(job.texts.begin(), job.texts.end(), [&](const RecordingSurface::Text &t) {
                return t.text == r.lastPageShows && t.page == r.pages;
            }));
        }
    }
    EXPECT_TRUE(answers.messages.isEmpty());
}

// Where the page has no printout of its own, Print is greyed in the menu and on the toolbar, and
// Ctrl+P shows no print dialog; on the five pages that print, both are enabled.
TEST_F(KeyboardCommands, PrintIsGreyedWhereThePageHasNothingToPrint)
{
    w.Loaddata(sampleStudy("steady-grower"));
    QAction *toolbarPrint = control<MRVtoolbar>(w, "MRVtoolbar1")->item(QStringLiteral("PrintButton"));
    for (int page = ssWindow::PageCompanyData; page <= ssWindow::PageScore; ++page) {
        SCOPED_TRACE(page);
        show(ssWindow::Page(page));
        const bool prints = page <= ssWindow::PageDataGraphs;
        MenuBar::of(&w)->prepare();
        EXPECT_EQ(MenuBar::of(&w)->item(QStringLiteral("FilePrintPage"))->isEnabled(), prints);
        EXPECT_EQ(toolbarPrint->isEnabled(), prints);
        if (prints)
            continue;
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(answers.printSettings.isEmpty()) << "no print dialog";
    }
}

// The Graph and Performance pages' links, the arrows beside the preparer and the average yield, and
// the Extended Data page's Add Quarter answer Space and Return as they answer the mouse.
TEST_F(KeyboardCommands, TheLinkArrowsAndButtonsOfThePagesAnswerTheirKeys)
{
    w.Loaddata(sampleStudy("steady-grower"));
    App->settings().Preparer = QStringLiteral("Ann Lee");
    bool preferredShown = false;
    const struct {
        ssWindow::Page page;
        const char *from; // the control next to it in the round
        bool forward;     // Tab from there, or Shift+Tab
        const char *command;
        Qt::Key key;
        std::function<void()> arrange;
        std::function<void()> done;
    } cases[] = {
        {ssWindow::PageGraph, "EstEPSGrowth", true, "StaticText2", Qt::Key_Return,
         [&] {
             whenShown([&] {
                 preferredShown = PreferredScreen::instance().isVisible();
                 control<QPushButton>(PreferredScreen::instance(), "PushButton1")->click();
             });
         },
         [&] { EXPECT_TRUE(preferredShown); }},
        {ssWindow::PagePerformance, "EditField4", true, "stEditData", Qt::Key_Space, [] {},
         [this] { EXPECT_EQ(control<TabPanel>(w, "TabPanel1")->currentIndex(), ssWindow::PageExtendedData); }},
        {ssWindow::PageCompanyData, "efPreparer", true, "btpreparer", Qt::Key_Space,
         [this] { control<QLineEdit>(w, "efPreparer")->clear(); },
         [this] {
             EXPECT_EQ(control<QLineEdit>(w, "efPreparer")->text(), "Ann Lee");
             EXPECT_EQ(w.studyLines()[study::line::PreparedBy], "Ann Lee");
         }},
        {ssWindow::PageAnalysis, "efPriceVariant", false, "bt5yrYield", Qt::Key_Space, [] {},
         [this] {
             EXPECT_TRUE(control(w, "efAvePayout")->isVisible());
             EXPECT_EQ(focusPlace(), "efAvePayout");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        QApplication::setActiveWindow(&w);
        show(c.page);
        control(w, c.from)->setFocus(Qt::TabFocusReason);
        pressTab(c.forward);
        ASSERT_EQ(focusPlace(), c.command);
        c.arrange();
        QTest::keyClick(QApplication::focusWidget(), c.key);
        c.done();
    }

    // Add Quarter moves the quarters a row down, under the next quarter's label.
    show(ssWindow::PageExtendedData);
    auto *quarters = control<FormList>(w, "lbPRTdata");
    const QString newest = quarters->cell(0, 0);
    startEditing(control<FormList>(w, "lbExtended"), 0, 1);
    pressTab(false);
    ASSERT_EQ(focusPlace(), "BevelButton1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(quarters->cell(1, 0), newest);
    EXPECT_NE(quarters->cell(0, 0), newest);
}

// A control the keyboard reaches shows that it has the focus, on a light and on a dark desktop.
TEST_F(KeyboardCommands, AFocusedButtonOrLinkShowsItHasTheFocusInLightAndDarkThemes)
{
    QPalette dark;
    for (auto [role, colour] : {std::pair{QPalette::Window, QColor(53, 53, 53)},
                                {QPalette::WindowText, QColor(230, 230, 230)},
                                {QPalette::Base, QColor(35, 35, 35)},
                                {QPalette::Button, QColor(53, 53, 53)},
                                {QPalette::ButtonText, QColor(230, 230, 230)},
                                {QPalette::Highlight, QColor(42, 130, 218)}})
        dark.setColor(role, colour);
    const QPalette light = QApplication::palette();
    const struct {
        ssWindow::Page page;
        const char *place;
    } controls[] = {
        {ssWindow::PageCompanyData, "WebButton"},
        {ssWindow::PageGraph, "StaticText2"},
        {ssWindow::PageReports, "BevelButton5"},
        {ssWindow::PageCompanyData, "btpreparer"},
    };
    for (const QPalette &palette : {light, dark}) {
        QApplication::setPalette(palette);
        for (const auto &c : controls) {
            SCOPED_TRACE(c.place);
            show(c.page);
            // The focus comes by the keys, as the platform shows it only then.
            ASSERT_TRUE(tabTo(QLatin1String(c.place)));
            QWidget *shown = QApplication::focusWidget();
            const QImage focused = shown->grab().toImage();
            pressTab();
            ASSERT_FALSE(shown->hasFocus());
            EXPECT_NE(shown->grab().toImage(), focused);
        }
    }
    QApplication::setPalette(light);
}
