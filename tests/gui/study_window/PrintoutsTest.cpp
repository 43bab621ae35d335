/*
 * Runs the window's print commands against scripted dialogs and examines what was drawn.
 * Printouts::record queues an answer for the print dialog, runs the command and returns the
 * recording, whose texts, lines and pictures are then found by content, page and position. A file
 * path queued instead produces a PDF, and with nothing queued the dialog is cancelled.
 * Printouts::show clears the change flag and resets the title, so a mark found later comes from
 * what was done after it. Many tests also check that printing leaves the study, its change flag
 * and the pages as they were.
 */
#include "Controls.h"
#include "ScriptedPrompts.h"
#include "ShownStudyWindow.h"
#include "StudyFixtures.h"
#include "app/Application.h"
#include "controls/ArrowButton.h"
#include "menus/MenuBar.h"
#include "printing/PrinterSetup.h"
#include "study/DataEntry.h"
#include "study/StudyLines.h"
#include "study/StudyText.h"
#include "study_window/DataGraphsPageView.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <vector>

namespace line = study::line;
using Shape = RecordingSurface::Shape;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The colours that printed texts and rules are compared with, as exact values. The green here is
// that of the evaluation page's rules and column headings; the Performance page uses a lighter one
// for strong growth.
const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);
const QColor Blue(0, 0, 255);
const QColor RuleGreen(0, 0x7D, 0);

// Adds opening, printing and clicking to the shown window. One window serves a whole test, so
// settings made on it, such as the page set-up, last from one study to the next.
struct Printouts : ShownStudyWindow {
    // The script for the dialogs: queues such as printTo, pageSetups and files hold answers to
    // come, while printSettings, recordings and messages keep what has happened.
    ScriptedPrompts &answers = app.prompts;

    // Loads the study into the existing window, as opening another study in place does, and gives
    // it a known title so that a change mark in the title would show.
    void open(const char *name)
    {
        const QString text = sampleStudy(name);
        ASSERT_FALSE(text.isEmpty()) << name;
        w.Loaddata(text);
        w.setWindowTitle(QStringLiteral("Study"));
    }

    // Clears the flag and the title after the page change, so it also wipes out the mark of an
    // earlier edit. Tests that care about that mark read it before they call this again.
    void show(ssWindow::Page page)
    {
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(page);
        QApplication::processEvents();
        w.document().setModified(false);
        w.setWindowTitle(QStringLiteral("Study"));
    }

    // A menu command as the menu gives it: enabled by the enabling pass, then chosen.
    void choose(const char *item)
    {
        // The enabling pass sets the actions' state for the current page; without it the check
        // below would judge the state left from an earlier page.
        MenuBar *bar = MenuBar::of(&w);
        bar->prepare();
        QAction *action = bar->item(QLatin1String(item));
        ASSERT_TRUE(action && action->isEnabled()) << item;
        action->trigger();
    }

    void click(QWidget *control) { QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(10, 10)); }

    // Prints with a recording surface and gives the job's recording.
    std::shared_ptr<RecordingSurface> record(const std::function<void()> &command)
    {
        // The empty string queued next accepts the dialog and has the job recorded. The count
        // taken first tells whether the command made exactly one recording.
        const qsizetype before = answers.recordings.size();
        answers.printTo.enqueue(QString());
        command();
        // The answer is used up only if a dialog asked for it; one left over would be taken by the
        // next print.
        EXPECT_TRUE(answers.printTo.isEmpty()) << "no print dialog";
        // With no recording, or more than one, an empty one is returned and not null. Callers can
        // dereference the result and then fail on the text they miss.
        if (answers.recordings.size() != before + 1)
            return std::make_shared<RecordingSurface>();
        return answers.recordings.last();
    }
};

// The text must match in full, padding spaces included, and pages count from 1. Gives the first
// match or null; the pointer leads into the recording, so the job must be kept while it is used.
const RecordingSurface::Text *at(const RecordingSurface &page, const QString &text, int pageNumber = 1)
{
    for (const RecordingSurface::Text &t : page.texts)
        if (t.text == text && t.page == pageNumber)
            return &t;
    return nullptr;
}

// Compares exactly, without tolerance, and takes the ends in the order in which they were drawn.
bool hasLine(const RecordingSurface &page, double x1, double y1, double x2, double y2, const QColor &colour, double pen)
{
    for (const RecordingSurface::Mark &m : page.marksOf(Shape::Line))
        if (m.x1 == x1 && m.y1 == y1 && m.x2 == x2 && m.y2 == y2 && m.colour == colour && m.penWidth == pen)
            return true;
    return false;
}

} // namespace

// ---- The commands

TEST_F(Printouts, EachEntryPointPrintsItsPages)
{
    open("steady-grower");
    // One text for each kind of page, which tells the pages apart: the evaluation heading, the
    // summary's table title and the Performance page's column title.
    const QString evaluation = QStringLiteral("2  EVALUATING MANAGEMENT");
    const QString summary = QStringLiteral("ANNUAL DATA");
    const QString performance = QStringLiteral("S A L E S");
    struct Case {
        const char *name;
        // The page on show when the command is given. It decides what FilePrintPage prints: the
        // summary from Company Data, the evaluation from Analysis.
        ssWindow::Page page;
        std::function<void()> command;
        int pages;
        QString shows; // a text of the page printed last, or empty for a picture page
    } cases[] = {
        {"Print on Company Data", ssWindow::PageCompanyData, [&] { choose("FilePrintPage"); }, 1, summary},
        {"Print on Graph", ssWindow::PageGraph, [&] { choose("FilePrintPage"); }, 1, QString()},
        {"Cmd+P on Analysis", ssWindow::PageAnalysis, [&] { QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier); }, 1,
         evaluation},
        {"Print on Performance", ssWindow::PagePerformance, [&] { choose("FilePrintPage"); }, 1, performance},
        {"Print on Data Graphs", ssWindow::PageDataGraphs, [&] { choose("FilePrintPage"); }, 1, QString()},
        {"toolbar Print on Analysis", ssWindow::PageAnalysis,
         [&] { control<MRVtoolbar>(w, "MRVtoolbar1")->item(QStringLiteral("PrintButton"))->trigger(); }, 1, evaluation},
        {"Print Both on Graph", ssWindow::PageGraph, [&] { choose("FilePrintBoth"); }, 2, evaluation},
        {"Cmd+B on Analysis", ssWindow::PageAnalysis, [&] { QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier); }, 2,
         evaluation},
        {"summary button", ssWindow::PageReports, [&] { click(control<QPushButton>(w, "BevelButton5")); }, 1, summary},
        {"summary picture", ssWindow::PageReports, [&] { click(control<QWidget>(w, "Canvas6")); }, 1, summary},
        {"graph page button", ssWindow::PageReports, [&] { click(control<QPushButton>(w, "bbPrintReports")); }, 1,
         QString()},
        {"graph page picture", ssWindow::PageReports, [&] { click(control<QWidget>(w, "Canvas1")); }, 1, QString()},
        {"evaluation page button", ssWindow::PageReports, [&] { click(control<QPushButton>(w, "BevelButton2")); }, 1,
         evaluation},
        {"evaluation page picture", ssWindow::PageReports, [&] { click(control<QWidget>(w, "Canvas2")); }, 1,
         evaluation},
        {"both pages button", ssWindow::PageReports, [&] { click(control<QPushButton>(w, "BevelButton3")); }, 2,
         evaluation},
        {"both pages, graph picture", ssWindow::PageReports, [&] { click(control<QWidget>(w, "Canvas4")); }, 2,
         evaluation},
        {"both pages, evaluation picture", ssWindow::PageReports, [&] { click(control<QWidget>(w, "Canvas3")); }, 2,
         evaluation},
        {"performance button", ssWindow::PageReports, [&] { click(control<QPushButton>(w, "BevelButton4")); }, 1,
         performance},
        {"performance picture", ssWindow::PageReports, [&] { click(control<QWidget>(w, "Canvas5")); }, 1, performance},
    };
    for (const Case &c : cases) {
        show(c.page);
        const auto job = record(c.command);
        EXPECT_EQ(job->pages, c.pages) << c.name;
        if (!c.shows.isEmpty()) {
            // The identifying text is looked for on the last page, which is page 2 of a job with
            // both pages.
            EXPECT_TRUE(at(*job, c.shows, c.pages)) << c.name;
        }
        if (c.pages == 2) {
            EXPECT_FALSE(at(*job, evaluation, 1)) << c.name << ": the graph page comes first";
        }
        // Printing alone may not count as an edit, neither in the flag nor in the title.
        EXPECT_FALSE(w.hasUnsavedChanges()) << c.name;
        EXPECT_EQ(w.windowTitle(), "Study") << c.name;
    }
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join(u'\n').toStdString();
}

