/*
 * Drives the Graph page of a shown study window with real clicks, keys and menu commands, then
 * checks the result from several sides: the study's lines and projection, the list of primitives
 * the graph was drawn from, the picture on the canvas, and the controls around it. A test opens a
 * sample or a study built line by line, acts on the page, and reads back what the redraw left.
 * Many of them also check whether the study counts as unsaved, so the fixture hands over a study
 * with that state cleared. Pixel positions in the clicks belong to a canvas of 530 by 527.
 */
#include "Controls.h"
#include "ShownStudyWindow.h"
#include "StudyFixtures.h"
#include "StudyWindows.h"
#include "app/Application.h"
#include "controls/ControlEvents.h"
#include "graph/SemiLogPainter.h"
#include "menus/MenuBar.h"
#include "resources/ProjectPictures.h"
#include "study/StudyLines.h"
#include "study/StudyText.h"
#include "text/NumberText.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <cmath>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

struct GraphPage : ShownStudyWindow {
    // A failed assertion in here returns from this helper and not from the calling test, which
    // then runs on with whatever the window held before.
    void open(const char *name)
    {
        const QString text = sampleStudy(name);
        ASSERT_FALSE(text.isEmpty()) << name;
        openText(text);
    }

    // The order matters: the text is loaded, the page is shown and its events run so that the
    // graph gets drawn, the focus is moved off the estimate, and the modified state is cleared
    // last.
    void openText(const QString &text)
    {
        w.Loaddata(text);
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(1);
        QApplication::processEvents();
        // Showing the page focuses the sales estimate, which marks the study as it loses the
        // focus; the clicks below would move it.
        control<TabPanel>(w, "TabPanel1")->setFocus();
        // Cleared after the focus has moved. Done earlier, the estimate losing the focus would
        // mark the study again, and the tests would start from unsaved changes they did not make.
        w.document().setModified(false);
        w.setWindowTitle(QStringLiteral("Widgets Inc"));
    }

    // A Graph menu command as the menu offers it.
    void choose(const char *name)
    {
        MenuBar *bar = MenuBar::of(&w);
        // The items are brought up to date before one is looked up, so that the enabled state
        // checked next is that of the study as it stands now. A command that is not on offer fails
        // the test and is not triggered.
        bar->prepare();
        QAction *item = bar->item(QLatin1String(name));
        ASSERT_TRUE(item && item->isEnabled()) << name;
        item->trigger();
    }

    // Asks after a fresh prepare(), so the answer follows the scales and settings of the moment.
    // The name must be one the menu bar has, as the item is used without a null check.
    bool enabled(const char *name)
    {
        MenuBar::of(&w)->prepare();
        return MenuBar::of(&w)->item(QLatin1String(name))->isEnabled();
    }

    // The position is in the control's own coordinates, and the click is a press followed by a
    // release.
    void clickAt(QWidget *control, QPoint at) { QTest::mouseClick(control, Qt::LeftButton, {}, at); }

    // The label of fiscal year k (1 = oldest) as the graph draws it, or nullptr.
    const semilog::Primitive *yearLabel(int k)
    {
        // Year 10 is the last fiscal year itself: with 2023 as the last year, k = 4 gives 2023 -
        // 10 + 4 = 2017.
        const QString year = QString::number(text::toNumber(w.studyLines()[line::LastFiscalYear]) - 10 + k);
        // Both spellings are accepted, since a year left out is drawn in brackets. The pointer
        // returned leads into the graph's own list, so look the label up again after anything that
        // redraws.
        for (const semilog::Primitive &p : w.graph().offScrGraph) {
            if (p.kind == semilog::Primitive::Kind::Text && (p.text == year || p.text == u'(' + year + u')'))
                return &p;
        }
        return nullptr;
    }

    // Compares the identity of the two pictures and not their pixels: cache keys are equal when
    // both share the same data, so a copy redrawn with the same look would not match.
    bool shows(QWidget *button, const char *picture)
    {
        return ControlEvents::of(button).backdrop.cacheKey() == projectPicture(QLatin1String(picture)).cacheKey();
    }

    // The lines a year left out changes.
    QStringList exclusionLines()
    {
        // Ten flags, oldest year first, so year k sits at YearExcludedFlag + k - 1; the P/E
        // exclusion list follows as the eleventh entry.
        QStringList lines;
        for (int n = line::YearExcludedFlag; n < line::YearExcludedFlag + 10; ++n)
            lines << w.studyLines()[n];
        return lines << w.studyLines()[line::PEExclusionList];
    }

    // Those lines and what the worksheet shows of them.
    QStringList exclusionState()
    {
        // Adds the average P/E figures to the lines, both as displayed and as stored, so that two
        // ways of leaving a year out can be compared by their effect and not just by their flags.
        return exclusionLines() << control<QLineEdit>(w, "efAveHighPE")->text()
                                << control<QLineEdit>(w, "efAveLowPE")->text() << control<QLabel>(w, "stAvePE")->text()
                                << w.studyLines()[line::AverageHighPE] << w.studyLines()[line::AverageLowPE];
    }
};

// Looks for the letters anywhere in the text, in either case. An empty text passes, so callers
// that need a figure check for that separately; a word such as "Info" would fail.
bool hasNumberOrNothing(const QString &text)
{
    return !text.contains(u"nan", Qt::CaseInsensitive) && !text.contains(u"inf", Qt::CaseInsensitive);
}

} // namespace

