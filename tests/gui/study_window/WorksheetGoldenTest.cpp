// The worksheet of every sample study, as the window shows and stores it, against golden files:
// a change of the arithmetic that moves any text or line shows here.
#include "study_window/ssWindow.h"

#include "AnalysisPageTexts.h"
#include "AppState.h"
#include "Controls.h"
#include "Golden.h"
#include "RecordingSurface.h"
#include "ScriptedPrompts.h"
#include "StudyWindowFixtures.h"
#include "app/Application.h"
#include "app/TextFile.h"
#include "worksheet/WorksheetBasics.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

void type(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

// The page's texts, the study's lines and the figures the window keeps for the other pages.
QStringList worksheetState(ssWindow &w, const QString &state)
{
    QStringList out;
    const auto add = [&](const QString &name, const QString &value) {
        out.append(state + u' ' + goldenEntry(name, value));
    };
    for (const QString &shown : sectionsShown(w)) {
        const qsizetype equals = shown.indexOf(u'=');
        add(shown.left(equals), shown.mid(equals + 1));
    }
    for (QWidget *label :
         {static_cast<QWidget *>(control<QLabel>(w, "stReturn")), static_cast<QWidget *>(control<QLabel>(w, "stPAR")),
          static_cast<QWidget *>(control<QLabel>(w, "st5YrYield")),
          static_cast<QWidget *>(control<QLabel>(w, "stAveYield")),
          static_cast<QWidget *>(control<QLabel>(w, "stAveYield1"))})
        add(u"colour "_s + label->objectName(), textColour(label).name());
    const auto number = [](double value) { return worksheet::plainText(value); };
    const ssWindow::WorksheetFigures f = w.worksheetFigures();
    add(u"BuyZone"_s, number(f.buyZone));
    add(u"HoldZone"_s, number(f.holdZone));
    add(u"pr5YrYield"_s, number(f.fiveYearYield));
    add(u"RV"_s, f.relativeValue);
    add(u"PEGratio"_s, f.pegRatio);
    add(u"Trend"_s, number(f.trends[0]) + u' ' + number(f.trends[1]) + u' ' + number(f.trends[2]));
    add(u"arrows"_s, f.trendWords[0] + u' ' + f.trendWords[1] + u' ' + f.trendWords[2]);
    for (int n = 1; n < study::kLineCount; ++n)
        add(u"line "_s + QString::number(n), w.studyLines()[n]);
    return out;
}

// Every text of the printed evaluation page but its footer, which carries the time of printing.
QStringList evaluationPrinted(FreshApp &app, ssWindow &w, const QString &state)
{
    app.prompts.printTo.enqueue(QString());
    w.handleMenu(u"FilePrintBack"_s);
    if (!app.prompts.printTo.isEmpty() || app.prompts.recordings.isEmpty()) {
        ADD_FAILURE() << "nothing printed";
        return {};
    }
    QStringList out;
    for (const RecordingSurface::Text &t : app.prompts.recordings.last()->texts) {
        if (t.text.startsWith(u"Printed: "))
            continue;
        const QString style = QStringLiteral("%1,%2 %3%4%5%6 %7")
                                  .arg(t.x)
                                  .arg(t.y)
                                  .arg(t.size)
                                  .arg(t.bold ? u"b" : u"")
                                  .arg(t.italic ? u"i" : u"")
                                  .arg(t.underline ? u"u" : u"")
                                  .arg(t.colour.name());
        out.append(state + u' ' + goldenEntry(style, t.text));
    }
    return out;
}

// Each sample study opened from its file in a window of a fresh application, at the Analysis page;
// `record` gives the states the study's golden holds.
void expectEverySampleGolden(const QString &folder,
                             const std::function<QStringList(FreshApp &app, ssWindow &w)> &record)
{
    const QStringList studies =
        QDir(QStringLiteral(MERIVANE_TEST_DATA)).entryList({QStringLiteral("*.ssg")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(studies.isEmpty());
    for (const QString &name : studies) {
        SCOPED_TRACE(name.toStdString());
        FreshApp app;
        const auto read = textfile::readAll(QStringLiteral(MERIVANE_TEST_DATA "/") + name);
        ASSERT_TRUE(read.ok);
        ssWindow w(QString::fromUtf8(read.bytes));
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(kAnalysisPage);
        const QStringList states = record(app, w);
        w.hide();
        expectGolden(folder + u'/' + QFileInfo(name).completeBaseName(), states);
    }
}

} // namespace

// Each study opened from its file, then with typed growth, P/E averages and projected EPS, and each low-price
// candidate chosen in turn: every text of the Analysis page and every study line.
TEST(WorksheetGolden, EveryStudyShowsAndStoresTheRecordedWorksheet)
{
    expectEverySampleGolden(u"worksheet"_s, [](FreshApp &, ssWindow &w) {
        QStringList states = worksheetState(w, u"opened"_s);

        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(1);
        type(control<QLineEdit>(w, "EstEPSGrowth"), u"11"_s);
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(kAnalysisPage);
        type(control<QLineEdit>(w, "efAveHighPE"), u"18.25"_s);
        type(control<QLineEdit>(w, "efAveLowPE"), u"9.35"_s);
        control<QLineEdit>(w, "efProjEPS")->setFocus();
        control<QLineEdit>(w, "efProjEPS")->selectAll();
        QTest::keyClicks(control<QLineEdit>(w, "efProjEPS"), u"5.85"_s);
        QTest::keyClick(control<QLineEdit>(w, "efProjEPS"), Qt::Key_Return);
        states += worksheetState(w, u"typed"_s);

        for (int candidate = 1; candidate <= 5; ++candidate) {
            QTest::mouseClick(w.RadioButton1(candidate), Qt::LeftButton);
            states += worksheetState(w, u"low"_s + QString::number(candidate));
        }
        return states;
    });
}

// The printed evaluation page of each study as opened, with typed figures, each low-price candidate,
// the other zoning, a year left out and the weighted averages: every text, its place and its style.
TEST(WorksheetGolden, EveryStudyPrintsTheRecordedEvaluationPage)
{
    expectEverySampleGolden(u"evaluation"_s, [](FreshApp &app, ssWindow &w) {
        QStringList printed = evaluationPrinted(app, w, u"opened"_s);

        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(1);
        type(control<QLineEdit>(w, "EstEPSGrowth"), u"11"_s);
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(kAnalysisPage);
        type(control<QLineEdit>(w, "efAveHighPE"), u"18.25"_s);
        type(control<QLineEdit>(w, "efAveLowPE"), u"9.35"_s);
        type(control<QLineEdit>(w, "efLowEPS"), u"2.5"_s);
        control<QLineEdit>(w, "efProjEPS")->setFocus();
        control<QLineEdit>(w, "efProjEPS")->selectAll();
        QTest::keyClicks(control<QLineEdit>(w, "efProjEPS"), u"5.85"_s);
        QTest::keyClick(control<QLineEdit>(w, "efProjEPS"), Qt::Key_Return);
        printed += evaluationPrinted(app, w, u"typed"_s);

        for (int candidate = 1; candidate <= 5; ++candidate) {
            QTest::mouseClick(w.RadioButton1(candidate), Qt::LeftButton);
            printed += evaluationPrinted(app, w, u"low"_s + QString::number(candidate));
        }
        w.handleMenu(u"DataZoning"_s);
        printed += evaluationPrinted(app, w, u"zoning"_s);

        FormList *grid = control<FormList>(w, "ssGrid");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 0)).center());
        printed += evaluationPrinted(app, w, u"leftout"_s);
        w.handleMenu(u"WeightedEPS"_s);
        printed += evaluationPrinted(app, w, u"weighted"_s);
        return printed;
    });
}
