/*
 * Opens studies in a window and checks what its fields and grids show and which values go back
 * into the study's lines. Most studies are built from a few numbered lines and serialised, so they
 * pass through the same parsing as a real one. They enter as a library study, with load, or in
 * place of the open study, with loadInPlace, which also has to clear what the old one left. Edits
 * are typed or sent as events, and a field or cell stores its value when it is left or Return is
 * pressed, in some cases at once.
 */
#include "AppState.h"
#include "Controls.h"
#include "StudyWindowFixtures.h"
#include "StudyWindows.h"
#include "app/Application.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

// Builds a study from pairs of line number and value, leaving the other lines as an empty study
// has them. If a number is given twice the later value wins.
QString studyText(std::initializer_list<std::pair<int, QString>> values)
{
    study::StudyLines lines;
    for (const auto &[n, value] : values)
        lines[n] = value;
    return study::serialise(lines);
}

QColor fieldColour(const QLineEdit *field)
{
    // Reads the palette's text role, the place where the window's red and black marks are looked
    // for.
    return field->palette().color(QPalette::Text);
}

bool italic(const FormList *list, int row, int column)
{
    // A grid cell without an item gives a null pointer; it counts as not italic, so a missing cell
    // fails the check instead of crashing the test.
    const QTableWidgetItem *item = list->item(row, column);
    return item && item->font().italic();
}

// A study window as the library fills one: the text parsed, then spread over the window.
struct Loading : testing::Test {
    // Declared before the window, so the application exists when the window is built and outlives
    // it.
    FreshApp app;
    ssWindow w;

    // The library gives its notes beside the study; they take the place of its notes line.
    void load(const QString &text, const QString &notes = QString())
    {
        // Leaving out the notes therefore empties the study's notes, even when the text has a
        // notes line. A test that wants them passes them here.
        ssWindow::LibraryStudy study;
        study.text = text;
        study.notes = notes;
        w.showLibraryStudy(study);
    }

    // A study file opened into the window in place of its study, as File > Open does.
    void loadInPlace(const QString &text) { w.Loaddata(text); }

    // The window shown and active, with a page in front.
    void showPage(ssWindow::Page page)
    {
        // Shows the window just once; later calls only change the page. The wait matters because
        // typed keys and focus need an active window.
        if (!w.isActiveWindow()) {
            w.show();
            QApplication::setActiveWindow(&w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        }
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(page);
        // Lets the work set off by the change of page finish before a test reads the page.
        QApplication::processEvents();
    }

    // Types over a field on a page as the user does, the window shown and active, then moves the
    // focus on to the page tabs.
    void typeAndLeave(ssWindow::Page page, const char *name, const QString &typed)
    {
        // The page comes first, since a field on a hidden page cannot take the focus.
        showPage(page);
        auto *field = control<QLineEdit>(w, name);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, typed);
        // Leaving the field is what makes it store its value, so a test can read the study's lines
        // straight after this call.
        control<TabPanel>(w, "TabPanel1")->setFocus();
    }

    // Types into a grid's cell on a page as the user does, then moves the focus on to the tabs.
    void typeIntoCell(ssWindow::Page page, const char *name, int row, int column, const QString &typed)
    {
        // The grid too must be on the page in front before one of its cells can be opened for
        // typing.
        showPage(page);
        auto *grid = control<FormList>(w, name);
        typeIntoOpenCell(grid, row, column, typed);
        control<TabPanel>(w, "TabPanel1")->setFocus();
    }
};

} // namespace

TEST_F(Loading, AnnualGridShowsTheTenYearsAndWritesThemBack)
{
    // A profit of 65 after 35% tax gives the pretax figure checked below: 65 / (1 - 0.35) =
    // 100.00.
    load(studyText({{line::LastFiscalYear, u"2023"_s},
                    {line::AnnualNetProfit, u"65"_s},
                    {line::AnnualTaxRate, u"35"_s},
                    {line::AnnualEPS + 9, u"1.5"_s},
                    {line::AnnualSales + 3, u"400"_s}}));
    // The last row is the last fiscal year, 2023, so the ten rows run from 2014 to 2023.
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(row, 0), QString::number(2014 + row));
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(0, 7), u"65.000");
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(9, 3), u"1.50");
    EXPECT_EQ(w.studyLines()[line::LastEPSYearIndex], u"0");
    // Opening reformats figures and fills in lines of its own, and that must not count as a change
    // by the user.
    EXPECT_FALSE(w.hasUnsavedChanges());

    // "NA" over a year leaves it out.
    typeIntoCell(ssWindow::PageCompanyData, "lbAnnualData", 3, 0, u"NA"_s);
    // The edited cell is in another row, so this shows that the first year's pretax profit is in
    // the study as well.
    EXPECT_EQ(w.studyLines()[line::AnnualPretaxProfit], u"100.00");
    // Row 3 sets the flag at offset 3, while yearsLeftOut counts the years from 1 and so has it at
    // 4.
    EXPECT_EQ(w.studyLines()[line::YearExcludedFlag + 3], u"1");
    EXPECT_TRUE(w.yearsLeftOut()[4]);
}

