#include "Controls.h"
#include "MenuCommands.h"
#include "RecordingSurface.h"
#include "ShownStudyWindow.h"
#include "StudyFixtures.h"
#include "StudyTyping.h"
#include "app/Application.h"
#include "menus/MenuBar.h"
#include "printing/PrinterSetup.h"
#include "study/StudyGrids.h"
#include "study/StudyLines.h"
#include "study/StudyText.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <functional>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A Letter page without margins: the printable area is the whole 612 x 792 points.
QString wholeLetterPage()
{
    PrinterSetup setup = PrinterSetup::platformDefault();
    setup.layout.setPageSize(QPageSize(QPageSize::Letter));
    setup.layout.setOrientation(QPageLayout::Portrait);
    setup.layout.setMargins(QMarginsF(0, 0, 0, 0));
    return setup.toText();
}

struct GraphPrintout : ShownStudyWindow {
    void open(const char *name) { load(w, name); }

    // A sample study in a window of its own, as the library opens one.
    static void load(ssWindow &window, const char *name)
    {
        const QString text = sampleStudy(name);
        ASSERT_FALSE(text.isEmpty()) << name;
        window.Loaddata(text);
        window.setWindowTitle(QStringLiteral("Widgets Inc"));
    }

    static void showGraphPage(ssWindow &window)
    {
        control<TabPanel>(window, "TabPanel1")->setCurrentIndex(1);
        QApplication::processEvents();
        // Showing the page focuses the sales estimate, which marks the study as it loses the focus.
        control<TabPanel>(window, "TabPanel1")->setFocus();
        window.document().setModified(false);
        window.setWindowTitle(QStringLiteral("Widgets Inc"));
    }

    static void choose(ssWindow &window, const char *name)
    {
        MenuBar *bar = MenuBar::of(&window);
        bar->prepare();
        QAction *item = bar->item(QLatin1String(name));
        ASSERT_TRUE(item && item->isEnabled()) << name;
        item->trigger();
    }
    void choose(const char *name) { choose(w, name); }

    // The graph page as the Reports page's button prints it, on a Letter page without margins set
    // up with Page Setup: recorded when `to` is empty, otherwise written there as a PDF file.
    void printGraphPage(ssWindow &window, const QString &to)
    {
        app.prompts.pageSetups.enqueue(wholeLetterPage());
        choose(window, "FilePageSetup");
        control<TabPanel>(window, "TabPanel1")->setCurrentIndex(ssWindow::PageReports);
        QApplication::processEvents();
        app.prompts.printTo.enqueue(to);
        QTest::mouseClick(control<QPushButton>(window, "bbPrintReports"), Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_TRUE(app.prompts.printTo.isEmpty()) << "no print dialog";
    }
    RecordingSurface print(ssWindow &window)
    {
        const qsizetype before = app.prompts.recordings.size();
        printGraphPage(window, QString());
        if (app.prompts.recordings.size() != before + 1) {
            ADD_FAILURE() << "nothing printed";
            return RecordingSurface();
        }
        return *app.prompts.recordings.last();
    }
    RecordingSurface print() { return print(w); }
};

// The vertical year columns drawn up from the year axis, left to right.
QList<int> yearColumns(const RecordingSurface &page)
{
    QList<int> xs;
    for (const RecordingSurface::Mark &m : page.marksOf(RecordingSurface::Shape::Line)) {
        const bool column = m.x1 == m.x2 && m.y1 == 659 && (m.y2 == 160 || m.y2 == 315);
        if (column && (m.colour == QColor(160, 160, 160) || m.colour == QColor(0, 200, 0)))
            xs.append(int(m.x1));
    }
    return xs;
}

// The width of a printed text in the font it was printed in.
double measured(const RecordingSurface::Text &text)
{
    RecordingSurface ruler;
    ruler.textFont = text.font;
    ruler.textSize = text.size;
    ruler.bold = text.bold;
    return ruler.textWidth(text.text);
}

} // namespace

