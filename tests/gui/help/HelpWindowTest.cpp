/*
 * Drives the help window as a user would, with menu commands, F1, clicks, keys and typed searches.
 * Each test first settles where the help pages come from, a folder it fills itself or the pages
 * shipped with the sources, and only then opens help, because the index is built from that folder
 * and, once it holds pages, is kept. Most checks then compare the selected row of the topics list
 * with the file in the viewer, which have to stay in step. The tests on the shipped pages also
 * hold their wording against the live windows, so a column, button or menu item renamed in the
 * program fails here until the pages follow.
 */
#include "help/HelpWindow.h"
#include "Controls.h"
#include "LibraryWindowFixture.h"
#include "MenuCommands.h"
#include "PortfolioReviews.h"
#include "RecordingUrlOpener.h"
#include "StudyFixtures.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "controls/FormList.h"
#include "controls/TabPanel.h"
#include "dialogs/PrefsWindow.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"
#include "menus/MenuBar.h"
#include "menus/Toolbar.h"
#include "study_window/ssWindow.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <set>

using namespace Qt::StringLiterals;

namespace {

// The library window at start-up, with the help pages taken from a folder the test names; the help
// window goes with the test.
struct HelpWindows : LibraryWindowFixture {
    // The library window starts before a test has named its pages, so the tests depend on help
    // reading nothing at start-up.
    void SetUp() override { start(); }
    // Closing only hides the help window, so without this the next test would meet this one's
    // window and index. Where no help was opened the pointer is null and the delete does nothing.
    void TearDown() override { delete HelpWindow::existing(); }

    // Pages of a test's own, "path" => title and body, in a resources folder of their own.
    void pages(const QList<std::array<QString, 3>> &files)
    {
        // A second call adds to the files of the first, as the folder is not emptied in between;
        // the test that reopens help counts on this to add a page late.
        for (const auto &[path, title, body] : files) {
            const QString full = resources.filePath(QStringLiteral("helpfiles/") + path);
            QDir().mkpath(QFileInfo(full).path());
            QFile file(full);
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // A null title leaves the title element out, to make an untitled page. An empty but
            // non-null one would still write the element.
            const QString head = title.isNull() ? QString() : "<title>" + title + "</title>";
            file.write(("<html><head>" + head + "</head><body>" + body + "</body></html>").toUtf8());
        }
        // The program is given the folder above helpfiles. A file written straight into resources
        // therefore exists but lies outside the help pages, which the test on links needs.
        paths::setResourcesFolder(resources.path());
    }
    static void shippedPages() { paths::setResourcesFolder(QStringLiteral(MERIVANE_SOURCE_DIR "/resources")); }

    // Help from the library window's Help menu.
    HelpWindow &openHelp()
    {
        // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
        // function that returns a reference.
        EXPECT_TRUE(chooseMenuItem(*window, "HelpMRVHelp"));
        HelpWindow *help = HelpWindow::existing();
        EXPECT_TRUE(help && help->isVisible());
        // Lets pending layout and paint events run, so that the sizes and row positions a test
        // asks for next are settled.
        QApplication::processEvents();
        return *help;
    }

    // Flattens the tree into one list. Child rows get two leading spaces, so a single comparison
    // covers order and nesting; anything deeper than one level is not visited.
    static QStringList rowTexts(const QTreeWidget *list)
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = list->topLevelItem(i);
            texts.append(row->text(0));
            for (int c = 0; c < row->childCount(); ++c)
                texts.append("  " + row->child(c)->text(0));
        }
        return texts;
    }
    static QString selectedText(const HelpWindow &help)
    {
        const QTreeWidgetItem *row = help.topicsList->currentItem();
        // A tree can have a current row that is not selected, so both are asked for. An empty
        // result means that no row is selected.
        return row && row->isSelected() ? row->text(0) : QString();
    }
    static QString shownName(const HelpWindow &help) { return QFileInfo(help.shownFile()).fileName(); }

    void search(HelpWindow &help, const QString &text)
    {
        help.findEdit->setFocus();
        // Selecting everything makes the typed text replace what an earlier search left in the
        // field. Real key clicks are used so that the window's own handling of typing and Return
        // is tested too.
        help.findEdit->selectAll();
        QTest::keyClicks(help.findEdit, text);
        QTest::keyClick(help.findEdit, Qt::Key_Return);
    }

    QTemporaryDir resources;
};

