/*
 * Drives the Data & Graphs page of a shown study window through real clicks, keys and menu
 * commands, then checks what the page lists and what its canvases paint. A test usually loads a
 * sample study with open(), picks a chart with chooseChart(), and compares three views of the same
 * data sets: the canvas's sets, the rows of "series" and the rows of "values". Picture checks read
 * pixels from the last painted image, so they repaint first wherever the image could be stale.
 * Prompts are answered from queues in `answers`, which must be filled before the click that opens
 * the prompt.
 */
#include "Controls.h"
#include "MenuCommands.h"
#include "ScriptedPrompts.h"
#include "ShownStudyWindow.h"
#include "StudyFixtures.h"
#include "StudyTyping.h"
#include "app/Application.h"
#include "controls/GraphCanvas.h"
#include "menus/MenuBar.h"
#include "study/StudyGrids.h"
#include "study/StudyLines.h"
#include "study/StudyText.h"
#include "study_window/DataGraphsPageView.h"
#include "worksheet/WorksheetBasics.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>

namespace line = study::line;

namespace {

// Fixture shared by the tests below. GoogleTest builds a new one for each test, so the window, its
// study and the recorded prompts do not carry over between tests, while the cases looped over
// inside one test do build on each other.
struct DataGraphsPage : ShownStudyWindow {
    ScriptedPrompts &answers = app.prompts;

    // Loads the sample unchanged by handing the overload below an edit that does nothing, so both
    // forms take the same path through loading and page switching.
    void open(const char *name)
    {
        open(name, [](study::StudyLines &) {});
    }

    // A sample study with its lines changed by `edit` before it is loaded.
    template <typename Edit>
    void open(const char *name, Edit edit)
    {
        // An unknown sample name fails the assertion here, but a fatal assertion in a helper
        // leaves only the helper: the calling test runs on with whatever study the window already
        // had.
        const QString text = sampleStudy(name);
        ASSERT_FALSE(text.isEmpty()) << name;
        w.Loaddata(editedStudy(text, edit));
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PageDataGraphs);
        // Handles the events queued by the load and the page change, so that later clicks meet a
        // page that is laid out.
        QApplication::processEvents();
    }