TEST_F(Loading, YearFlagsAndTheExclusionListMarkThePriceEarningsRows)
{
    // The list holds five flags for one column and then five for the next. Its first and sixth are
    // set, which are row 0 in columns 4 and 5.
    const QString tenFlags = u"1,0,0,0,0,1,0,0,0,0,"_s;
    // The empty list comes second on purpose: the marks set by the first round must be gone after
    // the second study opens in place.
    for (const QString &list : {tenFlags, QString()}) {
        loadInPlace(studyText(
            {{line::LastFiscalYear, u"2023"_s}, {line::YearExcludedFlag + 5, u"1"_s}, {line::PEExclusionList, list}}));
        // The flag at offset 5 is the sixth year, and the sixth year is the first row of the
        // price-earnings grid. It turns that row italic with or without the exclusion list.
        EXPECT_TRUE(w.yearsLeftOut()[6]);
        for (int column = 0; column < 9; ++column)
            EXPECT_TRUE(italic(control<FormList>(w, "ssGrid"), 0, column)) << "column " << column;
        EXPECT_EQ(control<FormList>(w, "ssGrid")->cellTag(0, 4).toBool(), !list.isEmpty());
        EXPECT_EQ(control<FormList>(w, "ssGrid")->cellTag(0, 5).toBool(), !list.isEmpty());
        EXPECT_FALSE(control<FormList>(w, "ssGrid")->cellTag(1, 4).toBool());
    }
}

TEST_F(Loading, QuarterlyGridNamesItsRowsAndComparesTheLatestQuarter)
{
    // With a fiscal year ending in December 2020, a quarter ending in March 2021 is one quarter
    // beyond it. Offsets 3 and 7 are four quarters apart: the first quarter of 2020 and that of
    // 2021.
    load(studyText({{line::QuarterEndDate, u"3-31-2021"_s},
                    {line::FiscalYearEnd, u"12"_s},
                    {line::LastFiscalYear, u"2020"_s},
                    {line::QuarterSales + 3, u"100"_s},
                    {line::QuarterSales + 7, u"120"_s},
                    {line::QuarterEPS + 3, u"-0.10"_s},
                    {line::QuarterEPS + 7, u"0.20"_s}}));
    const QStringList names{u"1st Qtr 2020"_s, u"2nd Qtr 2020"_s, u"3rd Qtr 2020"_s, u"4th Qtr 2020"_s,
                            u"1st Qtr 2021"_s};
    // The five rows start at offset 3, so the comparison's two quarters are the first row and the
    // last.
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(control<FormList>(w, "lbQTRdata")->cell(row, 0), names[row]);
    // The dashes of the date become slashes in the study as well as in the field, still without
    // marking it as changed.
    EXPECT_EQ(w.studyLines()[line::QuarterEndDate], u"3/31/2021");
    EXPECT_EQ(control<QLineEdit>(w, "efQtrEnds")->text(), u"3/31/2021");
    EXPECT_EQ(w.document().extraQuarters(), 1);
    EXPECT_TRUE(w.document().quartersReported());
    EXPECT_EQ(control<FormList>(w, "lbQTRdata")->cell(0, 2), u"-.10");
    // Earnings went from -0.10 to 0.20, and a percentage on a negative base has no meaning, so a
    // text takes its place. Sales went from 100 to 120, which is 20.00%.
    EXPECT_EQ(control<FormList>(w, "lbLastQuarter")->cell(2, 0), u"NMF (P)");
    EXPECT_EQ(control<FormList>(w, "lbLastQuarter")->cell(2, 1), u"20.00%");
    EXPECT_EQ(w.studyLines()[line::QuarterEPSChange], u"NMF (P)");
    // The grid shows the percent sign, the study's line holds the number without it.
    EXPECT_EQ(w.studyLines()[line::QuarterSalesChange], u"20.00");
    EXPECT_FALSE(w.hasUnsavedChanges());

    // The same comparison on a positive base: 0.50 to 0.60 is 20%. No quarter date is given, and
    // the change is still worked out.
    load(studyText({{line::QuarterEPS + 3, u"0.50"_s}, {line::QuarterEPS + 7, u"0.60"_s}}));
    EXPECT_EQ(w.studyLines()[line::QuarterEPSChange], u"20.00");
    EXPECT_EQ(control<FormList>(w, "lbLastQuarter")->cell(2, 0), u"20.00%");
}

