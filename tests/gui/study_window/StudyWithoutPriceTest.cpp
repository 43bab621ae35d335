#include "AppState.h"
#include "Controls.h"
#include "LibraryWindowFixture.h"
#include "MenuCommands.h"
#include "RecordingSurface.h"
#include "SqlHelpers.h"
#include "StudyFixtures.h"
#include "StudyTyping.h"
#include "StudyWindows.h"
#include "TempHome.h"
#include "app/Application.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileOpenEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

// What a figure measured against the price looks like when one is claimed.
bool claimsAgainstAPrice(const QString &text)
{
    return text.contains(u"Current price of $"_s) || text.contains(u"99.9+"_s) || text.contains(u"5 Yr. Yield = "_s) ||
           text.contains(u"Current Yield = "_s);
}

struct StudyWithoutAPrice : ::testing::Test {
    FreshApp app;

    void SetUp() override { App->Event_Open(); }
    void TearDown() override { closeStudyWindowsUnsaved(); }

    // The steady grower with these lines emptied, opened from its file, zoned from a low price
    // typed on the Analysis page, which stays shown.
    ssWindow *openZoned(study::StudyLines &given, std::initializer_list<int> emptied)
    {
        study::splitText(sampleStudy("steady-grower"), given);
        for (const int n : emptied) {
            EXPECT_FALSE(given[n].isEmpty()) << "line " << n;
            given[n].clear();
        }
        const QString path = app.home.file(u"Documents/no-price.ssg"_s);
        writeFile(path, study::serialise(given).toUtf8());
        QFileOpenEvent opened(path);
        QCoreApplication::sendEvent(App, &opened);
        if (studyWindows().size() != 1) {
            ADD_FAILURE() << "no study window";
            return nullptr;
        }
        ssWindow *w = studyWindows().constFirst();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));

        clickPageTab(w, ssWindow::PageAnalysis);
        // The low price the zones start from, typed into its field.
        auto *lowPrice = control<QLineEdit>(w, "efLowPrice");
        typeOver(lowPrice, u"20.00"_s);
        QApplication::processEvents();
        EXPECT_EQ(lowPrice->text(), u"20.0"_s);
        return w;
    }

    // The study saved into the library, as its row stores it.
    static study::StudyLines saveToLibrary(ssWindow *w)
    {
        study::StudyLines stored;
        EXPECT_TRUE(chooseMenuItem(*w, "SaveToLibrary"));
        QApplication::processEvents();
        EXPECT_FALSE(w->stockRowId().isEmpty());
        study::splitText(rowsOf(App->libraryDb(), u"SELECT SSG FROM Stocks WHERE ID = "_s + w->stockRowId()).value(0),
                         stored);
        return stored;
    }

    // The page shown printed through File > Print, onto a recording or into a PDF file.
    std::shared_ptr<RecordingSurface> print(ssWindow *w, const QString &pdf = QString())
    {
        const qsizetype before = app.prompts.recordings.size();
        app.prompts.printTo.enqueue(pdf);
        EXPECT_TRUE(chooseMenuItem(*w, "FilePrintPage"));
        EXPECT_TRUE(app.prompts.printTo.isEmpty()) << "the print dialog was shown";
        if (!pdf.isEmpty() || app.prompts.recordings.size() != before + 1)
            return std::make_shared<RecordingSurface>();
        return app.prompts.recordings.last();
    }

    // The page shown printed as a PDF file, and its pages as pictures, under the build folder to be
    // looked at.
    void printToLookAt(ssWindow *w, const QString &name)
    {
        const QString folder = QCoreApplication::applicationDirPath() + u"/printouts"_s;
        QDir().mkpath(folder);
        const QString pdf = folder + u"/"_s + name + u".pdf"_s;
        QFile::remove(pdf);
        print(w, pdf);
        ASSERT_TRUE(QFile::exists(pdf));
        if (const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_s); !pdftoppm.isEmpty()) {
            EXPECT_EQ(QProcess::execute(pdftoppm, {u"-r"_s, u"70"_s, u"-png"_s, pdf, pdf.chopped(4)}), 0);
        }
    }
};

} // namespace

