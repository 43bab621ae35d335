#include "study_window/ssWindow.h"

#include "AppState.h"
#include "Controls.h"
#include "MenuCommands.h"
#include "QtPrinters.h"
#include "StudyWindowFixtures.h"
#include "app/Application.h"
#include "app/TextFile.h"
#include "dialogs/PreferredScreen.h"
#include "study/StudyText.h"
#include "text/NumberText.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <gtest/gtest.h>

namespace line = study::line;

namespace {

QColor fieldColour(const QLineEdit *field)
{
    return field->palette().color(QPalette::Text);
}

QColor labelColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

bool italic(const FormList *list, int row, int column)
{
    const QTableWidgetItem *item = list->item(row, column);
    return item && item->font().italic();
}

// A click where the user sees a cell of a list, or one of its headings.
void clickCell(FormList *list, int row, int column)
{
    const QRect cell = list->visualRect(list->model()->index(row, column));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

void clickHeading(FormList *list, int column)
{
    QHeaderView *headings = list->horizontalHeader();
    const int x = headings->sectionViewportPosition(column) + headings->sectionSize(column) / 2;
    QTest::mouseClick(headings->viewport(), Qt::LeftButton, {}, QPoint(x, headings->height() / 2));
}

// Whether text in `colour` shows on a white ground: a pixel at least half covered by it, the
// rest the ground's white, as smoothed text edges are.
bool drawnIn(QColor pixel, const QColor &colour)
{
    double cover = -1;
    for (const auto &[p, c] : {std::pair{pixel.red(), colour.red()}, std::pair{pixel.green(), colour.green()},
                               std::pair{pixel.blue(), colour.blue()}}) {
        if (c == 255) {
            if (p < 230)
                return false;
            continue;
        }
        const double channel = double(255 - p) / (255 - c);
        if (cover >= 0 && std::abs(channel - cover) > 0.15)
            return false;
        cover = channel;
    }
    return cover >= 0.5;
}

// Whether a cell of a list, as the list draws it, shows text in `colour`.
bool cellDrawnIn(FormList *list, int row, int column, const QColor &colour)
{
    const QRect cell = list->visualRect(list->model()->index(row, column)).adjusted(2, 2, -2, -2);
    const QImage image = list->viewport()->grab(cell).toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (drawnIn(image.pixelColor(x, y), colour))
                return true;
        }
    }
    return false;
}

// The focus leaving a field the user edited for another control, as Tab or a click elsewhere does.
void leaveEdited(QLineEdit *field)
{
    field->setModified(true);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

// A study window showing a study with five fiscal years (2015 to 2019): high P/E 10, 12, 14, 16 and
// 18.5, low P/E 5 to 9, EPS 1.00, dividends 0.25, a 52-week range of 4.5 to 20; zoned in thirds.
struct Analysis : ::testing::Test {
    FreshApp app;
    ssWindow w;
    // The study as the next `load` opens it.
    study::StudyLines lines;

    void SetUp() override
    {
        App->settings().ZoningPref = QStringLiteral("Normal");
        const char *high[] = {"10", "12", "14", "16", "18.5"};
        const char *low[] = {"5", "6", "7", "8", "9"};
        for (int r = 0; r < 5; ++r) {
            lines[line::AnnualHighPrice + 5 + r] = QLatin1String(high[r]);
            lines[line::AnnualLowPrice + 5 + r] = QLatin1String(low[r]);
            lines[line::AnnualEPS + 5 + r] = QStringLiteral("1.00");
            lines[line::AnnualDividend + 5 + r] = QStringLiteral("0.25");
        }
        lines[line::LastFiscalYear] = QStringLiteral("2019");
        lines[line::LastEPSYearIndex] = QStringLiteral("9");
        lines[line::FiftyTwoWeekLow] = QStringLiteral("4.5");
        lines[line::FiftyTwoWeekHigh] = QStringLiteral("20");
        load();
    }

    // Opening the study computes every section, as it does for the user.
    void load() { w.Loaddata(study::serialise(lines)); }

    // The user turns to the Analysis page from another one.
    void showAnalysisPage()
    {
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PageCompanyData);
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PageAnalysis);
    }

    // A figure put into a section-4 field and entered by Return, as the user enters it.
    void enter(const char *field, const QString &text)
    {
        control<QLineEdit>(w, field)->setText(text);
        QTest::keyClick(control<QLineEdit>(w, field), Qt::Key_Return);
    }

    // Return in the average low P/E field: sections 4 and 5 are computed again from the fields.
    void pressReturnInLowPE() { QTest::keyClick(control<QLineEdit>(w, "efAveLowPE"), Qt::Key_Return); }

    // The last year of the P/E history left out and taken back in: section 3 is filled anew and
    // the computed averages shown.
    void leaveOutAndTakeBackLastYear()
    {
        clickCell(control<FormList>(w, "ssGrid"), 4, 0);
        clickCell(control<FormList>(w, "ssGrid"), 4, 0);
    }

    QStringList gridRow(int r) const
    {
        QStringList cells;
        for (int c = 0; c < 9; ++c)
            cells << control<FormList>(w, "ssGrid")->cell(r, c);
        return cells;
    }
};

} // namespace

TEST_F(Analysis, PriceEarningsHistoryAndAverages)
{
    // A typed average high P/E: the refill shows the computed one, as all five values count.
    w.show();
    showAnalysisPage();
    QTest::keyClick(control<QLineEdit>(w, "efAveHighPE"), Qt::Key_2);
    ASSERT_TRUE(typedOver(w).highPE);
    leaveOutAndTakeBackLastYear();
    EXPECT_EQ(gridRow(4), QStringList({"2019", "18.5", "9.0", "1.00", "18.5", "9.0", "0.25", "25.0", "2.8"}));
    EXPECT_EQ(control<QLabel>(w, "stAveHighPE")->text(), "14.1");
    EXPECT_EQ(control<QLineEdit>(w, "efAveHighPE")->text(), "14.1");
    EXPECT_FALSE(typedOver(w).highPE) << "all five values count";
    EXPECT_EQ(fieldColour(control<QLineEdit>(w, "efAveHighPE")), Black);
    EXPECT_EQ(control<QLabel>(w, "stAveLowPE")->text(), "7.0");
    EXPECT_EQ(control<QLabel>(w, "stAvePE")->text(), "10.6"); // 10.55 half away
    EXPECT_EQ(w.studyLines()[line::AveragePERatio], "10.6");
    EXPECT_EQ(control<QLabel>(w, "stTotalHigh")->text(), "70.5");
    EXPECT_EQ(control<QLabel>(w, "stAveLowPrice")->text(), "7.0");
    EXPECT_EQ(control<QLineEdit>(w, "efAveLowPrice")->text(), "7.0");
    EXPECT_EQ(control<QLineEdit>(w, "efSevereLow")->text(), "4.5");
    EXPECT_EQ(control<QLabel>(w, "stAvePayout")->text(), "25.0");
    EXPECT_EQ(control<QLineEdit>(w, "efAvePayout")->text(), "25.0");
    EXPECT_EQ(control<QLineEdit>(w, "efDivSupport")->text(), "5.0");   // 0.25 / 5.0 %
    EXPECT_EQ(control<QLineEdit>(w, "efPriceVariant")->text(), "9.9"); // 35.0 / 70.5 x 20
    EXPECT_EQ(control<QLineEdit>(w, "efLowEPS")->text(), "1.00");
}

