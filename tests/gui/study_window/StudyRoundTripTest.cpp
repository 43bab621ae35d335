// Every sample study opened, shown on every page and exported, then the export opened and
// exported again: the second trip changes no byte, and the first changes only what the program
// rewrites by its rules.
#include "AppState.h"
#include "Controls.h"
#include "QtPrinters.h"
#include "app/Application.h"
#include "menus/MenuBar.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <set>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

// Lines a shown and exported study may hold differently from its file, with the rule for each.
std::set<int> rewrittenLines()
{
    std::set<int> lines = {
        // The annual grid writes its cells back with its masks when the Graph or Analysis page shows:
        // lines 1 to 90 (the pretax profit derived from the net profit and tax rate among them) and
        // the cash flow of lines 185 to 194, added below.
        // The latest-quarter comparison, the EPS-year count and the year flags, from the grids.
        line::LastEPSYearIndex,
        line::QuarterEPSChange,
        line::QuarterSalesChange,
        // The worksheet's computed figures, as the Analysis page shows them.
        line::ProjectedPERatio,
        line::SelectedLowPrice,
        line::AverageLowPE,
        line::LowEPS,
        line::AveragePERatio,
        line::UpDownRatio,
        line::PreferredProcedureEPS,
        line::CalculatedLowPrice,
        line::AveragePayout,
        line::ProjectedHighPrice,
        line::ProjectedAnnualReturn,
        line::SustainableGrowth,
        line::PreferredGrowthRate,
        line::CurrentYield,
        line::PEExclusionList,
        // Fields that store their shown text once shown: prices, debt, capitalization ("#.00").
        line::CurrentPrice,
        line::FiftyTwoWeekHigh,
        line::FiftyTwoWeekLow,
        line::Debt,
        line::TotalCapitalization,
        // The graph's pass: the historical growth rates, their fit and the projected EPS.
        line::HistoricalEPSGrowth,
        line::HistoricalSalesGrowth,
        line::EPSGrowthRSquared,
        line::SalesGrowthRSquared,
        line::ProjectedEPS,
        // The averages and the growth estimate as their fields show them, as every save stores them.
        line::AverageHighPE,
        line::EstimatedEPSGrowth,
        // Every file save: the version stamp and the total score.
        line::VersionStamp,
        line::TotalScore,
    };
    for (int n = line::AnnualHighPrice; n < line::AnnualDividend + study::kYears; ++n)
        lines.insert(n);
    for (int n = line::AnnualCashFlow; n < line::AnnualCashFlow + study::kYears; ++n)
        lines.insert(n);
    for (int n = line::YearExcludedFlag; n < line::YearExcludedFlag + study::kYears; ++n)
        lines.insert(n);
    return lines;
}

struct RoundTrip : testing::Test {
    FreshApp app;

    void TearDown() override
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *w = qobject_cast<ssWindow *>(top)) {
                w->close();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ssWindow *opened(const QString &path)
    {
        App->Event_OpenDocument(path);
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *w = qobject_cast<ssWindow *>(top); w && w->studyFile() == path && w->isVisible())
                return w;
        }
        return nullptr;
    }

    // Opens the file, shows every page, exports it through the menu's Export As and closes the window.
    QByteArray tripThrough(const QString &path, const QString &target)
    {
        ssWindow *w = opened(path);
        if (!w)
            return {};
        for (int page = 0; page < control<TabPanel>(w, "TabPanel1")->count(); ++page)
            control<TabPanel>(w, "TabPanel1")->setCurrentIndex(page);
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(0);
        app.prompts.files.enqueue(target);
        MenuBar::of(w)->prepare();
        MenuBar::of(w)->item(u"FileSaveAs"_s)->trigger();
        EXPECT_FALSE(w->hasUnsavedChanges()) << target.toStdString();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return readFile(target);
    }
};

} // namespace

