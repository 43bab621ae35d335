#include "study_window/ssWindow.h"

#include "AnalysisPageTexts.h"
#include "AppState.h"
#include "Controls.h"
#include "LibraryWindowFixture.h"
#include "QtPrinters.h"
#include "SqlHelpers.h"
#include "StudyTyping.h"
#include "StudyWindows.h"
#include "app/Application.h"
#include "app/TextFile.h"
#include "dialogs/SplitWindow.h"
#include "library_window/LibraryWindow.h"
#include "menus/MenuBar.h"
#include "study/StudyText.h"
#include "text/NumberText.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace line = study::line;

namespace {

study::StudyLines studyFile(const char *name)
{
    const auto read = textfile::readAll(QStringLiteral(MERIVANE_TEST_DATA "/") + QLatin1String(name));
    EXPECT_TRUE(read.ok);
    study::StudyLines lines;
    study::splitText(study::decodeText(read.bytes), lines);
    return lines;
}

// Types a whole study into an empty, active window with the keyboard: the Company Data fields,
// ten years along the rows, five quarters, the extended data and the growth estimates.
void typeStudy(ssWindow &w, const study::StudyLines &l)
{
    type(control<QLineEdit>(w, "efCompanyName"), l[line::StudyCompanyName]);
    type(control<QLineEdit>(w, "efTickerSymbol"), l[line::TickerSymbol]);
    type(control<QLineEdit>(w, "efFiscalYear"), QStringLiteral("12/31/") + l[line::LastFiscalYear]);
    type(control<QLineEdit>(w, "efQtrEnds"), l[line::QuarterEndDate]);
    type(control<QLineEdit>(w, "efCurrentPrice"), l[line::CurrentPrice]);
    type(control<QLineEdit>(w, "efYearHigh"), l[line::FiftyTwoWeekHigh]);
    type(control<QLineEdit>(w, "efYearLow"), l[line::FiftyTwoWeekLow]);
    type(control<QLineEdit>(w, "efTotCap"), l[line::TotalCapitalization]);
    type(control<QLineEdit>(w, "efDebt"), l[line::Debt]);
    type(control<QLineEdit>(w, "efCommonIssued"), l[line::CommonSharesIssued]);
    type(control<QLineEdit>(w, "efCommonAuth"), l[line::CommonSharesAuthorized]);

    // Ten years' figures along the rows; the years follow the fiscal year.
    typeCells(control<FormList>(w, "lbAnnualData"), 0, 1, Qt::Key_Tab, study::kYears * (study::kAnnualColumns - 1),
              [&](int r, int c) { return l[study::annualColumnLine(c) + r]; });
    // The latest quarter and the four before it.
    const int quarterLines[] = {0, line::QuarterSales + 3, line::QuarterEPS + 3, line::QuarterDividend + 3};
    typeCells(control<FormList>(w, "lbQTRdata"), 0, 1, Qt::Key_Tab, study::kQuarterRows * 3,
              [&](int r, int c) { return l[quarterLines[c] + r]; });
    // The long-term debt and the shares outstanding, down each column.
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(7);
    typeCells(control<FormList>(w, "lbExtended"), 0, 1, Qt::Key_Return, 2 * study::kYears,
              [&](int r, int c) { return l[(c == 1 ? line::AnnualLongTermDebt : line::AnnualSharesOutstanding) + r]; });
    // The growth estimates on the Graph page.
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(1);
    type(control<QLineEdit>(w, "EstSalesGrowth"), QStringLiteral("8"));
    type(control<QLineEdit>(w, "EstEPSGrowth"), QStringLiteral("10"));
}

} // namespace

// A study typed in full from an empty window shows the same worksheet as the same study opened
// from its file.
TEST(HandBuiltStudy, ShowsTheSameSectionsAsTheSameStudyFromItsFile)
{
    FreshApp app;
    const study::StudyLines l = studyFile("northwind-complete.ssg");

    ssWindow fromFile(
        QString::fromUtf8(textfile::readAll(QStringLiteral(MERIVANE_TEST_DATA "/northwind-complete.ssg")).bytes));
    fromFile.show();
    control<TabPanel>(fromFile, "TabPanel1")->setCurrentIndex(kAnalysisPage);
    const QStringList expected = sectionsShown(fromFile);
    fromFile.hide();

    ssWindow w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    typeStudy(w, l);

    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(kAnalysisPage);
    const QStringList shown = sectionsShown(w);
    ASSERT_EQ(shown.size(), expected.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // The P/E history shows each dividend as its line holds it: the file's "0.617", the
        // grid's ".617" for the same figure typed.
        if (shown[i].startsWith(u"ssGrid[") && shown[i].contains(u",6]=")) {
            EXPECT_EQ(text::toNumber(shown[i].section(u'=', 1)), text::toNumber(expected[i].section(u'=', 1)))
                << shown[i].toStdString();
            continue;
        }
        EXPECT_EQ(shown[i], expected[i]);
    }
    // The worksheet has figures to compare, not only empty fields.
    for (const char *figure :
         {"stAveHighPE=24.6", "lbSection2[2,10]=31.6", "efDivSupport=53.9", "stRelValue=Relative Value = 107.6%",
          "stprojratio=Projected PE Ratio of [19.4] Based on Projected EPS [$5.1]"})
        EXPECT_TRUE(expected.contains(QLatin1String(figure))) << figure;
}