TEST_F(Loading, CompanyFieldsShowTheStudysSingleValues)
{
    // The notes are passed twice because load replaces the study's notes line with its second
    // argument.
    load(studyText({{line::StudyCompanyName, u"Widgets Inc"_s},
                    {line::TickerSymbol, u"WID"_s},
                    {line::FiscalYearEnd, u"12"_s},
                    {line::LastFiscalYear, u"2023"_s},
                    {line::Debt, u"400"_s},
                    {line::TotalCapitalization, u"1000"_s},
                    {line::ExchangeCode, u"AMEX"_s},
                    {line::DataSourceCode, u"NAIC"_s},
                    {line::DataDate, u"3-15-2024"_s},
                    {line::InstitutionalShares, u"500"_s},
                    {line::CommonSharesIssued, u"2"_s},
                    {line::AnalystEPSGrowth, u"0.125"_s},
                    {line::StrengthRating, u"A+"_s},
                    {line::Beta, u"1.234"_s},
                    {line::StudySector, u"Te"_s},
                    {line::StudyNotes, u"Watch margins."_s}}),
         u"Watch margins."_s);
    EXPECT_EQ(w.windowTitle(), u"Widgets Inc");
    EXPECT_EQ(control<QLineEdit>(w, "efCompanyName")->text(), u"Widgets Inc");
    EXPECT_EQ(control<QLineEdit>(w, "efTickerSymbol")->text(), u"WID");
    // Put together from month 12 and year 2023, with the last day of that month.
    EXPECT_EQ(control<QLineEdit>(w, "efFiscalYear")->text(), u"12/31/2023");
    EXPECT_EQ(control<QLineEdit>(w, "efDebt")->text(), u"400.00");
    // Debt as a share of capitalization: 400 / 1000 is 40%, shown in red. The 25% further down is
    // shown in black.
    EXPECT_EQ(control<QLineEdit>(w, "efCapital")->text(), u"40.00");
    EXPECT_EQ(fieldColour(control<QLineEdit>(w, "efCapital")), QColor(255, 0, 0));
    EXPECT_EQ(control<QComboBox>(w, "pmExchange")->currentIndex(), 1) << "AMEX is the AMEX row";
    EXPECT_EQ(control<QComboBox>(w, "pmDataSource")->currentIndex(), 1);
    EXPECT_EQ(control<QLineEdit>(w, "efSourceDate")->text(), u"3/15/2024");
    EXPECT_EQ(w.studyLines()[line::DataDate], u"3/15/2024");
    // The stored 500 is in thousandths of the unit used for the common shares, so it shows as 0.5,
    // and 0.5 of 2 shares is the 25.0% on the label.
    EXPECT_EQ(control<QLineEdit>(w, "efInst")->text(), u"0.5");
    EXPECT_EQ(control<QLabel>(w, "stInstOwnership")->text(), u"Institutional Ownership = 25.0%");
    EXPECT_FALSE(control<QLabel>(w, "stInstOwnership")->isHidden());
    // Stored as the fraction 0.125 and shown as 12.5, both on the label and in the field.
    EXPECT_EQ(control<QLabel>(w, "stACEestimate")->text(), u"ACE 5-year EPS Growth Estimate: 12.5%");
    EXPECT_EQ(control<QLineEdit>(w, "efACEestimate")->text(), u"12.5");
    EXPECT_EQ(control<QLabel>(w, "stSPstrength")->text(), u"S&P Strength Rating: A+");
    EXPECT_EQ(control<QLineEdit>(w, "efBeta")->text(), u"1.23");
    EXPECT_EQ(control<QPlainTextEdit>(w, "efNotes")->toPlainText(), u"Watch margins.");
    EXPECT_TRUE(control<QLineEdit>(w, "efSector")->text().isEmpty()) << "a sector of two characters is not shown";
    // What is only shown is not rounded into the study.
    EXPECT_EQ(w.studyLines()[line::InstitutionalShares], u"500");
    EXPECT_EQ(w.studyLines()[line::Beta], u"1.234");
    EXPECT_FALSE(w.hasUnsavedChanges());

    loadInPlace(studyText({{line::Debt, u"250"_s}, {line::TotalCapitalization, u"1000"_s}}));
    EXPECT_EQ(control<QComboBox>(w, "pmDataSource")->currentText(), u"Other") << "a study naming no data source";
    EXPECT_TRUE(w.studyLines()[line::DataSourceCode].isEmpty()) << "shown, not stored";
    EXPECT_EQ(control<QLineEdit>(w, "efCapital")->text(), u"25.00");
    EXPECT_EQ(fieldColour(control<QLineEdit>(w, "efCapital")), QColor(0, 0, 0));
    // Uses load, not loadInPlace, so the field still holds 25.00 from the study before. A
    // capitalization of 0 cannot be divided by, and the field is then left alone.
    load(studyText({{line::Debt, u"250"_s}, {line::TotalCapitalization, u"0"_s}}));
    EXPECT_EQ(control<QLineEdit>(w, "efCapital")->text(), u"25.00") << "no capitalization leaves the percentage";
}