// These four pages have nothing to print, so the print command must end before it reaches a
// dialog.
TEST_F(Printouts, PagesWithoutAPrintoutShowNoDialog)
{
    open("steady-grower");
    for (ssWindow::Page page :
         {ssWindow::PageReports, ssWindow::PagePosition, ssWindow::PageExtendedData, ssWindow::PageScore}) {
        show(page);
        // Sent straight to the handler, since choose insists on an enabled menu item. The
        // toolbar's signal is raised directly below for the same reason.
        w.handleMenu(QStringLiteral("FilePrintPage"));
        MRVtoolbar *toolbar = control<MRVtoolbar>(w, "MRVtoolbar1");
        toolbar->actionTriggered(toolbar->item(QStringLiteral("PrintButton")));
    }
    // Each dialog that opens leaves an entry in printSettings, so an empty list means that none
    // was shown, not even one that was cancelled.
    EXPECT_TRUE(answers.printSettings.isEmpty());
    EXPECT_TRUE(answers.messages.isEmpty());
}

// Covers the commands that would have to prepare a page for printing: the preparation must wait
// until the dialog has been accepted.
TEST_F(Printouts, CancelledPrintDialogDrawsAndChangesNothing)
{
    open("cyclical-with-loss");
    show(ssWindow::PageGraph);
    // Read while the Graph page is on show. If a command filled in the Analysis page before its
    // dialog was answered, this text could change.
    const QString analysisHigh = control<QLineEdit>(w, "efHighPrice")->text();
    const std::function<void()> commands[] = {
        [&] { choose("FilePrintBoth"); },
        [&] { click(control<QPushButton>(w, "BevelButton2")); },
        [&] { click(control<QWidget>(w, "Canvas3")); },
        [&] { click(control<QPushButton>(w, "BevelButton5")); },
        [&] { click(control<QPushButton>(w, "BevelButton4")); },
        [&] { click(control<QPushButton>(w, "bbPrintReports")); },
        [&] { choose("FilePrintPage"); },
    };
    // No answer is queued in printTo, which the scripted dialog takes as Cancel.
    for (const auto &command : commands)
        command();
    // One entry for each command proves that the dialogs did open. Otherwise the missing
    // recordings could simply mean that the commands did nothing.
    EXPECT_EQ(answers.printSettings.size(), std::size(commands)) << "every command showed its dialog";
    EXPECT_TRUE(answers.recordings.isEmpty());
    EXPECT_TRUE(answers.messages.isEmpty());
    EXPECT_FALSE(w.hasUnsavedChanges());
    EXPECT_EQ(control<QLineEdit>(w, "efHighPrice")->text(), analysisHigh) << "the evaluation page was not prepared";
    EXPECT_TRUE(w.pageSetup().isEmpty());
}

TEST_F(Printouts, PageSetupIsTheWindowsOwnAndStartsFromTheDefaults)
{
    open("steady-grower");
    // A second window, to show that the set-up chosen in the first does not reach it.
    ssWindow other;
    PrinterSetup landscape;
    landscape.layout.setOrientation(QPageLayout::Landscape);
    // Set-ups are exchanged and compared as text, the form in which the window keeps them.
    const QString chosen = landscape.toText();

    answers.pageSetups.enqueue(chosen);
    choose("FilePageSetup");
    EXPECT_EQ(w.pageSetup(), chosen);
    EXPECT_TRUE(other.pageSetup().isEmpty());

    show(ssWindow::PageAnalysis);
    const auto job = record([&] { choose("FilePrintPage"); });
    // The settings the print dialog was opened with: the set-up this window chose, although the
    // dialog was then simply accepted.
    EXPECT_EQ(answers.printSettings.last(), chosen);
    // The surface is as wide as the landscape page's printable area in points, so the set-up
    // reached the drawing and not just the dialog.
    EXPECT_EQ(job->width(), landscape.layout.paintRect(QPageLayout::Point).width());

    // Again: the dialog starts from the defaults; Cancel keeps the set-up chosen before.
    choose("FilePageSetup");
    // An empty text means that the page set-up dialog was opened without settings, not with those
    // chosen earlier. No answer is queued for it, so it is cancelled.
    EXPECT_EQ(answers.printSettings.last(), QString());
    EXPECT_EQ(w.pageSetup(), chosen);

    // What the print dialog chose is for that print only.
    other.handleMenu(QStringLiteral("FilePrintBack"));
    // A window without a set-up of its own hands the print dialog the platform's default, and the
    // cancelled dialog stores nothing in the window.
    EXPECT_EQ(answers.printSettings.last(), PrinterSetup::platformDefault().toText());
    EXPECT_TRUE(other.pageSetup().isEmpty());
}

// ---- The study stays as it was

TEST_F(Printouts, PrintingThenExportingWritesTheSameFile)
{
    // Three quite different studies, among them one with a loss and one without a dividend, since
    // a value that printing rewrites might show up in just one of them.
    for (const char *name : {"steady-grower", "cyclical-with-loss", "young-no-dividend"}) {
        open(name);
        show(ssWindow::PageGraph);
        const QString plain = QDir(app.home.path()).filePath(QStringLiteral("plain.ssg"));
        const QString printed = QDir(app.home.path()).filePath(QStringLiteral("printed.ssg"));
        answers.files.enqueue(plain);
        // Saved before anything is printed, as the file that the later one is measured against.
        choose("FileSaveAs");
        w.document().setModified(false);
        for (const char *command : {"FilePrintBoth", "FilePrintPage"})
            record([&] { choose(command); });
        show(ssWindow::PageReports);
        // The summary and the performance printouts are started from the Reports page. The casts
        // give both buttons one type, which the braced list needs.
        for (QWidget *button : {static_cast<QWidget *>(control<QPushButton>(w, "BevelButton5")),
                                static_cast<QWidget *>(control<QPushButton>(w, "BevelButton4"))})
            record([&] { click(button); });
        EXPECT_FALSE(w.hasUnsavedChanges()) << name;
        answers.files.enqueue(printed);
        choose("FileSaveAs");
        // Compared byte for byte, so even a number rewritten in another format by a printout would
        // be noticed.
        EXPECT_EQ(fileBytes(printed), fileBytes(plain)) << name;
    }
}

TEST_F(Printouts, ATypedProjectedEpsPrintsAsTyped)
{
    open("steady-grower");
    show(ssWindow::PageAnalysis);
    control<QLineEdit>(w, "efProjEPS")->setFocus();
    control<QLineEdit>(w, "efProjEPS")->selectAll();
    QTest::keyClicks(control<QLineEdit>(w, "efProjEPS"), QStringLiteral("9.99"));
    QTest::keyClick(control<QLineEdit>(w, "efProjEPS"), Qt::Key_Return);
    w.document().setModified(false);
    // Prints both pages while Analysis is on show; the second job below starts from the Graph
    // page. A typed value must survive either way.
    const auto job = record([&] { click(control<QPushButton>(w, "BevelButton3")); });
    show(ssWindow::PageGraph);
    const auto again = record([&] { choose("FilePrintBoth"); });
    for (const auto &page : {job, again}) {
        // Worksheet values are drawn with two spaces on either side, which belong to the text
        // looked up. The evaluation page is the second of the two.
        const RecordingSurface::Text *eps = at(*page, QStringLiteral("  9.99  "), 2);
        ASSERT_TRUE(eps);
        // A value typed over the computed one is set apart in print by red, italic and underline
        // together.
        EXPECT_EQ(eps->colour, Red);
        EXPECT_TRUE(eps->italic);
        EXPECT_TRUE(eps->underline);
    }
    // Printing may prepare the page again, but it must not put the computed figure back in place
    // of the typed one.
    EXPECT_EQ(control<QLineEdit>(w, "efProjEPS")->text(), "9.99");
}