// A shipped page as the help window shows it (HTML), and as its reader reads it (plain text).
QString shippedPageHtml(const QString &page)
{
    // The page is named relative to the help folder, for example "03-study/3-graph.html", so the
    // resources folder must be set before this is called.
    QFile file(HelpWindow::helpFolder() + u'/' + page);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
    return QString::fromUtf8(file.readAll());
}
QString plainText(const QString &html)
{
    // Setting the text as HTML drops the tags, decodes entities and folds line breaks in the
    // source into spaces. Wording can then be matched even where bold type or a link interrupts
    // it.
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// The captions of a toolbar's items, separators left out.
QStringList buttonCaptions(const Toolbar *toolbar)
{
    QStringList captions;
    // A null toolbar gives an empty list instead of a crash, and the caller's check on the size
    // then reports it. The two helpers below treat null in the same way.
    for (int i = 0; toolbar && i < toolbar->count(); ++i) {
        if (!toolbar->item(i)->isSeparator())
            captions.append(toolbar->item(i)->text());
    }
    return captions;
}

QStringList headings(const QAbstractItemModel *model, int from = 0)
{
    QStringList texts;
    for (int column = from; model && column < model->columnCount(); ++column) {
        // A heading broken over two lines has its break turned into a space, as running text in a
        // help page would have it. Columns without a heading are left out, while the start column
        // counts all columns of the model.
        const QString text = model->headerData(column, Qt::Horizontal).toString().simplified();
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts;
}

QStringList tabTexts(const TabPanel *tabs, int from = 0)
{
    QStringList texts;
    for (int i = from; tabs && i < tabs->count(); ++i)
        texts.append(tabs->tabText(i));
    return texts;
}

// Five pages in four top-level rows, as Four is filed under Three. The texts set traps for the
// search: "graph" stands inside a bold tag in One and again in the child page, while "quality" is
// a link's address in Two but visible text only in Five.
const QList<std::array<QString, 3>> kSearchPages = {
    {"1.html", "One", "The <b>graph</b> page"}, {"2.html", "Two", "<a href=\"quality.html\">a link</a>"},
    {"3/a.html", "Three", "first of a folder"}, {"3/b.html", "Four", "the graph, in a child page"},
    {"4.html", "Five", "only here: Quality"},
};

} // namespace

// The library, study and report windows all open the one help window, from their Help menus'
// "Merivane Help" and with F1 from a control of theirs.
TEST_F(HelpWindows, EveryHelpCommandShowsTheOneHelpWindow)
{
    shippedPages();
    ssWindow study(sampleStudy("steady-grower"));
    study.show();
    const std::unique_ptr<PARwindow> review = shownReview(rowsOfStudies(2));
    // The window has to be active before a control in it can hold the keyboard focus. The result
    // is true in any case, because the table below wants a bool; whether help came up is checked
    // in the loop.
    const auto pressF1 = [](QWidget &shown, QWidget *control) {
        QApplication::setActiveWindow(&shown);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&shown));
        control->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(control, Qt::Key_F1);
        return true;
    };
    const struct {
        const char *from;
        std::function<bool()> command;
    } commands[] = {
        {"library window's menu", [&] { return chooseMenuItem(*window, "HelpMRVHelp"); }},
        {"study window's menu", [&] { return chooseMenuItem(study, "HelpMRVHelp"); }},
        {"portfolio review's menu", [&] { return chooseMenuItem(*review, "HelpMRVHelp"); }},
        {"F1 in the library's search", [&] { return pressF1(*window, searchField()); }},
        {"F1 in a study's field", [&] { return pressF1(study, study.findChild<QLineEdit *>("efCompanyName")); }},
        {"F1 in the portfolio review",
         [&] { return pressF1(*review, review->focusWidget() ? review->focusWidget() : review.get()); }},
    };
    for (const QWidget *shown :
         {static_cast<QWidget *>(window), static_cast<QWidget *>(&study), static_cast<QWidget *>(review.get())}) {
        const QAction *item = MenuBar::of(shown)->item(QStringLiteral("HelpMRVHelp"));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text(), QStringLiteral("Merivane Help"));
        EXPECT_EQ(item->parent(), MenuBar::of(shown)->menu(QStringLiteral("HelpMenu")));
    }
    HelpWindow *first = nullptr;
    for (const auto &c : commands) {
        SCOPED_TRACE(c.from);
        // Hiding the window between commands makes each command show it anew. Otherwise the check
        // on visibility would pass on what the command before had left.
        if (HelpWindow *shown = HelpWindow::existing())
            shown->close();
        EXPECT_TRUE(c.command()) << "answered, and enabled where the bar shows it";
        HelpWindow *help = HelpWindow::existing();
        ASSERT_TRUE(help);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->windowTitle(), QStringLiteral("Help Window"));
        // The first window sets the standard. Getting the same object from every later command
        // shows both that closing kept it and that no command made a second one.
        if (!first)
            first = help;
        EXPECT_EQ(help, first);
    }
    EXPECT_TRUE(app.prompts.messages.isEmpty());
}