TEST_F(Loading, AStudyOpenedInPlaceLeavesNothingOfTheOneBefore)
{
    // Fills the optional fields and labels, so that what the second study leaves out has something
    // to clear.
    loadInPlace(studyText({{line::StudyCompanyName, u"First Co"_s},
                           {line::TickerSymbol, u"FST"_s},
                           {line::PreparedBy, u"JQ"_s},
                           {line::InsiderOwnership, u"3.2"_s},
                           {line::InstitutionalShares, u"500"_s},
                           {line::CommonSharesIssued, u"2"_s},
                           {line::AnalystEPSGrowth, u"0.1"_s},
                           {line::StrengthRating, u"A"_s},
                           {line::StudyNotes, u"First notes"_s},
                           {line::StudySector, u"Technology"_s},
                           {line::CurrentDividend, u"1.00"_s},
                           {line::EstimatedEPSGrowth, u"0.1"_s},
                           {line::EstimatedSalesGrowth, u"0.08"_s},
                           {line::FiscalYearEnd, u"12"_s},
                           {line::LastFiscalYear, u"2023"_s},
                           {line::Debt, u"1"_s},
                           {line::TotalCapitalization, u"10"_s}}));
    // Opened in place, the study gives the window a title made from its ticker; the library study
    // above was titled with the company's name.
    EXPECT_EQ(w.windowTitle(), u"FST.ssg");
    EXPECT_EQ(control<QPlainTextEdit>(w, "efNotes")->toPlainText(), u"First notes");

    loadInPlace(studyText({{line::StudyCompanyName, u"Second Co"_s}, {line::TickerSymbol, u"SND"_s}}));
    EXPECT_EQ(w.windowTitle(), u"SND.ssg");
    EXPECT_EQ(control<QLineEdit>(w, "efCompanyName")->text(), u"Second Co");
    // The second study has none of these values. A field skipped when its line is empty would go
    // on showing the first company's figure.
    for (QLineEdit *field : {control<QLineEdit>(w, "efPreparer"), control<QLineEdit>(w, "efInsider"),
                             control<QLineEdit>(w, "efInst"), control<QLineEdit>(w, "efACEestimate"),
                             control<QLineEdit>(w, "efSector"), control<QLineEdit>(w, "efDividend"),
                             control<QLineEdit>(w, "efCapital"), control<QLineEdit>(w, "efFiscalYear"),
                             control<QLineEdit>(w, "EstEPSGrowth"), control<QLineEdit>(w, "EstSalesGrowth")})
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
    EXPECT_TRUE(control<QPlainTextEdit>(w, "efNotes")->toPlainText().isEmpty());
    // These labels are hidden when there is no value for them, so emptying the text is not enough.
    for (QLabel *label : {control<QLabel>(w, "stInstOwnership"), control<QLabel>(w, "stACEestimate"),
                          control<QLabel>(w, "stSPstrength")})
        EXPECT_TRUE(label->isHidden()) << label->objectName().toStdString();
    // The graph printout prints the label, shown or not.
    EXPECT_EQ(control<QLabel>(w, "stACEestimate")->text(), u"ACE Estimate =");
    EXPECT_TRUE(w.studyLines()[line::StudyNotes].isEmpty());
    EXPECT_FALSE(w.hasUnsavedChanges());

    // An empty hand-over leaves the study as it was and titles the window after its ticker.
    w.document().setLine(line::StudyNotes, u"kept"_s);
    // There is no text to parse, so nothing is cleared: the line set just before is still there
    // and the title comes from the ticker the window already had.
    loadInPlace(QString());
    EXPECT_EQ(w.studyLines()[line::StudyNotes], u"kept");
    EXPECT_EQ(w.windowTitle(), u"SND.ssg");
}