// After each kind of edit on the Analysis page the evaluation page prints the figures the page shows,
// in the page's colours, and printing changes neither a line nor the change mark nor the page; the
// file written then holds the averages shown.
TEST_F(Printouts, TheEvaluationPagePrintsWhatTheAnalysisPageShowsAfterEachEdit)
{
    // Selecting first makes the new text replace the old; Return commits it, so the dependent
    // figures are worked out before printing.
    const auto typeInto = [&](const char *name, const QString &text) {
        auto *field = control<QLineEdit>(w, name);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    };
    const struct {
        const char *edit;
        std::function<void()> make;
    } cases[] = {
        {"average high P/E typed over", [&] { typeInto("efAveHighPE", QStringLiteral("24.5")); }},
        {"average low P/E typed over", [&] { typeInto("efAveLowPE", QStringLiteral("7.5")); }},
        {"weighted averages", [&] { choose("WeightedEPS"); }},
        {"low price chosen", [&] { QTest::mouseClick(w.RadioButton1(2), Qt::LeftButton); }},
        {"low price chosen, then weighted",
         [&] {
             QTest::mouseClick(w.RadioButton1(1), Qt::LeftButton);
             choose("WeightedEPS");
         }},
        {"a year left out",
         [&] {
             FormList *grid = control<FormList>(w, "ssGrid");
             // A click on the year cell of row 2 leaves that year out of the averages.
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                               grid->visualRect(grid->model()->index(2, 0)).center());
         }},
    };
    const auto shownColour = [&](const char *name) {
        return control<QLineEdit>(w, name)->palette().color(QPalette::Text);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edit);
        // The study is loaded again for each case, so that an average typed over or a year left
        // out does not carry into the next.
        open("steady-grower");
        show(ssWindow::PageAnalysis);
        c.make();
        // Taken after the edit and before printing. The flag is recorded and not assumed, since
        // the edits need not all mark the study; printing just has to leave it alone.
        const study::StudyLines lines = w.document().lines();
        const bool changed = w.hasUnsavedChanges();
        const QString title = w.windowTitle();
        // Text and colour are joined in one string per field, so the later comparison also notices
        // a figure that keeps its value but loses its red.
        QStringList shown;
        for (const char *name : {"efAveHighPE", "efAveLowPE", "efProjEPS", "efLowEPS", "efHighPrice", "efLowPrice"})
            shown.append(control<QLineEdit>(w, name)->text() + u' ' + shownColour(name).name());
        for (const char *name : {"stzoning", "stRecommendation", "stAvePE"})
            shown.append(control<QLabel>(w, name)->text());

        const auto job = record([&] { choose("FilePrintPage"); });
        // Printed a second time to show that the first job left nothing behind that alters the
        // next.
        const auto again = record([&] { choose("FilePrintPage"); });
        EXPECT_EQ(w.document().lines(), lines);
        EXPECT_EQ(w.hasUnsavedChanges(), changed);
        EXPECT_EQ(w.windowTitle(), title);
        QStringList after;
        for (const char *name : {"efAveHighPE", "efAveLowPE", "efProjEPS", "efLowEPS", "efHighPrice", "efLowPrice"})
            after.append(control<QLineEdit>(w, name)->text() + u' ' + shownColour(name).name());
        for (const char *name : {"stzoning", "stRecommendation", "stAvePE"})
            after.append(control<QLabel>(w, name)->text());
        EXPECT_EQ(after, shown) << "the page is as it was";
        ASSERT_EQ(job->texts.size(), again->texts.size());
        for (qsizetype k = 0; k < job->texts.size(); ++k) {
            // The footer is passed over because it names the time of printing; all other texts
            // must agree one by one, in drawing order.
            if (!job->texts[k].text.startsWith(QLatin1String("Printed: "))) {
                EXPECT_EQ(job->texts[k].text, again->texts[k].text);
            }
        }

        // The colour expected in print is read from the field itself, so the paper follows the
        // page whether the value was computed or typed.
        for (const char *name : {"efAveHighPE", "efAveLowPE", "efProjEPS", "efLowEPS"}) {
            const RecordingSurface::Text *t = at(*job, "  " + control<QLineEdit>(w, name)->text() + "  ");
            ASSERT_TRUE(t) << name;
            EXPECT_EQ(t->colour, shownColour(name)) << name;
        }
        const QString low = control<QLineEdit>(w, "efLowPrice")->text();
        // Until a low price is chosen the field is empty, and there is no figure to look for.
        if (!low.isEmpty()) {
            EXPECT_TRUE(at(*job, "  " + low + "  ")) << "the selected low price";
        }
        for (const char *name : {"stzoning", "stRecommendation"})
            EXPECT_TRUE(at(*job, control<QLabel>(w, name)->text())) << name;
        // The upside and downside rows, from the zones' labels: none of the form's captions the page
        // shows before anything is zoned.
        const bool zoned = !w.document().zonesShown().unzoned();
        // Compares presence with the zoned state in both directions: with zones the labels must be
        // printed, and without them the labels' text must not appear.
        for (const char *name : {"stHighPrice", "stLowPrice"})
            EXPECT_EQ(at(*job, "  " + control<QLabel>(w, name)->text() + "  ") != nullptr, zoned) << name;
        EXPECT_TRUE(at(*job, "Average Price Earnings Ratio: " + control<QLabel>(w, "stAvePE")->text()));

        // The study is saved after the two printouts, and the averages in the file must be the
        // ones on show, including those that were typed or weighted.
        const QString file = QDir(app.home.path()).filePath(QStringLiteral("printed.ssg"));
        answers.files.enqueue(file);
        choose("FileSaveAs");
        study::StudyLines saved;
        study::splitText(QString::fromUtf8(fileBytes(file)), saved);
        EXPECT_EQ(saved[line::AverageHighPE], control<QLineEdit>(w, "efAveHighPE")->text());
        EXPECT_EQ(saved[line::AverageLowPE], control<QLineEdit>(w, "efAveLowPE")->text());
    }
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join(u'\n').toStdString();
}

// ---- The evaluation page

TEST_F(Printouts, EvaluationPageHeadingsAndRules)
{
    open("steady-grower");
    show(ssWindow::PageAnalysis);
    const auto job = record([&] { choose("FilePrintPage"); });
    // The section rules stop 40 short of the printable width, so they follow the paper and are not
    // fixed in length.
    const double ruleEnd = job->width() - 40;
    // The gap between a heading's baseline and its rule varies, for instance 54 - 50 = 4 in the
    // first section and 602.5 - 597 = 5.5 in the last, so both positions are listed.
    struct Case {
        const char *heading;
        double baseline;
        double rule;
    } cases[] = {
        {"2  EVALUATING MANAGEMENT", 50, 54},
        {"3  PRICE & EARNINGS HISTORY", 158, 164},
        {"4  EVALUATING BUY, HOLD, & SELL", 340, 343},
        {"5  YIELD ANALYSIS", 597, 602.5},
    };
    for (const Case &c : cases) {
        const RecordingSurface::Text *t = at(*job, QString::fromLatin1(c.heading));
        ASSERT_TRUE(t) << c.heading;
        EXPECT_EQ(t->x, 35) << c.heading;
        EXPECT_EQ(t->y, c.baseline) << c.heading;
        EXPECT_EQ(t->size, 11) << c.heading;
        EXPECT_TRUE(t->bold) << c.heading;
        EXPECT_EQ(t->colour, Blue) << c.heading;
        EXPECT_TRUE(hasLine(*job, 35, c.rule, ruleEnd, c.rule, RuleGreen, 2)) << c.heading;
    }
    // The title ends at the right margin on the heading's line.
    const QString title = control<QLineEdit>(w, "efCompanyName")->text() + "  (" +
                          control<QLineEdit>(w, "efTickerSymbol")->text() + ")  -  " +
                          control<QLineEdit>(w, "efSourceDate")->text();
    const RecordingSurface::Text *t = at(*job, title);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->y, 50);
    // A separate surface used as a ruler. It must be set to the size the title is printed in, or
    // the expected start would be wrong.
    RecordingSurface measure;
    measure.textSize = 10;
    // The start is the right margin less the text's width, each cut to a whole number before
    // subtracting; comparing against the untruncated difference would fail by a fraction.
    EXPECT_EQ(t->x, int(job->width()) - 45 - int(measure.textWidth(title)));
    // Found by its beginning, because the rest of the footer changes with the date and the
    // preparer.
    const auto footer = std::find_if(job->texts.begin(), job->texts.end(),
                                     [](const auto &x) { return x.text.startsWith(QLatin1String("Printed: ")); });
    ASSERT_NE(footer, job->texts.end());
    EXPECT_EQ(footer->y, 729);
    EXPECT_TRUE(footer->text.endsWith(QLatin1String("      Using The Merivane by Quolm Software")));
}