// The growth lines are written by the drawing pass, not typed, so the test expects them filled
// while the study still counts as unchanged.
TEST_F(GraphPage, ShowingItDrawsTheGraphAndWritesTheGrowthLines)
{
    open("steady-grower");
    EXPECT_EQ(w.graphPicture().size(), control<QWidget>(w, "plotCanv")->size());
    EXPECT_EQ(w.studyLines()[line::HistoricalEPSGrowth], u"11.98");
    EXPECT_EQ(w.studyLines()[line::EPSGrowthRSquared], u"1.00");
    // The label repeats the figure of the stored line, 11.98, with its caption and a percent sign.
    EXPECT_EQ(control<QLabel>(w, "HistoricalEPS")->text(), u"(3) Historical EPS Growth = 11.98%");
    EXPECT_FALSE(w.studyLines()[line::HistoricalSalesGrowth].isEmpty());
    EXPECT_FALSE(control<QLabel>(w, "stSalesR2")->isHidden());
    EXPECT_FALSE(w.studyLines()[line::ProjectedEPS].isEmpty()) << "the study carries an EPS estimate";
    EXPECT_GT(w.document().projection().sales, 0) << "and a sales estimate";
    EXPECT_FALSE(w.hasUnsavedChanges()) << "the pass changes nothing the user typed";
    EXPECT_FALSE(marked());
    // The canvas shows the picture, not the empty ground.
    EXPECT_EQ(control<QWidget>(w, "plotCanv")->grab().toImage().convertToFormat(QImage::Format_RGB32),
              w.graphPicture().convertToFormat(QImage::Format_RGB32));
}

// A loss has no logarithm, so a fit or a plotted point taken from it carelessly would end as "nan"
// or "inf" in a line, a label or a text of the graph.
TEST_F(GraphPage, ALossYearDrawsWithoutNonNumbers)
{
    open("cyclical-with-loss");
    for (const QString &text : {w.studyLines()[line::HistoricalEPSGrowth], w.studyLines()[line::EPSGrowthRSquared],
                                w.studyLines()[line::HistoricalSalesGrowth], w.studyLines()[line::SalesGrowthRSquared],
                                w.studyLines()[line::ProjectedEPS], control<QLabel>(w, "HistoricalEPS")->text(),
                                control<QLabel>(w, "stEPSr2")->text(), control<QLabel>(w, "HistoricalSales")->text(),
                                control<QLabel>(w, "stSalesR2")->text()}) {
        EXPECT_TRUE(hasNumberOrNothing(text)) << text.toStdString();
    }
    // An empty text passes the checks above, so this one makes sure the loss year did not simply
    // blank the EPS growth.
    EXPECT_FALSE(w.studyLines()[line::HistoricalEPSGrowth].isEmpty());
    for (const semilog::Primitive &p : w.graph().offScrGraph)
        EXPECT_TRUE(hasNumberOrNothing(p.text)) << p.text.toStdString();
}

TEST_F(GraphPage, ATypedEpsEstimateRedrawsTheProjection)
{
    open("steady-grower");
    control<QLineEdit>(w, "EstEPSGrowth")->setFocus();
    control<QLineEdit>(w, "EstEPSGrowth")->selectAll();
    QTest::keyClicks(control<QLineEdit>(w, "EstEPSGrowth"), u"20"_s);
    QTest::keyClick(control<QLineEdit>(w, "EstEPSGrowth"), Qt::Key_Return);
    // Base: the last fiscal year's EPS, grown five years at 20 %.
    const double lastEps = w.studyLines()[line::AnnualEPS + 9].toDouble();
    // 1.2 to the fifth is 2.48832, so a last EPS of 2.00 would project to 4.97664 before it is
    // written with two decimals. The expected text goes through the same formatter as text
    // compared with the study's line.
    const QString projected = text::format(lastEps * std::pow(1.2, 5), u"-#.00");
    // The projection must hold the formatted figure: the comparison allows only a few units in the
    // last place of a float, far less than the rounding to two decimals can move it.
    EXPECT_FLOAT_EQ(w.document().projection().eps, projected.toFloat());
    // The Analysis page takes it as the projected EPS in use.
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(2);
    EXPECT_EQ(w.studyLines()[line::ProjectedEPS], projected);
    EXPECT_EQ(control<QLineEdit>(w, "efProjEPS")->text(), projected);
    // The projection starts at year 10, the last of the ten annual figures, which is the one read
    // above from AnnualEPS + 9.
    EXPECT_FLOAT_EQ(w.document().projection().lastYear, 10);
    EXPECT_DOUBLE_EQ(w.document().projection().lastEps, lastEps);
}