TEST_F(GraphPrintout, SampleStudiesPrintTheirGraphPageWithoutChangingTheStudy)
{
    struct Case {
        const char *name;
        const char *title;
        const char *lastYearLabel;
    } cases[] = {
        {"steady-grower", "Northwind Instruments Inc  (NWI)", "2023"},
        {"cyclical-with-loss", "Blue Ridge Materials Corp  (BRM)", "2023"},
        {"young-no-dividend", "Kestrel Software Ltd  (KSW)", "2023"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ssWindow own;
        own.show();
        load(own, c.name);
        showGraphPage(own);
        // A projected EPS in use other than the graph's, as one typed on the Analysis page.
        own.document().enterAnalysis([](worksheet::AnalysisEntries &e) { e.projectedEps = u"7.77"_s; });
        own.document().setModified(false);
        const study::StudyLines lines = own.studyLines();
        const QList<bool> dontPlot = own.yearsLeftOut();
        const semilog::DisplayList graph = own.graph().offScrGraph;
        ASSERT_FALSE(graph.isEmpty());

        const RecordingSurface page = print(own);
        EXPECT_EQ(yearColumns(page),
                  (QList<int>{55, 91, 127, 163, 198, 234, 270, 306, 342, 378, 414, 449, 485, 521, 557}));
        const RecordingSurface::Text *title = page.find(QLatin1String(c.title));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->y, 40);
        EXPECT_NEAR(title->x + measured(*title) / 2, 55 + 592 * 0.78 / 2, 1) << "in the page's starting font";
        const RecordingSurface::Text *year = page.find(QLatin1String(c.lastYearLabel));
        ASSERT_TRUE(year);
        EXPECT_EQ(year->size, 11);
        EXPECT_NEAR(year->x, 378 - measured(*year) / 2, 2) << "under the green column";
        // The growth rates printed are the ones the window now shows.
        const RecordingSurface::Text *growth = page.find(control<QLabel>(own, "HistoricalEPS")->text());
        ASSERT_TRUE(growth);
        EXPECT_EQ(growth->x, 300);
        EXPECT_EQ(growth->y, 693);
        EXPECT_TRUE(control<QLabel>(own, "HistoricalEPS")->text().startsWith(u"(3) Historical EPS Growth = "));
        for (const RecordingSurface::Text &text : page.texts)
            EXPECT_FALSE(text.text.contains(u"nan"_s) || text.text.contains(u"inf"_s)) << text.text.toStdString();

        // The score line follows the score at once as the study prints; no other line moves.
        study::StudyLines printed = own.studyLines();
        EXPECT_EQ(printed[line::TotalScore], QString::number(own.document().score().total));
        printed[line::TotalScore] = lines[line::TotalScore];
        EXPECT_TRUE(printed == lines) << "printing writes no other study line";
        EXPECT_EQ(own.yearsLeftOut(), dontPlot);
        EXPECT_TRUE(own.graph().offScrGraph == graph) << "the Graph page keeps its picture";
        EXPECT_EQ(control<QLineEdit>(own, "efProjEPS")->text(), u"7.77");
        EXPECT_FALSE(own.hasUnsavedChanges());
        EXPECT_FALSE(own.windowTitle().startsWith(u'*'));
        // A page printed after this one starts from the footer's state.
        EXPECT_EQ(page.textFont, u"Arial");
        EXPECT_EQ(page.textSize, 8);
        EXPECT_FALSE(page.bold);
        EXPECT_EQ(page.foreColor, QColor(Qt::black));
        EXPECT_EQ(page.penHeight, 1);
    }
}