// The footer names the preparer the Company Data page shows, and printing writes no name into the study.
TEST_F(Printouts, TheEvaluationFooterNamesThePreparer)
{
    // Set after the window was made, so the window cannot have taken the name over while opening.
    App->settings().Preparer = QStringLiteral("Jane Smith");
    // What happens to the preparer field before printing: nothing, a click on the arrow that fills
    // in the preferred name, or emptying it by hand.
    enum Then { Nothing, Arrow, Emptied };
    const struct {
        const char *kept;
        Then then;
        const char *named;
    } cases[] = {// The window was opened before the preference was set: its field, and so the page, name nobody.
                 {"", Nothing, ""},
                 {"JS", Nothing, "JS"},
                 {"JS", Arrow, "Jane Smith"},
                 {"JS", Emptied, ""}};
    for (const auto &c : cases) {
        // The loaded study already carries the case's preparer, so the name comes from the study
        // and not from typing.
        w.Loaddata(editedStudy(sampleStudy("steady-grower"),
                               [&](study::StudyLines &l) { l[line::PreparedBy] = QLatin1String(c.kept); }));
        show(ssWindow::PageCompanyData);
        if (c.then == Arrow)
            click(control<ArrowButton>(w, "btpreparer"));
        if (c.then == Emptied) {
            auto *field = control<QLineEdit>(w, "efPreparer");
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
        }
        show(ssWindow::PageAnalysis);
        // Read after the field was changed, so that the check at the end is about printing alone.
        const QString kept = w.document().line(line::PreparedBy);
        const auto job = record([&] { choose("FilePrintPage"); });
        const auto footer = std::find_if(job->texts.begin(), job->texts.end(),
                                         [](const auto &x) { return x.text.startsWith(QLatin1String("Printed: ")); });
        ASSERT_NE(footer, job->texts.end()) << c.kept << c.then;
        // The texts on both sides pin the name down exactly. With an empty name the label is
        // followed directly by the gap, so a name printed where none belongs fails the test.
        EXPECT_TRUE(footer->text.contains(QStringLiteral("Prepared by: ") + QLatin1String(c.named) + "      Using"))
            << c.then << footer->text.toStdString();
        EXPECT_TRUE(footer->text.startsWith(QStringLiteral("Printed: ") + study::dateShown(QDate::currentDate())))
            << footer->text.toStdString();
        EXPECT_EQ(w.document().line(line::PreparedBy), kept) << c.kept;
    }
    App->settings().Preparer.clear();
}

TEST_F(Printouts, EvaluationPagePlacesTheWorksheetsValues)
{
    open("steady-grower");
    // A current dividend, so that there is a current yield to place.
    show(ssWindow::PageCompanyData);
    auto *dividend = control<QLineEdit>(w, "efDividend");
    dividend->setFocus();
    dividend->selectAll();
    QTest::keyClicks(dividend, QStringLiteral("0.97"));
    QTest::keyClick(dividend, Qt::Key_Tab);
    show(ssWindow::PageAnalysis);
    // Without a yield this label would read differently, and the position expected for it below
    // would be that of another text.
    ASSERT_TRUE(control<QLabel>(w, "stCurrentYield")->text().startsWith(u"Current Yield = "));
    const auto job = record([&] { choose("FilePrintPage"); });
    // Fixed texts are written out, and values are read from the widgets. The test is therefore
    // about where things stand and that they agree with the page, not about particular figures.
    struct Case {
        QString text;
        double x; // negative: only the baseline is checked
        double y;
    } cases[] = {
        {"% Pretax Profit on Sales", 38, 83},
        {"% Debt to Equity", 38, 129},
        {"Current Price: " + control<QLineEdit>(w, "efCurrentPrice")->text(), 35, 180},
        {control<QLabel>(w, "st52weekHigh")->text(), 235, 180},
        {"Year", 45, 195},
        {"TOTAL", 40, 273},
        {"AVE", 43, 285},
        {"Average Price Earnings Ratio: " + control<QLabel>(w, "stAvePE")->text(), 40, 297.2},
        {control<QLabel>(w, "StaticTextA")->text(), 35, 355},
        {"Ave High PE  ", 35, 368},
        {control<QLabel>(w, "StaticTextB")->text(), 35, 388},
        {control<QLabel>(w, "StaticTextC")->text(), 35, 465},
        {control<QLabel>(w, "stzoning")->text(), 35, 476},
        {control<QLabel>(w, "StaticTextD")->text(), 35, 542},
        {"High Price ", 45, 553},
        {"Current Price ", 45, 569.5},
        {control<QLabel>(w, "stRecommendation")->text(), 330, 558.5},
        {control<QLabel>(w, "stCurrentYield")->text(), 35, 619},
        {control<QLabel>(w, "stPriceTarget")->text(), 35, 652},
        {control<QLabel>(w, "stHeader1")->text(), 475, 652},
        {"  To  ", 138, 490},
    };
    for (const Case &c : cases) {
        const RecordingSurface::Text *t = at(*job, c.text);
        ASSERT_TRUE(t) << c.text.toStdString();
        EXPECT_EQ(t->x, c.x) << c.text.toStdString();
        EXPECT_EQ(t->y, c.y) << c.text.toStdString();
    }
    // Right-aligned values end at their column's anchor.
    for (const auto &[label, anchor, y] : {std::tuple{control<QLabel>(w, "stYieldLabel"), 465.0, 663.0},
                                           std::tuple{control<QLabel>(w, "stAppLabel"), 465.0, 674.0},
                                           std::tuple{control<QLabel>(w, "stRtnLabel"), 465.0, 687.0},
                                           std::tuple{control<QLabel>(w, "stPAR"), 500.0, 687.0}}) {
        // Searched by text and baseline together, because these labels can hold the same text as
        // another entry on the page.
        const auto t = std::find_if(job->texts.begin(), job->texts.end(),
                                    [&](const auto &x) { return x.text == label->text() && x.y == y; });
        ASSERT_NE(t, job->texts.end()) << label->text().toStdString();
        RecordingSurface measure;
        measure.textSize = 9;
        // Only the end of the text is fixed, so its width is added to its start; for the return
        // label the sum must be 465. The small tolerance allows for fractions in the measured
        // width.
        EXPECT_NEAR(t->x + measure.textWidth(label->text()), anchor, 0.01) << label->text().toStdString();
    }
}