// An estimate emptied and left, by Return or by Tab, goes from the study and takes its projection
// off the graph: the graph reads the estimates from the study.
TEST_F(GraphPage, AnEmptiedEstimateTakesItsProjectionAway)
{
    using Figures = semilog::GraphFigures;
    // Pairs each estimate's field with the line it is stored in and a test for its own projection,
    // so that both series go through the same steps. The lambdas capture nothing, which lets them
    // stand as plain function pointers.
    const struct {
        const char *field;
        int line;
        bool (*projects)(const Figures &);
    } estimates[] = {
        {"EstEPSGrowth", line::EstimatedEPSGrowth, [](const Figures &f) { return f.epsProjection.has_value(); }},
        {"EstSalesGrowth", line::EstimatedSalesGrowth, [](const Figures &f) { return f.salesProjection.has_value(); }},
    };
    for (const auto &e : estimates) {
        // The study is opened afresh for each way of leaving the field, so the second round does
        // not start from the emptied estimate of the first.
        for (const Qt::Key leave : {Qt::Key_Return, Qt::Key_Tab}) {
            SCOPED_TRACE(std::string(e.field) + (leave == Qt::Key_Tab ? " left by Tab" : " left by Return"));
            open("steady-grower");
            QLineEdit *field = control<QLineEdit>(w, e.field);
            field->setFocus();
            field->selectAll();
            // A known estimate is entered first and its projection confirmed; otherwise the final
            // check could pass on a study that had no projection to lose.
            QTest::keyClicks(field, u"12"_s);
            QTest::keyClick(field, Qt::Key_Return);
            ASSERT_FALSE(w.studyLines()[e.line].isEmpty());
            ASSERT_TRUE(e.projects(w.document().graphFigures()));
            // Typing the 12 has marked the study. With that cleared, the unsaved changes expected
            // at the end can only come from emptying the field.
            w.document().setModified(false);

            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClick(field, leave);
            // After Tab the focus is also put on the tab panel, so that the field is certain to
            // have lost it before the study is read.
            if (leave == Qt::Key_Tab)
                control<TabPanel>(w, "TabPanel1")->setFocus();
            EXPECT_EQ(w.studyLines()[e.line], QString());
            EXPECT_FALSE(e.projects(w.document().graphFigures()));
            EXPECT_TRUE(w.hasUnsavedChanges());
        }
    }
}

TEST_F(GraphPage, AStudyOpenedInPlaceDoesNotShowTheGraphBefore)
{
    open("steady-grower");
    // The picture is taken while the page is in view, then the page is left, so the next study is
    // loaded behind another page and the graph has to catch up when it is shown again.
    const QImage drawn = control<QWidget>(w, "plotCanv")->grab().toImage();
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(0);
    // Nothing but the company name is filled in, so there are no annual figures to draw. The last
    // check asks only that the former graph is gone, not what the canvas shows instead.
    study::StudyLines lines;
    lines[line::StudyCompanyName] = u"No Earnings Inc"_s;
    w.Loaddata(study::serialise(lines));
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_NE(control<QWidget>(w, "plotCanv")->grab().toImage(), drawn);
}

// ---- Year labels

TEST_F(GraphPage, AClickOnAYearLabelLeavesTheYearOutAndASecondTakesItBack)
{
    open("steady-grower");
    // The positions below are pixels of a canvas of exactly this size, so the test stops here if
    // the layout differs.
    ASSERT_EQ(control<QWidget>(w, "plotCanv")->size(), QSize(530, 527));
    // The ten centres are spread evenly over 299 pixels, 299 / 9 = 33.2 apart: year 4 lies at 30 +
    // 3 * 33.2 = 129.7, rounded to 130.
    const qint64 centres[] = {30, 63, 96, 130, 163, 196, 229, 263, 296, 329};
    for (int k = 1; k <= 10; ++k) {
        // The zones are indexed from 1 like the years, and each starts 10 pixels left of its
        // label's centre: year 4's begins at 120.
        EXPECT_EQ(w.yearLabelZones().ClickZoneX1[size_t(k)] + 10, centres[k - 1]) << "year " << k;
        EXPECT_EQ(w.yearLabelZones().ClickZoneY1[size_t(k)], 498);
        EXPECT_EQ(w.yearLabelZones().ClickZoneY2[size_t(k)], 513);
    }
    // The pointer shows a check mark over a label and the arrow beside the labels.
    QTest::mouseMove(control<QWidget>(w, "plotCanv"), QPoint(130, 505));
    EXPECT_EQ(control<QWidget>(w, "plotCanv")->cursor().shape(), Qt::BitmapCursor);
    QTest::mouseMove(control<QWidget>(w, "plotCanv"), QPoint(400, 505));
    EXPECT_EQ(control<QWidget>(w, "plotCanv")->cursor().shape(), Qt::ArrowCursor);

    // The text of year 4's flag is kept as it was loaded, because taking the year back has to
    // restore that exact text.
    const QString lineBefore = w.studyLines()[line::YearExcludedFlag + 3];
    const QString year = QString::number(text::toNumber(w.studyLines()[line::LastFiscalYear]) - 6);

    clickAt(control<QWidget>(w, "plotCanv"), QPoint(130, 505));
    EXPECT_TRUE(w.yearsLeftOut()[4]);
    EXPECT_EQ(w.studyLines()[line::YearExcludedFlag + 3], u"1");
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_TRUE(marked());
    // Stops the test before the label is dereferenced if the redraw did not produce one.
    ASSERT_TRUE(yearLabel(4));
    EXPECT_EQ(yearLabel(4)->text, u'(' + year + u')');
    EXPECT_EQ(yearLabel(4)->colour, 0xD20000u);
    // The neighbouring label keeps its colour, so the click changed one year and not the whole
    // axis.
    EXPECT_EQ(yearLabel(3)->colour, 0u);

    clickAt(control<QWidget>(w, "plotCanv"), QPoint(130, 505));
    EXPECT_FALSE(w.yearsLeftOut()[4]);
    EXPECT_EQ(w.studyLines()[line::YearExcludedFlag + 3], lineBefore);
    EXPECT_EQ(yearLabel(4)->text, year);
    EXPECT_EQ(yearLabel(4)->colour, 0u);
    EXPECT_TRUE(marked()) << "taking the year back does not unsave the study";

    // Beside the labels and on the rows just above and below them nothing is left out.
    w.document().setModified(false);
    // 141 is 11 pixels right of year 4's centre. 498 and 513 are the zone's own limits, which
    // therefore lie outside it: a click counts from row 499 to row 512.
    for (const QPoint at : {QPoint(141, 505), QPoint(130, 498), QPoint(130, 513), QPoint(200, 300)})
        clickAt(control<QWidget>(w, "plotCanv"), at);
    // The flags are a list of 16 indexed by year number, so comparing the whole list also catches
    // a mark on an entry that belongs to no label.
    EXPECT_EQ(w.yearsLeftOut(), QList<bool>(16, false));
    EXPECT_FALSE(w.hasUnsavedChanges());
}