// Every shipped page has a title of its own, and the index lists each by it.
TEST_F(HelpWindows, TheIndexListsEveryShippedPageByTitle)
{
    shippedPages();
    std::set<QString> titles;
    QDirIterator files(HelpWindow::helpFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile page(files.next());
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString title = help::pageTitle(QString::fromUtf8(page.readAll()));
        EXPECT_FALSE(title.trimmed().isEmpty()) << page.fileName().toStdString();
        // Titles are put into lower case first, so two that differ only in case count as repeated.
        // A set also has no page order, so this test says nothing about the order of the rows.
        EXPECT_TRUE(titles.insert(title.toLower()).second) << "two pages titled " << title.toStdString();
    }
    // Guards against a wrong or empty folder, where two empty sets would agree and prove nothing.
    ASSERT_GE(titles.size(), 6u);

    HelpWindow &help = openHelp();
    std::set<QString> listed;
    // Trimming takes off the two spaces that rowTexts puts before child rows.
    for (const QString &text : rowTexts(help.topicsList))
        listed.insert(text.trimmed().toLower());
    EXPECT_EQ(listed, titles);
    // Nothing was clicked: opening help selects the first row and shows its page by itself.
    EXPECT_EQ(selectedText(help), QStringLiteral("Getting Started"));
    EXPECT_EQ(shownName(help), QStringLiteral("01-getting-started.html"));
    EXPECT_TRUE(help.hViewer->toPlainText().contains(QStringLiteral("Stock Selection Guide")));
}

// A page that names what the program shows (a grid's columns, the pages, the buttons) names all of
// it, in the program's order: as one run ("a, b and c"), or as the page's list items, each led by
// one name in bold.
TEST_F(HelpWindows, TheShippedPagesNameColumnsPagesAndButtonsAsTheProgramShowsThem)
{
    shippedPages();
    ssWindow study(sampleStudy("steady-grower"));
    ASSERT_TRUE(chooseMenuItem(*window, "Preferences"));
    PrefsWindow *prefs = nullptr;
    // The menu command does not hand back the window it opened, so the visible one is picked from
    // the top-level widgets.
    for (QWidget *shown : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<PrefsWindow *>(shown); found && found->isVisible())
            prefs = found;
    }
    ASSERT_TRUE(prefs);
    // Runs on every way out of the test, including the early return of a failed ASSERT, so the
    // preferences do not stay open for the next test.
    const auto closePrefs = qScopeGuard([prefs] { prefs->close(); });
    const QStringList pages = tabTexts(control<TabPanel>(study, "TabPanel1"));
    QStringList charts;
    const FormList *chartList = control<FormList>(study, "ChartListbox");
    for (int row = 0; chartList && row < chartList->rowCount(); ++row) {
        if (!chartList->cell(row, 0).isEmpty())
            charts.append(chartList->cell(row, 0));
    }
    QStringList bases;
    for (int i = 0; i < 4; ++i)
        bases.append(study.rbprojection(i)->text());
    const QStringList annual = headings(control<FormList>(study, "lbAnnualData")->model(), 1);
    ASSERT_EQ(annual.size(), 9) << "every column but the year";

    // Run looks for the names joined as running text anywhere in the page. Items collects every
    // list item on the page that opens with a bold name and wants exactly the program's list, so a
    // page checked that way cannot hold a second list of the same form.
    enum class Written { Run, Items };
    const struct {
        const char *page;
        const char *what;
        QStringList shown;
        Written written;
        // Goes between the last two names, with no comma before it: A, B, C with " and " gives "A,
        // B and C". Items do not use it.
        const char16_t *lastJoint;
    } cases[] = {
        {"01-getting-started.html", "the annual grid's columns", annual, Written::Run, u" and "},
        {"03-study/2-company-data.html", "the annual grid's columns", annual, Written::Run, u" and "},
        {"03-study/2-company-data.html", "the quarterly grid's columns",
         headings(control<FormList>(study, "lbQTRdata")->model()), Written::Run, u" and "},
        {"02-library/1-library-window.html", "the stock list's columns",
         headings(libraryForm::stockList(window)->model()), Written::Run, u" and "},
        {"02-library/1-library-window.html", "the toolbar's buttons after the portfolios' four",
         buttonCaptions(libraryForm::toolbar(window)).mid(4), Written::Items, nullptr},
        {"03-study/1-study-window.html", "the toolbar's buttons",
         buttonCaptions(control<Toolbar>(study, "MRVtoolbar1")), Written::Items, nullptr},
        {"03-study/1-study-window.html", "the pages after the first three", pages.mid(3), Written::Run, u" and "},
        {"03-study/5-other-pages.html", "the pages after the first three", pages.mid(3), Written::Items, nullptr},
        {"03-study/5-other-pages.html", "the Data Graphs page's charts", charts, Written::Run, u" and "},
        {"03-study/3-graph.html", "the projection's bases", bases, Written::Run, u" or "},
        {"05-preferences.html", "the preferences' pages", tabTexts(control<TabPanel>(prefs, "TabPanel1")),
         Written::Items, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.page) + ", " + c.what);
        // A control that was not found gives an empty list, on which last() below must not be
        // called. A single name would give a run that begins with the joint.
        ASSERT_GE(c.shown.size(), 2) << "the program shows them";
        const QString html = shippedPageHtml(QString::fromLatin1(c.page));
        if (c.written == Written::Run) {
            const QString run =
                c.shown.mid(0, c.shown.size() - 1).join(u", "_s) + QString::fromUtf16(c.lastJoint) + c.shown.last();
            EXPECT_TRUE(plainText(html).contains(run)) << "not named as " << run.toStdString();
        } else {
            QStringList led;
            // The lazy match ends at the first closing tag, so bold type later in the item is not
            // taken in. The dot does not match a line break, so each name has to stand on one line
            // in the source.
            static const QRegularExpression item(u"<li><b>(.*?)</b>"_s);
            // The captured part is still HTML, so it goes through plainText to have entities
            // decoded before it is compared with captions.
            for (const QRegularExpressionMatch &m : item.globalMatch(html))
                led.append(plainText(m.captured(1)));
            EXPECT_EQ(led, c.shown);
        }
    }
}