// The steady grower with its current price emptied, opened from its file, zoned from a low price
// typed on the Analysis page: the zones show, but neither the zone of a price nor an up/down
// ratio is claimed, on the page, on the evaluation page and the company summary printed, or in the
// lines saved into the library and exported.
TEST_F(StudyWithoutAPrice, NoZoneOfThePriceAndNoUpDownRatioShownPrintedOrStored)
{
    study::StudyLines given;
    ssWindow *w = openZoned(given, {line::CurrentPrice});
    ASSERT_TRUE(w);

    const auto label = [w](const char *name) { return control<QLabel>(w, name)->text(); };
    EXPECT_TRUE(label("stzoning").startsWith(u"Selected High of $"_s)) << "the zones need no price";
    EXPECT_TRUE(label("stBuyZone").startsWith(u"Buy Zone= $20.0 to $"_s));
    EXPECT_EQ(label("stUpDown"), u""_s);
    EXPECT_EQ(label("stRecommendation"), u"Recommendation"_s);
    for (const char *name :
         {"stCurrentPE", "stRelValue", "stPEG", "stProjPEG", "stprojratio", "stProjRV", "st5YrYield", "stCurrentYield"})
        EXPECT_EQ(label(name), u""_s) << name;
    QWidget *page = control<TabPanel>(w, "TabPanel1")->widget(ssWindow::PageAnalysis);
    for (const QString &shown : pageTexts(page))
        EXPECT_FALSE(claimsAgainstAPrice(shown)) << shown.toStdString();

    // To be looked at: the page, and the evaluation page as printed.
    const QString folder = QCoreApplication::applicationDirPath() + u"/printouts"_s;
    QDir().mkpath(folder);
    w->grab().save(folder + u"/no-price-analysis.png"_s);
    printToLookAt(w, u"no-price-evaluation"_s);

    const auto evaluation = print(w);
    ASSERT_FALSE(evaluation->texts.isEmpty());
    bool recommendation = false;
    bool price = false;
    for (const RecordingSurface::Text &t : evaluation->texts) {
        EXPECT_FALSE(claimsAgainstAPrice(t.text)) << "evaluation page: " << t.text.toStdString();
        recommendation = recommendation || t.text == u"Recommendation"_s;
        price = price || t.text == u"Current Price: "_s;
    }
    EXPECT_TRUE(recommendation) << "the form's line stands where the zone of the price would";
    EXPECT_TRUE(price) << "no price of 0 is printed";

    clickPageTab(w, ssWindow::PageCompanyData);
    const auto summary = print(w);
    ASSERT_FALSE(summary->texts.isEmpty());
    bool ratio = false;
    for (const RecordingSurface::Text &t : summary->texts) {
        EXPECT_FALSE(claimsAgainstAPrice(t.text)) << "company summary: " << t.text.toStdString();
        ratio = ratio || t.text == u"Up/Down Ratio ="_s;
    }
    EXPECT_TRUE(ratio) << "the up/down ratio's line is printed blank";

    // Saved into the library and exported: no ratio stored, the price still empty.
    const study::StudyLines stored = saveToLibrary(w);
    const QString exportedPath = app.home.file(u"Documents/no-price-saved.ssg"_s);
    app.prompts.files.enqueue(exportedPath);
    ASSERT_TRUE(chooseMenuItem(*w, "FileSaveAs"));
    study::StudyLines exported;
    study::splitText(QString::fromUtf8(readFile(exportedPath)), exported);
    for (const study::StudyLines *lines : {&stored, static_cast<const study::StudyLines *>(&exported)}) {
        const char *where = lines == &stored ? "saved" : "exported";
        EXPECT_EQ((*lines)[line::StudyCompanyName], given[line::StudyCompanyName]) << where;
        EXPECT_EQ((*lines)[line::SelectedLowPrice], u"20.0"_s) << where;
        EXPECT_EQ((*lines)[line::CurrentPrice], u""_s) << where;
        EXPECT_EQ((*lines)[line::UpDownRatio], u""_s) << where;
        EXPECT_EQ((*lines)[line::ProjectedPERatio], u""_s) << where;
        EXPECT_EQ((*lines)[line::CurrentYield], u""_s) << where;
    }
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
}

// The same study without a 52-week range either: the return is measured from the price, so neither
// column of section 5 claims an appreciation or a return, the company summary prints the return's
// line blank, line 197 is stored empty and the library's list shows no projected return. The
// yield at the forecast high price needs no price and stays. The front page prints the empty
// price and range as empty, not as $.00.
TEST_F(StudyWithoutAPrice, NoReturnShownPrintedStoredOrListed)
{
    study::StudyLines given;
    ssWindow *w = openZoned(given, {line::CurrentPrice, line::FiftyTwoWeekHigh, line::FiftyTwoWeekLow});
    ASSERT_TRUE(w);

    const auto label = [w](const char *name) { return control<QLabel>(w, name)->text(); };
    for (const char *name : {"stAppreciation", "stReturn", "stAveReturn", "stPAR"})
        EXPECT_EQ(label(name), u""_s) << name;
    EXPECT_EQ(label("stPriceTarget"), u"Price Appreciation = ((100*Projected High Price÷Current Price)-100)÷5"_s);
    EXPECT_EQ(label("stAveTotReturn"), u"Average Total Return = Price Appreciation+Ave. 5 Yr. Yield"_s);
    EXPECT_TRUE(label("stAveYield1").endsWith(u'%')) << label("stAveYield1").toStdString();

    const auto evaluation = print(w);
    ASSERT_FALSE(evaluation->texts.isEmpty());
    EXPECT_TRUE(evaluation->find(label("stAveYield1"))) << "the yield at the forecast high is printed";
    for (const RecordingSurface::Text &t : evaluation->texts)
        EXPECT_FALSE(t.text.startsWith(u"Average Total Return"_s) && t.text.contains(u'%')) << t.text.toStdString();

    clickPageTab(w, ssWindow::PageCompanyData);
    const auto summary = print(w);
    ASSERT_FALSE(summary->texts.isEmpty());
    EXPECT_TRUE(summary->find(u"Compounded Annual Return = "_s)) << "the return's line is printed blank";
    EXPECT_TRUE(summary->find(u"Annual Appreciation = "_s));

    // The front page, printed from the Graph page, recorded and once as a PDF file to be looked at.
    clickPageTab(w, ssWindow::PageGraph);
    printToLookAt(w, u"no-price-front"_s);
    const auto front = print(w);
    ASSERT_FALSE(front->texts.isEmpty());
    EXPECT_TRUE(front->find(u"Current Price ="_s));
    EXPECT_TRUE(front->find(u"52 Week Range ="_s));

    const study::StudyLines stored = saveToLibrary(w);
    EXPECT_EQ(stored[line::CurrentPrice], u""_s);
    EXPECT_EQ(stored[line::SelectedLowPrice], u"20.0"_s);
    EXPECT_EQ(stored[line::ProjectedAnnualReturn], u""_s);

    StockList *list = libraryForm::stockList(App->libraryWindow());
    const QModelIndexList found = list->rows()->match(list->rows()->index(0, StockList::Ticker), Qt::DisplayRole,
                                                      given[line::TickerSymbol], 1, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << "the saved study's row";
    EXPECT_EQ(list->rows()->index(found[0].row(), StockList::ProjReturn).data().toString(), u""_s);
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
}