namespace {

// Tabs through every cell of every grid, typing nothing.
void tabThroughEveryGrid(ssWindow &w)
{
    const struct {
        int page;
        FormList *list;
        int row, column, cells;
    } grids[] = {
        {0, control<FormList>(w, "lbAnnualData"), 0, 1, study::kYears * (study::kAnnualColumns - 1)},
        {0, control<FormList>(w, "lbQTRdata"), 0, 1, study::kQuarterRows * 3},
        {6, control<FormList>(w, "lbPosition"), 0, 1, 2 * study::kPositionItems + 2},
        {7, control<FormList>(w, "lbExtended"), 0, 1, 2 * study::kYears},
        {7, control<FormList>(w, "lbmonthly"), 0, 0, 4 * study::kMonthlyRows},
    };
    for (const auto &g : grids) {
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(g.page);
        g.list->setFocus();
        g.list->setCurrentCell(g.row, g.column);
        QTest::keyClick(g.list, Qt::Key_F2);
        for (int i = 0; i < g.cells; ++i) {
            QLineEdit *editor = cellEditor();
            ASSERT_TRUE(editor) << g.list->objectName().toStdString() << " cell " << i;
            QTest::keyClick(editor, Qt::Key_Tab);
        }
        if (QLineEdit *editor = cellEditor())
            QTest::keyClick(editor, Qt::Key_Escape);
    }
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(0);
}

void chooseFromMenu(ssWindow &w, const char *item)
{
    MenuBar *bar = MenuBar::of(&w);
    bar->prepare();
    QAction *action = bar->item(QLatin1String(item));
    ASSERT_TRUE(action && action->isEnabled()) << item;
    action->trigger();
}

QByteArray exportStudy(ssWindow &w, ScriptedPrompts &prompts, const QString &path)
{
    prompts.files.enqueue(path);
    chooseFromMenu(w, "FileSaveAs");
    return textfile::readAll(path).bytes;
}

void activate(ssWindow &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

} // namespace

// A typed study, a year added, split 3-for-2 and tabbed through is written the same way before and
// after it is opened again and tabbed through, and its figures are the typed ones moved up a year
// and split.
TEST(HandBuiltStudy, AddedYearAndSplitSurviveTabbingExportingAndReopening)
{
    FreshApp app;
    const study::StudyLines l = studyFile("northwind-complete.ssg");
    auto w = std::make_unique<ssWindow>();
    activate(*w);
    typeStudy(*w, l);
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(0);

    chooseFromMenu(*w, "DataAdd1Year");
    QTimer::singleShot(0, qApp, [] {
        SplitWindow &dialog = SplitWindow::instance();
        control<QLineEdit>(dialog, "efNewShares")->setText(QStringLiteral("3"));
        control<QLineEdit>(dialog, "efOldShares")->setText(QStringLiteral("2"));
        control<QPushButton>(dialog, "PushButton2")->click();
    });
    chooseFromMenu(*w, "DataStockSplit");
    activate(*w);
    tabThroughEveryGrid(*w);
    const QByteArray first = exportStudy(*w, app.prompts, app.home.file(QStringLiteral("first.ssg")));
    ASSERT_FALSE(first.isEmpty());

    w.reset();
    w = std::make_unique<ssWindow>(study::decodeText(first));
    activate(*w);
    tabThroughEveryGrid(*w);
    EXPECT_FALSE(w->hasUnsavedChanges()) << "tabbing through changed the reopened study";
    const QByteArray second = exportStudy(*w, app.prompts, app.home.file(QStringLiteral("second.ssg")));
    EXPECT_EQ(second, first);

    study::StudyLines written;
    study::splitText(study::decodeText(second), written);
    EXPECT_EQ(written[line::LastFiscalYear], QString::number(l[line::LastFiscalYear].toInt() + 1));
    const auto expectFigure = [](const QString &shown, double expected, const std::string &what) {
        EXPECT_NEAR(text::toNumber(shown), expected, 0.0051) << what << ": " << shown.toStdString();
    };
    for (int column = 1; column < study::kAnnualColumns; ++column) {
        const bool perShare = column <= 5 || column == 9;
        const int firstLine = study::annualColumnLine(column);
        for (int row = 0; row < study::kYears - 1; ++row) {
            const QString &typed = l[firstLine + row + 1];
            if (typed.isEmpty())
                continue;
            expectFigure(written[firstLine + row], text::toNumber(typed) / (perShare ? 1.5 : 1.0),
                         "annual column " + std::to_string(column) + " row " + std::to_string(row));
        }
        EXPECT_EQ(written[firstLine + study::kYears - 1], "")
            << "the added year waits for its figures, column " << column;
    }
    for (int k = 3; k < study::kQuarters; ++k) {
        expectFigure(written[line::QuarterSales + k], text::toNumber(l[line::QuarterSales + k]), "quarter sales");
        expectFigure(written[line::QuarterEPS + k], text::toNumber(l[line::QuarterEPS + k]) / 1.5, "quarter EPS");
        expectFigure(written[line::QuarterDividend + k], text::toNumber(l[line::QuarterDividend + k]) / 1.5,
                     "quarter dividend");
    }
    // Shares outstanding and debt move up a year with the other yearly figures.
    for (int row = 0; row < study::kYears - 1; ++row) {
        expectFigure(written[line::AnnualSharesOutstanding + row],
                     text::toNumber(l[line::AnnualSharesOutstanding + row + 1]) * 1.5, "shares outstanding");
        expectFigure(written[line::AnnualLongTermDebt + row], text::toNumber(l[line::AnnualLongTermDebt + row + 1]),
                     "debt");
    }
    EXPECT_EQ(written[line::AnnualSharesOutstanding + study::kYears - 1], "");
    EXPECT_EQ(written[line::AnnualLongTermDebt + study::kYears - 1], "");
}

namespace {

// The library window as at start-up, hidden, with no study window left at the end.
struct HandBuiltLibraryStudy : LibraryWindowFixture {
    void SetUp() override { start(false); }
    void TearDown() override { closeStudyWindowsUnsaved(); }