TEST_F(Printouts, LeftOutYearsAndOwnAveragesPrintRedAndItalic)
{
    open("steady-grower");
    show(ssWindow::PageAnalysis);
    // Year 8 left out with a click on its year; the average low P/E typed over.
    const QRect year = control<FormList>(w, "ssGrid")->visualRect(control<FormList>(w, "ssGrid")->model()->index(2, 0));
    QTest::mouseClick(control<FormList>(w, "ssGrid")->viewport(), Qt::LeftButton, {}, year.center());
    control<QLineEdit>(w, "efAveLowPE")->setFocus();
    control<QLineEdit>(w, "efAveLowPE")->selectAll();
    QTest::keyClicks(control<QLineEdit>(w, "efAveLowPE"), QStringLiteral("21.5"));
    QTest::keyClick(control<QLineEdit>(w, "efAveLowPE"), Qt::Key_Return);
    // Makes sure the click hit the year. Had it missed, the colours below would fail for a reason
    // hard to see.
    ASSERT_TRUE(w.yearsLeftOut()[8]);
    w.document().setModified(false);

    const auto job = record([&] { choose("FilePrintPage"); });
    // The whole row is marked, not just the year. Empty cells are passed over, as there is no
    // figure to look for.
    for (int c = 0; c < 9; ++c) {
        const QString cell = control<FormList>(w, "ssGrid")->cell(2, c);
        if (cell.isEmpty())
            continue;
        // Row 2 stands on baseline 140 + 58 + 3 * 11 = 231. The baseline is part of the search
        // because the same figure may be printed in black elsewhere.
        const auto found = std::find_if(job->texts.begin(), job->texts.end(),
                                        [&](const auto &t) { return t.text == cell && t.y == 140 + 58 + 3 * 11; });
        ASSERT_NE(found, job->texts.end()) << c;
        EXPECT_EQ(found->colour, Red) << c;
        EXPECT_TRUE(found->italic) << c;
    }
    const RecordingSurface::Text *own = at(*job, QStringLiteral("  21.5  "));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->colour, Red);
    EXPECT_TRUE(own->italic);
    EXPECT_EQ(own->y, 399);
    const RecordingSurface::Text *other = at(*job, QStringLiteral("Year"));
    // A counter-check: the column heading keeps its green, so the red does not spread beyond what
    // was left out or typed.
    EXPECT_EQ(other->colour, RuleGreen);
    EXPECT_FALSE(w.hasUnsavedChanges());
}

TEST_F(Printouts, ZoneRowsFollowTheZoning)
{
    open("steady-grower");
    show(ssWindow::PageAnalysis);
    struct Case {
        const char *zoning;
        const char *labels[3];
        bool typeShown;
    } cases[] = {
        {"25", {"Lower 1/4 = ", "Center 1/2 = ", "Upper 1/4 = "}, true},
        {"Normal", {"Lower 1/3 = ", "Center 1/3 = ", "Upper 1/3 = "}, false},
    };
    for (const Case &c : cases) {
        // The command switches from one zoning to the other, so it is given only when the wanted
        // one is not in force yet.
        if (w.zoning() != QLatin1String(c.zoning))
            choose("DataZoning");
        ASSERT_EQ(w.zoning(), c.zoning);
        const auto job = record([&] { choose("FilePrintPage"); });
        for (int k = 0; k < 3; ++k) {
            const RecordingSurface::Text *t = at(*job, QString::fromLatin1(c.labels[k]));
            ASSERT_TRUE(t) << c.labels[k];
            // The three zones lie 11 apart, on the baselines 490, 501 and 512.
            EXPECT_EQ(t->y, 490 + 11 * k);
        }
        // This place is used for naming the kind of zoning. It is filled for the quarter zoning
        // and must be free for equal thirds, so the test counts texts there without naming one.
        const auto atZoningType =
            std::count_if(job->texts.begin(), job->texts.end(), [](const auto &t) { return t.x == 450 && t.y == 490; });
        EXPECT_EQ(atZoningType > 0, c.typeShown) << c.zoning;
        // Without a low price the slot is left blank, without its "$".
        const QString low = control<QLineEdit>(w, "efLowPrice")->text();
        // The slot keeps three spaces on each side. Without a price the dollar sign goes too,
        // which leaves six spaces.
        const QString buy = "   " + (low.isEmpty() ? QString() : "$" + low) + "   ";
        EXPECT_TRUE(at(*job, buy)) << c.zoning;
    }
}

// Before a low price is chosen nothing is zoned: where the Analysis page shows the form's captions
// section D prints no figure, and the one bound that is given, the forecast high, bounds the sell
// zone on the page, the evaluation page and the summary alike.
TEST_F(Printouts, WithoutALowPriceOnlyTheForecastHighBoundsAZone)
{
    open("steady-grower");
    // Two conditions on the sample study: no low price chosen yet, but a forecast high of 153.8.
    // The expected texts below rest on both.
    ASSERT_EQ(w.document().selectedLowPrice(), "");
    ASSERT_EQ(w.document().analysis().highPrice, "153.8");
    show(ssWindow::PageAnalysis);
    EXPECT_EQ(control<QLabel>(w, "stSellZone")->text(), "Sell Zone= $_______ to $153.8");
    EXPECT_EQ(control<QLabel>(w, "stHighPrice")->text(), "HPrice") << "the page keeps its form";

    const auto job = record([&] { choose("FilePrintPage"); });
    for (const RecordingSurface::Text &t : job->texts) {
        // Looks for the captions anywhere in a text, since values are printed with spaces round
        // them and an exact comparison would miss them.
        for (const char *caption : {"HPrice", "PrPrice", "LPrice"})
            EXPECT_FALSE(t.text.contains(QLatin1String(caption))) << t.text.toStdString() << " at " << t.y;
    }
    // A place on the page and what must stand there. Blank slots are drawn as spaces, so even an
    // empty one leaves a text that can be found.
    struct Slot {
        double x, y;
        QString text;
    } places[] = {
        {84, 553, "    "},   {94, 569.5, "    "},        // D's figures: none
        {95, 490, "      "}, {160, 490, "      "},       // buy zone
        {95, 501, "      "}, {160, 501, "      "},       // hold zone
        {95, 512, "      "}, {160, 512, "   $153.8   "}, // sell zone, up to the forecast high
    };
    for (const Slot &s : places) {
        // Searched by position, because several slots hold the same blanks and a search by text
        // would find whichever was drawn first.
        const auto found = std::find_if(job->texts.begin(), job->texts.end(),
                                        [&](const RecordingSurface::Text &t) { return t.x == s.x && t.y == s.y; });
        ASSERT_NE(found, job->texts.end()) << s.x << "," << s.y;
        EXPECT_EQ(found->text, s.text) << s.x << "," << s.y;
    }

    show(ssWindow::PageCompanyData);
    const auto summary = record([&] { choose("FilePrintPage"); });
    // The summary keeps the word between the bounds when one of them is known, and prints the
    // label alone for the buy zone, which has neither.
    EXPECT_TRUE(at(*summary, "Sell Zone =   to  $153.8"));
    EXPECT_TRUE(at(*summary, "Buy Zone ="));
}