TEST_F(Analysis, RatiosThatMeanNothingAreLeftOut)
{
    lines[line::AnnualHighPrice + 8] = QStringLiteral("24.7");
    lines[line::AnnualEPS + 8] = QStringLiteral("2.0");
    lines[line::AnnualEPS + 9] = QStringLiteral("-1.5");
    load();
    EXPECT_EQ(control<FormList>(w, "ssGrid")->cell(3, 4), "12.4");
    for (int column : {4, 5}) {
        EXPECT_EQ(control<FormList>(w, "ssGrid")->cell(4, column), "NMF");
        EXPECT_TRUE(control<FormList>(w, "ssGrid")->cellTag(4, column).toBool());
        EXPECT_TRUE(italic(control<FormList>(w, "ssGrid"), 4, column));
        EXPECT_EQ(control<FormList>(w, "ssGrid")->item(4, column)->textAlignment(), Qt::AlignCenter);
    }
    EXPECT_EQ(control<QLabel>(w, "stAveHighPE")->text(), "12.1"); // 10, 12, 14 and 12.4
    w.show();
    showAnalysisPage();
    EXPECT_TRUE(cellDrawnIn(control<FormList>(w, "ssGrid"), 4, 5, Red));
    EXPECT_EQ(fieldColour(control<QLineEdit>(w, "efAveLowPE")), Red) << "a left-out low P/E marks its average";
}

