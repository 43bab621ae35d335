#include "ShownStudyWindow.h"
#include "app/Application.h"
#include "study/StudyLines.h"
#include "study/StudyText.h"
#include "text/NumberText.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

QString sample(const char *name)
{
    QFile file(QStringLiteral(MERIVANE_TEST_DATA "/%1.ssg").arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct GraphPage : ShownStudyWindow {
    void open(const char *name)
    {
        const QString text = sample(name);
        ASSERT_FALSE(text.isEmpty()) << name;
        w.ParseSSGdata(text);
        w.LoadSSG();
        w.TextHasChanged = false;
        w.TabPanel1->setCurrentIndex(1);
        QApplication::processEvents();
    }
};

bool hasNumberOrNothing(const QString &text)
{
    return !text.contains(u"nan", Qt::CaseInsensitive) && !text.contains(u"inf", Qt::CaseInsensitive);
}

} // namespace

TEST_F(GraphPage, ShowingItDrawsTheGraphAndWritesTheGrowthLines)
{
    open("steady-grower");
    EXPECT_EQ(w.P.size(), w.plotCanv->size());
    EXPECT_EQ(w.ssgdata[line::HistoricalEPSGrowth], u"11.98");
    EXPECT_EQ(w.ssgdata[line::EPSGrowthRSquared], u"1.00");
    EXPECT_EQ(w.HistoricalEPS->text(), u"(3) Historical EPS Growth = 11.98%");
    EXPECT_FALSE(w.ssgdata[line::HistoricalSalesGrowth].isEmpty());
    EXPECT_FALSE(w.stSalesR2->isHidden());
    EXPECT_FALSE(w.ssgdata[line::ProjectedEPS].isEmpty()) << "the study carries an EPS estimate";
    EXPECT_GT(w.ProjSales, 0) << "and a sales estimate";
    EXPECT_FALSE(w.TextHasChanged) << "the pass changes nothing the user typed";
    EXPECT_FALSE(marked());
    // The canvas shows the picture, not the empty ground.
    EXPECT_EQ(w.plotCanv->grab().toImage().convertToFormat(QImage::Format_RGB32),
              w.P.convertToFormat(QImage::Format_RGB32));
}

TEST_F(GraphPage, ALossYearDrawsWithoutNonNumbers)
{
    open("cyclical-with-loss");
    for (const QString &text : {w.ssgdata[line::HistoricalEPSGrowth], w.ssgdata[line::EPSGrowthRSquared],
                                w.ssgdata[line::HistoricalSalesGrowth], w.ssgdata[line::SalesGrowthRSquared],
                                w.ssgdata[line::ProjectedEPS], w.HistoricalEPS->text(), w.stEPSr2->text(),
                                w.HistoricalSales->text(), w.stSalesR2->text()}) {
        EXPECT_TRUE(hasNumberOrNothing(text)) << text.toStdString();
    }
    EXPECT_FALSE(w.ssgdata[line::HistoricalEPSGrowth].isEmpty());
    for (const semilog::Primitive &p : w.ThePlot.offScrGraph)
        EXPECT_TRUE(hasNumberOrNothing(p.text)) << p.text.toStdString();
}

TEST_F(GraphPage, ATypedEpsEstimateRedrawsTheProjection)
{
    open("steady-grower");
    w.EstEPSGrowth->setFocus();
    w.EstEPSGrowth->selectAll();
    QTest::keyClicks(w.EstEPSGrowth, u"20"_s);
    QTest::keyClick(w.EstEPSGrowth, Qt::Key_Return);
    // Base: the last fiscal year's EPS, grown five years at 20 %.
    const double lastEps = w.ssgdata[line::AnnualEPS + 9].toDouble();
    EXPECT_EQ(w.ssgdata[line::ProjectedEPS], text::format(lastEps * std::pow(1.2, 5), u"-#.00"));
    EXPECT_FLOAT_EQ(w.ProjEPS, w.ssgdata[line::ProjectedEPS].toFloat());
    EXPECT_FLOAT_EQ(w.lastyearnumplotted, 10);
    EXPECT_DOUBLE_EQ(w.lastepsplotted, lastEps);
}

TEST_F(GraphPage, AStudyOpenedInPlaceDoesNotShowTheGraphBefore)
{
    open("steady-grower");
    const QImage drawn = w.plotCanv->grab().toImage();
    w.TabPanel1->setCurrentIndex(0);
    study::StudyLines lines;
    lines[line::StudyCompanyName] = u"No Earnings Inc"_s;
    App->streamin = study::serialise(lines);
    w.Loaddata();
    App->streamin.clear();
    w.TabPanel1->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_NE(w.plotCanv->grab().toImage(), drawn);
}

// Not a check: writes a picture of the Graph page of each sample study into the folder named by
// MERIVANE_SCREENSHOTS, to be looked at. Skipped when that is not set.
TEST(GraphPageScreenshots, EachSampleStudy)
{
    const QString folder = qEnvironmentVariable("MERIVANE_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "set MERIVANE_SCREENSHOTS to a folder to write the pictures";
    FreshApp app;
    App->setStartupDefaults();
    QDir().mkpath(folder);
    for (const char *name : {"steady-grower", "cyclical-with-loss", "young-no-dividend"}) {
        for (const QSize size : {QSize(ssWindow::DesignWidth, ssWindow::DesignHeight), QSize(1200, 900)}) {
            // The larger picture also shows the cash-flow line and dotted projections.
            App->PlotCashFlow = App->UseDottedLine = size.width() > ssWindow::DesignWidth;
            ssWindow w;
            w.show();
            w.resize(size);
            QApplication::processEvents();
            w.ParseSSGdata(sample(name));
            w.LoadSSG();
            w.TabPanel1->setCurrentIndex(1);
            QApplication::processEvents();
            const QString file = QStringLiteral("%1/graph-%2-%3x%4.png")
                                     .arg(folder, QLatin1String(name))
                                     .arg(size.width())
                                     .arg(size.height());
            EXPECT_TRUE(w.grab().save(file)) << file.toStdString();
        }
    }
}