TEST_F(Loading, GrowthEstimatesShowAsPercentagesAndStoreFractions)
{
    // Set before the load to show that load lays a study over these fields without emptying them,
    // unlike loadInPlace.
    control<QLineEdit>(w, "EstEPSGrowth")->setText(u"7.00"_s);
    load(studyText({{line::EstimatedSalesGrowth, u"0.125"_s}}));
    EXPECT_EQ(control<QLineEdit>(w, "EstSalesGrowth")->text(), u"12.50");
    EXPECT_EQ(control<QLineEdit>(w, "EstEPSGrowth")->text(), u"7.00") << "an empty line 126 leaves the field";

    control<QLineEdit>(w, "EstSalesGrowth")->setText(u"12.55"_s);
    // In Qt, setText clears the field's modified flag. Setting it by hand makes the field look
    // typed in, as it must for the focus-out to count as an edit.
    control<QLineEdit>(w, "EstSalesGrowth")->setModified(true);
    QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
    // The window is not shown in this test, so the focus-out is sent straight to the field.
    QApplication::sendEvent(control<QLineEdit>(w, "EstSalesGrowth"), &leaving);
    // 12.55 is divided by 100 and stored without a leading zero, then shown as 12.55 again.
    EXPECT_EQ(w.studyLines()[line::EstimatedSalesGrowth], u".1255");
    EXPECT_EQ(control<QLineEdit>(w, "EstSalesGrowth")->text(), u"12.55");
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_TRUE(w.windowTitle().startsWith(u'*'));

    control<QLineEdit>(w, "EstEPSGrowth")->setText(u"-5"_s);
    // A projected EPS typed on the Analysis page.
    QTest::keyClick(control<QLineEdit>(w, "efProjEPS"), Qt::Key_5);
    ASSERT_TRUE(typedOver(w).projectedEps);
    // Return stores -5 as the fraction -.0500 and writes it back as -5.00, but it types nothing,
    // so the projected EPS typed by the user is kept. The digit typed further down does give it
    // up.
    QTest::keyClick(control<QLineEdit>(w, "EstEPSGrowth"), Qt::Key_Return);
    EXPECT_EQ(w.studyLines()[line::EstimatedEPSGrowth], u"-.0500");
    EXPECT_EQ(control<QLineEdit>(w, "EstEPSGrowth")->text(), u"-5.00");
    EXPECT_TRUE(w.windowTitle().startsWith(u'*'));
    EXPECT_TRUE(typedOver(w).projectedEps) << "Return keeps a typed projected EPS";
    QTest::keyClick(control<QLineEdit>(w, "EstEPSGrowth"), Qt::Key_4);
    EXPECT_FALSE(typedOver(w).projectedEps);

    // An emptied estimate leaves the study; Return in the empty field then changes nothing.
    control<QLineEdit>(w, "EstSalesGrowth")->clear();
    QTest::keyClick(control<QLineEdit>(w, "EstSalesGrowth"), Qt::Key_Return);
    EXPECT_TRUE(w.studyLines()[line::EstimatedSalesGrowth].isEmpty());
    // Clears the mark left by the first Return, so that a mark seen after the second could come
    // only from that one.
    w.document().setModified(false);
    QTest::keyClick(control<QLineEdit>(w, "EstSalesGrowth"), Qt::Key_Return);
    EXPECT_FALSE(w.hasUnsavedChanges());
}