TEST_F(Analysis, ARunClearsWhatItDoesNotWrite)
{
    lines[line::CurrentPrice] = QStringLiteral("8");
    load();
    enter("efLowPrice", QStringLiteral("6"));
    ASSERT_FALSE(control<QLabel>(w, "stBuyZone")->text().isEmpty());

    // Another study: two EPS years, no dividends and a projected EPS of its own to zone up to.
    lines[line::ProjectedEPS] = QStringLiteral("2.00");
    lines[line::LastEPSYearIndex] = QStringLiteral("1");
    for (int r = 0; r < 5; ++r) {
        lines[line::AnnualEPS + 5 + r] = r < 3 ? QString() : QStringLiteral("1.00");
        lines[line::AnnualDividend + 5 + r] = QString();
    }
    load();
    EXPECT_EQ(gridRow(0), QStringList({"2015", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(gridRow(2), QStringList({"2017", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(control<QLabel>(w, "stTotalHigh")->text(), "34.5");
    EXPECT_EQ(control<QLineEdit>(w, "efDivSupport")->text(), "");
    EXPECT_EQ(control<QLabel>(w, "stAveHighPE")->text(), "17.3"); // 16 and 18.5

    // An emptied low price is no low price, nor is one not above 0: nothing is zoned, and no
    // up/down ratio of it stays.
    for (const QString &none : {QString(), QStringLiteral("0"), QStringLiteral(".04")}) {
        SCOPED_TRACE(none.toStdString());
        enter("efLowPrice", QStringLiteral("6"));
        ASSERT_NE(control<QLabel>(w, "stBuyZone")->text(), control<QLabel>(w, "stBuyZone")->property("formText"));
        w.document().setLine(line::UpDownRatio, QStringLiteral("3.1"));
        enter("efLowPrice", none);
        pressReturnInLowPE();
        EXPECT_EQ(control<QLabel>(w, "stBuyZone")->text(), control<QLabel>(w, "stBuyZone")->property("formText"));
        EXPECT_EQ(w.studyLines()[line::UpDownRatio], "");
        EXPECT_EQ(w.studyLines()[line::SelectedLowPrice], "");
        EXPECT_EQ(control<QLineEdit>(w, "efLowPrice")->text(), "");
    }

    // No EPS year at all: the P/E averages are not computed, nor shown.
    lines[line::LastEPSYearIndex] = QStringLiteral("-1");
    for (int r = 0; r < 5; ++r)
        lines[line::AnnualEPS + 5 + r] = QString();
    load();
    EXPECT_EQ(control<QLabel>(w, "stAveHighPE")->text(), "");
    EXPECT_EQ(control<QLabel>(w, "stAvePE")->text(), ".0");
}

TEST_F(Analysis, StoredPayoutAndLowEps)
{
    lines[line::AveragePayout] = QStringLiteral("30");
    lines[line::LowEPS] = QStringLiteral("0.9");
    load();
    EXPECT_EQ(control<QLineEdit>(w, "efAvePayout")->text(), "30.0");
    for (QLabel *label :
         {control<QLabel>(w, "st5YrYield"), control<QLabel>(w, "stAveYield"), control<QLabel>(w, "stAveYield1")})
        EXPECT_EQ(labelColour(label), Red) << label->objectName().toStdString();
    EXPECT_EQ(control<QLineEdit>(w, "efLowEPS")->text(), ".90");
    EXPECT_TRUE(typedOver(w).lowEps);
    EXPECT_EQ(fieldColour(control<QLineEdit>(w, "efLowEPS")), Red);
}

TEST_F(Analysis, ForecastZonesAndUpDownRatio)
{
    enter("efProjEPS", QStringLiteral("2.50"));
    control<QLineEdit>(w, "efAveHighPE")->setText(QStringLiteral("20"));
    EXPECT_EQ(control<QLineEdit>(w, "efHighPrice")->text(), "50.0");
    EXPECT_EQ(w.studyLines()[line::ProjectedHighPrice], "50.0");
    enter("efLowPrice", QStringLiteral("20"));

    struct Case {
        const char *price;
        const char *zone;
        const char *upDown;
    } cases[] = {
        {"30", "BUY", "2.0"},  {"40", "HOLD", ".5"},   {"40.01", "SELL", ".5"},
        {"35", "HOLD", "1.0"}, {"20", "BUY", "99.9+"}, {"15", "BUY", "99.9+"},
    };
    for (const auto &c : cases) {
        control<QLineEdit>(w, "efCurrentPrice")->setText(QLatin1String(c.price));
        pressReturnInLowPE();
        EXPECT_EQ(
            control<QLabel>(w, "stRecommendation")->text(),
            QStringLiteral("Current price of $%1 is in the %2 zone").arg(QLatin1String(c.price), QLatin1String(c.zone)))
            << c.price;
        EXPECT_EQ(control<QLabel>(w, "stUpDown")->text(), c.upDown) << c.price;
        EXPECT_EQ(w.studyLines()[line::UpDownRatio], c.upDown) << c.price;
        EXPECT_EQ(control<QLabel>(w, "stBuyZone")->text(), "Buy Zone= $20.0 to $30.0");
        EXPECT_EQ(control<QLabel>(w, "stHoldZone")->text(), "Hold Zone= $30.0 to $40.0");
        EXPECT_EQ(control<QLabel>(w, "stSellZone")->text(), "Sell Zone= $40.0 to $50.0");
        EXPECT_EQ(control<QLabel>(w, "stCurrentPrice2")->text(), QLatin1String(c.price));
    }
    showAnalysisPage();
    chooseMenuItem(w, "DataZoning");
    ASSERT_EQ(w.zoning(), "25");
    EXPECT_EQ(w.worksheetFigures().buyZone, 27.5);
    EXPECT_EQ(w.worksheetFigures().holdZone, 42.5);
    EXPECT_TRUE(control<QLabel>(w, "stzoning")->text().endsWith(" Range.   1/4 of Range = $7.500"));
}

TEST_F(Analysis, TheZonesUseTheLowPriceEnteredThenLine110)
{
    enter("efProjEPS", QStringLiteral("2.50"));
    control<QLineEdit>(w, "efAveHighPE")->setText(QStringLiteral("20"));
    control<QLineEdit>(w, "efCurrentPrice")->setText(QStringLiteral("30"));
    // The price entered is zoned as entered.
    enter("efLowPrice", QStringLiteral("20"));
    EXPECT_EQ(control<QLabel>(w, "stBuyZone")->text(), "Buy Zone= $20.0 to $30.0");
    w.document().setLine(line::SelectedLowPrice, QStringLiteral("21.456"));
    w.document().setModified(false);

    // The next run zones from line 110 as the field shows it, which is no edit.
    pressReturnInLowPE();
    EXPECT_EQ(control<QLabel>(w, "stBuyZone")->text(), "Buy Zone= $21.5 to $31.0");
    EXPECT_EQ(control<QLineEdit>(w, "efLowPrice")->text(), "21.5");
    EXPECT_FALSE(w.hasUnsavedChanges());

    enter("efLowEPS", QString());
    enter("efProjEPS", QStringLiteral("3.00"));
    pressReturnInLowPE();
    EXPECT_EQ(control<QLineEdit>(w, "efHighPrice")->text(), "60.0");
    EXPECT_EQ(w.studyLines()[line::ProjectedHighPrice], "60.0");
    EXPECT_EQ(control<QLabel>(w, "stBuyZone")->text(), "Buy Zone= $21.5 to $34.3");
    EXPECT_EQ(w.studyLines()[line::CalculatedLowPrice], "") << "no low EPS yet";
}

TEST_F(Analysis, RelativeValueAndReturns)
{
    lines[line::CurrentPrice] = QStringLiteral("50");
    // The latest four quarters' EPS; the quarter a year before the latest is not one of them.
    const char *quarters[] = {"9.99", "0.40", "0.45", "0.55", "0.60"};
    for (int r = 0; r <= 4; ++r)
        lines[line::QuarterEPS + 3 + r] = QLatin1String(quarters[r]);
    // An average P/E of 20.0: high P/E 20, 20, 20, 20 and 50, low P/E 10, 10, 10, 10 and 30; the
    // last year alone gives it too once it is the only year with an EPS of 2.00.
    for (int r = 0; r < 5; ++r) {
        lines[line::AnnualHighPrice + 5 + r] = r == 4 ? QStringLiteral("50") : QStringLiteral("20");
        lines[line::AnnualLowPrice + 5 + r] = r == 4 ? QStringLiteral("30") : QStringLiteral("10");
    }
    load();
    ASSERT_EQ(control<QLabel>(w, "stAvePE")->text(), "20.0");
    EXPECT_EQ(control<QLabel>(w, "stCurrentPE")->text(), "25.0");
    EXPECT_EQ(control<QLabel>(w, "stCurrentRatio")->text(), "Current PE Ratio Based on Current EPS [$2.00]");
    EXPECT_EQ(control<QLabel>(w, "stRelValue")->text(), "Relative Value = 125.0%");

    // Section 5 on the same window: 10 % growth from a last-year EPS of 2.00.
    for (int k = 0; k < 10; ++k)
        w.document().setLine(line::AnnualEPS + k, k == 9 ? QStringLiteral("2.0") : QString());
    // The growth and the projected EPS set apart, as no user could: each typed implies the other.
    w.document().setLine(line::EstimatedEPSGrowth, QStringLiteral("0.10"));
    w.document().setLine(line::CurrentDividend, QStringLiteral("1.00"));
    control<QLineEdit>(w, "efAveHighPE")->setText(QStringLiteral("24.0"));
    enter("efAveLowPE", QStringLiteral("16.0"));
    // A payout of 25 % taken over the computed one, as the payout pop-over stores it.
    w.document().setLine(line::AveragePayout, QStringLiteral("25.0"));
    w.document().enterAnalysis([](worksheet::AnalysisEntries &e) { e.projectedEps = QStringLiteral("4.00"); });
    control<QLineEdit>(w, "efCurrentPrice")->setText(QStringLiteral("40"));
    pressReturnInLowPE();
    EXPECT_EQ(control<QLineEdit>(w, "efHighPrice")->text(), "96.0");
    EXPECT_EQ(control<QLabel>(w, "stCurrentYield")->text(),
              "Current Yield = (100 * Current Dividend)÷Current Price = 100 * 1.00 / 40.0 = 2.5%");
    EXPECT_EQ(w.studyLines()[line::CurrentYield], ".025");
    EXPECT_EQ(control<QLabel>(w, "stReturn")->text(), "20.2%"); // (2.4^0.2 - 1) + 4 x 25 / 96
    EXPECT_EQ(w.studyLines()[line::ProjectedAnnualReturn], "20.2");
    EXPECT_EQ(labelColour(control<QLabel>(w, "stReturn")), Black);
    EXPECT_EQ(control<QLabel>(w, "stprojratio")->text(), "Projected PE Ratio of [18.2] Based on Projected EPS [$2.2]");
    EXPECT_EQ(w.studyLines()[line::ProjectedPERatio], "18.2");
    EXPECT_EQ(control<QLabel>(w, "stAvePE")->text(), "20.0");
    EXPECT_EQ(w.worksheetFigures().relativeValue, "90.91");
    EXPECT_EQ(control<QLabel>(w, "stCurrentPE")->text(), "20.0"); // 40 / 2.00
    EXPECT_EQ(control<QLabel>(w, "stPEG")->text(), "PEG Ratio = 2.00");
    EXPECT_EQ(w.worksheetFigures().pegRatio, "1.82");
    EXPECT_NEAR(w.worksheetFigures().fiveYearYield, 25 * 2.662 / 40, 1e-9);

    w.document().setLine(line::EstimatedEPSGrowth, QString());
    pressReturnInLowPE();
    EXPECT_EQ(control<QLabel>(w, "st5YrYield")->text(), "");
    EXPECT_EQ(w.worksheetFigures().fiveYearYield, 0) << "no yield of an earlier computation";
    EXPECT_EQ(control<QLabel>(w, "stprojratio")->text(), "");
    EXPECT_EQ(w.worksheetFigures().relativeValue, "");
    EXPECT_EQ(w.worksheetFigures().pegRatio, "");
}

TEST_F(Analysis, LeavingOutAYearInTheGrid)
{
    w.show();
    showAnalysisPage();
    w.setWindowTitle(QStringLiteral("Study"));
    clickCell(control<FormList>(w, "ssGrid"), 3, 0);
    EXPECT_TRUE(w.yearsLeftOut()[9]);
    EXPECT_EQ(w.studyLines()[line::YearExcludedFlag + 8], "1");
    EXPECT_EQ(w.studyLines()[line::PEExclusionList], "0,0,0,1,0,0,0,0,1,0,");
    EXPECT_EQ(control<FormList>(w, "ssGrid")->cell(3, 0), "(2018)");
    for (int c = 0; c < 9; ++c)
        EXPECT_TRUE(italic(control<FormList>(w, "ssGrid"), 3, c)) << c;
    EXPECT_EQ(control<QLabel>(w, "stAveHighPE")->text(), "13.6"); // 10, 12, 14 and 18.5
    EXPECT_EQ(control<QLineEdit>(w, "efAveHighPE")->text(), "13.6");
    EXPECT_TRUE(typedOver(w).highPE);
    EXPECT_EQ(fieldColour(control<QLineEdit>(w, "efAveHighPE")), Red);
    EXPECT_EQ(control<QLabel>(w, "stTotalHigh")->text(), "54.5");
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_EQ(w.windowTitle(), "*Study");

    clickCell(control<FormList>(w, "ssGrid"), 3, 0);
    EXPECT_FALSE(w.yearsLeftOut()[9]);
    // Every year back in: the lines as the study held them (none here), not "0".
    EXPECT_EQ(w.studyLines()[line::YearExcludedFlag + 8], "");
    EXPECT_EQ(w.studyLines()[line::PEExclusionList], "");
    EXPECT_FALSE(italic(control<FormList>(w, "ssGrid"), 3, 4));
    EXPECT_EQ(control<QLineEdit>(w, "efAveHighPE")->text(), "14.1");
    EXPECT_FALSE(typedOver(w).highPE);
    EXPECT_EQ(w.windowTitle(), "*Study");
}

TEST_F(Analysis, LeavingOutOneValue)
{
    w.show();
    showAnalysisPage();
    w.document().setModified(false);
    clickCell(control<FormList>(w, "ssGrid"), 0, 4);
    EXPECT_TRUE(control<FormList>(w, "ssGrid")->cellTag(0, 4).toBool());
    EXPECT_EQ(w.studyLines()[line::PEExclusionList], "1,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(control<QLineEdit>(w, "efAveHighPE")->text(), "15.1"); // 15.125 nudged
    EXPECT_EQ(control<QLabel>(w, "stAveHighPE")->text(), "15.1");
    EXPECT_EQ(w.studyLines()[line::AverageHighPE], "15.1") << "the field changed before its label";
    EXPECT_EQ(control<QLabel>(w, "stAvePE")->text(), "11.1"); // (15.1 + 7.0) / 2 = 11.05
    EXPECT_TRUE(typedOver(w).highPE);
    EXPECT_TRUE(w.hasUnsavedChanges());

    clickCell(control<FormList>(w, "ssGrid"), 0, 4);
    EXPECT_FALSE(control<FormList>(w, "ssGrid")->cellTag(0, 4).toBool());
    EXPECT_EQ(control<QLineEdit>(w, "efAveHighPE")->text(), "14.1");
    EXPECT_FALSE(typedOver(w).highPE);
    EXPECT_EQ(w.studyLines()[line::PEExclusionList], "") << "as the study held it";

    // A click elsewhere changes no exclusion but still recomputes and writes the list from the
    // grid: a stale list goes, and with nothing left out the study's own text comes back.
    w.document().setLine(line::PEExclusionList, QStringLiteral("1,"));
    clickCell(control<FormList>(w, "ssGrid"), 1, 2);
    EXPECT_EQ(w.studyLines()[line::PEExclusionList], "");
}

TEST_F(Analysis, ManagementRatiosAndTheirHeadings)
{
    const char *pretax[] = {"10", "12", "5", "14", "16"};
    for (int k = 0; k < 10; ++k) {
        lines[line::AnnualSales + k] = QStringLiteral("100");
        lines[line::AnnualPretaxProfit + k] = k < 5 ? QStringLiteral("8") : QLatin1String(pretax[k - 5]);
    }
    lines[line::AnnualSales + 7] = QStringLiteral("0");
    lines[line::AnnualBookValue + 9] = QStringLiteral("10.00");
    lines[line::AnnualEPS + 9] = QStringLiteral("2.00");
    lines[line::AnnualDividend + 9] = QStringLiteral("0.50");
    load();
    EXPECT_EQ(control<FormList>(w, "lbSection2")->horizontalHeaderItem(0)->text(), "2010");
    EXPECT_EQ(control<FormList>(w, "lbSection2")->horizontalHeaderItem(10)->text(), "5 Yr Ave");
    EXPECT_EQ(control<FormList>(w, "lbSection2")->cell(0, 7), "NMF");
    EXPECT_EQ(control<FormList>(w, "lbSection2")->cell(0, 10), "13.0");
    EXPECT_EQ(control<FormList>(w, "lbSection2")->cell(0, 11), "UP");
    EXPECT_EQ(w.worksheetFigures().trendWords[0], "UP");
    EXPECT_DOUBLE_EQ(w.worksheetFigures().trends[0], 13.0);
    EXPECT_EQ(control<FormList>(w, "lbSection2")->cell(1, 9), "20.0");
    EXPECT_EQ(control<FormList>(w, "lbSection2")->cell(1, 8), "") << "the form's blank is not kept";
    EXPECT_EQ(control<QLabel>(w, "stSusGrowth")->text(), "Sustainable Growth = 15.0");
    EXPECT_EQ(w.studyLines()[line::SustainableGrowth], ".150");
    EXPECT_EQ(control<FormList>(w, "lbSection2")->columnAlignment(4), FormList::AlignCenter);

    // A year heading leaves the year out, in the window and in the study.
    w.show();
    showAnalysisPage();
    w.setWindowTitle(QStringLiteral("Study"));
    // A heading click is taken: the list is never sorted by it.
    const auto rowOrder = [&] {
        QStringList firstYear;
        for (int row = 0; row < control<FormList>(w, "lbSection2")->rowCount(); ++row)
            firstYear << control<FormList>(w, "lbSection2")->cell(row, 0);
        return firstYear;
    };
    const QStringList order = rowOrder();
    clickHeading(control<FormList>(w, "lbSection2"), 8);
    EXPECT_EQ(rowOrder(), order);
    EXPECT_TRUE(w.yearsLeftOut()[9]);
    EXPECT_EQ(control<FormList>(w, "lbSection2")->horizontalHeaderItem(8)->text(), "(2018)");
    EXPECT_EQ(w.studyLines()[line::YearExcludedFlag + 8], "1");
    EXPECT_EQ(w.studyLines()[line::PEExclusionList], "0,0,0,1,0,0,0,0,1,0,");
    EXPECT_TRUE(italic(control<FormList>(w, "ssGrid"), 3, 7));
    EXPECT_EQ(control<QLineEdit>(w, "efAveHighPE")->text(), "11.3"); // 10, 12, 14 and 9.3 (18.5 on 2.00)
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_EQ(w.windowTitle(), "*Study");
    EXPECT_EQ(control<FormList>(w, "lbSection2")->cell(0, 10), "12.7") << "10, 12 and 16";

    // An older year touches nothing in section 3; the average columns do nothing.
    clickHeading(control<FormList>(w, "lbSection2"), 2);
    EXPECT_EQ(w.studyLines()[line::YearExcludedFlag + 2], "1");
    EXPECT_EQ(w.studyLines()[line::PEExclusionList], "0,0,0,1,0,0,0,0,1,0,");
    const study::StudyLines before = w.studyLines();
    clickHeading(control<FormList>(w, "lbSection2"), 10);
    EXPECT_EQ(w.studyLines(), before);
    EXPECT_EQ(rowOrder(), order);
}

// A tax rate of 0 is a rate: the pretax profit is the net profit, on the page and in the file.
TEST_F(Analysis, ATaxRateOfZeroMakesThePretaxProfitTheNetProfit)
{
    for (int k = 0; k < 10; ++k) {
        lines[line::AnnualSales + k] = QStringLiteral("100");
        lines[line::AnnualNetProfit + k] = QStringLiteral("10");
        lines[line::AnnualTaxRate + k] = QStringLiteral("0.000");
    }
    load();
    w.show();
    showAnalysisPage();
    const FormList *ratios = control<FormList>(w, "lbSection2");
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(ratios->cell(0, k), "10.0") << "year " << k + 1;
    EXPECT_EQ(ratios->cell(0, 10), "10.0");
    EXPECT_EQ(ratios->cell(0, 11), "FLAT");
    EXPECT_DOUBLE_EQ(w.worksheetFigures().trends[0], 10.0);

    const QString target = app.home.file(QStringLiteral("zero-tax.ssg"));
    app.prompts.files.enqueue(target);
    ASSERT_TRUE(chooseMenuItem(w, "FileSaveAs"));
    study::StudyLines written;
    study::splitText(study::decodeText(readFile(target)), written);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(written[line::AnnualPretaxProfit + k], "10.00") << "line " << line::AnnualPretaxProfit + k;
}

TEST_F(Analysis, TrendColours)
{
    struct Case {
        int row;
        const char *word;
        QColor colour;
    } cases[] = {
        {0, "UP", QColor(0, 255, 0)},   {1, "DOWN", Red}, {1, "FLAT", Black}, {2, "UP", Red},
        {2, "DOWN", QColor(0, 255, 0)},
    };
    w.show();
    showAnalysisPage();
    FormList *list = control<FormList>(w, "lbSection2");
    for (const auto &c : cases) {
        list->setCell(c.row, 11, QLatin1String(c.word));
        EXPECT_TRUE(cellDrawnIn(list, c.row, 11, c.colour)) << c.row << " " << c.word;
        for (const QColor &other : {QColor(0, 255, 0), Red}) {
            if (other != c.colour) {
                EXPECT_FALSE(cellDrawnIn(list, c.row, 11, other)) << c.row << " " << c.word;
            }
        }
    }
}

TEST_F(Analysis, TypingOverTheAverageHighPE)
{
    w.show();
    showAnalysisPage();
    enter("efProjEPS", QStringLiteral("2.00"));
    control<QLineEdit>(w, "efAveHighPE")->selectAll();
    QTest::keyClick(control<QLineEdit>(w, "efAveHighPE"), Qt::Key_2);
    EXPECT_TRUE(typedOver(w).highPE);
    EXPECT_EQ(fieldColour(control<QLineEdit>(w, "efAveHighPE")), Red) << "red from the first character";
    EXPECT_EQ(control<QLineEdit>(w, "efHighPrice")->text(), "4.0");
    EXPECT_EQ(w.studyLines()[line::AverageHighPE], "2");
    QTest::keyClick(control<QLineEdit>(w, "efAveHighPE"), Qt::Key_5);
    EXPECT_EQ(control<QLineEdit>(w, "efHighPrice")->text(), "50.0");
    EXPECT_EQ(w.studyLines()[line::AverageHighPE], "25");
    EXPECT_EQ(w.studyLines()[line::ProjectedHighPrice], "50.0");
    leaveEdited(control<QLineEdit>(w, "efAveHighPE"));
    EXPECT_EQ(control<QLineEdit>(w, "efAveHighPE")->text(), "25.0");
    EXPECT_EQ(w.studyLines()[line::AverageHighPE], "25.0");
    EXPECT_EQ(w.studyLines()[line::ProjectedEPS], "2.00");

    // A year left out and taken back puts the average worked out anew in use, in black; turning
    // to the page anew changes nothing, and a save stores what is shown.
    leaveOutAndTakeBackLastYear();
    EXPECT_EQ(control<QLineEdit>(w, "efAveHighPE")->text(), "14.1");
    EXPECT_EQ(fieldColour(control<QLineEdit>(w, "efAveHighPE")), Black);
    showAnalysisPage();
    EXPECT_EQ(control<QLineEdit>(w, "efAveHighPE")->text(), "14.1");
    EXPECT_EQ(fieldColour(control<QLineEdit>(w, "efAveHighPE")), Black);
    EXPECT_FALSE(typedOver(w).highPE);
    w.document().storeFiguresInUse();
    EXPECT_EQ(w.studyLines()[line::AverageHighPE], "14.1");
}

// An average typed over stays the user's own, red, however often the page is turned to.
TEST_F(Analysis, ATypedAverageStaysRedThroughPageTurns)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    showAnalysisPage();
    for (const char *name : {"efAveLowPE", "efAveHighPE"}) {
        SCOPED_TRACE(name);
        auto *field = control<QLineEdit>(w, name);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("13"));
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_EQ(fieldColour(field), Red);
        const QString entered = field->text();
        for (int turn = 0; turn < 2; ++turn) {
            QTest::keyClick(&w, Qt::Key_Tab, Qt::ControlModifier);
            ASSERT_EQ(control<TabPanel>(w, "TabPanel1")->currentIndex(), int(ssWindow::PagePerformance));
            QTest::keyClick(&w, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
            ASSERT_EQ(control<TabPanel>(w, "TabPanel1")->currentIndex(), int(ssWindow::PageAnalysis));
            EXPECT_EQ(field->text(), entered);
            EXPECT_EQ(fieldColour(field), Red);
        }
    }
}

TEST_F(Analysis, TypingOverTheForecastHighPrice)
{
    w.show();
    enter("efProjEPS", QStringLiteral("2.00"));
    control<QLineEdit>(w, "efAveHighPE")->setText(QStringLiteral("20.0"));
    QTest::keyClick(control<QLineEdit>(w, "efHighPrice"), Qt::Key_7);
    EXPECT_EQ(control<QLineEdit>(w, "efHighPrice")->text(), "40.0");
    EXPECT_EQ(w.studyLines()[line::ProjectedHighPrice], "40.0");
}

TEST_F(Analysis, LowPriceEntry)
{
    w.show();
    showAnalysisPage();
    control<QLineEdit>(w, "efCurrentPrice")->setText(QStringLiteral("8"));
    control<QLineEdit>(w, "efAveLowPE")->selectAll();
    QTest::keyClicks(control<QLineEdit>(w, "efAveLowPE"), QStringLiteral("6.5"));
    EXPECT_TRUE(typedOver(w).lowPE);
    EXPECT_EQ(w.studyLines()[line::AverageLowPE], "6.5");
    QTest::keyClick(control<QLineEdit>(w, "efAveLowPE"), Qt::Key_Return);
    EXPECT_EQ(control<QLineEdit>(w, "efAveLowPE")->text(), "6.5");
    EXPECT_EQ(control<QLineEdit>(w, "efCalcLow")->text(), "6.50");
    EXPECT_EQ(w.studyLines()[line::CalculatedLowPrice], "6.5");

    // The stored last-year EPS decides whether a typed low EPS is kept.
    w.document().setLine(line::AnnualEPS + 9, QStringLiteral("1.5"));
    enter("efLowEPS", QStringLiteral("1.50"));
    leaveEdited(control<QLineEdit>(w, "efLowEPS"));
    EXPECT_EQ(w.studyLines()[line::LowEPS], "1.50");
    control<QLineEdit>(w, "efLowEPS")->selectAll();
    QTest::keyClicks(control<QLineEdit>(w, "efLowEPS"), QStringLiteral("1.2"));
    QTest::keyClick(control<QLineEdit>(w, "efLowEPS"), Qt::Key_Enter);
    EXPECT_EQ(control<QLineEdit>(w, "efLowEPS")->text(), "1.20");
    EXPECT_EQ(w.studyLines()[line::LowEPS], "1.20") << "Enter stores what leaving stores";

    // A candidate becomes the selected low price; typing a price unselects it.
    control<QLineEdit>(w, "efAveLowPrice")->setText(QStringLiteral("7.0"));
    QTest::mouseClick(w.RadioButton1(2), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(w, "efLowPrice")->text(), "7.0");
    EXPECT_EQ(w.studyLines()[line::SelectedLowPrice], "7.0");
    EXPECT_TRUE(w.RadioButton1(2)->isChecked());
    QTest::keyClick(control<QLineEdit>(w, "efLowPrice"), Qt::Key_6);
    EXPECT_FALSE(w.RadioButton1(2)->isChecked());
    enter("efLowPrice", QStringLiteral("6.25"));
    QTest::keyClick(control<QLineEdit>(w, "efLowPrice"), Qt::Key_Return);
    EXPECT_EQ(w.studyLines()[line::SelectedLowPrice], "6.3");
    EXPECT_EQ(control<QLineEdit>(w, "efLowPrice")->text(), "6.3");
}

TEST_F(Analysis, ProjectedEpsImpliesAGrowthRate)
{
    w.show();
    // Typed where the user types it: the rest of the study follows once the page is left.
    showAnalysisPage();
    w.document().setProjection({.sales = w.document().projection().sales, .lastEps = 2.0, .lastYear = 10});
    w.document().setLine(line::ProjectedEPS, QStringLiteral("3.00"));
    control<QLineEdit>(w, "efAveHighPE")->setText(QStringLiteral("20"));
    control<QLineEdit>(w, "efProjEPS")->setText(QStringLiteral("4"));
    QTest::keyClick(control<QLineEdit>(w, "efProjEPS"), Qt::Key_Return);
    EXPECT_TRUE(typedOver(w).projectedEps == false) << "Return is no typing";
    EXPECT_EQ(control<QLineEdit>(w, "EstEPSGrowth")->text(), "14.87");
    EXPECT_TRUE(w.studyLines()[line::EstimatedEPSGrowth].startsWith("0.14869835"))
        << w.studyLines()[line::EstimatedEPSGrowth].toStdString();
    EXPECT_EQ(control<QLineEdit>(w, "efProjEPS")->text(), "4.00");
    EXPECT_EQ(w.studyLines()[line::ProjectedEPSShown], "4.00");
    EXPECT_EQ(w.studyLines()[line::ProjectedHighPrice], "80.0");
    EXPECT_EQ(w.studyLines()[line::AverageHighPE], "20.0");
    EXPECT_EQ(control<QLineEdit>(w, "efHighPrice")->text(), "80.0");

    leaveEdited(control<QLineEdit>(w, "efProjEPS"));
    EXPECT_TRUE(w.studyLines()[line::EstimatedEPSGrowth].startsWith("0.14869835"))
        << w.studyLines()[line::EstimatedEPSGrowth].toStdString();
    EXPECT_EQ(w.studyLines()[line::ProjectedEPS], "4.00");

    // A typed 0 implies no rate: the rate stays, and the forecast follows, with no high price.
    control<QLineEdit>(w, "efProjEPS")->setText(QStringLiteral("0"));
    QTest::keyClick(control<QLineEdit>(w, "efProjEPS"), Qt::Key_Return);
    EXPECT_EQ(control<QLineEdit>(w, "EstEPSGrowth")->text(), "14.87");
    EXPECT_EQ(control<QLineEdit>(w, "efHighPrice")->text(), "");
    EXPECT_EQ(w.studyLines()[line::ProjectedHighPrice], "");
    leaveEdited(control<QLineEdit>(w, "efProjEPS"));
    EXPECT_TRUE(w.studyLines()[line::EstimatedEPSGrowth].startsWith("0.1486"));
    EXPECT_EQ(w.studyLines()[line::ProjectedEPS], ".00");
}

TEST_F(Analysis, PreferredProcedure)
{
    // A pretax margin of 10 % in every year, so the five-year average stays 10.0 whichever years
    // are left out.
    for (int k = 0; k < 10; ++k) {
        lines[line::AnnualSales + k] = QStringLiteral("100");
        lines[line::AnnualPretaxProfit + k] = QStringLiteral("10");
    }
    lines[line::AnnualTaxRate + 9] = QStringLiteral("40");
    lines[line::AnnualTaxRate + 7] = QStringLiteral("30");
    lines[line::PreferredDividend] = QStringLiteral("4");
    lines[line::CommonSharesAuthorized] = QStringLiteral("50");
    lines[line::CommonSharesIssued] = QStringLiteral("20");
    load();
    w.document().setProjection({.sales = 1000});
    ASSERT_EQ(w.document().section2().cells[0][10], "10.0");
    // A click on the Graph page's preferred EPS runs the procedure and opens its dialog, which
    // is closed or whose total is used.
    const auto askForPreferred = [this](bool useTotal = false) {
        whenShown([useTotal] {
            QPushButton *button = useTotal ? control<QPushButton>(PreferredScreen::instance(), "PushButton2")
                                           : control<QPushButton>(PreferredScreen::instance(), "PushButton1");
            button->click();
        });
        QTest::mouseClick(control<QLabel>(w, "StaticText2"), Qt::LeftButton);
    };
    askForPreferred();
    EXPECT_EQ(control<QLabel>(w, "stpreferred")->text(), "Preferred Method EPS = $2.80");
    EXPECT_FALSE(control<QLabel>(w, "stpreferred")->isHidden());
    EXPECT_EQ(w.studyLines()[line::PreferredProcedureEPS], "2.80");
    EXPECT_FLOAT_EQ(w.document().preferredEps().eps, 2.8f);
    EXPECT_EQ(w.document().preferredEps().year, 10);
    const PreferredScreen &screen = PreferredScreen::instance();
    EXPECT_TRUE(screen.isHidden());
    EXPECT_EQ(control<QLineEdit>(screen, "efsales")->text(), "1000.00");
    EXPECT_EQ(control<QLineEdit>(screen, "efexpenses")->text(), "900.00");
    EXPECT_EQ(control<QLineEdit>(screen, "eftaxes")->text(), "40.00");
    EXPECT_EQ(control<QLineEdit>(screen, "efprefdiv")->text(), "4");
    EXPECT_EQ(control<QLineEdit>(screen, "efnumshares")->text(), "20");
    EXPECT_EQ(control<QLineEdit>(screen, "eftaxrate")->text(), "40.0");
    EXPECT_EQ(control<QLineEdit>(screen, "efEarnings")->text(), "56.00");
    EXPECT_EQ(control<QLineEdit>(screen, "eftotal")->text(), "2.80");
    EXPECT_DOUBLE_EQ(screen.Income, 100);

    // From year 8 when the last two are left out; the rate runs over seven years.
    w.document().setYearLeftOut(9, true);
    w.document().setYearLeftOut(10, true);
    for (int k = 0; k < 10; ++k)
        w.document().setLine(line::AnnualEPS + k, k == 7 ? QStringLiteral("1.5") : QString());
    askForPreferred(true);
    EXPECT_EQ(w.document().preferredEps().year, 8);
    EXPECT_EQ(control<QLabel>(w, "stpreferred")->text(), "Preferred Method EPS = $3.30"); // taxes at 30 %
    // The rate as the Graph page shows it and the study keeps it, to four places of the fraction.
    ASSERT_FALSE(control<QLabel>(w, "stPrefGrowthRate")->isHidden());
    const double rate = (std::pow(3.3 / 1.5, 1.0 / 7) - 1) * 100;
    EXPECT_TRUE(control<QLabel>(w, "stPrefGrowthRate")
                    ->text()
                    .startsWith(QStringLiteral("Preferred EPS Growth Rate = ") + text::format(rate, u"-#.00")));
    EXPECT_NEAR(w.studyLines()[line::PreferredGrowthRate].toDouble() * 100, rate, 5e-3);
    EXPECT_FLOAT_EQ(w.document().projection().lastYear, 8);

    // No margin leaves a loss, shown with its sign.
    for (int k = 0; k < 10; ++k)
        w.document().setLine(line::AnnualSales + k, QStringLiteral("0"));
    ASSERT_EQ(w.document().section2().cells[0][10], "NMF");
    askForPreferred(true);
    EXPECT_EQ(control<QLabel>(w, "stpreferred")->text(), "Preferred Method EPS = $-.20");
    EXPECT_EQ(control<QLineEdit>(screen, "eftotal")->text(), "-.20");
    EXPECT_TRUE(control<QLabel>(w, "stPrefGrowthRate")->isHidden()) << "no rate toward a loss";

    // Every year left out: undefined, and the EPS last defined stays.
    for (int year = 1; year <= 10; ++year)
        w.document().setYearLeftOut(year, true);
    askForPreferred();
    EXPECT_EQ(control<QLabel>(w, "stpreferred")->text(), "Preferred Method EPS   = Undefined");
    EXPECT_EQ(w.studyLines()[line::PreferredProcedureEPS], ".00");
    EXPECT_FLOAT_EQ(w.document().preferredEps().eps, -0.2f);
    EXPECT_EQ(w.document().preferredEps().year, 0);

    // No projected sales yet: nothing changes.
    w.document().setProjection({});
    w.document().setLine(line::PreferredProcedureEPS, QStringLiteral("kept"));
    askForPreferred();
    EXPECT_EQ(w.studyLines()[line::PreferredProcedureEPS], "kept");
}

TEST(AnalysisOpen, TheFieldsOpenWithoutMarkingTheStudy)
{
    ssWindow w;
    EXPECT_EQ(control<QLineEdit>(w, "efAveLowPE")->text(), ".0");
    EXPECT_EQ(fieldColour(control<QLineEdit>(w, "efAveLowPE")), Red);
    EXPECT_TRUE(typedOver(w).lowPE);
    EXPECT_EQ(w.studyLines()[line::AverageLowPE], "");
    EXPECT_EQ(control<QLineEdit>(w, "efHighPrice")->text(), "");
    EXPECT_FALSE(w.hasUnsavedChanges());
}

// A whole study as opening it computes it; then another study into the same window.
TEST(AnalysisStudies, NothingUndefinedAndNothingLeftOver)
{
    FreshApp app;
    App->settings().ZoningPref = QStringLiteral("Normal");
    ssWindow w;
    // Opened, then turned to the Graph page, whose growth estimates run the preferred procedure,
    // and to the Analysis page.
    const auto load = [&w](const char *file) {
        const textfile::ReadResult read =
            textfile::readAll(QStringLiteral(MERIVANE_TEST_DATA "/") + QLatin1String(file));
        ASSERT_TRUE(read.ok) << file;
        w.Loaddata(study::decodeText(read.bytes));
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PageGraph);
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PageAnalysis);
    };
    const auto undefinedShown = [&w] {
        QStringList found;
        for (const QLabel *label : w.findChildren<QLabel *>()) {
            if (label->text().contains(QLatin1String("nan"), Qt::CaseInsensitive) ||
                label->text().contains(QLatin1String("inf")))
                found << label->objectName();
        }
        for (const QLineEdit *field : w.findChildren<QLineEdit *>()) {
            if (field->text().contains(QLatin1String("nan"), Qt::CaseInsensitive) ||
                field->text().contains(QLatin1String("inf")))
                found << field->objectName();
        }
        for (int n = 1; n <= 537; ++n) {
            if (w.studyLines()[n] == QLatin1String("nan") || w.studyLines()[n].contains(QLatin1String("inf")))
                found << QString::number(n);
        }
        return found;
    };

    load("steady-grower.ssg");
    EXPECT_EQ(undefinedShown(), QStringList());
    EXPECT_EQ(control<FormList>(w, "ssGrid")->cell(4, 0), "2023");
    EXPECT_FALSE(control<QLineEdit>(w, "efDivSupport")->text().isEmpty());
    EXPECT_FALSE(control<FormList>(w, "lbSection2")->cell(2, 0).isEmpty());
    EXPECT_TRUE(control<QLabel>(w, "stpreferred")->text().startsWith("Preferred Method EPS = $"));

    load("young-no-dividend.ssg");
    EXPECT_EQ(undefinedShown(), QStringList());
    EXPECT_EQ(control<QLineEdit>(w, "efDivSupport")->text(), "") << "no dividend, no support";
    EXPECT_EQ(control<FormList>(w, "lbSection2")->cell(2, 0), "") << "no debt of the earlier study";
    EXPECT_EQ(control<FormList>(w, "lbSection2")->cell(0, 0), "");
    EXPECT_EQ(control<FormList>(w, "ssGrid")->cell(0, 6), "0.000");
}

TEST_F(Analysis, StoredPayoutRedsTheYieldLabelsOnlyForItsOwnStudy)
{
    lines[line::AveragePayout] = QStringLiteral("40");
    load();
    EXPECT_EQ(labelColour(control<QLabel>(w, "stAveYield")), Red);
    EXPECT_EQ(labelColour(control<QLabel>(w, "st5YrYield")), Red);

    lines[line::AveragePayout] = QString();
    load();
    EXPECT_EQ(labelColour(control<QLabel>(w, "stAveYield")), Black);
    EXPECT_EQ(labelColour(control<QLabel>(w, "st5YrYield")), Black);
}

// A click on a P/E value of the history leaves it out of its average; what sections 4 and 5 read
// from the average P/E follows at once, not at the next click.
TEST(AnalysisClicks, AValueLeftOutMovesSectionsFourAndFiveAtOnce)
{
    ssWindow w;
    const textfile::ReadResult read = textfile::readAll(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"));
    ASSERT_TRUE(read.ok);
    w.Loaddata(study::decodeText(read.bytes));
    w.show();
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(ssWindow::PageAnalysis);
    const QString averagePE = control<QLabel>(w, "stAvePE")->text();
    const QString relativeValue = control<QLabel>(w, "stRelValue")->text();

    FormList *grid = control<FormList>(w, "ssGrid");
    const QRect cell = grid->visualRect(grid->model()->index(4, 4));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(grid->cellTag(4, 4).toBool());

    EXPECT_NE(control<QLabel>(w, "stAvePE")->text(), averagePE);
    EXPECT_NE(control<QLabel>(w, "stRelValue")->text(), relativeValue);
    const worksheet::Analysis &now = w.document().analysis();
    EXPECT_EQ(control<QLabel>(w, "stRelValue")->text(), now.relativeValue.relativeValue);
    EXPECT_EQ(control<QLabel>(w, "stprojratio")->text(), now.section5.projectedRatio);
}