// Each "Menu > Item" a shipped page names is an item of that menu in the library, study or review
// window, and a shortcut in brackets after it is the item's.
TEST_F(HelpWindows, TheShippedPagesNameMenuItemsAndTheirKeysAsTheMenusHaveThem)
{
    shippedPages();
    ssWindow study(sampleStudy("steady-grower"));
    const std::unique_ptr<PARwindow> review = shownReview(rowsOfStudies(2));
    // The ampersand that marks a menu's access key is not part of what a reader sees, so it is
    // taken out before titles and items are compared with the pages.
    const auto shownText = [](const QAction *action) { return action->text().remove(u'&'); };
    // The three bars share menu titles, so one title maps to the items of all of them. A page's
    // mention passes if any one of the windows has the item.
    QMultiHash<QString, const QAction *> items; // by the menu's title
    for (const QWidget *bar : {MenuBar::of(window), MenuBar::of(&study), MenuBar::of(review.get())}) {
        ASSERT_TRUE(bar);
        for (const QAction *menu : bar->actions()) {
            // An action on the bar without a menu of its own gives an empty list and is passed
            // over.
            for (const QAction *item : menu->menu() ? menu->menu()->actions() : QList<QAction *>()) {
                if (!item->isSeparator() && !item->text().isEmpty())
                    items.insert(shownText(menu), item);
            }
        }
    }
    // Reads the menu's title as one capitalised word before " > ". The pages are searched as plain
    // text, where an escaped > has become the sign itself.
    static const QRegularExpression quoted(u"\\b([A-Z][a-z]+) > "_s);
    QDirIterator files(HelpWindow::helpFolder(), {u"*.html"_s}, QDir::Files, QDirIterator::Subdirectories);
    bool anyNamed = false;
    while (files.hasNext()) {
        const QString file = files.next();
        const QString text = plainText(shippedPageHtml(QDir(HelpWindow::helpFolder()).relativeFilePath(file)));
        for (const QRegularExpressionMatch &m : quoted.globalMatch(text)) {
            const QString rest = text.mid(m.capturedEnd());
            const QAction *named = nullptr;
            for (const QAction *item : items.values(m.captured(1))) {
                // The sentence runs on after the item's name, so its end is not marked and items
                // are matched as prefixes. The longest wins: if a menu held both "Print" and
                // "Print Page", the text "Print Page" would have to count as the second.
                if (rest.startsWith(shownText(item)) && (!named || shownText(item).size() > shownText(named).size()))
                    named = item;
            }
            const std::string where = QFileInfo(file).fileName().toStdString() + ": " + m.captured(0).toStdString() +
                                      rest.left(30).toStdString();
            EXPECT_TRUE(named) << where;
            // Goes on after a wrong name, so that one run reports every wrong mention in all the
            // pages.
            if (!named)
                continue;
            anyNamed = true;
            const QString after = rest.mid(shownText(named).size());
            if (after.startsWith(u" (Ctrl+")) {
                // For " (Ctrl+P)" the shortcut starts at 2 and the bracket is found at 8, so
                // mid(2, 6) gives "Ctrl+P". Looking from 8 on skips the key's own character at 7,
                // so even a closing bracket used as the key would not end the shortcut early.
                EXPECT_EQ(after.mid(2, after.indexOf(u')', 8) - 2),
                          named->shortcut().toString(QKeySequence::PortableText))
                    << where;
            }
        }
    }
    // If the pattern matched nothing, the loop would check nothing and still pass.
    EXPECT_TRUE(anyNamed);
}