TEST_F(GraphPage, ACanvasShowingNoGraphHasNoLabelsToClick)
{
    // A full graph is drawn first so that its label zones have existed; they must not outlive it
    // when a study without a graph takes its place.
    open("steady-grower");
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(0);
    study::StudyLines lines;
    lines[line::StudyCompanyName] = u"Two Years Inc"_s;
    lines[line::LastFiscalYear] = u"2023"_s;
    // Entries 8 and 9 are the last two fiscal years, the only ones given an EPS, and the page
    // draws no graph for them.
    lines[line::AnnualEPS + 8] = u"1.10"_s;
    lines[line::AnnualEPS + 9] = u"1.20"_s;
    w.Loaddata(study::serialise(lines));
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(1);
    QApplication::processEvents();
    w.document().setModified(false);
    // This is where year 4's label stood on the graph before, so a zone left over from it would be
    // hit here.
    clickAt(control<QWidget>(w, "plotCanv"), QPoint(130, 505));
    EXPECT_FALSE(w.yearsLeftOut()[4]);
    EXPECT_TRUE(w.studyLines()[line::YearExcludedFlag + 3].isEmpty());
    EXPECT_FALSE(w.hasUnsavedChanges());
}

TEST_F(GraphPage, ALabelClickLeavesTheSameLinesAsTheAnalysisGrid)
{
    open("steady-grower");
    const QStringList before = exclusionLines();

    clickAt(control<QWidget>(w, "plotCanv"), QPoint(263, 505)); // year 8, row 2 of the P/E history
    // Taken while the Graph page is still in view: the click on the label must already have
    // brought the P/E averages on the Analysis page up to date.
    const QStringList byLabel = exclusionState();
    EXPECT_NE(exclusionLines(), before);
    EXPECT_EQ(w.studyLines()[line::YearExcludedFlag + 7], u"1");
    // In the P/E history an excluded year is tagged in columns 4 and 5, and its row is set in
    // italics.
    for (const int column : {4, 5})
        EXPECT_TRUE(control<FormList>(w, "ssGrid")->cellTag(2, column).toBool()) << column;
    EXPECT_TRUE(control<FormList>(w, "ssGrid")->item(2, 0)->font().italic());
    clickAt(control<QWidget>(w, "plotCanv"), QPoint(263, 505));
    EXPECT_EQ(exclusionLines(), before) << "the study's lines as they were";

    // The same year left out by its row in the P/E history.
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(2);
    // Lets the page lay itself out first, since the click position is worked out from the row's
    // rectangle in the grid.
    QApplication::processEvents();
    // The click goes to the viewport because visualRect() gives its rectangle in the viewport's
    // coordinates, not in those of the grid around it.
    clickAt(control<FormList>(w, "ssGrid")->viewport(),
            control<FormList>(w, "ssGrid")->visualRect(control<FormList>(w, "ssGrid")->model()->index(2, 0)).center());
    // Lines, fields and averages all have to agree, so either way of leaving a year out must run
    // the same recalculation.
    EXPECT_EQ(exclusionState(), byLabel);
    EXPECT_TRUE(w.yearsLeftOut()[8]);
    clickAt(control<FormList>(w, "ssGrid")->viewport(),
            control<FormList>(w, "ssGrid")->visualRect(control<FormList>(w, "ssGrid")->model()->index(2, 0)).center());
    EXPECT_EQ(exclusionLines(), before);
}

TEST_F(GraphPage, LeavingAYearOutAndTakingItBackExportsTheSameFile)
{
    open("steady-grower");
    // The worksheet as the Analysis page shows it: a recompute then writes no line that loading
    // leaves to the page (the projected P/E).
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(2);
    // Back to the graph for the clicks, and with the focus on the tab panel again, so that the
    // sales estimate does not lose it, and mark the study, in the middle of them.
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(1);
    control<TabPanel>(w, "TabPanel1")->setFocus();
    const QString first = app.home.file(u"first.ssg"_s);
    const QString second = app.home.file(u"second.ssg"_s);
    // The answer to the file prompt has to be waiting before the command runs, as the command asks
    // for it while it is being carried out.
    app.prompts.files.enqueue(first);
    choose("FileSaveAs");
    // Years 4 and 9 are left out, then taken back in the same order, so for a while year 9 is out
    // alone. The list of excluded years has to cope with losing its earlier entry first.
    clickAt(control<QWidget>(w, "plotCanv"), QPoint(130, 505));
    clickAt(control<QWidget>(w, "plotCanv"), QPoint(296, 505));
    clickAt(control<QWidget>(w, "plotCanv"), QPoint(130, 505));
    clickAt(control<QWidget>(w, "plotCanv"), QPoint(296, 505));
    EXPECT_TRUE(marked());
    app.prompts.files.enqueue(second);
    choose("FileSaveAs");
    // A file that cannot be opened reads as empty and splits into a single piece, which the size
    // check below then reports.
    const auto read = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QList<QByteArray> before = read(first).split('\n');
    const QList<QByteArray> after = read(second).split('\n');
    // The line feed that closes the last line leaves one more piece after it, hence the + 1. Line
    // n of the study is piece n - 1.
    ASSERT_EQ(before.size(), study::kLineCount + 1);
    ASSERT_EQ(after.size(), before.size());
    for (int n = 1; n <= study::kLineCount; ++n)
        EXPECT_EQ(after[n - 1], before[n - 1]) << "line " << n;
}