// An amount the study does not give prints empty, and without its unit: the label stands alone,
// with no "$", "%" or " to 1" around nothing, on the front page, the summary and the evaluation page.
TEST_F(Printouts, AnEmptyAmountPrintsWithoutItsUnit)
{
    using Lines = std::vector<int>;
    const Lines noGrowth{line::EstimatedEPSGrowth};
    const Lines noSalesGrowth{line::EstimatedSalesGrowth};
    // The ratio is emptied along with the low price it depends on, so that no stored ratio can be
    // printed in place of the missing one.
    const Lines noLowPrice{line::SelectedLowPrice, line::UpDownRatio};
    const Lines noPrice{line::CurrentPrice, line::FiftyTwoWeekHigh, line::FiftyTwoWeekLow, line::UpDownRatio};
    const Lines noCapital{line::TotalCapitalization};
    // One printout of a study with some lines emptied. Where the label is left out of a case, only
    // the absence of the bare unit is checked, as with the ratio on the evaluation page.
    struct Case {
        const char *study;
        Lines emptied;
        ssWindow::Page page;
        QString alone;   // printed: the label without a unit
        QString printed; // not printed: the unit around nothing
    } cases[] = {
        {"no EPS growth", noGrowth, ssWindow::PageGraph, "(4) Estimated EPS Growth =", "(4) Estimated EPS Growth = %"},
        {"no EPS growth", noGrowth, ssWindow::PageCompanyData,
         "(4) Estimated EPS Growth  =", "(4) Estimated EPS Growth  = %"},
        {"no sales growth", noSalesGrowth, ssWindow::PageGraph,
         "(2) Estimated Sales Growth =", "(2) Estimated Sales Growth = %"},
        {"no sales growth", noSalesGrowth, ssWindow::PageCompanyData,
         "(2) Estimated Sales Growth  =", "(2) Estimated Sales Growth  = %"},
        {"no low price", noLowPrice, ssWindow::PageCompanyData, "Up/Down Ratio =", "Up/Down Ratio =   to 1"},
        {"no low price", noLowPrice, ssWindow::PageCompanyData, "Buy Zone =", "Buy Zone =  $ to  $"},
        {"no low price", noLowPrice, ssWindow::PageAnalysis, "      ", "   $   "},
        {"no low price", noLowPrice, ssWindow::PageAnalysis, QString(), " to 1"},
        {"no price", noPrice, ssWindow::PageGraph, "Current Price =", "Current Price = $"},
        {"no price", noPrice, ssWindow::PageGraph, "52 Week Range =", "52 Week Range = $ to $"},
        {"no price", noPrice, ssWindow::PageCompanyData, "Current Price:", "Current Price: $"},
        {"no price", noPrice, ssWindow::PageCompanyData, "52-Wk Range:", "52-Wk Range: $ to $"},
        {"no price", noPrice, ssWindow::PageCompanyData, "Up/Down Ratio =", "Up/Down Ratio =   to 1"},
        {"no capitalization", noCapital, ssWindow::PageGraph, "% Total Cap.:", "% Total Cap.: %"},
    };
    for (const Case &c : cases) {
        // Starts from the untouched sample each time, so that lines emptied for one case are
        // filled again in the next.
        w.Loaddata(editedStudy(sampleStudy("steady-grower"), [&](study::StudyLines &l) {
            for (int n : c.emptied)
                l[n].clear();
        }));
        show(c.page);
        const auto job = record([&] { choose("FilePrintPage"); });
        // Needed for the check that a text is absent: an empty recording would pass it without
        // anything having been printed.
        ASSERT_FALSE(job->texts.isEmpty()) << c.study;
        if (!c.alone.isEmpty()) {
            EXPECT_TRUE(at(*job, c.alone)) << c.study << ": " << c.alone.toStdString();
        }
        EXPECT_FALSE(at(*job, c.printed)) << c.study << ": " << c.printed.toStdString();
    }
}

// ---- The other pages

// Figures of twenty digits and the worksheet's longest labels, on an A4 page: on the evaluation
// page and the company summary no figure runs into another text on its line, no text past the
// page's edge, and the projected ratio not past the section's rule under which it stands.
TEST_F(Printouts, WideFiguresKeepToTheirColumns)
{
    study::StudyLines lines;
    study::splitText(sampleStudy("steady-grower"), lines);
    // All ten years get a twenty-digit price, so the wide figures fill their column from top to
    // bottom and also widen the averages and whatever is derived from them.
    for (int year = 0; year < 10; ++year)
        lines[line::AnnualHighPrice + year] = QStringLiteral("12345678901234567890");
    w.Loaddata(study::serialise(lines));
    PrinterSetup a4 = PrinterSetup::platformDefault();
    // The unit comes first because setMargins counts in the layout's current unit; in millimetres
    // the same 18 would be a far wider margin.
    a4.layout.setUnits(QPageLayout::Point);
    a4.layout.setPageSize(QPageSize(QPageSize::A4));
    a4.layout.setOrientation(QPageLayout::Portrait);
    a4.layout.setMargins(QMarginsF(18, 18, 18, 18));
    answers.pageSetups.enqueue(a4.toText());
    choose("FilePageSetup");

    // Takes over font, size, weight and slant of the recorded text, as each of these alters its
    // width.
    const auto width = [](const RecordingSurface::Text &t) {
        RecordingSurface ruler;
        ruler.textFont = t.font;
        ruler.textSize = t.size;
        ruler.bold = t.bold;
        ruler.italic = t.italic;
        return ruler.textWidth(t.text);
    };
    // Counts the digits, which is how the loop below picks out the wide figures.
    const auto digits = [](const QString &text) {
        return std::count_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    };
    for (const ssWindow::Page page : {ssWindow::PageAnalysis, ssWindow::PageCompanyData}) {
        SCOPED_TRACE(int(page));
        show(page);
        const auto job = record([&] { choose("FilePrintPage"); });
        ASSERT_FALSE(job->texts.isEmpty());
        // A4 is about 595 points wide, and two margins of 18 leave 559. This confirms that the
        // narrow page was really used.
        EXPECT_NEAR(job->width(), 559, 1);
        bool wideFigure = false;
        for (const RecordingSurface::Text &t : job->texts) {
            // Blank texts cover nothing, and a wrapped text is broken into lines, so its width on
            // a single line says nothing about the room it takes.
            if (t.text.trimmed().isEmpty() || t.wrapWidth > 0)
                continue;
            wideFigure = wideFigure || t.text.startsWith(u"1234567");
            EXPECT_LE(t.x + width(t), job->width()) << t.text.toStdString();
            // The section's rule ends 40 before the edge, so this line has a tighter limit than
            // the other texts.
            if (page == ssWindow::PageAnalysis && t.text.startsWith(u"Projected PE Ratio of")) {
                EXPECT_LE(t.x + width(t), job->width() - 40) << "the section's rule";
            }
            if (digits(t.text) < 12)
                continue;
            // Compares a wide figure with each other text on the same baseline; texts on different
            // baselines are not held against each other.
            for (const RecordingSurface::Text &u : job->texts) {
                if (&u == &t || u.y != t.y || u.text.trimmed().isEmpty())
                    continue;
                // Two texts are apart if either begins at or after the end of the other. With one
                // from 100 to 160, the next may start at 160 but not at 159.
                const bool apart = u.x >= t.x + width(t) || t.x >= u.x + width(u);
                EXPECT_TRUE(apart) << t.text.toStdString() << " over " << u.text.toStdString();
            }
        }
        // Guards against a vacuous pass: without a wide figure on the page the comparisons above
        // would have had nothing to test.
        EXPECT_TRUE(wideFigure) << "the high prices are printed";
    }
}

TEST_F(Printouts, CompanySummaryPlacesTheStudy)
{
    open("steady-grower");
    show(ssWindow::PageCompanyData);
    const auto job = record([&] { choose("FilePrintPage"); });
    // The annual table's first and tenth rows, at 130 and 229, also fix the row height: 99 over
    // nine steps is 11.
    struct Case {
        QString text;
        double x;
        double y;
        double size;
        bool bold;
    } cases[] = {
        {control<QLineEdit>(w, "efCompanyName")->text() + " (" + control<QComboBox>(w, "pmExchange")->currentText() +
             ": " + control<QLineEdit>(w, "efTickerSymbol")->text() + ")",
         25, 20, 12, true},
        {"Sector: " + control<QLineEdit>(w, "efSector")->text(), 25, 32, 10, false},
        {"ANNUAL DATA", 250, 107, 12, true},
        {control<FormList>(w, "lbAnnualData")->cell(0, 0), 25, 130, 10, false},
        {control<FormList>(w, "lbAnnualData")->cell(9, 0), 25, 229, 10, false},
        {"QUARTERLY DATA", 75, 300, 12, true},
        {"PE RATIO ANALYSIS", 360, 438, 12, true},
        {control<QLabel>(w, "stRecommendation")->text(), 310, 608, 10, true},
        {control<QLabel>(w, "HistoricalSales")->text(), 25, 705, 8, false},
    };
    for (const Case &c : cases) {
        const RecordingSurface::Text *t = at(*job, c.text);
        ASSERT_TRUE(t) << c.text.toStdString();
        EXPECT_EQ(t->x, c.x) << c.text.toStdString();
        EXPECT_EQ(t->y, c.y) << c.text.toStdString();
        EXPECT_EQ(t->size, c.size) << c.text.toStdString();
        EXPECT_EQ(t->bold, c.bold) << c.text.toStdString();
        EXPECT_EQ(t->font, "Arial") << c.text.toStdString();
    }
    const QString price = "Current Price: $" + control<QLineEdit>(w, "efCurrentPrice")->text();
    const RecordingSurface::Text *t = at(*job, price);
    ASSERT_TRUE(t);
    // The price is set against the right margin, so its start depends on the page width and on its
    // own width in bold; the ruler must be bold as well.
    EXPECT_NEAR(
        t->x,
        job->width() - 30 -
            [&] {
                RecordingSurface measure;
                measure.textSize = 10;
                measure.bold = true;
                return measure.textWidth(price);
            }(),
        0.01);
    const QList<RecordingSurface::Mark> pictures = job->marksOf(Shape::Picture);
    ASSERT_EQ(pictures.size(), 1) << "the study graph; the price chart's frame stays blank";
    EXPECT_FALSE(at(*job, "PRICE AND VOLUME")) << "no heading over the blank frame";
    EXPECT_EQ(pictures.first().x1, 35);
    EXPECT_EQ(pictures.first().y1, 425);
    // For a picture, x2 and y2 are its width and height, not the opposite corner: 250 wide and 270
    // high.
    EXPECT_EQ(pictures.first().x2, 250);
    EXPECT_EQ(pictures.first().y2, 270);
    EXPECT_EQ(at(*job, control<QLabel>(w, "stACEestimate")->text())->x, 320);
}