// Typing over the EPS growth estimate gives up the projected EPS typed on the Analysis page: its
// figure stays until the graph projects another, but no longer in the colour of one typed.
TEST_F(Loading, AnEstimateTypedOverShowsTheProjectedEpsAsNoLongerTyped)
{
    // Goes the user's way through both pages, where the test before sent keys to the fields
    // directly.
    typeAndLeave(ssWindow::PageAnalysis, "efProjEPS", u"5"_s);
    ASSERT_TRUE(typedOver(w).projectedEps);
    ASSERT_EQ(textColour(control<QLineEdit>(w, "efProjEPS")), Red);

    typeAndLeave(ssWindow::PageGraph, "EstEPSGrowth", u"4"_s);
    // The colour is read only after going back to the Analysis page, as the edit was made on the
    // Graph page.
    showPage(ssWindow::PageAnalysis);
    EXPECT_FALSE(typedOver(w).projectedEps);
    EXPECT_EQ(textColour(control<QLineEdit>(w, "efProjEPS")), Black);
}

// A study without a year of history yet: the fields show the averages of the empty grid, and
// section 3 leaves its labels unwritten.
TEST_F(Loading, AStudyWithoutHistoryShowsTheAveragesOfNothing)
{
    load(studyText(
        {{line::StudyCompanyName, u"Fresh"_s}, {line::FiscalYearEnd, u"12"_s}, {line::LastFiscalYear, u"2024"_s}}));
    showPage(ssWindow::PageAnalysis);
    // The fields show a formatted zero while the labels stay blank, so the two must not be filled
    // from the same step without thought for an empty history.
    for (const char *name : {"efAveHighPE", "efAveLowPE"})
        EXPECT_EQ(control<QLineEdit>(w, name)->text(), u".0") << name;
    for (const char *name : {"stAveHighPE", "stAveLowPE"})
        EXPECT_EQ(control<QLabel>(w, name)->text(), u"") << name;
    EXPECT_FALSE(w.hasUnsavedChanges());
    // A stored average would be taken for one typed by the user, so the zero shown must not reach
    // the study.
    EXPECT_EQ(w.studyLines()[line::AverageLowPE], u"") << "the average of nothing is no average of the user's";
}

TEST_F(Loading, PositionGridShowsAndStoresTheBalanceSheet)
{
    // 110 against 100 a year ago gives the 10.0% in the grid's last column.
    load(studyText({{line::PositionCurrent, u"110"_s},
                    {line::PositionYearAgo, u"100"_s},
                    {line::InterestCoverage, u"0"_s},
                    {line::TotalAssets, u"12345.67"_s},
                    {line::SICCode, u"3571"_s}}));
    EXPECT_EQ(control<FormList>(w, "lbPosition")->cell(0, 1), u"110.0");
    EXPECT_EQ(control<FormList>(w, "lbPosition")->cell(0, 3), u"10.0%");
    EXPECT_EQ(control<FormList>(w, "lbPosition")->cell(4, 1), u"n/a");
    // An interest coverage of 0 is shown as n/a, not as a figure.
    EXPECT_EQ(control<FormList>(w, "lbPosition")->cell(6, 1), u"n/a");
    EXPECT_EQ(control<FormList>(w, "lbPosition")->cell(8, 1), u"12,345.7");
    EXPECT_EQ(control<FormList>(w, "lbPosition")->cell(6, 0), u"Interest Coverage %") << "the captions stay";
    EXPECT_EQ(control<QLineEdit>(w, "efSIC")->text(), u"3571");

    // Column 2 holds the year-ago figures and the row is the offset, so this cell is stored at
    // PositionYearAgo + 4. Column 1 goes to PositionCurrent in the same way.
    typeIntoCell(ssWindow::PagePosition, "lbPosition", 4, 2, u"0"_s);
    typeIntoCell(ssWindow::PagePosition, "lbPosition", 1, 1, u"2.345"_s);
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_EQ(w.studyLines()[line::PositionYearAgo + 4], u"0.0");
    EXPECT_EQ(w.studyLines()[line::PositionCurrent + 1], u"2.3");
    // Neither of these cells was typed in. An edit writes the other figures back as the grid shows
    // them, so 0 becomes 0.0 and 12345.67 becomes 12,345.7.
    EXPECT_EQ(w.studyLines()[line::InterestCoverage], u"0.0");
    EXPECT_EQ(w.studyLines()[line::TotalAssets], u"12,345.7");
    // The study holds 0.0 while the cell reads n/a, so the shown text is not what gets stored.
    EXPECT_EQ(control<FormList>(w, "lbPosition")->cell(4, 2), u"n/a");
    EXPECT_EQ(control<FormList>(w, "lbPosition")->cell(1, 1), u"2.3");
}