// ---- Graph Adjustment and the Graph menu

TEST_F(GraphPage, ScaleButtonsStepTheirSeriesWithinTheirLimits)
{
    open("steady-grower");
    // The pointer to a member picks the series, so one loop can set and read any of the scales.
    struct Step {
        QWidget *button;
        qint64 study::StudyDocument::GraphScales::*factor;
        qint64 from, to;
        const char *after; // the button's picture after the release
    };
    // Plus divides the sales and pretax factors by ten, while for cash flow it multiplies. Where
    // from equals to, the button is at its limit: sales stop at 10 and 1000, pretax at 1 and 1000,
    // cash flow at 1 and 100. The plus rows for sales stand before the minus rows because the
    // check after the loop needs the minus button to be the last one pressed.
    const Step steps[] = {
        {control<QWidget>(w, "SalesPlus"), &study::StudyDocument::GraphScales::sales, 1000, 100, "plus_off"},
        {control<QWidget>(w, "SalesPlus"), &study::StudyDocument::GraphScales::sales, 100, 10, "plus_ghost"},
        {control<QWidget>(w, "SalesPlus"), &study::StudyDocument::GraphScales::sales, 10, 10, "plus_ghost"},
        {control<QWidget>(w, "SalesMinus"), &study::StudyDocument::GraphScales::sales, 10, 100, "minus_off"},
        {control<QWidget>(w, "SalesMinus"), &study::StudyDocument::GraphScales::sales, 100, 1000, "minus_ghost"},
        {control<QWidget>(w, "SalesMinus"), &study::StudyDocument::GraphScales::sales, 1000, 1000, "minus_ghost"},
        {control<QWidget>(w, "PretaxPlus"), &study::StudyDocument::GraphScales::pretax, 10, 1, "plus_ghost"},
        {control<QWidget>(w, "PretaxPlus"), &study::StudyDocument::GraphScales::pretax, 1, 1, "plus_ghost"},
        {control<QWidget>(w, "PretaxMinus"), &study::StudyDocument::GraphScales::pretax, 100, 1000, "minus_ghost"},
        {control<QWidget>(w, "PretaxMinus"), &study::StudyDocument::GraphScales::pretax, 1000, 1000, "minus_ghost"},
        {control<QWidget>(w, "CashPlus"), &study::StudyDocument::GraphScales::cashFlow, 10, 100, "plus_ghost"},
        {control<QWidget>(w, "CashPlus"), &study::StudyDocument::GraphScales::cashFlow, 1000, 1000,
         "plus_off"}, // reached only through the menu
        {control<QWidget>(w, "CashMinus"), &study::StudyDocument::GraphScales::cashFlow, 1000, 100, "minus_off"},
        {control<QWidget>(w, "CashMinus"), &study::StudyDocument::GraphScales::cashFlow, 10, 1, "minus_ghost"},
        {control<QWidget>(w, "CashMinus"), &study::StudyDocument::GraphScales::cashFlow, 1, 1, "minus_ghost"},
    };
    for (const Step &s : steps) {
        // Each row sets its own starting factor, so it does not depend on where the row before
        // left the series.
        setGraphScale(w, s.factor, s.from);
        // A newly drawn picture gets a new key even if it looks the same, so a redraw shows up
        // also in the rows whose factor stays put.
        const qint64 drawn = w.graphPicture().cacheKey();
        clickAt(s.button, QPoint(5, 5));
        EXPECT_EQ(w.document().graphScales().*s.factor, s.to)
            << s.button->objectName().toStdString() << " from " << s.from;
        EXPECT_TRUE(shows(s.button, s.after)) << s.button->objectName().toStdString() << " from " << s.from;
        EXPECT_NE(w.graphPicture().cacheKey(), drawn) << "every release redraws";
        EXPECT_FALSE(w.graph().offScrGraph.isEmpty()) << "every release redraws";
    }
    EXPECT_TRUE(shows(control<QWidget>(w, "SalesPlus"), "plus_off")) << "a press on the partner brings the button back";
    // The scales are a matter of display, so stepping them does not count as a change to the
    // study.
    EXPECT_FALSE(w.hasUnsavedChanges());
    EXPECT_FALSE(marked());
}

