#include "AppState.h"
#include "Controls.h"
#include "RecordingSurface.h"
#include "SqlHelpers.h"
#include "StudyFixtures.h"
#include "app/Application.h"
#include "library_window/LibraryWindow.h"
#include "menus/MenuBar.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;

// Studies whose figures hold what no company reports (NaN, infinities, the ends of the double
// range, zeros of either sign) go through every page, printout, export and save: nothing crashes,
// nothing undefined happens (the sanitizer build checks that), and no "nan" or "inf" reaches the
// screen, a printout or a file.

namespace {

// The lines that hold figures: the yearly, quarterly and monthly series, prices, dividends,
// shares, P/E ratios, the estimates and the worksheet's stored results.
QList<int> figureLines()
{
    const std::pair<int, int> ranges[] = {
        {line::AnnualHighPrice, line::CurrentDividend},
        {line::FiftyTwoWeekHigh, line::PotentialDilution},
        {line::SelectedLowPrice, line::AverageLowPE},
        {line::LowEPS, line::EstimatedSalesGrowth},
        {line::HistoricalEPSGrowth, line::UpDownRatio},
        {line::PreferredDividend, line::PreferredDividend},
        {line::PreferredProcedureEPS, line::ProjectedEPS},
        {line::HistoricalSalesGrowth, line::HistoricalSalesGrowth},
        {line::CalculatedLowPrice, line::CalculatedLowPrice},
        {line::AveragePayout, line::AveragePayout},
        {line::ProjectedEPSShown, line::ProjectedAnnualReturn},
        {line::QuarterSales, line::InstitutionalShares},
        {line::AnalystEPSGrowth, line::AnalystEPSGrowth},
        {line::SustainableGrowth, line::SustainableGrowth},
        {line::PreferredGrowthRate, line::PreferredGrowthRate},
        {line::TotalScore, line::Beta},
        {line::QuarterPretaxProfit, line::QuarterPretaxProfit + study::kQuarters - 1},
        {line::CurrentYield, line::CurrentYield},
        {line::EPSGrowthRSquared, line::EPSGrowthRSquared},
        {line::SalesGrowthRSquared, line::SalesGrowthRSquared},
        {line::OlderQuarterSales, line::OlderQuarterPretaxProfit + study::kOlderQuarters - 1},
        {line::MonthlyClosePrice, line::MonthlyClosePrice + study::kMonths - 1},
    };
    QList<int> lines;
    for (const auto &[first, last] : ranges)
        for (int n = first; n <= last; ++n)
            lines.append(n);
    return lines;
}

// "nan", "inf" and a written exponent read as no number or stop at the letter; the long digit
// texts reach the ends of the double range, and one goes past it.
const QString kHuge = u"1"_s + QString(308, u'0');
const QString kTiny = u"0."_s + QString(307, u'0') + u'1';
const QString kOddFigures[] = {
    kHuge,
    u"1"_s + QString(401, u'0'),
    u"-"_s + kHuge,
    kTiny,
    u"99999999999999999999"_s,
    u"-99999999999999999999"_s,
    u"0"_s,
    u"-0"_s,
    u"nan"_s,
    u"inf"_s,
    u"-inf"_s,
    u"1e308"_s,
    u"-1e308"_s,
    u"1e-308"_s,
};

// A text a user should never read: a number that is not one, unless the study's own text shows
// as given (a line printed as it stands).
bool showsNoNumber(const QString &text, const QString &given)
{
    static const QRegularExpression word(u"\\b(nan|inf|infinity)\\b"_s, QRegularExpression::CaseInsensitiveOption);
    return word.match(text).hasMatch() && !text.contains(given);
}

struct OddFigures : ::testing::Test {
    FreshApp app;

    void SetUp() override
    {
        App->Event_Open();
        ASSERT_TRUE(App->libraryDb().isOpen());
    }

    static void choose(ssWindow &w, const char *item)
    {
        MenuBar *bar = MenuBar::of(&w);
        bar->prepare();
        QAction *action = bar->item(QLatin1String(item));
        ASSERT_TRUE(action && action->isEnabled()) << item;
        action->trigger();
        QApplication::processEvents();
    }

    // Every text the window shows that was not in the study as given.
    static QStringList shownTexts(const ssWindow &w)
    {
        QStringList texts;
        for (const QLabel *label : w.findChildren<QLabel *>())
            texts.append(label->text());
        for (const QLineEdit *field : w.findChildren<QLineEdit *>())
            texts.append(field->text());
        for (const FormList *list : w.findChildren<FormList *>())
            for (int row = 0; row < list->rowCount(); ++row)
                for (int column = 0; column < list->columnCount(); ++column)
                    texts.append(list->cell(row, column));
        return texts;
    }
};

} // namespace