// A study of ones projected at 100% a year: its projections and steep growth guides climb far
// over the plot. The page keeps them inside the chart's frame, under the header's share data,
// as the Graph page's picture keeps them inside its edges.
TEST_F(GraphPrintout, SteepProjectionsStayInsideTheChartsFrame)
{
    study::StudyLines lines;
    study::splitText(sampleStudy("steady-grower"), lines);
    for (int year = 0; year < 10; ++year) {
        for (int block : {line::AnnualSales, line::AnnualPretaxProfit, line::AnnualNetProfit, line::AnnualEPS,
                          line::AnnualHighPrice, line::AnnualLowPrice})
            lines[block + year] = u"1"_s;
    }
    lines[126] = lines[128] = u"1"_s; // estimated growth of 100%
    w.Loaddata(study::serialise(lines));
    showGraphPage(w);
    ASSERT_EQ(control<QLineEdit>(w, "EstEPSGrowth")->text(), u"100.00");

    const RecordingSurface page = print();
    const QColor guide(147, 126, 175), projection(255, 0, 0);
    int guides = 0, projections = 0;
    for (const RecordingSurface::Mark &m : page.marksOf(RecordingSurface::Shape::Line)) {
        if (m.colour != guide && m.colour != projection)
            continue;
        (m.colour == guide ? guides : projections) += 1;
        EXPECT_GE(std::min(m.y1, m.y2), 155) << m.x1 << "," << m.y1 << " " << m.x2 << "," << m.y2;
        EXPECT_LE(std::max(m.y1, m.y2), 684) << m.x1 << "," << m.y1 << " " << m.x2 << "," << m.y2;
    }
    EXPECT_EQ(guides, 6);
    EXPECT_GE(projections, 1);
    for (const RecordingSurface::Text &t : page.texts) {
        if (t.colour == guide || t.colour == projection) {
            EXPECT_GE(t.y, 155) << t.text.toStdString();
        }
    }
    EXPECT_TRUE(page.find(u"15%"_s));
    EXPECT_FALSE(page.find(u"20%"_s)) << "its guide leaves the frame before the plot's right edge";
    ASSERT_TRUE(page.find(u"Share Data"_s));

    // On paper, for a person to look at.
    const QString folder = QCoreApplication::applicationDirPath() + u"/printouts"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + u"/graph-page-steep.pdf"_s;
    QFile::remove(path);
    printGraphPage(w, path);
    ASSERT_TRUE(readAll(path).startsWith("%PDF"));
    const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_s);
    if (!pdftoppm.isEmpty()) {
        EXPECT_EQ(QProcess::execute(pdftoppm, {u"-r"_s, u"60"_s, u"-png"_s, path, folder + u"/graph-page-steep"_s}), 0);
    }
}

TEST_F(GraphPrintout, TextBlocksCarryTheWindowsFields)
{
    open("steady-grower");
    // Typed and left, on the pages that show the two fields.
    const auto typeInto = [this](int page, const char *name, const QString &typed) {
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(page);
        QApplication::processEvents();
        QLineEdit *field = control<QLineEdit>(w, name);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Tab);
    };
    typeInto(ssWindow::PageGraph, "EstSalesGrowth", u"12"_s);
    typeInto(ssWindow::PageCompanyData, "efPrefDiv", u"0.25"_s);
    const RecordingSurface page = print();
    struct Expected {
        const char16_t *text;
        double x, y, size;
        bool bold;
    } expected[] = {
        {u"Stock Prices", 70, 50, 9, true},
        {u"Current Price = $98.40", 70, 60, 9, false},
        {u"52 Week Range = $79.25 to $104.10", 200, 60, 9, false},
        {u"Exchange: NYSE", 70, 70, 9, false},
        {u"Debt ($M): 640.00", 592 - 240, 100, 9, false},
        {u"% Total Cap.: 5.49%", 592 - 240, 110, 9, false},
        {u"Common:", 70, 135, 9, false},
        {u"296.250", 150, 135, 9, false},
        {u"118.500", 220, 135, 9, false},
        {u"Preferred Stock Dividend: 0.25", 70, 150, 9, false},
        {u"(2) Estimated Sales Growth = 12.00%", 70, 703, 9, false},
        {u"(4) Estimated EPS Growth = 10.00%", 300, 703, 9, false},
        {u"ACE 5-year EPS Growth Estimate: 10.0%", 300, 717, 9, false},
        {u"Recent Quarterly Results", 105, 175, 9, true},
        {u"Latest Quarter: 3/31/2024", 60, 305, 9, false},
    };
    for (const Expected &e : expected) {
        const QString text = QString::fromUtf16(e.text);
        const RecordingSurface::Text *t = page.find(text);
        ASSERT_TRUE(t) << text.toStdString();
        EXPECT_EQ(t->x, e.x) << text.toStdString();
        EXPECT_EQ(t->y, e.y) << text.toStdString();
        EXPECT_EQ(t->size, e.size) << text.toStdString();
        EXPECT_EQ(t->bold, e.bold) << text.toStdString();
        EXPECT_EQ(t->font, u"Arial") << text.toStdString();
    }
    // The latest quarter's sales end at the sales edge, its EPS at the EPS edge.
    const RecordingSurface::Text *sales = page.find(control<FormList>(w, "lbLastQuarter")->cell(0, 1));
    const RecordingSurface::Text *eps = page.find(control<FormList>(w, "lbLastQuarter")->cell(0, 0));
    ASSERT_TRUE(sales && eps);
    EXPECT_NEAR(sales->x + measured(*sales), 190, 1);
    EXPECT_EQ(sales->y, 240);
    EXPECT_NEAR(eps->x + measured(*eps), 240, 1);
    // The footer is the last text: the window's date, the time, the preparer.
    const RecordingSurface::Text &footer = page.texts.last();
    EXPECT_TRUE(footer.text.startsWith(u"Printed: "_s + control<QLabel>(w, "stDate")->text() + u"   "_s))
        << footer.text.toStdString();
    EXPECT_TRUE(footer.text.endsWith(u"      Prepared by: SAMPLE")) << footer.text.toStdString();
    EXPECT_EQ(footer.x, 15);
    EXPECT_EQ(footer.y, 792 - 3);
    EXPECT_EQ(footer.size, 8);
}