TEST_F(RoundTrip, EveryStudyComesBackAsItWasWrittenAndChangesOnlyByRule)
{
    const std::set<int> rewritten = rewrittenLines();
    const QDir data(QStringLiteral(MERIVANE_TEST_DATA));
    QStringList studies;
    for (const QString &name : data.entryList({u"*.ssg"_s}, QDir::Files))
        studies << data.filePath(name);
    ASSERT_GE(studies.size(), 7);

    for (const QString &source : studies) {
        const std::string what = source.toStdString();
        const QString original = app.home.file(u"original.ssg"_s);
        writeFile(original, readFile(source));
        const QByteArray first = tripThrough(original, app.home.file(u"first.ssg"_s));
        ASSERT_FALSE(first.isEmpty()) << what;
        const QByteArray second = tripThrough(app.home.file(u"first.ssg"_s), app.home.file(u"second.ssg"_s));
        EXPECT_EQ(second, first) << what;

        study::StudyLines before, after;
        study::splitText(study::decodeText(readFile(source)), before);
        study::splitText(study::decodeText(first), after);
        for (int n = 1; n <= study::kLineCount; ++n) {
            // A study without a projected EPS of its own takes the graph's.
            const bool takesGraphProjection = n == line::ProjectedEPSShown && before[n].isEmpty();
            if (!rewritten.count(n) && !takesGraphProjection) {
                EXPECT_EQ(after[n], before[n]) << what << " line " << n;
            }
        }
    }
}

TEST_F(RoundTrip, AccentsOfEveryEncodingComeBackAsUtf8)
{
    const struct {
        const char *file;
        int line;
        QString text;
    } cases[] = {
        {"stored-projection.ssg", line::StudyCompanyName, u"Caf\u00e9 M\u00fcller Holdings"_s},
        {"accented-latin1.ssg", line::StudyCompanyName, u"Soci\u00e9t\u00e9 S\u00e3o Jo\u00e3o Ltda"_s},
        {"accented-latin1.ssg", line::StudyNotes, u"Fa\u00e7ade of growth; \u00bd of sales abroad."_s},
        {"accented-mixed.ssg", line::StudyCompanyName, u"Z\u00fcrich \u00d6lwerke AG"_s},
        {"accented-mixed.ssg", line::StudyIndustry, u"Mat\u00e9riaux de base"_s},
    };
    for (const auto &c : cases) {
        const QString original = app.home.file(QLatin1String(c.file));
        writeFile(original, readFile(QStringLiteral(MERIVANE_TEST_DATA "/") + QLatin1String(c.file)));
        const QByteArray written = tripThrough(original, app.home.file(u"out.ssg"_s));
        study::StudyLines lines;
        study::splitText(QString::fromUtf8(written), lines);
        EXPECT_EQ(lines[c.line], c.text) << c.file << " line " << c.line;
        EXPECT_EQ(written.count("\r\n"), study::kLineCount) << c.file;
    }
}

// The shipped samples are studies as the program writes them, computed figures and all, so the
// library's lists, comparison and review show their figures before anyone opens them.
TEST_F(RoundTrip, EveryShippedSampleComesBackByteForByte)
{
    const QDir shipped(QStringLiteral(MERIVANE_SOURCE_DIR "/resources/samples"));
    const QStringList samples = shipped.entryList({u"*.ssg"_s}, QDir::Files);
    ASSERT_EQ(samples.size(), 3);
    for (const QString &name : samples) {
        const QByteArray bytes = readFile(shipped.filePath(name));
        const QString copy = app.home.file(name);
        writeFile(copy, bytes);
        ssWindow *w = opened(copy);
        ASSERT_TRUE(w) << name.toStdString();
        const QString target = app.home.file(u"exported.ssg"_s);
        app.prompts.files.enqueue(target);
        MenuBar::of(w)->prepare();
        MenuBar::of(w)->item(u"FileSaveAs"_s)->trigger();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(readFile(target), bytes) << name.toStdString() << " is not as the program writes it";
    }
}