TEST_F(HelpWindows, FoldersFileTheirLaterPagesUnderTheirFirst)
{
    pages({{"a.html", "A", ""},
           {"b.html", "B", ""},
           {"s/s1.html", "S1", ""},
           {"s/s2.html", "S2", ""},
           {"s/s3.html", "S3", ""},
           {"u/only.html", "Only", ""},
           {".hidden.html", "Hidden", ""},
           {"z.txt", QString(), "A stray text file"}});
    HelpWindow &help = openHelp();
    // Folder s takes the title of its first page and holds the other two, while folder u, with a
    // single page, becomes a plain row. The hidden file is left out, and the text file goes by its
    // file name.
    EXPECT_EQ(rowTexts(help.topicsList), (QStringList{"A", "B", "S1", "  S2", "  S3", "Only", "z.txt"}));
    const QTreeWidgetItem *folder = help.topicsList->topLevelItem(2);
    EXPECT_FALSE(folder->isExpanded());
    const QPoint onFolder = help.topicsList->visualItemRect(folder).center();
    // One click leaves the folder closed; a double click opens it and the next one closes it.
    // Through all of this the row stands for the folder's first page, which stays shown.
    QTest::mouseClick(help.topicsList->viewport(), Qt::LeftButton, {}, onFolder);
    QTest::mouseDClick(help.topicsList->viewport(), Qt::LeftButton, {}, onFolder);
    EXPECT_TRUE(folder->isExpanded());
    QTest::mouseDClick(help.topicsList->viewport(), Qt::LeftButton, {}, onFolder);
    EXPECT_FALSE(folder->isExpanded());
    EXPECT_EQ(shownName(help), QStringLiteral("s1.html"));
}

// Titles are the pages' own, so a page without one, or two pages with one title, would otherwise
// make one row stand for two pages.
TEST_F(HelpWindows, UntitledAndRepeatedTitlesKeepEachPageInItsPlace)
{
    pages({{"1.html", "Same", "first"},
           {"2.html", QString(), "second, untitled"},
           {"3.html", "Same", "third"},
           {"4.html", "Last", "fourth and last"}});
    HelpWindow &help = openHelp();
    // A page without a title is listed by its file name, and the second "Same" gets a number.
    EXPECT_EQ(rowTexts(help.topicsList), (QStringList{"Same", "2.html", "Same (2)", "Last"}));
    // Each word occurs in the body of one page only, so a hit shows that the renamed row still
    // leads to its own file.
    for (const auto &[word, row, file] :
         {std::tuple{"untitled", "2.html", "2.html"}, std::tuple{"third", "Same (2)", "3.html"},
          std::tuple{"last", "Last", "4.html"}}) {
        search(help, QString::fromLatin1(word));
        EXPECT_EQ(selectedText(help), QString::fromLatin1(row)) << word;
        EXPECT_EQ(shownName(help), QString::fromLatin1(file)) << word;
    }
}