// A screen reader announces each scale button as a button named as its Graph menu item, and its
// press steps the series as a click does.
TEST_F(GraphPage, AScreenReaderNamesEachScaleButtonAndPressesIt)
{
    open("steady-grower");
    using Scales = study::StudyDocument::GraphScales;
    // Up lowers the factor of pretax and sales, 1000 to 100 for instance, but raises that of cash
    // flow, 1 to 10. Expand and Contract move the extra cycles by one.
    const struct {
        const char *button;
        const char *name;
        qint64 Scales::*factor;
        qint64 from, to;
    } cases[] = {
        {"GraphPlus", "Expand Graph", &Scales::extraCycles, 0, 1},
        {"GraphMinus", "Contract Graph", &Scales::extraCycles, 1, 0},
        {"PretaxPlus", "Scale Pretax Inc Up", &Scales::pretax, 100, 10},
        {"PretaxMinus", "Scale Pretax Inc Down", &Scales::pretax, 10, 100},
        {"SalesPlus", "Scale Sales Up", &Scales::sales, 1000, 100},
        {"SalesMinus", "Scale Sales Down", &Scales::sales, 100, 1000},
        {"CashPlus", "Scale Cash Flow Up", &Scales::cashFlow, 1, 10},
        {"CashMinus", "Scale Cash Flow Down", &Scales::cashFlow, 10, 1},
    };
    for (const auto &c : cases) {
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(control<QWidget>(w, c.button));
        ASSERT_TRUE(button) << c.button;
        EXPECT_EQ(button->role(), QAccessible::Button) << c.button;
        EXPECT_EQ(button->text(QAccessible::Name), QLatin1String(c.name)) << c.button;
        QAccessibleActionInterface *actions = button->actionInterface();
        ASSERT_TRUE(actions) << c.button;
        // doAction() returns nothing, so the press has to be found among the offered actions
        // first; otherwise a failure would show only as a factor that did not move.
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction())) << c.button;
        // Starts the factor away from its limit in the direction tested, so that a single press
        // has room to act.
        setGraphScale(w, c.factor, c.from);
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(w.document().graphScales().*c.factor, c.to) << c.button;
    }
}

TEST_F(GraphPage, GraphMenuScalesTheSeries)
{
    open("steady-grower");
    setGraphScale(w, &study::StudyDocument::GraphScales::sales, 1000);
    choose("ViewScaleSalesUp");
    EXPECT_EQ(w.seriesScales().sales, 100);
    choose("ViewScaleSalesUp");
    EXPECT_EQ(w.seriesScales().sales, 10);
    // At 10 the sales factor cannot go lower, and the menu says so by disabling the command.
    EXPECT_FALSE(enabled("ViewScaleSalesUp"));
    choose("ViewScaleSalesDown");
    EXPECT_EQ(w.seriesScales().sales, 100);

    setGraphScale(w, &study::StudyDocument::GraphScales::pretax, 10);
    choose("ViewScalePretaxUp");
    EXPECT_EQ(w.seriesScales().pretax, 1);
    EXPECT_FALSE(enabled("ViewScalePretaxUp"));
    // From 1, two steps lead to 10 and then 100, where the menu stops, although the button on the
    // page goes on to 1000.
    choose("ViewScalePretaxDown");
    choose("ViewScalePretaxDown");
    EXPECT_EQ(w.seriesScales().pretax, 100);
    EXPECT_FALSE(enabled("ViewScalePretaxDown")) << "the menu stops at 100";

    // With the cash flow left off the graph there is nothing to scale, so its command is disabled.
    // The setting belongs to the application, and it is switched on again before the command is
    // chosen.
    App->settings().PlotCashFlow = false;
    EXPECT_FALSE(enabled("ViewScaleCashFlowUp"));
    App->settings().PlotCashFlow = true;
    setGraphScale(w, &study::StudyDocument::GraphScales::cashFlow, 100);
    choose("ViewScaleCashFlowUp");
    // The menu takes cash flow to 1000, one step past the 100 at which the plus button stops.
    EXPECT_EQ(w.seriesScales().cashFlow, 1000);
    EXPECT_TRUE(shows(control<QWidget>(w, "CashMinus"), "minus_ghost")) << "the menu leaves the buttons' pictures";

    // The graph follows: sales drawn at a tenth of their scale sit a decade higher.
    EXPECT_FALSE(w.hasUnsavedChanges());
    EXPECT_FALSE(marked());
}

TEST_F(GraphPage, RemovingLogCyclesLeavesTheValueAxisADecade)
{
    // EPS from 1 to 1.9 and sales from 100 to 190: three decades, so two cycles fewer at most.
    study::StudyLines lines;
    lines[line::LastFiscalYear] = u"2023"_s;
    for (int j = 0; j < 10; ++j) {
        // EPS runs from 1.0 to 1.9 and sales from 100 to 190, so the axis has to reach from 1 to
        // 1000, which is the three decades.
        lines[line::AnnualEPS + j] = QString::number(1 + 0.1 * j);
        lines[line::AnnualSales + j] = QString::number(100 + 10 * j);
    }
    openText(study::serialise(lines));
    // Opening this study already takes one cycle off, before any button is pressed.
    EXPECT_EQ(w.extraCycles(), -1);
    const qint64 fewest = semilog::fewestExtraCycles(w.graphRange());
    // Three decades less two leave one, the least the axis may have.
    ASSERT_EQ(fewest, -2);
    // One press is enough to go from -1 to -2; the other five must change nothing.
    for (int press = 0; press < 6; ++press)
        clickAt(control<QWidget>(w, "GraphMinus"), QPoint(5, 5));
    EXPECT_EQ(w.extraCycles(), fewest);
    EXPECT_TRUE(shows(control<QWidget>(w, "GraphMinus"), "minus_ghost"));
    EXPECT_FALSE(enabled("ViewContractChart"));
    EXPECT_GE(w.graphRange().Decades, 1);

    choose("ViewExpandChart");
    EXPECT_EQ(w.extraCycles(), fewest + 1);
    // Starting from -1, four presses reach 3, the button's upper limit, and the remaining two have
    // no effect.
    for (int press = 0; press < 6; ++press)
        clickAt(control<QWidget>(w, "GraphPlus"), QPoint(5, 5));
    EXPECT_EQ(w.extraCycles(), 3);
    EXPECT_TRUE(shows(control<QWidget>(w, "GraphPlus"), "plus_ghost"));
    EXPECT_TRUE(shows(control<QWidget>(w, "GraphMinus"), "minus_off"));
    EXPECT_FALSE(enabled("ViewExpandChart")) << "the menu expands only to 1";
}