    // Save to Library, and the lines the library row then holds.
    static study::StudyLines saveToLibrary(ssWindow &w)
    {
        chooseFromMenu(w, "SaveToLibrary");
        study::StudyLines lines;
        study::splitText(
            rowsOf(App->libraryDb(), QStringLiteral("SELECT SSG FROM Stocks WHERE ID=") + w.stockRowId()).value(0),
            lines);
        return lines;
    }
};

} // namespace

// A figure the user never typed stays unknown: reopened from the library and saved again, the
// study stores the empty lines it stored first, and the fields show them empty.
TEST_F(HandBuiltLibraryStudy, FiguresNeverTypedStayEmptyAfterReopeningAndSaving)
{
    const study::StudyLines l = studyFile("northwind-complete.ssg");
    auto *w = new ssWindow;
    w->setAttribute(Qt::WA_DeleteOnClose);
    activate(*w);
    type(control<QLineEdit>(w, "efCompanyName"), l[line::StudyCompanyName]);
    type(control<QLineEdit>(w, "efTickerSymbol"), l[line::TickerSymbol]);
    type(control<QLineEdit>(w, "efFiscalYear"), QStringLiteral("12/31/") + l[line::LastFiscalYear]);
    typeCells(control<FormList>(w, "lbAnnualData"), 0, 1, Qt::Key_Tab, study::kYears * (study::kAnnualColumns - 1),
              [&](int r, int c) { return l[study::annualColumnLine(c) + r]; });

    const study::StudyLines first = saveToLibrary(*w);
    ASSERT_EQ(saveToLibrary(*w), first) << "saved twice";
    const int untyped[] = {line::CurrentPrice, line::FiftyTwoWeekHigh, line::FiftyTwoWeekLow, line::Debt,
                           line::TotalCapitalization};
    for (const int n : untyped)
        ASSERT_EQ(first[n], "") << "line " << n;
    w->close();
    QApplication::processEvents();

    App->libraryWindow()->show();
    doubleClick(libraryForm::stockList(App->libraryWindow()), l[line::TickerSymbol]);
    ASSERT_EQ(studyWindows().size(), 1);
    ssWindow *reopened = studyWindows().first();
    activate(*reopened);
    for (const char *field : {"efCurrentPrice", "efYearHigh", "efYearLow", "efDebt", "efTotCap"})
        EXPECT_EQ(control<QLineEdit>(reopened, field)->text(), "") << field;
    const study::StudyLines again = saveToLibrary(*reopened);
    for (const int n : untyped)
        EXPECT_EQ(again[n], "") << "line " << n;
}