    // visualRect() is in the coordinates of the viewport, not of the list widget, so the click has
    // to go to the viewport or it would be off by the frame and headings.
    void clickCell(FormList *list, int row, int column)
    {
        const QRect cell = list->visualRect(list->model()->index(row, column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Rows count from 0 while chosenChart() counts from 1: chooseChart(2) gives chart 3.
    void chooseChart(int row) { clickCell(control<FormList>(w, "ChartListbox"), row, 0); }

    DataGraphsPageView &page() const { return *control<DataGraphsPageView>(w, "DataGraphsPage"); }

    // A menu command as the menu gives it: enabled by the enabling pass, then chosen.
    void choose(const char *item)
    {
        MenuBar *bar = MenuBar::of(&w);
        // The enabling pass must come before the check below, which would otherwise see the state
        // left by an earlier page or study.
        bar->prepare();
        QAction *action = bar->item(QLatin1String(item));
        ASSERT_TRUE(action && action->isEnabled()) << item;
        action->trigger();
    }

    // The chart as it now paints.
    QImage chartShown()
    {
        // repaint() paints at once, unlike update(), so the picture fetched next already holds the
        // latest colours, names and size.
        control<GraphCanvas>(w, "GraphCanvas1")->repaint();
        return control<GraphCanvas>(w, "GraphCanvas1")->getPicture();
    }

    QStringList seriesRows() const
    {
        QStringList rows;
        for (int r = 0; r < control<FormList>(w, "series")->rowCount(); ++r)
            rows << control<FormList>(w, "series")->cell(r, 0);
        return rows;
    }

    // The data set a series row stands for, taken from the tag on its first cell. Tests compare
    // this pointer with the canvas's sets to prove that list and chart share one object rather
    // than equal copies.
    std::shared_ptr<DataSet> setOfRow(int row) const
    {
        return control<FormList>(w, "series")->cellTag(row, 0).value<std::shared_ptr<DataSet>>();
    }

    // Reads the colour the user sees, not the one stored: the viewport is rendered to an image and
    // the pixel at the middle of the row's second cell is returned.
    QColor swatchColour(int row)
    {
        const QImage shown = control<FormList>(w, "series")->viewport()->grab().toImage();
        return shown.pixelColor(control<FormList>(w, "series")
                                    ->visualRect(control<FormList>(w, "series")->model()->index(row, 1))
                                    .center());
    }
};

// The same pixels, whatever the pictures' formats and resolutions.
bool samePixels(const QImage &a, const QImage &b)
{
    // QImage's comparison also takes the format into account, so both pictures go through the same
    // conversions first. Sizes are compared before that, which spares the conversions when they
    // differ.
    return a.size() == b.size() && a.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_RGB888) ==
                                       b.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_RGB888);
}

// Looks for one exact match. Pixels blended by antialiasing do not count, so a true result means
// some part was painted in the full colour, and a false one that no pixel has it. RGB32 pixels
// read back as opaque, so `colour` must be opaque too.
bool contains(const QImage &picture, const QColor &colour)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

Q_DECLARE_METATYPE(std::shared_ptr<DataSet>)

TEST_F(DataGraphsPage, EachRowBuildsItsChart)
{
    open("cyclical-with-loss");
    struct Case {
        int row;
        QStringList seriesRows;
        QStringList setNames;
    };
    // The row label and the name of the set drawn are separate texts and may differ: "Long-Term
    // Debt" in the list is "Total Debt" on the chart. Only the last chart has two sets.
    const QList<Case> cases = {
        {0, {"ROE"}, {"ROE"}},
        {1, {"%Pretax Profit"}, {"% Pretax Profit"}},
        {2, {"Long-Term Debt"}, {"Total Debt"}},
        {3, {"Debt to Equity"}, {"Debt to Equity"}},
        {4, {"High PE Ratio", "Low PE Ratio"}, {"High PE", "Low PE"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        chooseChart(c.row);
        EXPECT_EQ(page().chosenChart(), c.row + 1);
        EXPECT_EQ(control<FormList>(w, "ChartListbox")->currentRow(), c.row) << "the click selects the row as usual";
        EXPECT_EQ(seriesRows(), c.seriesRows);
        QStringList names;
        int points = 0;
        for (const auto &set : control<GraphCanvas>(w, "GraphCanvas1")->getSets()) {
            names << set->name();
            points += int(set->count());
        }
        EXPECT_EQ(names, c.setNames);
        // Right after a chart is chosen the values list holds the points of all its sets, one set
        // after the other, although shownSeries() is already the last set. Clicking a series row
        // is what narrows the list to one set.
        EXPECT_EQ(control<FormList>(w, "values")->rowCount(), points);
        EXPECT_EQ(page().shownSeries(), control<GraphCanvas>(w, "GraphCanvas1")->getSets().last());
        EXPECT_EQ(setOfRow(0), control<GraphCanvas>(w, "GraphCanvas1")->getSets().first())
            << "the row's tag is the set drawn";
        EXPECT_EQ(control<GraphCanvas>(w, "GraphCanvas1")->xLabel(), "Year");
        EXPECT_EQ(control<GraphCanvas>(w, "GraphCanvas1")->tickMarks, 10);
    }
    // The loss study has a year without EPS and a loss: eight high, then eight low P/E values.
    EXPECT_EQ(control<FormList>(w, "values")->rowCount(), 16);
    // Row 8 is the first low value, after the eight high ones in rows 0 to 7, so both rows must
    // show the same year.
    EXPECT_EQ(control<FormList>(w, "values")->cell(0, 0), control<FormList>(w, "values")->cell(8, 0));

    // The same row again: new sets, one chart's rows.
    const auto before = page().shownSeries();
    // `before` keeps the old set alive, so a new set cannot be given the same address and the
    // pointer comparison is a real proof that the sets were rebuilt. The row counts show that the
    // old rows were replaced and not added to.
    chooseChart(4);
    EXPECT_NE(page().shownSeries(), before);
    EXPECT_EQ(control<FormList>(w, "series")->rowCount(), 2);
    EXPECT_EQ(control<FormList>(w, "values")->rowCount(), 16);
    // Looking at charts must not count as editing the study.
    EXPECT_FALSE(w.hasUnsavedChanges());
    EXPECT_FALSE(marked());
}

TEST_F(DataGraphsPage, TenYearsOfEarningsGiveTwentyPeValues)
{
    open("steady-grower");
    chooseChart(4);
    EXPECT_EQ(seriesRows(), QStringList({"High PE Ratio", "Low PE Ratio"}));
    // Two sets of ten points each; the low values therefore start at row 10, with the same year as
    // row 0.
    ASSERT_EQ(control<FormList>(w, "values")->rowCount(), 20);
    EXPECT_EQ(control<FormList>(w, "values")->cell(0, 0), control<FormList>(w, "values")->cell(10, 0));
    EXPECT_EQ(page().shownSeries()->name(), "Low PE");
    // Both series rows show whole under the heading, at the design size and larger.
    auto *series = control<FormList>(w, "series");
    for (const QSize size : {QSize(795, 600), QSize(1431, 1080)}) {
        // resize() takes the size of the whole window, so what surrounds the content is added to
        // the content size wanted.
        w.resize(size + (w.size() - w.contentSize()));
        QApplication::processEvents();
        for (int row = 0; row < 2; ++row)
            EXPECT_LE(series->visualRect(series->model()->index(row, 0)).bottom(), series->viewport()->height())
                << "row " << row << " at " << size.width();
    }
}

TEST_F(DataGraphsPage, NoFiscalYearKeepsTheChartShown)
{
    open("cyclical-with-loss");
    chooseChart(0);
    const auto shown = page().shownSeries();
    // The year is removed only after a chart is drawn, so the next click has something to keep.
    w.document().setLine(line::LastFiscalYear, QString());
    chooseChart(2);
    // The choice still moves to the clicked row even though the sets and the series list stay
    // those of the first chart.
    EXPECT_EQ(page().chosenChart(), 3);
    EXPECT_EQ(page().shownSeries(), shown);
    EXPECT_EQ(seriesRows(), QStringList({"ROE"}));
}

// A year without figures is no point of any chart, neither at 0 nor with an empty value: a new
// study with only its latest year typed, and a year added from the menu before it is filled.
TEST_F(DataGraphsPage, YearsWithoutFiguresAreNoPoints)
{
    struct Case {
        const char *what;
        // Brings the window to the state under test. It takes the fixture as a parameter because
        // the table is built from lambdas that capture nothing.
        std::function<void(DataGraphsPage &)> make;
        QList<double> years; // the years every chart may plot
    };
    // The order matters: the first case types into the empty study the window starts with and
    // loads nothing, while the second replaces it by calling open().
    const QList<Case> cases = {
        {"only the latest year typed",
         [](DataGraphsPage &t) {
             study::StudyLines sample;
             study::splitText(sampleStudy("steady-grower"), sample);
             // Types only the last row of the annual grid, kYears - 1. Column 0 takes the last
             // fiscal year from its own line; the other columns have one line per year, so the row
             // is added to the column's first line.
             typeCells(control<FormList>(t.w, "lbAnnualData"), study::kYears - 1, 0, Qt::Key_Tab, study::kAnnualColumns,
                       [&](int r, int c) {
                           return c == 0 ? sample[line::LastFiscalYear] : sample[study::annualColumnLine(c) + r];
                       });
             control<TabPanel>(t.w, "TabPanel1")->setCurrentIndex(ssWindow::PageDataGraphs);
             QApplication::processEvents();
         },
         {2023}},
        {"a year added",
         [](DataGraphsPage &t) {
             t.open("steady-grower");
             control<TabPanel>(t.w, "TabPanel1")->setCurrentIndex(ssWindow::PageCompanyData);
             ASSERT_TRUE(chooseMenuItem(t.w, "DataAdd1Year"));
             control<TabPanel>(t.w, "TabPanel1")->setCurrentIndex(ssWindow::PageDataGraphs);
             QApplication::processEvents();
         },
         {2014, 2015, 2016, 2017, 2018, 2019, 2020, 2021, 2022, 2023}},
    };
    // The list of years is an upper bound: a chart may plot fewer, but a point for any other year
    // fails. For the added year this means the ten years of the sample and nothing beyond 2023.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.make(*this); // the window's empty study first
        for (int row = 0; row < 5; ++row) {
            SCOPED_TRACE(row);
            chooseChart(row);
            for (const auto &set : control<GraphCanvas>(w, "GraphCanvas1")->getSets()) {
                for (qint64 i = 0; i < set->count(); ++i)
                    EXPECT_TRUE(c.years.contains(set->xvalue(i))) << set->name().toStdString() << " " << set->xvalue(i);
            }
            const FormList *values = control<FormList>(w, "values");
            for (int r = 0; r < values->rowCount(); ++r)
                EXPECT_FALSE(values->cell(r, 1).trimmed().isEmpty()) << values->cell(r, 0).toStdString();
        }
    }
}

TEST_F(DataGraphsPage, NoDebtIsSaidOnBothDebtCharts)
{
    // The debt lines of the years follow one another from AnnualLongTermDebt, so clearing kYears
    // of them leaves no debt in any year.
    open("cyclical-with-loss", [](study::StudyLines &lines) {
        for (int k = 0; k < study::kYears; ++k)
            lines[line::AnnualLongTermDebt + k].clear();
    });
    // Rows 2 and 3 are Long-Term Debt and Debt to Equity, which both need the debt figures. A
    // series row remains in each case, but it has no points to list.
    for (int row : {2, 3}) {
        chooseChart(row);
        EXPECT_EQ(control<GraphCanvas>(w, "GraphCanvas1")->graphName(), "No Long Term Debt to Plot");
        EXPECT_EQ(control<FormList>(w, "series")->rowCount(), 1);
        EXPECT_EQ(control<FormList>(w, "values")->rowCount(), 0);
    }
}

TEST_F(DataGraphsPage, RecolouringASeriesChangesSwatchLineAndLegendTogether)
{
    open("cyclical-with-loss");
    chooseChart(4);
    const QColor high(0xCC, 0x00, 0x11);
    const QColor chosen(0x12, 0x34, 0xAB);
    EXPECT_EQ(swatchColour(0), high);
    EXPECT_EQ(swatchColour(1), QColor(0x00, 0xCC, 0x11));

    // Cancelled: nothing changes.
    clickCell(control<FormList>(w, "series"), 0, 1);
    // With no colour queued the prompt ends as cancelled, yet it still records the colour it was
    // opened with, which must be the series' current one.
    ASSERT_EQ(answers.startingColours, QList<QColor>({high}));
    EXPECT_EQ(answers.questions.last(), "Choose a new line color.");
    EXPECT_EQ(swatchColour(0), high);
    EXPECT_TRUE(contains(chartShown(), high));

    // The click runs the prompt to its end, so the answer has to be waiting before it.
    answers.colours.enqueue(chosen);
    clickCell(control<FormList>(w, "series"), 0, 1);
    EXPECT_EQ(swatchColour(0), chosen);
    // The same colour as `chosen` packed as red, green, blue: 0x12, 0x34 and 0xAB give 0x1234AB.
    EXPECT_EQ(setOfRow(0)->getColor(), Rgb(0x1234AB));
    const QImage chart = chartShown();
    EXPECT_TRUE(contains(chart, chosen)) << "line and legend dot";
    // One pixel of the old red left in the line or in the legend would fail here, so this shows
    // that both were recoloured.
    EXPECT_FALSE(contains(chart, high));

    // A new chart starts from the chart's own colours.
    chooseChart(4);
    EXPECT_EQ(swatchColour(0), high);
}

TEST_F(DataGraphsPage, RenamingASeriesRenamesItsLegendOrPutsTheNameBack)
{
    open("cyclical-with-loss");
    chooseChart(1);
    struct Case {
        const char *typed;
        QString row;
        QString legend;
    };
    // Each case starts from the name the one before left. Spaces around a name are kept, but a
    // name of spaces alone is refused, so the second case puts back "  Margin " from the first.
    const QList<Case> cases = {
        {"  Margin ", "  Margin ", "  Margin "},
        {"   ", "  Margin ", "  Margin "},
        {"Pretax", "Pretax", "Pretax"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        clickCell(control<FormList>(w, "series"), 0, 0);
        QTest::mouseDClick(
            control<FormList>(w, "series")->viewport(), Qt::LeftButton, {},
            control<FormList>(w, "series")->visualRect(control<FormList>(w, "series")->model()->index(0, 0)).center());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->selectedText(), control<FormList>(w, "series")->cell(0, 0)) << "typing replaces the name";
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the editor commits after the key
        EXPECT_EQ(control<FormList>(w, "series")->cell(0, 0), c.row);
        EXPECT_EQ(control<GraphCanvas>(w, "GraphCanvas1")->getSets().first()->name(), c.legend);
        // The cell must not stay open for editing once the name is committed.
        EXPECT_FALSE(control<FormList>(w, "series")->isCellEditable(0, 0));
    }
}

TEST_F(DataGraphsPage, SelectingASeriesListsItsPoints)
{
    open("cyclical-with-loss");
    chooseChart(4);
    // The chart opens with the points of both series listed and the last one shown; selecting the
    // first row must switch both to that series.
    clickCell(control<FormList>(w, "series"), 0, 0);
    EXPECT_EQ(page().shownSeries(), setOfRow(0));
    ASSERT_EQ(control<FormList>(w, "values")->rowCount(), int(setOfRow(0)->count()));
    EXPECT_EQ(control<FormList>(w, "values")->cell(0, 1), worksheet::plainText(setOfRow(0)->yvalue(0)));
    clickCell(control<FormList>(w, "series"), 1, 0);
    EXPECT_EQ(page().shownSeries(), setOfRow(1));
    EXPECT_EQ(control<FormList>(w, "values")->rowCount(), int(setOfRow(1)->count()));
}

TEST_F(DataGraphsPage, EditingAValueMovesItsPoint)
{
    open("cyclical-with-loss");
    chooseChart(2);
    clickCell(control<FormList>(w, "series"), 0, 0); // lists the debt points
    control<FormList>(w, "values")->show();          // the list is created hidden
    control<FormList>(w, "values")->move(0, 0);
    struct Case {
        int column;
        QString typed;
        QString cell;
        double x, y;
    };
    // Read before the loop, because the last case overwrites this point's year.
    const double year = page().shownSeries()->xvalue(0);
    // The cases build on each other on one point. "1a2.5" loses its letter and becomes 12.5; 1
    // followed by 401 zeros is beyond the range of a double, so 12.5 comes back; an empty text
    // becomes 0; the year edit then leaves that 0 as y.
    const QList<Case> cases = {
        {1, "1a2.5", "12.5", year, 12.5}, // the letter is refused
        // A number too large to hold is refused as no number, not read as 0.
        {1, u'1' + QString(401, u'0'), "12.5", year, 12.5},
        {1, "", "0", year, 0},
        {0, "2000", "2000", 2000, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        clickCell(control<FormList>(w, "values"), 0, c.column);
        QTest::mouseDClick(control<FormList>(w, "values")->viewport(), Qt::LeftButton, {},
                           control<FormList>(w, "values")
                               ->visualRect(control<FormList>(w, "values")->model()->index(0, c.column))
                               .center());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        // Deletes the old text, which the editor opens with selected. Without it the empty case
        // would type nothing and leave the value as it was.
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(control<FormList>(w, "values")->cell(0, c.column), c.cell);
        EXPECT_EQ(page().shownSeries()->xvalue(0), c.x);
        EXPECT_EQ(page().shownSeries()->yvalue(0), c.y);
        EXPECT_FALSE(control<FormList>(w, "values")->isCellEditable(0, c.column));
    }
    EXPECT_EQ(control<GraphCanvas>(w, "GraphCanvas1")->getSets().first(), page().shownSeries())
        << "the chart draws the edited set";
    EXPECT_FALSE(w.hasUnsavedChanges());
    // Only the number that is too large brings up a message. The dropped letter and the empty text
    // are handled silently.
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(answers.messages[0].contains(u"not a number"));
}

TEST_F(DataGraphsPage, EditCopyCopiesTheGraphOfThePageShown)
{
    open("cyclical-with-loss");
    QClipboard *clipboard = QApplication::clipboard();

    // Before any chart: the empty chart.
    clipboard->setText(QStringLiteral("kept"));
    // The clipboard holds text beforehand, so an image found afterwards can only come from this
    // command.
    choose("EditCopy");
    QImage copied = clipboard->image();
    EXPECT_EQ(copied.size(), control<GraphCanvas>(w, "GraphCanvas1")->size());

    chooseChart(0);
    choose("EditCopy");
    // Compared with getPicture() and not chartShown(), since a repaint here would replace the
    // picture the command copied.
    EXPECT_TRUE(samePixels(clipboard->image(), control<GraphCanvas>(w, "GraphCanvas1")->getPicture()))
        << "the chart as last painted";
    EXPECT_EQ(clipboard->image().size(), control<GraphCanvas>(w, "GraphCanvas1")->size());

    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PageGraph);
    QApplication::processEvents();
    ASSERT_FALSE(w.graphPicture().isNull());
    control<TabPanel>(w, "TabPanel1")->setFocus(); // a focused text field copies its own selection
    choose("EditCopy");
    EXPECT_TRUE(samePixels(clipboard->image(), w.graphPicture()));

    // These pages have no graph to copy, so the command is enabled and can be chosen but must
    // leave the clipboard's text alone.
    for (int page : {ssWindow::PageCompanyData, ssWindow::PageAnalysis}) {
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(page);
        clipboard->setText(QStringLiteral("kept"));
        choose("EditCopy");
        EXPECT_EQ(clipboard->text(), "kept") << page;
    }
}

TEST_F(DataGraphsPage, TheChartsMenuCopiesTheChart)
{
    open("cyclical-with-loss");
    QStringList items;
    // Set up before the event is sent, because the menu has to be read and answered while it is
    // open. `items` is captured by reference and is filled by the time sendEvent() returns.
    whenShown([&items] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction *a : menu->actions())
            items << a->text();
        menu->setActiveAction(menu->actions().value(0));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Emptied first, so that an image of the canvas's size must come from the menu.
    QApplication::clipboard()->clear();
    const QPoint at(40, 40);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, control<GraphCanvas>(w, "GraphCanvas1")->mapToGlobal(at));
    QApplication::sendEvent(control<GraphCanvas>(w, "GraphCanvas1"), &event);
    EXPECT_EQ(items, QStringList({"Copy Graph"}));
    EXPECT_EQ(QApplication::clipboard()->image().size(), control<GraphCanvas>(w, "GraphCanvas1")->size())
        << "the empty chart";
}

// The panel shows the study as it stands while the chart keeps the study it was chosen from: a
// study loaded while the page shows is in the panel without a click, not in the chart.
// Another study opened into the window shows the page as a new window does: the chart of the
// study before goes with its series, and the panel shows the new study.
TEST_F(DataGraphsPage, AStudyLoadedWhileItShowsLeavesNothingOfTheChartBefore)
{
    open("cyclical-with-loss");
    chooseChart(2);
    QApplication::processEvents();
    const QImage before = page().infoPanel();
    ASSERT_FALSE(control<GraphCanvas>(w, "GraphCanvas1")->getSets().isEmpty());

    w.Loaddata(sampleStudy("steady-grower"));
    QApplication::processEvents();
    const QImage shown = page().infoPanel();
    EXPECT_FALSE(samePixels(shown, before)) << "another study, another panel";
    // The picture in `shown` was taken without asking for a repaint. If a forced repaint gives the
    // same pixels, the panel had already caught up with the new study by itself.
    control<QWidget>(w, "GraphInfo")->repaint();
    EXPECT_TRUE(samePixels(shown, page().infoPanel())) << "the panel as the study now paints it";
    EXPECT_TRUE(control<GraphCanvas>(w, "GraphCanvas1")->getSets().isEmpty());
    EXPECT_TRUE(seriesRows().isEmpty());
    EXPECT_TRUE(control<FormList>(w, "ChartListbox")->selectedItems().isEmpty());
    // Charts are numbered from 1, so 0 stands for none chosen.
    EXPECT_EQ(page().chosenChart(), 0);

    chooseChart(2);
    EXPECT_EQ(page().chosenChart(), 3);
    EXPECT_FALSE(control<GraphCanvas>(w, "GraphCanvas1")->getSets().isEmpty()) << "a click builds the new study's";
}

TEST_F(DataGraphsPage, ThePanelIsPaintedAtTheCanvasSize)
{
    open("cyclical-with-loss");
    chooseChart(0);
    control<QWidget>(w, "GraphInfo")->repaint();
    EXPECT_EQ(page().infoPanel().size(), control<QWidget>(w, "GraphInfo")->size());
    // The picture must be painted anew at the larger size; one kept from before the resize would
    // still have the old size.
    w.resize(w.width() + 200, w.height() + 100);
    QApplication::processEvents();
    control<QWidget>(w, "GraphInfo")->repaint();
    EXPECT_EQ(page().infoPanel().size(), control<QWidget>(w, "GraphInfo")->size());
}

// The chart's and the panel's texts grow with the window as its other texts do: the height of
// the first line of ink (the chart's title, the panel's chart name) follows the window's scale.
TEST_F(DataGraphsPage, ChartTextsGrowWithTheWindow)
{
    open("cyclical-with-loss");
    chooseChart(0);
    auto *panel = control<QWidget>(w, "GraphInfo");
    // Rows from the first with dark ink to the first after it without, inside the given columns.
    const auto inkHeight = [](const QImage &picture, double fromX, double toX) {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        const auto dark = [&](int y) {
            for (int x = int(rgb.width() * fromX); x < int(rgb.width() * toX); ++x)
                if (qGray(rgb.pixel(x, y)) < 100)
                    return true;
            return false;
        };
        // Both loops test the row against the height before reading pixels. A picture without ink
        // gives a height of 0, which the lower bounds asserted on the first measurement rule out.
        int top = 0;
        while (top < rgb.height() && !dark(top))
            ++top;
        int bottom = top;
        while (bottom < rgb.height() && dark(bottom))
            ++bottom;
        return bottom - top;
    };
    const auto measure = [&] {
        panel->repaint();
        // The column ranges keep other ink out of the measurement: the middle of the chart for its
        // centred title, and the left quarter of the panel, less its outermost edge, for the chart
        // name.
        return std::pair{inkHeight(chartShown(), 0.35, 0.65), inkHeight(page().infoPanel(), 0.01, 0.25)};
    };
    const double scaleBefore = w.textScale();
    const auto [chartBefore, panelBefore] = measure();
    ASSERT_GT(chartBefore, 5);
    ASSERT_GT(panelBefore, 5);
    // Only the content is scaled by 1.8; what surrounds it is added at its own size.
    w.resize(w.contentSize() * 1.8 + (w.size() - w.contentSize()));
    QApplication::processEvents();
    const double grown = w.textScale() / scaleBefore;
    ASSERT_GT(grown, 1.5);
    const auto [chartAfter, panelAfter] = measure();
    // Text heights come in whole pixels and do not scale exactly, hence the margin of a fifth of
    // the first height. A title 10 pixels high in a window grown 1.8 times may measure from 16 to
    // 20.
    EXPECT_NEAR(chartAfter, chartBefore * grown, chartBefore * 0.2);
    EXPECT_NEAR(panelAfter, panelBefore * grown, panelBefore * 0.2);
}

// A window smaller than the form, as a small or scaled screen leaves it, draws its charts smaller
// and whole: the panel's "5 Year Average" within the panel's frame, and the performance charts'
// period axis and its title within theirs.
TEST_F(DataGraphsPage, ChartsFitAWindowSmallerThanTheForm)
{
    open("steady-grower");
    chooseChart(0);
    // The room such a screen gives: the opening lets the content be smaller than the form.
    w.centralWidget()->setMinimumSize(0, 0);
    w.layout()->activate();
    w.resize(w.contentSize() * 0.8 + (w.size() - w.contentSize()));
    QApplication::processEvents();
    // Makes sure the window really shrank; if a minimum size had held it back, the checks below
    // would prove nothing.
    ASSERT_LT(w.textScale(), 0.9);

    auto *panel = control<QWidget>(w, "GraphInfo");
    panel->repaint();
    const QImage info = page().infoPanel().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(info.size(), panel->size());
    const auto dark = [](QRgb p) { return qGray(p) < 100; };
    // The frame's right side, light grey, at mid-height.
    bool frame = false;
    // The frame is looked for in the last three columns, as a grey from 100 to 234: darker than
    // the background but lighter than what counts as ink.
    for (int x = info.width() - 3; x < info.width(); ++x)
        frame = frame || (qGray(info.pixel(x, info.height() / 2)) < 235 && !dark(info.pixel(x, info.height() / 2)));
    EXPECT_TRUE(frame);
    // The headings' row ("2014" ... "5 Year Average") keeps its ink inside the frame.
    int rightmost = -1;
    // Finds the rightmost ink in a band from 40 to 55 percent of the height. In a panel 400 pixels
    // wide it must lie from 301 to 395: far enough right for the last heading to be there, and
    // short of the frame.
    for (int y = info.height() * 4 / 10; y < info.height() * 55 / 100; ++y)
        for (int x = 0; x < info.width(); ++x)
            if (dark(info.pixel(x, y)))
                rightmost = std::max(rightmost, x);
    EXPECT_GT(rightmost, info.width() * 3 / 4) << "the heading is drawn";
    EXPECT_LT(rightmost, info.width() - 4) << "and whole";

    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PagePerformance);
    QApplication::processEvents();
    for (const char *name : {"GraphCanvasprt1", "GraphCanvasprt2"}) {
        SCOPED_TRACE(name);
        auto *chart = control<GraphCanvas>(w, name);
        chart->repaint();
        const QImage picture = chart->getPicture().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(picture.size(), chart->size());
        // The period axis: a dark row across most of the chart.
        int axis = -1;
        // Searches downwards from the middle and stops at the first row that is more than 60
        // percent dark. In a chart 500 pixels wide that takes over 300 dark pixels, more than a
        // row of labels would give.
        for (int y = picture.height() / 2; y < picture.height() && axis < 0; ++y) {
            int ink = 0;
            for (int x = 0; x < picture.width(); ++x)
                ink += dark(picture.pixel(x, y)) ? 1 : 0;
            if (ink > picture.width() * 6 / 10)
                axis = y;
        }
        ASSERT_GT(axis, 0) << "no period axis";
        // Its title, "Period", centred under it in the chart's last rows.
        bool title = false;
        // Looks only at the last tenth of the rows and the middle fifth of the columns, so a title
        // pushed below the picture's edge leaves no ink here.
        for (int y = picture.height() * 9 / 10; y < picture.height(); ++y)
            for (int x = picture.width() * 4 / 10; x < picture.width() * 6 / 10; ++x)
                title = title || dark(picture.pixel(x, y));
        EXPECT_TRUE(title);
    }
}