TEST_F(OddFigures, EveryPagePrintoutExportAndSaveTakesThemWithoutUndefinedArithmetic)
{
    const QList<int> figures = figureLines();
    const char *const pagePrintouts[] = {"summary", "graph", "evaluation", "performance", "data graphs"};
    int saved = 0;
    for (const char *study : {"steady-grower", "cyclical-with-loss", "young-no-dividend"}) {
        const QString original = sampleStudy(study);
        ASSERT_FALSE(original.isEmpty()) << study;
        study::StudyLines given;
        study::splitText(original, given);
        for (const QString &odd : kOddFigures) {
            // Every figure odd, and every other one, so odd figures meet ordinary ones too.
            for (int step : {1, 2}) {
                const std::string named = std::string(study) + ", " + odd.left(24).toStdString() +
                                          (step == 1 ? ", every figure" : ", every other figure");
                SCOPED_TRACE(named);
                study::StudyLines lines = given;
                for (qsizetype i = 0; i < figures.size(); i += step)
                    lines[figures[i]] = odd;
                const QString text = study::serialise(lines);

                auto w = std::make_unique<ssWindow>(text);
                w->show();
                QApplication::setActiveWindow(w.get());
                ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));

                for (int page = 0; page < control<TabPanel>(w, "TabPanel1")->count(); ++page) {
                    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(page);
                    QApplication::processEvents();
                    w->grab(); // paints every control of the page
                    for (const QString &shown : shownTexts(*w))
                        EXPECT_FALSE(showsNoNumber(shown, odd)) << "page " << page << ": " << shown.toStdString();
                }

                // The five printouts, each printed from its page.
                const qsizetype printed = app.prompts.recordings.size();
                for (int page = 0; page < 5; ++page) {
                    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(page);
                    app.prompts.printTo.enqueue(QString());
                    choose(*w, "FilePrintPage");
                }
                ASSERT_EQ(app.prompts.recordings.size(), printed + 5);
                for (int k = 0; k < 5; ++k) {
                    const RecordingSurface &page = *app.prompts.recordings[printed + k];
                    for (const RecordingSurface::Text &t : page.texts) {
                        EXPECT_TRUE(std::isfinite(t.x) && std::isfinite(t.y))
                            << pagePrintouts[k] << ": " << t.text.toStdString();
                        EXPECT_FALSE(showsNoNumber(t.text, odd)) << pagePrintouts[k] << ": " << t.text.toStdString();
                    }
                    for (const RecordingSurface::Mark &m : page.marks)
                        EXPECT_TRUE(std::isfinite(m.x1) && std::isfinite(m.y1) && std::isfinite(m.x2) &&
                                    std::isfinite(m.y2))
                            << pagePrintouts[k];
                }

                // Exported and saved, every line the program wrote is a number or a marker.
                const QString file = app.home.file(u"odd.ssg"_s);
                app.prompts.files.enqueue(file);
                choose(*w, "FileSaveAs");
                study::StudyLines exported;
                study::splitText(QString::fromUtf8(readFile(file)), exported);
                choose(*w, "SaveToLibrary");
                ++saved;
                ASSERT_EQ(rowsOf(App->libraryDb(), u"SELECT COUNT(*) FROM Stocks"_s),
                          QStringList{QString::number(saved)});
                study::StudyLines stored;
                study::splitText(
                    rowsOf(App->libraryDb(), u"SELECT SSG FROM Stocks WHERE ID = "_s + w->stockRowId()).value(0),
                    stored);
                EXPECT_EQ(exported[line::StudyCompanyName], given[line::StudyCompanyName]) << "the export was written";
                for (int n = 1; n <= study::kLineCount; ++n) {
                    EXPECT_FALSE(exported[n] != lines[n] && showsNoNumber(exported[n], odd))
                        << "exported line " << n << ": " << exported[n].toStdString();
                    EXPECT_FALSE(stored[n] != lines[n] && showsNoNumber(stored[n], odd))
                        << "saved line " << n << ": " << stored[n].toStdString();
                }
                EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
                app.prompts.messages.clear();

                // The stored row opens again, also with the odd figure as its projection choice.
                QSqlQuery odder(App->libraryDb());
                odder.prepare(u"UPDATE Stocks SET Projection = ? WHERE ID = ?"_s);
                odder.addBindValue(odd);
                odder.addBindValue(w->stockRowId().toLongLong());
                ASSERT_TRUE(odder.exec());
                ssWindow *reopened = App->libraryWindow()->openStoredStudy(w->stockRowId(), QString(), QString(), true);
                ASSERT_TRUE(reopened);
                QApplication::processEvents();
                EXPECT_EQ(reopened->studyLines()[line::StudyCompanyName], given[line::StudyCompanyName]);
                reopened->close();
                QApplication::processEvents();
            }
        }
    }
}