TEST_F(HelpWindows, SearchFindsAWordInAPageBodyAndGoesRound)
{
    pages(kSearchPages);
    HelpWindow &help = openHelp();
    EXPECT_FALSE(help.findButton->isEnabled()) << "nothing to find yet";
    // Each step starts from the page the one before it left shown.
    const struct {
        const char *typed; // null: Find Next
        const char *selected;
        const char *caption;
    } steps[] = {
        {"GRAPH", "Four", "Find Next"},                                   // in a child page: its folder row opens
        {nullptr, "One", "Find Next"},                                    // round to the first page
        {nullptr, "Four", "Find Next"}, {"quality", "Five", "Find Next"}, // not in the link's address
        {nullptr, "Five", "Find Next"},                                   // only in the page shown: round to it again
    };
    // A search begins after the page shown and comes to that page last. From One, "graph" passes
    // Two and Three and stops at Four. The last step proves most: from Five, "quality" goes all
    // the way round past Two, whose link address holds the word, and comes back to Five.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.typed ? step.typed : "Find Next");
        if (step.typed) {
            search(help, QString::fromLatin1(step.typed));
        } else {
            QTest::mouseClick(help.findButton, Qt::LeftButton);
        }
        EXPECT_EQ(selectedText(help), QString::fromLatin1(step.selected));
        // The selected row and the page in the viewer are set separately, so each step checks that
        // they name the same file.
        EXPECT_EQ(help.index().topics()[help.selectedTopic()].file, help.shownFile());
        EXPECT_EQ(help.findButton->text(), QString::fromLatin1(step.caption));
    }
    // Row 2 is Three, the folder's row. Finding Four opened it, and later hits elsewhere leave it
    // open.
    EXPECT_TRUE(help.topicsList->topLevelItem(2)->isExpanded());
    EXPECT_TRUE(app.prompts.messages.isEmpty());

    // Typing puts the caption back; a word found nowhere says so and leaves the page.
    QTest::keyClick(help.findEdit, Qt::Key_X);
    EXPECT_EQ(help.findButton->text(), QStringLiteral("Find"));
    search(help, QStringLiteral("nowhere"));
    EXPECT_EQ(app.prompts.messages,
              QStringList{QStringLiteral("Sorry, I couldn't find \u2018nowhere\u2019 anywhere in the help files.")});
    EXPECT_EQ(help.findButton->text(), QStringLiteral("Find"));
    EXPECT_EQ(selectedText(help), QStringLiteral("Five"));
    help.findEdit->clear();
    EXPECT_FALSE(help.findButton->isEnabled());
}

TEST_F(HelpWindows, TheSplitterFitsTheColumnsAndKeepsItsBounds)
{
    pages(kSearchPages);
    HelpWindow &help = openHelp();
    // The places below are in pixels and hold for this width only, so the test stops here if the
    // window opens at another.
    ASSERT_EQ(help.centralWidget()->width(), 800);
    EXPECT_EQ(help.topicsList->width(), 140) << "the form's own places until the splitter moves";
    EXPECT_EQ(help.hViewer->geometry().left(), 168);
    const struct {
        int windowWidth;
        int dragTo; // window x the pointer is dragged to
        int edge;   // where the splitter's left edge ends
    } drags[] = {{800, 154, 154}, {800, 40, 100}, {800, 700, 500}, {800, 260, 260}, {400, 250, 100}};
    // The left edge is held between two bounds. At width 800 a drag to 40 ends at 100 and one to
    // 700 ends at 500; at width 400 even 250 ends at 100, so the upper bound moves with the
    // window. Each drag starts where the last one left the bar.
    for (const auto &d : drags) {
        SCOPED_TRACE(d.dragTo);
        help.resize(d.windowWidth, help.height());
        QApplication::processEvents();
        QWidget *bar = help.moveBar;
        // The bar is gripped 4 pixels inside its left edge, yet that edge itself ends at the
        // pointer: a drag to 260 gives 260, not 256.
        const QPoint grip(4, bar->height() / 2);
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        const QPoint to(d.dragTo - bar->x(), grip.y());
        // Built by hand so that the move carries the left button as held down. Its position is in
        // the bar's own coordinates, hence the subtraction of bar->x() above.
        QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        // Let go at the place the bar should have reached, so that the release asks for no further
        // move.
        QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->mapFromParent(QPoint(d.edge, bar->y())));
        EXPECT_EQ(bar->x(), d.edge);
        EXPECT_EQ(help.helpOldColumn, d.edge);
        // Gaps of 15 pixels on either side of the edge and at the window's right. With the edge at
        // 154 in a width of 800, the list is 139 wide, and the right side starts at 169 and is 616
        // wide, ending at 785.
        EXPECT_EQ(help.topicsList->width(), d.edge - 15);
        EXPECT_EQ(help.LabelTopics->width(), d.edge - 15);
        for (QWidget *right : {static_cast<QWidget *>(help.hViewer), static_cast<QWidget *>(help.LabelText),
                               static_cast<QWidget *>(help.status)}) {
            EXPECT_EQ(right->x(), d.edge + 15);
            EXPECT_EQ(right->width(), d.windowWidth - d.edge - 30);
        }
        // The form's own width was 140. Once the splitter has moved, even back to about its first
        // place, the width is worked out from the edge and comes to 139.
        if (d.windowWidth == 800 && d.edge == 154) {
            EXPECT_EQ(help.topicsList->width(), 139);
        }
    }
}