TEST_F(GraphPrintout, WindowWithoutAnEstimatePrintsTheBareLabel)
{
    const RecordingSurface page = print();
    const RecordingSurface::Text *ace = page.find(u"ACE Estimate ="_s);
    ASSERT_TRUE(ace);
    EXPECT_EQ(ace->x, 300);
    EXPECT_EQ(ace->y, 717);
    EXPECT_EQ(ace->font, u"Arial");
    EXPECT_EQ(ace->size, 9);
    // An empty study still prints the frame, the results box and the footer.
    EXPECT_TRUE(page.find(u"Recent Quarterly Results"_s));
    EXPECT_EQ(page.marksOf(RecordingSurface::Shape::Rect).size(), 1);
    EXPECT_FALSE(w.hasUnsavedChanges());
}

TEST_F(GraphPrintout, PrintsTheGridAsTypedAndLeavesTheDefaultScales)
{
    open("steady-grower");
    ASSERT_EQ(w.seriesScales().pretax, 0) << "the Graph page was never shown";
    // The last year's EPS typed over in the annual grid.
    startEditing(control<FormList>(w, "lbAnnualData"), 9, 3);
    typeAndPress(u"4.44"_s, Qt::Key_Return);
    const RecordingSurface page = print();
    const RecordingSurface::Text *label = page.find(u"4.44"_s);
    ASSERT_TRUE(label) << "the last EPS as typed";
    EXPECT_EQ(label->x, 378 + 14);
    EXPECT_EQ(w.seriesScales().sales, 100);
    EXPECT_EQ(w.seriesScales().pretax, 100);
    EXPECT_EQ(w.seriesScales().cashFlow, 1);
}

TEST_F(GraphPrintout, PrintingBetweenTwoExportsChangesNothingInTheFile)
{
    open("steady-grower");
    showGraphPage(w);
    // The user types a projected EPS of their own on the Analysis page.
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(2);
    QApplication::processEvents();
    control<QLineEdit>(w, "efProjEPS")->setFocus();
    control<QLineEdit>(w, "efProjEPS")->selectAll();
    QTest::keyClicks(control<QLineEdit>(w, "efProjEPS"), u"6.50"_s);
    control<TabPanel>(w, "TabPanel1")->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(control<QLineEdit>(w, "efProjEPS")->text(), u"6.50");

    const QString first = app.home.file(u"first.ssg"_s);
    const QString second = app.home.file(u"second.ssg"_s);
    app.prompts.files.enqueue(first);
    choose("FileSaveAs");
    ASSERT_FALSE(marked());

    RecordingSurface page = print();
    EXPECT_TRUE(page.find(u"3.47"_s) || page.find(u"3.88"_s)) << "the graph was printed";
    EXPECT_EQ(control<QLineEdit>(w, "efProjEPS")->text(), u"6.50") << "the typed projection stays";
    EXPECT_FALSE(marked());
    EXPECT_FALSE(w.hasUnsavedChanges());

    app.prompts.files.enqueue(second);
    choose("FileSaveAs");
    const QByteArray before = readAll(first);
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(readAll(second), before);
}