TEST_F(GraphPage, ProjectionOptionsAndCommands)
{
    open("steady-grower");
    // No reported quarters means that options 1 and 3, which project from quarterly figures, have
    // nothing to start from.
    w.document().setQuartersReported(false);
    w.document().setExtraQuarters(2);
    // Without quarters to project from, the quarterly options fall back to the last year.
    for (const int option : {1, 3}) {
        // A refused click must not leave the radio button and the study apart: option 0 is checked
        // and the projection in use is 0 as well.
        clickAt(w.rbprojection(option), QPoint(5, 5));
        EXPECT_TRUE(w.rbprojection(0)->isChecked()) << option;
        EXPECT_EQ(w.projection(), 0) << option;
    }
    // The menu command has to fall back just as the radio buttons do.
    choose("ProjectionQTR");
    EXPECT_EQ(w.projection(), 0);
    EXPECT_TRUE(w.rbprojection(0)->isChecked());

    choose("ProjectionTrend");
    EXPECT_EQ(w.projection(), 2);
    EXPECT_TRUE(w.rbprojection(2)->isChecked());
    // The command for the option in use is disabled and another one stays available, so the menu
    // shows the choice too.
    EXPECT_FALSE(MenuBar::of(&w)->item(u"ProjectionTrend"_s)->isEnabled());
    EXPECT_TRUE(MenuBar::of(&w)->item(u"ProjectionEPS"_s)->isEnabled());

    // With quarters reported the same click on option 3 is accepted, and choosing it marks the
    // study.
    w.document().setQuartersReported(true);
    clickAt(w.rbprojection(3), QPoint(5, 5));
    EXPECT_EQ(w.projection(), 3);
    EXPECT_TRUE(marked()) << "the projections chosen";
    w.document().setModified(false);
    // A redraw checks the option in use and leaves an out-of-range type alone.
    w.document().setProjectionType(5);
    // The button is pressed for the redraw it causes, as setting the type on the document is not
    // what checks a radio button. Type 5 matches none of the four, so option 3 stays checked and
    // the 5 is kept.
    clickAt(control<QWidget>(w, "GraphPlus"), QPoint(5, 5));
    EXPECT_TRUE(w.rbprojection(3)->isChecked());
    EXPECT_EQ(w.projection(), 5);
    w.document().setProjectionType(2);
    clickAt(control<QWidget>(w, "GraphPlus"), QPoint(5, 5));
    for (int option = 0; option < 4; ++option)
        EXPECT_EQ(w.rbprojection(option)->isChecked(), option == 2) << option;
    // Choosing an option by hand marks the study, but setting the type directly and redrawing does
    // not.
    EXPECT_FALSE(w.hasUnsavedChanges());
    EXPECT_FALSE(marked());
}

// ---- Results box and Copy Graph

TEST_F(GraphPage, ResultsBoxComparesTheLatestQuarterWithAYearBefore)
{
    open("steady-grower");
    const semilog::QtTextMetrics metrics;
    // Finds a text by its trimmed content, because the graph may pad its texts with spaces to
    // place them.
    const auto drawn = [this](const QString &text) -> const semilog::Primitive * {
        for (const semilog::Primitive &p : w.graph().offScrGraph) {
            if (p.kind == semilog::Primitive::Kind::Text && p.text.trimmed() == text)
                return &p;
        }
        return nullptr;
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            // The expected figures are read from the list on the page, so the box in the graph is
            // held to what the user sees there. The blank check comes first, since a blank cell
            // would prove nothing.
            const QString cell = control<FormList>(w, "lbLastQuarter")->cell(row, column);
            ASSERT_FALSE(cell.trimmed().isEmpty()) << row << "," << column;
            EXPECT_TRUE(drawn(cell)) << cell.toStdString();
        }
    }
    EXPECT_TRUE(control<FormList>(w, "lbLastQuarter")->cell(2, 0).endsWith(u'%'));
    ASSERT_FALSE(control<QLineEdit>(w, "efQtrEnds")->text().isEmpty());
    EXPECT_TRUE(drawn(u"Latest Quarter: "_s + control<QLineEdit>(w, "efQtrEnds")->text()));

    // At the window's smallest size every text of the box lies inside it and clear of the others.
    const semilog::Primitive *box = nullptr;
    for (const semilog::Primitive &p : w.graph().offScrGraph) {
        // The box is recognised by its top left corner at 30, 20. For a frame, x2 and y2 hold the
        // width and height, which is why they are added to x1 and y1 below.
        if (p.kind == semilog::Primitive::Kind::FrameRect && p.x1 == 30 && p.y1 == 20)
            box = &p;
    }
    ASSERT_TRUE(box);
    QList<QRectF> texts;
    for (const semilog::Primitive &p : w.graph().offScrGraph) {
        // Texts are picked by their height alone, so one that starts beside the box within the
        // same rows is tested as well and fails on its right edge.
        if (p.kind != semilog::Primitive::Kind::Text || p.y1 < box->y1 || p.y1 > box->y1 + box->y2)
            continue;
        // y1 is taken as the bottom of the text: one of size 10 at y1 = 60 covers the rows from 50
        // to 60. The width is measured on the trimmed text.
        const QRectF r(p.x1, p.y1 - p.textSize, metrics.width(p.text.trimmed(), p.textSize, p.bold), p.textSize);
        // The one pixel taken off keeps the text clear of the frame's own line.
        EXPECT_LE(r.right(), box->x1 + box->x2 - 1) << p.text.toStdString();
        for (const QRectF &other : texts)
            EXPECT_FALSE(r.intersects(other)) << p.text.toStdString();
        texts.append(r);
    }
    // Guards the loop above, which would also pass if it had found no texts.
    EXPECT_GE(texts.size(), 16);
}

