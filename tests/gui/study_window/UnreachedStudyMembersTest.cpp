#include "Controls.h"
#include "FixtureHttpServer.h"
#include "LibraryWindowFixture.h"
#include "RecordingSurface.h"
#include "SqlHelpers.h"
#include "StudyFixtures.h"
#include "StudyWindowUnreached.h"
#include "StudyWindows.h"
#include "app/Application.h"
#include "controls/FormControls.h"
#include "controls/FormList.h"
#include "controls/TabPanel.h"
#include "services/Endpoints.h"
#include "services/Reachability.h"
#include "study_window/ssWindow.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;
using Unreached = StudyWindowUnreached;

namespace {

// A study window showing the steady grower (NWI), opened as at start-up, with the outside services
// at the fixture server. Nothing in the program calls what these tests call.
struct UnreachedStudyMembers : LibraryWindowFixture {
    FixtureHttpServer server;
    endpoints::ScopedEndpoints local{server.origin()};
    reachability::ScopedReachability online{true};
    std::unique_ptr<ssWindow> w;

    void SetUp() override
    {
        start();
        w = std::make_unique<ssWindow>(sampleStudy("steady-grower"));
        w->show();
        ASSERT_EQ(w->studyLines()[line::TickerSymbol], u"NWI");
        ASSERT_FALSE(w->hasUnsavedChanges());
    }

    void TearDown() override
    {
        w->document().setModified(false);
        w.reset();
    }

    QString description() const { return control<QPlainTextEdit>(*w, "efDescription")->toPlainText(); }
    QString companyName() const { return control<QLineEdit>(*w, "efCompanyName")->text(); }
    // The form's controls that carry a help tag, each with it.
    QStringList helpTags() const
    {
        QStringList tags;
        for (const QWidget *control : w->centralWidget()->findChildren<QWidget *>()) {
            if (!control->toolTip().isEmpty())
                tags << control->objectName() + u'=' + control->toolTip();
        }
        return tags;
    }
};

} // namespace

TEST_F(UnreachedStudyMembers, TheCompanyRecordFillsTheDescriptionOnlyFromARecord)
{
    const QString target = u"/1.0/stock/NWI/company"_s;
    const QString before = description();
    const struct {
        int status;
        const char *reply;
        const char *description; // nullptr: unchanged
    } cases[] = {
        {200, R"({"description":"Makes <b>gauges</b>.","CEO":"Ann Lee","website":"https://nwi.example"})",
         "Makes <b>gauges</b>.\nCEO: Ann Lee\nWeb Site: https://nwi.example"},
        {200, "Unknown Symbol", nullptr},
        {200, R"({"description":"Makes gauges.","CEO":null,"website":"w"})", nullptr},
        {500, R"({"description":"D","CEO":"C","website":"W"})", nullptr},
    };
    for (const auto &c : cases) {
        control<QPlainTextEdit>(*w, "efDescription")->setPlainText(before);
        w->document().setModified(false);
        server.requested.clear();
        server.serve(target, {c.status, c.reply});
        Unreached::getDescription(*w);
        auto *wheel = control<ProgressWheel>(*w, "progresswheel2");
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requested.contains(target) && wheel->isHidden(); }, 10000))
            << c.reply;
        EXPECT_EQ(description(), c.description ? QString::fromUtf8(c.description) : before) << c.reply;
        EXPECT_EQ(w->hasUnsavedChanges(), c.description != nullptr) << c.reply;
    }
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << "a look-up nobody asked for fails quietly";

    control<QLineEdit>(*w, "efTickerSymbol")->clear();
    server.requested.clear();
    Unreached::getDescription(*w);
    EXPECT_EQ(app.prompts.messages, QStringList{u"Enter stock ticker symbol before fetching quote"_s});
    QTest::qWait(50);
    EXPECT_TRUE(server.requested.isEmpty());
}

TEST_F(UnreachedStudyMembers, TheCompanyNameIsTheFirstSymbolBeginningWithTheTicker)
{
    execAll(App->symbolsDb(), {"DELETE FROM SymbolsList", "INSERT INTO SymbolsList VALUES ('NWIX', 'Northwind Extra')",
                               "INSERT INTO SymbolsList VALUES ('O''K', 'Okay Corp')"});
    const struct {
        const char *ticker;
        const char *name; // nullptr: unchanged
    } cases[] = {{"NWI", "Northwind Extra"}, {"ZZZ", nullptr}, {"O'K", "Okay Corp"}, {"", "Northwind Extra"}};
    for (const auto &c : cases) {
        control<QLineEdit>(*w, "efCompanyName")->setText(u"Before"_s);
        control<QLineEdit>(*w, "efTickerSymbol")->setText(QString::fromUtf8(c.ticker));
        w->document().setModified(false);
        Unreached::getCompanyName(*w);
        const QString expected = c.name ? QString::fromUtf8(c.name) : u"Before"_s;
        EXPECT_EQ(companyName(), expected) << c.ticker;
        EXPECT_EQ(w->studyLines()[line::StudyCompanyName], expected) << c.ticker;
        EXPECT_EQ(w->hasUnsavedChanges(), c.name != nullptr) << c.ticker;
    }
}

TEST_F(UnreachedStudyMembers, HidingHelpTagsEmptiesThemOnlyWhileTheyAreSwitchedOn)
{
    App->settings().MyHelpTag = true;
    w = std::make_unique<ssWindow>(sampleStudy("steady-grower"));
    const QStringList shown = helpTags();
    ASSERT_FALSE(shown.isEmpty()) << "the form gives help tags";

    App->settings().MyHelpTag = false;
    Unreached::hideHelpTags(*w);
    EXPECT_EQ(helpTags(), shown) << "with help tags off, nothing changes";

    App->settings().MyHelpTag = true;
    Unreached::hideHelpTags(*w);
    EXPECT_EQ(helpTags(), QStringList());
}