TEST_F(HelpWindows, ArrowKeysGoRoundTheListAndOpenAndCloseFolders)
{
    pages(kSearchPages);
    HelpWindow &help = openHelp();
    help.topicsList->setFocus();
    // Starting on the first row, each key in turn.
    const struct {
        Qt::Key key;
        const char *selected;
        bool folderOpen;
    } keys[] = {
        {Qt::Key_Up, "Five", false},    {Qt::Key_Down, "One", false},   {Qt::Key_Down, "Two", false},
        {Qt::Key_Down, "Three", false}, {Qt::Key_Right, "Three", true}, {Qt::Key_Right, "Three", true},
        {Qt::Key_Down, "Four", true},   {Qt::Key_Up, "Three", true},    {Qt::Key_Left, "Three", false},
        {Qt::Key_Left, "Three", false},
    };
    // Up from the first row goes to the last, and Down from there back to the first. Four is
    // reached only while its folder is open, and Right on an open folder or Left on a closed one
    // changes nothing.
    for (const auto &k : keys) {
        QTest::keyClick(help.topicsList, k.key);
        EXPECT_EQ(selectedText(help), QString::fromLatin1(k.selected)) << k.key;
        EXPECT_EQ(help.index().topics()[help.selectedTopic()].file, help.shownFile()) << "its page is shown";
        EXPECT_EQ(help.topicsList->topLevelItem(2)->isExpanded(), k.folderOpen) << k.key;
    }
    // With the search field focused the keys are its own.
    help.findEdit->setFocus();
    // Left puts the cursor between a and b, so Backspace takes the a. Had the topics list acted on
    // Left, the cursor would still be at the end and "a" would remain.
    QTest::keyClicks(help.findEdit, QStringLiteral("ab"));
    QTest::keyClick(help.findEdit, Qt::Key_Left);
    QTest::keyClick(help.findEdit, Qt::Key_Backspace);
    EXPECT_EQ(help.findEdit->text(), QStringLiteral("b"));
    EXPECT_EQ(selectedText(help), QStringLiteral("Three"));
}