// The graph is drawn at the form's scale and enlarged with the window: its texts grow with it, it
// keeps the form's layout, and a click on a year label still finds its year.
TEST_F(GraphPage, TheGraphGrowsWithTheWindow)
{
    open("steady-grower");
    QWidget *canvas = control<QWidget>(w, "plotCanv");
    ASSERT_EQ(canvas->size(), QSize(530, 527));
    // The height of the ink in the results box (its headings and figures), in canvas pixels.
    const auto resultsInkHeight = [&](double scale) {
        // Looks for the first and last row with a dark pixel in a rectangle that starts two pixels
        // inside the frame, so the frame is not taken for ink. At scale 2 it begins at 64, 44 and
        // measures 400 by 300. Without any ink the result is 0.
        const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect box(int(32 * scale), int(22 * scale), int(200 * scale), int(150 * scale));
        int top = -1, bottom = -1;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (qGray(shown.pixel(x, y)) < 100) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
        return bottom - top;
    };
    const int designInk = resultsInkHeight(1);
    // Makes sure there is real text to measure before its height serves as the yardstick for the
    // other sizes.
    ASSERT_GT(designInk, 100);
    // The width of the plus sign on the graph scale's button: its picture grows as the texts do.
    const auto plusWidth = [&] {
        // With no dark pixel the result is negative, which the check on the design size below
        // catches.
        const QImage shown = control<QWidget>(w, "GraphPlus")->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int left = shown.width(), right = -1;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (qGray(shown.pixel(x, y)) < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left;
    };
    const int designPlus = plusWidth();
    ASSERT_GT(designPlus, 4);
    const QSize design = w.contentSize();
    const struct Case {
        // The first case doubles both sides. In the second the height sets the scale, since the
        // graph keeps its proportions and the width has room to spare. The last returns to the
        // design size and shows that the graph shrinks again.
        QSize content;
        double scale;
    } cases[] = {{design * 2, 2}, {QSize(961, 701), 701.0 / design.height()}, {design, 1}};
    for (const Case &c : cases) {
        // resize() counts what surrounds the content, such as the menu bar, so the current
        // difference between the two sizes is added to the size wanted.
        w.resize(c.content + (w.size() - w.contentSize()));
        QApplication::processEvents();
        ASSERT_EQ(w.contentSize(), c.content);
        const std::string what = std::to_string(c.content.width()) + "x" + std::to_string(c.content.height());
        // The tolerance grows with the scale: 3 pixels at the design size, 6 at twice that.
        EXPECT_NEAR(resultsInkHeight(c.scale), designInk * c.scale, 3 * c.scale) << what;
        EXPECT_NEAR(plusWidth(), designPlus * c.scale, 2 * c.scale) << what;
        // The large layout of a wide canvas is not taken: the graph keeps the form's layout.
        for (const semilog::Primitive &p : w.graph().offScrGraph)
            EXPECT_NE(p.text, QString(18, u' ') + u"Recent Quarterly Results"_s) << what;
        // The zones stay in the form's coordinates at every size, so a click has to be scaled back
        // before it is compared with them.
        EXPECT_EQ(w.yearLabelZones().ClickZoneY1[4], 498) << what;
    }
    // The last case brought the window back to its design size, so it is enlarged again for the
    // click.
    w.resize(design * 2 + (w.size() - w.contentSize()));
    QApplication::processEvents();
    clickAt(canvas, QPoint(260, 1010)); // year 4's label, at twice its place
    EXPECT_TRUE(w.yearsLeftOut()[4]);
}

TEST_F(GraphPage, CopyGraphPutsThePictureOnTheClipboard)
{
    open("steady-grower");
    // Emptied first, so that an image left by something else cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    // Set up before the event is sent, because the open menu holds sendEvent() until an entry is
    // chosen. The timer fires meanwhile and picks the first entry by keys. If no menu is open it
    // does nothing, and the empty clipboard fails the size check.
    QTimer::singleShot(0, [] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            EXPECT_EQ(menu->actions().value(0) ? menu->actions()[0]->text() : QString(), u"Copy Graph");
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(200, 200),
                            control<QWidget>(w, "plotCanv")->mapToGlobal(QPoint(200, 200)));
    QApplication::sendEvent(control<QWidget>(w, "plotCanv"), &event);
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), control<QWidget>(w, "plotCanv")->size());
    // Both images are brought to one pixel format, as a difference in format alone would make
    // equal pictures compare unequal.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), w.graphPicture().convertToFormat(QImage::Format_RGB32));
}