// An added year waits in the annual grid until a save writes it back: the summary prints the
// years as the grid shows them, and printing leaves the study and the addition as they were.
TEST_F(Printouts, CompanySummaryPrintsAnAddedYear)
{
    open("steady-grower");
    show(ssWindow::PageCompanyData);
    const FormList *annual = control<FormList>(w, "lbAnnualData");
    // Kept before the year is added. Adding one moves the rows up, and this price must then be
    // found one row higher.
    const QString lastHigh = annual->cell(9, 1);
    choose("DataAdd1Year");
    const QString addedYear = annual->cell(9, 0);
    // Taken after the addition, so the comparison at the end shows whether printing wrote the
    // waiting year back into the study.
    const study::StudyLines added = w.studyLines();
    const auto job = record([&] { choose("FilePrintPage"); });
    const RecordingSurface::Text *year = at(*job, addedYear);
    ASSERT_TRUE(year);
    // The tenth row, 130 + 9 * 11 = 229, now belongs to the added year; the former last year has
    // moved up to 218.
    EXPECT_EQ(year->y, 229);
    const RecordingSurface::Text *high = at(*job, lastHigh);
    ASSERT_TRUE(high) << lastHigh.toStdString();
    EXPECT_EQ(high->y, 218) << "a row up with its year";
    EXPECT_EQ(w.studyLines(), added);
    EXPECT_TRUE(w.yearAdded());
}

TEST_F(Printouts, PerformancePageColoursChangesByTheirValue)
{
    open("steady-grower");
    // The test values are put straight into the tables and printed with the button on the Reports
    // page, so that showing the Performance page does not fill the tables again in between.
    show(ssWindow::PageReports);
    // Samples from the range of growth figures. Note that 0 is coloured like a fall, and that 10
    // and 15 are both plain black.
    const struct {
        const char *value;
        QColor colour;
    } cases[] = {{"-3.5", Red}, {"0", Red}, {"7", Blue}, {"10", Black}, {"15", Black}, {"20", QColor(0, 0x99, 0)}};
    for (int k = 0; k < int(std::size(cases)); ++k) {
        control<FormList>(w, "lbQtrPRT")->setCell(k, 2, QString::fromLatin1(cases[k].value));
        control<FormList>(w, "lbYrPRT")->setCell(k, 6, QString::fromLatin1(cases[k].value));
        // A figure in a column that holds no change. It has to stay black whatever the change
        // beside it looks like.
        control<FormList>(w, "lbQtrPRT")->setCell(k, 1, QStringLiteral("12.5"));
    }
    const auto job = record([&] { click(control<QPushButton>(w, "BevelButton4")); });
    for (int k = 0; k < int(std::size(cases)); ++k) {
        // For each table, the right edge of the column tested and the baseline of its first row.
        // Rows are 10 apart, so the third value, 7, is expected at 380 and at 590.
        for (const auto &[x, table] : {std::pair{210.0, 360.0}, std::pair{460.0, 570.0}}) {
            const auto found = std::find_if(job->texts.begin(), job->texts.end(), [&](const auto &t) {
                return t.text == QLatin1String(cases[k].value) && t.y == table + 10 * k;
            });
            ASSERT_NE(found, job->texts.end()) << cases[k].value;
            EXPECT_EQ(found->colour, cases[k].colour) << cases[k].value << " at " << table;
            RecordingSurface measure;
            measure.textSize = 10;
            // The text ends at the column's edge, with its width cut to a whole number before it
            // is subtracted.
            EXPECT_EQ(found->x, x - int(measure.textWidth(found->text))) << cases[k].value;
        }
        const auto plain = std::find_if(job->texts.begin(), job->texts.end(),
                                        [&](const auto &t) { return t.text == "12.5" && t.y == 360 + 10 * k; });
        ASSERT_NE(plain, job->texts.end());
        EXPECT_EQ(plain->colour, Black);
    }
    const QList<RecordingSurface::Mark> charts = job->marksOf(Shape::Picture);
    ASSERT_EQ(charts.size(), 2);
    EXPECT_EQ(QPointF(charts[0].x1, charts[0].y1), QPointF(35, 50));
    EXPECT_EQ(QPointF(charts[1].x1, charts[1].y1), QPointF(300, 50));
    // A division gives this width, so it is compared with a tiny tolerance, unlike the fixed
    // corner positions.
    EXPECT_NEAR(charts[0].x2, int(job->width()) / 2.3, 1e-9);
    EXPECT_EQ(at(*job, QStringLiteral("Quarterly Performance"))->y, 265);
}

TEST_F(Printouts, PerformancePagePrintsItsChartsWhetherOrNotThePageWasShown)
{
    open("steady-grower");
    show(ssWindow::PageReports);
    // This job has to come first: once the Performance page has been shown its charts are filled,
    // and the case of a page not yet seen could no longer be tested.
    const auto unseen = record([&] { click(control<QPushButton>(w, "BevelButton4")); });
    show(ssWindow::PagePerformance);
    const auto seen = record([&] { choose("FilePrintPage"); });
    ASSERT_EQ(unseen->pictures.size(), 2);
    ASSERT_EQ(seen->pictures.size(), 2);
    // Alike but for the anti-aliasing of a few glyphs; an empty chart would differ all over.
    for (int k = 0; k < 2; ++k) {
        // Both pictures are brought to one pixel format, so that equal colours also give equal
        // pixel values.
        const QImage a = unseen->pictures[k].convertToFormat(QImage::Format_RGB32);
        const QImage b = seen->pictures[k].convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(a.size(), b.size()) << "chart " << k;
        qsizetype differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differing += a.pixel(x, y) != b.pixel(x, y);
        // Up to one pixel in a hundred may differ.
        EXPECT_LT(differing, a.width() * a.height() / 100) << "chart " << k;
    }
}

TEST_F(Printouts, DataGraphPageScalesTheChartToThePage)
{
    open("cyclical-with-loss");
    show(ssWindow::PageDataGraphs);
    const auto job = record([&] { choose("FilePrintPage"); });
    const QList<RecordingSurface::Mark> pictures = job->marksOf(Shape::Picture);
    ASSERT_EQ(pictures.size(), 2) << "the chart and its panel";
    // Cut to a whole number before the sizes are derived. On a page 559 wide the chart is 489 by
    // 366.75 and, starting at 75, ends at 441.75, which is where the panel may begin at the
    // earliest.
    const int W = int(job->width());
    EXPECT_EQ(pictures[0].y1, 75);
    EXPECT_EQ(pictures[0].x2, W - 70);
    EXPECT_EQ(pictures[0].y2, 0.75 * (W - 70));
    EXPECT_GE(pictures[0].x1, 0);
    EXPECT_LE(pictures[0].x1 + pictures[0].x2, W);
    EXPECT_GE(pictures[1].y1, pictures[0].y1 + pictures[0].y2) << "the panel stands below the chart";
    // The panel is printed at half its size on the screen.
    EXPECT_EQ(pictures[1].y2, control<DataGraphsPageView>(w, "DataGraphsPage")->infoPanel().height() / 2.0);
    // Titles and captions are part of the two pictures, so nothing is drawn as text.
    EXPECT_TRUE(job->texts.isEmpty());
}