// The graph page alone, by the command no menu lists, and once for each copy on one page.
TEST_F(UnreachedStudyMembers, TheGraphPagePrintsOnceForEachCopyOnOnePage)
{
    RecordingSurface once;
    Unreached::printGraph(*w, once);
    ASSERT_FALSE(once.texts.isEmpty());
    for (int copies : {1, 3}) {
        RecordingSurface page;
        page.copyCount = copies;
        Unreached::doPrinting(*w, page);
        EXPECT_EQ(page.pages, 1) << copies;
        EXPECT_EQ(page.texts.size(), copies * once.texts.size()) << copies;
        EXPECT_EQ(page.marks.size(), copies * once.marks.size()) << copies;
        EXPECT_EQ(page.texts.last().text, once.texts.last().text) << "each copy is the whole page";
    }

    app.prompts.printTo.enqueue(QString());
    Unreached::printFront(*w);
    ASSERT_EQ(app.prompts.recordings.size(), 1);
    const RecordingSurface &front = *app.prompts.recordings.last();
    EXPECT_EQ(front.pages, 1);
    EXPECT_EQ(front.texts.size(), once.texts.size());
    EXPECT_EQ(front.marks.size(), once.marks.size());
    EXPECT_FALSE(w->hasUnsavedChanges());
}

TEST_F(UnreachedStudyMembers, ThePriceChartPagePrintsTheTitleOverABlankFrame)
{
    Unreached::printPriceChart(*w);
    EXPECT_TRUE(app.prompts.recordings.isEmpty()) << "a cancelled dialog prints nothing";

    app.prompts.printTo.enqueue(QString());
    Unreached::printPriceChart(*w);
    ASSERT_EQ(app.prompts.recordings.size(), 1);
    const RecordingSurface &page = *app.prompts.recordings.last();
    EXPECT_EQ(page.pages, 1);
    EXPECT_TRUE(page.marks.isEmpty()) << "nothing draws the chart";
    ASSERT_EQ(page.texts.size(), 1);
    const RecordingSurface::Text &title = page.texts.first();
    EXPECT_EQ(title.text, u"Northwind Instruments Inc  (NWI)"_s);
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.size, 14);
    EXPECT_EQ(title.y, 30);
    RecordingSurface ruler;
    ruler.bold = true;
    ruler.textSize = 14;
    EXPECT_EQ(title.x, std::trunc(page.width() / 2) - std::trunc(ruler.textWidth(title.text) / 2));
    EXPECT_FALSE(w->hasUnsavedChanges());
}

TEST_F(UnreachedStudyMembers, TheVariantHistoryFillRunsThePeriodsUpwardsAndLeavesTheLatestSales)
{
    QTabBar *tabs = control<TabPanel>(*w, "TabPanel1")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(ssWindow::PageExtendedData).center());
    auto *history = control<FormList>(*w, "lbPRTdata");
    ASSERT_EQ(history->cell(0, 0), u"3-24");
    ASSERT_EQ(history->cell(0, 1), u"1322.00");
    ASSERT_EQ(control<FormList>(*w, "lbQtrPRT")->cell(0, 0), u"3-24");

    Unreached::fillQrtlyPRTtable2(*w);
    EXPECT_EQ(control<FormList>(*w, "lbQtrPRT")->cell(0, 0), u"3-2024");
    // Row 0 keeps its period, the latest quarter's now on the Performance page; rows 0 to 7 keep
    // their sales.
    const struct {
        int row;
        const char *period;
        const char *sales;
        const char *pretax;
    } rows[] = {{0, "3-24", "1322.00", "158.6"},
                {1, "6-2019", "1290.00", "154.8"},
                {7, "12-2020", "1120.00", "134.4"},
                {8, "3-2021", "1080.8", "129.7"},
                {19, "12-2023", "896.0", "107.5"}};
    for (const auto &r : rows) {
        EXPECT_EQ(history->cell(r.row, 0), QString::fromUtf8(r.period)) << r.row;
        EXPECT_EQ(history->cell(r.row, 1), QString::fromUtf8(r.sales)) << r.row;
        EXPECT_EQ(history->cell(r.row, 2), QString::fromUtf8(r.pretax)) << r.row;
    }
    EXPECT_EQ(w->nextQuarterMonth(), u"6");
    EXPECT_EQ(w->studyLines()[line::OlderQuarterSales], u"896.00") << "a fill stores nothing";
    EXPECT_FALSE(w->hasUnsavedChanges());
}

TEST_F(UnreachedStudyMembers, TheSecondWheelTimerHidesTheWheelAndCountsTheQuartersAgain)
{
    QTimer *timer = Unreached::timerProgressWheel2(*w);
    EXPECT_EQ(timer->objectName(), u"TimerProgressWheel2");
    EXPECT_EQ(timer->interval(), 3500);
    EXPECT_FALSE(timer->isActive()) << "nothing starts it";
    ASSERT_TRUE(w->document().quartersReported()) << "the study has a quarter after its fiscal year";

    w->document().setQuartersReported(false);
    auto *wheel = control<ProgressWheel>(*w, "progresswheel2");
    wheel->show();
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    EXPECT_TRUE(wheel->isHidden());
    EXPECT_TRUE(w->document().quartersReported());
}
