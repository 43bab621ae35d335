#include "study_window/ssWindow.h"

#include "AnalysisPageTexts.h"
#include "AppState.h"
#include "QtPrinters.h"
#include "app/Application.h"
#include "app/TextFile.h"
#include "study/StudyText.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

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

QLineEdit *cellEditor()
{
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

// Types into a field and tabs out of it.
void type(QLineEdit *field, const QString &text)
{
    field->setFocus();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

// Types the cells of a grid in the order the given key walks them, starting on one cell with F2.
void typeCells(FormList *list, int row, int column, Qt::Key walk, int cells, const std::function<QString(int, int)> &value)
{
    list->setFocus();
    list->setCurrentCell(row, column);
    QTest::keyClick(list, Qt::Key_F2);
    for (int i = 0; i < cells; ++i) {
        QLineEdit *editor = cellEditor();
        ASSERT_TRUE(editor) << list->objectName().toStdString() << " cell " << i;
        const int r = editor->property("row").toInt();
        const int c = editor->property("column").toInt();
        editor->selectAll();
        QTest::keyClicks(editor, value(r, c));
        QTest::keyClick(editor, walk);
    }
    // Out of the grid: the editor the walk opened last closes unchanged.
    if (QLineEdit *editor = cellEditor())
        QTest::keyClick(editor, Qt::Key_Escape);
}

} // namespace

// A study typed in full from an empty window shows the same worksheet as the same study opened
// from its file.
TEST(HandBuiltStudy, ShowsTheSameSectionsAsTheSameStudyFromItsFile)
{
    FreshApp app;
    const study::StudyLines l = studyFile("northwind-complete.ssg");

    App->streamin = QString::fromUtf8(textfile::readAll(QStringLiteral(MERIVANE_TEST_DATA "/northwind-complete.ssg")).bytes);
    ssWindow fromFile;
    App->streamin.clear();
    fromFile.show();
    fromFile.TabPanel1->setCurrentIndex(kAnalysisPage);
    const QStringList expected = sectionsShown(fromFile);
    fromFile.hide();

    ssWindow w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    type(w.efCompanyName, l[line::StudyCompanyName]);
    type(w.efTickerSymbol, l[line::TickerSymbol]);
    type(w.efFiscalYear, QStringLiteral("12/31/") + l[line::LastFiscalYear]);
    type(w.efQtrEnds, l[line::QuarterEndDate]);
    type(w.efCurrentPrice, l[line::CurrentPrice]);
    type(w.efYearHigh, l[line::FiftyTwoWeekHigh]);
    type(w.efYearLow, l[line::FiftyTwoWeekLow]);
    type(w.efTotCap, l[line::TotalCapitalization]);
    type(w.efDebt, l[line::Debt]);
    type(w.efCommonIssued, l[line::CommonSharesIssued]);
    type(w.efCommonAuth, l[line::CommonSharesAuthorized]);

    // Ten years along the rows, each year's label typed over as it stands.
    typeCells(w.lbAnnualData, 0, 0, Qt::Key_Tab, study::kYears * study::kAnnualColumns, [&](int r, int c) {
        return c == 0 ? w.lbAnnualData->cell(r, 0) : l[study::annualColumnLine(c) + r];
    });
    // The latest quarter and the four before it.
    const int quarterLines[] = {0, line::QuarterSales + 3, line::QuarterEPS + 3, line::QuarterDividend + 3};
    typeCells(w.lbQTRdata, 0, 1, Qt::Key_Tab, study::kQuarterRows * 3,
              [&](int r, int c) { return l[quarterLines[c] + r]; });
    // The long-term debt and the shares outstanding, down each column.
    w.TabPanel1->setCurrentIndex(7);
    typeCells(w.lbExtended, 0, 1, Qt::Key_Return, 2 * study::kYears, [&](int r, int c) {
        return l[(c == 1 ? line::AnnualLongTermDebt : line::AnnualSharesOutstanding) + r];
    });
    // The growth estimates on the Graph page.
    w.TabPanel1->setCurrentIndex(1);
    type(w.EstSalesGrowth, QStringLiteral("8"));
    type(w.EstEPSGrowth, QStringLiteral("10"));

    w.TabPanel1->setCurrentIndex(kAnalysisPage);
    const QStringList shown = sectionsShown(w);
    ASSERT_EQ(shown.size(), expected.size());
    for (qsizetype i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], expected[i]);
    // The worksheet has figures to compare, not only empty fields.
    for (const char *figure : {"stAveHighPE=24.6", "lbSection2[2,10]=31.6", "efDivSupport=53.9", "stRelValue=Relative Value = 107.6%",
                               "stprojratio=Projected PE Ratio of [19.4] Based on Projected EPS [$5.1]"})
        EXPECT_TRUE(expected.contains(QLatin1String(figure))) << figure;
}