// Not only a check: writes every printout of each sample study as a PDF, and its pages as pictures,
// into the build folder, to be looked at.
TEST_F(Printouts, EveryPrintoutOfEachSampleStudyRendersToPdf)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/printouts");
    QDir().mkpath(folder);
    // An optional tool: if it is not installed the path is empty, and the pages are checked as PDF
    // but not turned into pictures.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    struct Printout {
        const char *name;
        ssWindow::Page page;
        const char *item;
        int pages;
    } printouts[] = {
        {"summary", ssWindow::PageCompanyData, "FilePrintPage", 1},
        {"graph", ssWindow::PageGraph, "FilePrintPage", 1},
        {"both", ssWindow::PageGraph, "FilePrintBoth", 2},
        {"evaluation", ssWindow::PageAnalysis, "FilePrintPage", 1},
        {"performance", ssWindow::PagePerformance, "FilePrintPage", 1},
        {"datagraph", ssWindow::PageDataGraphs, "FilePrintPage", 1},
    };
    for (const char *study : {"steady-grower", "cyclical-with-loss", "young-no-dividend"}) {
        open(study);
        for (const Printout &p : printouts) {
            show(p.page);
            // Picks the first entry of the chart list, so that this page prints a defined chart
            // for each study.
            if (p.page == ssWindow::PageDataGraphs)
                QTest::mouseClick(control<FormList>(w, "ChartListbox")->viewport(), Qt::LeftButton, {},
                                  control<FormList>(w, "ChartListbox")
                                      ->visualRect(control<FormList>(w, "ChartListbox")->model()->index(0, 0))
                                      .center());
            const QString pdf = QStringLiteral("%1/%2-%3.pdf").arg(folder, QLatin1String(study), QLatin1String(p.name));
            // Removes the file of an earlier run, which would otherwise satisfy the check that the
            // file exists even if nothing was printed now.
            QFile::remove(pdf);
            // A path in place of the empty string sends the job to that file and not to a
            // recording.
            answers.printTo.enqueue(pdf);
            choose(p.item);
            ASSERT_TRUE(answers.printTo.isEmpty());
            ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
            const QByteArray bytes = fileBytes(pdf);
            // Counts the page objects in the PDF. The character after the word is part of the
            // pattern, because the page tree's own entry, /Type /Pages, would be counted as well
            // otherwise.
            EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "),
                      p.pages)
                << pdf.toStdString();
            if (pdftoppm.isEmpty())
                continue;
            // Drops the four characters of the file ending; the tool adds the page number and its
            // own ending to what is left.
            const QString prefix = pdf.chopped(4);
            EXPECT_EQ(QProcess::execute(
                          pdftoppm, {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), pdf, prefix}),
                      0);
            // The picture looked for is that of the last page, so for a two-page printout the
            // second one must exist.
            EXPECT_TRUE(QFile::exists(prefix + (p.pages == 1 ? QStringLiteral("-1.png") : QStringLiteral("-2.png"))))
                << prefix.toStdString();
        }
        EXPECT_FALSE(w.hasUnsavedChanges()) << study;
    }
    // On a landscape page the charts grow until they would overlap.
    PrinterSetup landscape;
    landscape.layout.setOrientation(QPageLayout::Landscape);
    answers.pageSetups.enqueue(landscape.toText());
    choose("FilePageSetup");
    // Only the two printouts made up of charts are repeated in landscape. They show the study
    // opened last.
    for (const Printout &p : printouts) {
        if (p.page != ssWindow::PagePerformance && p.page != ssWindow::PageDataGraphs)
            continue;
        show(p.page);
        const QString pdf = QStringLiteral("%1/landscape-%2.pdf").arg(folder, QLatin1String(p.name));
        answers.printTo.enqueue(pdf);
        choose(p.item);
        EXPECT_TRUE(QFile::exists(pdf));
        if (!pdftoppm.isEmpty())
            QProcess::execute(
                pdftoppm, {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), pdf, pdf.chopped(4)});
    }
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join(u'\n').toStdString();
}

TEST_F(Printouts, APrinterThatFailsIsReported)
{
    open("steady-grower");
    show(ssWindow::PageAnalysis);
    // The folder does not exist, so the file cannot be created and the job fails after the dialog
    // has been accepted.
    answers.printTo.enqueue(QDir(app.home.path()).filePath(QStringLiteral("no such folder/page.pdf")));
    choose("FilePrintPage");
    // Exactly one message is expected: the failure is neither passed over nor reported once per
    // page.
    EXPECT_EQ(answers.messages, QStringList{QStringLiteral("The printer could not print these pages.")});
    EXPECT_FALSE(w.hasUnsavedChanges());
}

TEST_F(Printouts, WeightedAveragesPrintMarkedAndRed)
{
    open("steady-grower");
    show(ssWindow::PageAnalysis);
    // The plain average, read before weighting, to be compared with the weighted one.
    const QString standardHigh = control<QLabel>(w, "stAveHighPE")->text();
    choose("WeightedEPS");
    ASSERT_FALSE(control<QLabel>(w, "w1")->isHidden());
    const QString weightedHigh = w.studyLines()[line::AverageHighPE];
    const QString weightedLow = w.studyLines()[line::AverageLowPE];
    // If both averages happened to be equal, the printed text could not show which of them was
    // used.
    ASSERT_NE(weightedHigh, standardHigh) << "a study whose weighting shows";
    w.document().setModified(false);

    const auto job = record([&] { choose("FilePrintPage"); });
    RecordingSurface measure;
    measure.textSize = 9;
    // The two weighted averages and the right edges of their columns. The mark in front is part of
    // the text, so it moves the start to the left while the end stays put.
    for (const auto &[text, edge] : {std::pair{"(w) " + weightedHigh, 300.0}, std::pair{"(w) " + weightedLow, 360.0}}) {
        const RecordingSurface::Text *t = at(*job, text);
        ASSERT_TRUE(t) << text.toStdString();
        EXPECT_EQ(t->colour, Red);
        EXPECT_EQ(t->y, 285);
        EXPECT_NEAR(t->x + measure.textWidth(text), edge, 0.01);
    }
    // Only the P/E averages are weighted; the average price in the same table must keep its black.
    EXPECT_EQ(at(*job, control<QLabel>(w, "stAveHighPrice")->text())->colour, Black);
    EXPECT_FALSE(w.hasUnsavedChanges());
}

// The weighting belongs to the study it was chosen for: the next study opened into the window shows,
// prints and offers the plain averages.
TEST_F(Printouts, AnotherStudyOpenedIntoTheWindowIsNotWeighted)
{
    open("steady-grower");
    show(ssWindow::PageAnalysis);
    choose("WeightedEPS");
    ASSERT_FALSE(control<QLabel>(w, "w1")->isHidden());
    // Opened into the same window, which still has the weighting of the first study in force at
    // this moment.
    open("cyclical-with-loss");
    show(ssWindow::PageAnalysis);
    EXPECT_TRUE(control<QLabel>(w, "w1")->isHidden());
    EXPECT_TRUE(control<QLabel>(w, "w2")->isHidden());
    EXPECT_EQ(control<QLabel>(w, "stAveHighPE")->palette().color(QPalette::WindowText), Black);
    const auto job = record([&] { choose("FilePrintPage"); });
    // Goes through all texts for the mark in front, since a weighted average left from the first
    // study could be printed with a figure not known here.
    for (const RecordingSurface::Text &t : job->texts)
        EXPECT_FALSE(t.text.startsWith(QLatin1String("(w) "))) << t.text.toStdString();
    EXPECT_TRUE(at(*job, control<QLabel>(w, "stAveHighPE")->text()));
    // The item's text is brought up to date by the enabling pass, so it is run before the text is
    // read. The menu must offer the weighting again, not a way back from it.
    MenuBar::of(&w)->prepare();
    EXPECT_EQ(MenuBar::of(&w)->item(QStringLiteral("WeightedEPS"))->text(), "Weighted Average EPS");
    choose("WeightedEPS");
    EXPECT_FALSE(control<QLabel>(w, "w1")->isHidden()) << "the command weighs this study";
}