TEST_F(Loading, MonthlyPricesStandUnderMonthsCountedBackFromToday)
{
    // The numbers fall as the months go back: 537 is this month, and 537 - 59 = 478 is the month
    // 59 months ago.
    load(studyText({{537, u"98.40"_s}, {478, u"55.10"_s}}));
    // Read once, so that both expected months are counted from the same day.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(control<FormList>(w, "lbmonthly")->cell(0, 0),
              QStringLiteral("%1-%2").arg(today.month()).arg(today.year()));
    const QDate back59 = today.addMonths(-59);
    // The grid has two blocks of 30 rows, and the second starts in column 3. Its last row is
    // therefore 30 + 29 = 59 months back.
    EXPECT_EQ(control<FormList>(w, "lbmonthly")->cell(29, 3),
              QStringLiteral("%1-%2").arg(back59.month()).arg(back59.year()));
    EXPECT_EQ(control<FormList>(w, "lbmonthly")->cell(0, 1), u"98.40");
    EXPECT_EQ(control<FormList>(w, "lbmonthly")->cell(29, 4), u"55.10");
    EXPECT_TRUE(control<FormList>(w, "lbmonthly")->cell(1, 1).isEmpty());
}

TEST_F(Loading, ShareFieldsAndTheDescriptionMarkTheStudy)
{
    load(studyText({{line::CommonSharesIssued, u"152"_s}}));
    // Stored as soon as the text changes, without leaving the field. The odd comma shows that the
    // text is not read as a number and rewritten.
    control<QLineEdit>(w, "efCommonIssued")->setText(u"1,52"_s);
    EXPECT_EQ(w.studyLines()[line::CommonSharesIssued], u"1,52") << "stored as typed";
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_TRUE(w.windowTitle().startsWith(u'*'));

    typeAndLeave(ssWindow::PageCompanyData, "efPrefDiv", u"0.5"_s);
    EXPECT_EQ(w.studyLines()[line::PreferredDividend], u"0.5");
    EXPECT_TRUE(w.windowTitle().startsWith(u'*'));

    // Takes off the mark left by the share fields, so that the description has to set it again by
    // itself.
    w.document().setModified(false);
    control<QPlainTextEdit>(w, "efDescription")->setPlainText(u"A maker of widgets."_s);
    EXPECT_TRUE(w.hasUnsavedChanges());
}

TEST_F(Loading, ShowingAPageBringsItUpToDate)
{
    // A whole study from the test data, because the graph and section 2 need a real history that a
    // few single lines would not give.
    QFile file(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    load(QString::fromUtf8(file.readAll()));
    w.show();

    // Shown by hand, so that the test can tell which change of page hides it: the Graph page does
    // not, the Analysis page does.
    control<FormList>(w, "Matchlist")->show();
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(1);
    EXPECT_EQ(control<QLabel>(w, "GraphTitle")->text(), u"Northwind Instruments Inc  (NWI)");
    EXPECT_FALSE(control<QLabel>(w, "GraphTitle")->isHidden());
    EXPECT_FALSE(w.graphPicture().isNull()) << "the EPS column holds figures: the graph is drawn";
    EXPECT_FALSE(control<FormList>(w, "Matchlist")->isHidden()) << "the Graph page leaves the type-ahead";

    // The Analysis page shows the study as opened, section 2 and the graph's figures worked out.
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(2);
    EXPECT_TRUE(control<FormList>(w, "Matchlist")->isHidden());
    // A figure worked out from the history, and already in the study's lines when the Analysis
    // page comes up.
    EXPECT_EQ(w.studyLines()[line::HistoricalEPSGrowth], u"11.98");
    EXPECT_EQ(control<QLineEdit>(w, "efProjEPS")->text(), w.studyLines()[line::ProjectedEPSShown]);
    EXPECT_FALSE(control<FormList>(w, "lbSection2")->cell(0, 10).isEmpty()) << "section 2 is computed";

    // A study without EPS draws no graph.
    ssWindow empty;
    control<TabPanel>(empty, "TabPanel1")->setCurrentIndex(1);
    // Without figures there is nothing to draw, and the title is hidden along with the graph.
    EXPECT_TRUE(empty.graph().offScrGraph.isEmpty());
    EXPECT_TRUE(control<QLabel>(empty, "GraphTitle")->isHidden());
}