// A link to another help page selects its row; one to the web opens outside; one to a file
// outside the help pages is not followed.
TEST_F(HelpWindows, LinksLeadToOtherPagesAndOnlyWebLinksLeave)
{
    pages({{"1.html", "One",
            "<p><a href=\"3/b.html\">to four</a></p><p><a href=\"https://example.com/\">the web</a></p>"
            "<p><a href=\"file:///etc/passwd\">a file</a></p><p><a href=\"../outside.html\">outside</a></p>"},
           {"2.html", "Two", ""},
           {"3/a.html", "Three", ""},
           {"3/b.html", "Four", "<a href=\"../1.html\">back to one</a>"}});
    // The file really exists, so the link to it is refused for where it lies and not because
    // nothing is there.
    QFile outside(resources.filePath(QStringLiteral("outside.html")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("<title>Outside</title>not a help page");
    outside.close();
    HelpWindow &help = openHelp();
    RecordingUrlOpener urls;
    const auto clickLink = [&](const QString &text) {
        // Takes the first place where the text occurs on the page shown, so a link's text must not
        // appear earlier on that page.
        const QTextCursor at = help.hViewer->document()->find(text);
        ASSERT_FALSE(at.isNull()) << text.toStdString();
        QTextCursor middle(help.hViewer->document());
        // Aims at the middle of the link's text, where the click falls inside the link and not on
        // its border.
        middle.setPosition((at.selectionStart() + at.selectionEnd()) / 2);
        const QPoint point = help.hViewer->cursorRect(middle).center();
        QTest::mouseClick(help.hViewer->viewport(), Qt::LeftButton, {}, point);
    };
    for (const char *text : {"the web", "a file", "outside"}) {
        clickLink(QString::fromLatin1(text));
        EXPECT_EQ(shownName(help), QStringLiteral("1.html")) << text;
    }
    // Three links were clicked and one address was handed on, so the two links to files opened
    // nothing outside either.
    EXPECT_EQ(urls.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/"))});
    clickLink(QStringLiteral("to four"));
    EXPECT_EQ(shownName(help), QStringLiteral("b.html"));
    EXPECT_EQ(selectedText(help), QStringLiteral("Four"));
    EXPECT_TRUE(help.topicsList->topLevelItem(2)->isExpanded());
    // This address is relative to the page in folder 3, so "../1.html" has to be resolved from
    // there and not from the help folder.
    clickLink(QStringLiteral("back to one"));
    EXPECT_EQ(selectedText(help), QStringLiteral("One"));
}

TEST_F(HelpWindows, ClosingHidesTheWindowAndTheNextHelpShowsItAsItWas)
{
    pages(kSearchPages);
    HelpWindow &help = openHelp();
    // These words stand only in Four, a child page, so the state to be kept is not the one help
    // opens with.
    search(help, QStringLiteral("child page"));
    ASSERT_EQ(selectedText(help), QStringLiteral("Four"));
    // Becomes null if the window is deleted, which a plain pointer would not show.
    const QPointer<HelpWindow> kept(&help);
    // The close box, and File > Close.
    for (const std::function<void()> &closing : std::initializer_list<std::function<void()>>{
             [&] { EXPECT_FALSE(help.close()); }, [&] { EXPECT_TRUE(chooseMenuItem(help, "FileClose")); }}) {
        // The first way of closing has hidden the window, so it is shown again for the second.
        help.show();
        closing();
        // A window that gave itself up on closing would do so with deleteLater, which waits for
        // events to be handled. Sending those deletions now brings it out before the check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(kept);
        EXPECT_FALSE(help.isVisible());
    }
    // Pages added now are not read: the index stays as it was built.
    pages({{"0.html", "Zero", "new"}});
    HelpWindow &again = openHelp();
    EXPECT_EQ(&again, kept.data());
    EXPECT_EQ(selectedText(again), QStringLiteral("Four"));
    EXPECT_EQ(shownName(again), QStringLiteral("b.html"));
    EXPECT_EQ(again.index().position(QStringLiteral("Zero")), -1);
}

// Without its pages the window still opens and says where it looked; once they are there, the
// next help command reads them.
TEST_F(HelpWindows, MissingPagesAreSaidAndReadOnceThere)
{
    // The folder is there but has no helpfiles in it yet.
    paths::setResourcesFolder(resources.path());
    HelpWindow &help = openHelp();
    EXPECT_EQ(help.topicsList->topLevelItemCount(), 0);
    EXPECT_TRUE(help.hViewer->toPlainText().contains(HelpWindow::helpFolder()));
    help.close();
    pages(kSearchPages);
    HelpWindow &again = openHelp();
    // An index that came out empty is not kept, unlike one with pages in it. Four rows stand for
    // the five pages, as one is a child.
    EXPECT_EQ(again.topicsList->topLevelItemCount(), 4);
    EXPECT_EQ(selectedText(again), QStringLiteral("One"));
}

TEST_F(HelpWindows, PrintsThePageShownAndKeepsItsPageSetUp)
{
    pages(kSearchPages);
    HelpWindow &help = openHelp();
    QApplication::setActiveWindow(&help);
    // Answers are queued before the command that asks for them, as nobody is there to answer while
    // it runs.
    app.prompts.pageSetups.enqueue(QStringLiteral("landscape set-up"));
    EXPECT_TRUE(chooseMenuItem(help, "FilePageSetup"));
    EXPECT_EQ(help.PrinterSettings, QStringLiteral("landscape set-up"));
    app.prompts.printTo.enqueue(QString());
    EXPECT_TRUE(chooseMenuItem(help, "FilePrintPage"));
    ASSERT_EQ(app.prompts.recordings.size(), 1);
    // This short page comes out as one recording with one picture on it.
    EXPECT_EQ(app.prompts.recordings[0]->marksOf(RecordingSurface::Shape::Picture).size(), 1);
}

TEST_F(HelpWindows, QuittingClosesTheHelpWindowForGood)
{
    pages(kSearchPages);
    openHelp();
    EXPECT_TRUE(chooseMenuItem(*window, "FileQuit"));
    // Deferred deletions wait for events to be handled and the test runs no event loop, so it
    // sends them itself. After an ordinary close the window outlives this same step; after
    // quitting it must not.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(HelpWindow::existing());
}

// The library window's close box ends the program at one press while help is open, as it does
// without, and the help window goes with it.
TEST_F(HelpWindows, TheLibraryWindowsCloseBoxEndsTheProgramWhileHelpIsOpen)
{
    pages(kSearchPages);
    openHelp();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The help window answers false to its own close() because it only hides. Here true is wanted
    // at the first call, although help is still open.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(App->quitRequested());
    EXPECT_FALSE(window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(HelpWindow::existing());
}