TEST_F(GraphPrintout, SampleStudiesRenderToPdfPages)
{
    // Written under the build folder for a person to look at beside the Graph page.
    const QString folder = QCoreApplication::applicationDirPath() + u"/printouts"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_s);
    // The colours the program starts with, and the cash-flow line.
    App->settings().eColor = kDefaultEpsColor;
    App->settings().sColor = kDefaultSalesColor;
    App->settings().pColor = kDefaultPretaxColor;
    App->settings().cColor = kDefaultCashFlowColor;
    App->settings().PlotCashFlow = true;
    for (const char *name : {"steady-grower", "cyclical-with-loss", "young-no-dividend"}) {
        SCOPED_TRACE(name);
        ssWindow own;
        own.show();
        load(own, name);
        showGraphPage(own);
        const QString path = folder + u"/graph-page-%1.pdf"_s.arg(QLatin1String(name));
        QFile::remove(path);
        printGraphPage(own, path);
        ASSERT_TRUE(readAll(path).startsWith("%PDF"));
        if (pdftoppm.isEmpty())
            continue;
        const QString png = folder + u"/graph-page-%1"_s.arg(QLatin1String(name));
        QFile::remove(png + u"-1.png"_s);
        EXPECT_EQ(QProcess::execute(pdftoppm, {u"-r"_s, u"60"_s, u"-png"_s, path, png}), 0);
        EXPECT_TRUE(QFile::exists(png + u"-1.png"_s));
    }
}

// A year without figures is no point on paper, as on the Graph page: a year added from the menu
// draws no line down to the year axis, and a study without quarters prints no quarterly results.
TEST_F(GraphPrintout, AYearOrQuarterWithoutFiguresPrintsNothing)
{
    struct Case {
        const char *what;
        std::function<void(GraphPrintout &)> make;
    };
    const QList<Case> cases = {
        {"only the latest year typed, no quarters",
         [](GraphPrintout &t) {
             study::StudyLines sample;
             study::splitText(sampleStudy("steady-grower"), sample);
             typeCells(control<FormList>(t.w, "lbAnnualData"), study::kYears - 1, 0, Qt::Key_Tab, study::kAnnualColumns,
                       [&](int r, int c) {
                           return c == 0 ? sample[line::LastFiscalYear] : sample[study::annualColumnLine(c) + r];
                       });
         }},
        {"a year added",
         [](GraphPrintout &t) {
             t.open("steady-grower");
             control<TabPanel>(t.w, "TabPanel1")->setCurrentIndex(ssWindow::PageCompanyData);
             ASSERT_TRUE(chooseMenuItem(t.w, "DataAdd1Year"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.make(*this); // the window's empty study first
        const RecordingSurface page = print();
        // Neither study has a loss: no line sinks to the year axis, the growth guides from the
        // graph's corner aside.
        for (const RecordingSurface::Mark &m : page.marksOf(RecordingSurface::Shape::Line)) {
            const bool slanted = m.x1 != m.x2 && m.y1 != m.y2;
            const bool guide = m.x1 == 55 && m.y1 == 659;
            EXPECT_FALSE(slanted && !guide && (m.y1 == 659 || m.y2 == 659))
                << m.x1 << "," << m.y1 << " " << m.x2 << "," << m.y2;
        }
        // The results box's rows print a figure only from a quarter given.
        const bool quarters = !w.studyLines()[line::QuarterEPS + 7].isEmpty();
        for (const RecordingSurface::Text &t : page.texts) {
            if ((t.y == 240 || t.y == 260 || t.y == 280) && t.x > 150) {
                EXPECT_EQ(t.text.isEmpty(), !quarters) << t.text.toStdString();
            }
        }
    }
}
