// A library row whose texts run to millions of characters: the lists, titles and fields show a
// bounded part of each, so the windows answer at once, and nothing stored is cut.
#include "Controls.h"
#include "LibraryWindowFixture.h"
#include "MenuCommands.h"
#include "SourceListClicks.h"
#include "SqlHelpers.h"
#include "StudyFixtures.h"
#include "StudyWindows.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "controls/LibraryListbox.h"
#include "library/LibraryDatabase.h"
#include "library/PortfolioRecords.h"
#include "library/StudyRecords.h"
#include "library_window/HoldingsList.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"
#include "text/ShownText.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace line = study::line;

namespace {

// Large enough that laying out the whole of a text on every paint shows, small enough to be quick
// where only a bounded part is laid out.
const QString kName = QString(1'000'000, u'N');
// The long texts are made of different letters and mostly differ in length, so one stored in the
// place of another shows up in the length checks.
const QString kTicker = QString(200'000, u'T');
const QString kPortfolio = QString(200'000, u'P');
const QString kNotes = QString(2'000'000, u'n');

// Builds a library with one study, one ordinary portfolio and one investment portfolio, both
// holding that study, so the long name and ticker appear in the stock list and in the holdings
// list.
struct HugeTexts : LibraryWindowFixture {
    void SetUp() override
    {
        // The library's own functions write the rows here, as the tests need a real study text and
        // the links between the tables.
        writeLibrary([](QSqlDatabase &db) {
            QSqlError error;
            ASSERT_TRUE(library::createTables(db, &error));
            study::StudyLines lines;
            // Starts from a complete sample study and swaps three of its lines, so the study
            // window later opens a text that is valid but for its size.
            study::splitText(sampleStudy("steady-grower"), lines);
            lines[line::StudyCompanyName] = kName;
            lines[line::TickerSymbol] = kTicker;
            lines[line::PreparedBy] = kTicker;
            library::StudyColumns columns;
            columns.ticker = kTicker;
            columns.name = kName;
            columns.ssg = study::serialise(lines);
            columns.notes = kNotes;
            // No ID is passed, so the study goes in as a new row; the outcome is checked because
            // the later steps use the new ID.
            const auto saved = library::saveStudy(db, std::nullopt, columns);
            ASSERT_EQ(saved.outcome, library::SaveOutcome::Inserted);
            const qint64 stockId = saved.id;
            const auto portfolio = library::newPortfolio(db, library::PortfolioKind::Portfolio);
            ASSERT_TRUE(portfolio.ok);
            ASSERT_TRUE(library::renamePortfolio(db, QString::number(portfolio.id), kPortfolio).ok);
            ASSERT_TRUE(library::addStockToPortfolio(db, portfolio.id, stockId).ok);
            const auto holdings = library::newPortfolio(db, library::PortfolioKind::Investments);
            ASSERT_TRUE(holdings.ok);
            // The i after the number tells an investment portfolio's ID from an ordinary one's: 1
            // and 1i can both exist, and without the letter the other portfolio would be renamed.
            ASSERT_TRUE(library::renamePortfolio(db, QString::number(holdings.id) + u'i', QStringLiteral("Held")).ok);
            ASSERT_TRUE(library::addHolding(db, holdings.id, stockId).ok);
        });
        // A fatal failure inside a called function ends only that function, so it has to be passed
        // on here to stop the test.
        ASSERT_NO_FATAL_FAILURE(start());
    }

    // Clears away a study window that a failed assertion left open, without storing its changes.
    void TearDown() override { closeStudyWindowsUnsaved(); }

    // Checks the display text of the cells, which is what the view lays out on a paint.
    static void expectShownBounded(const QAbstractItemModel *model)
    {
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                EXPECT_LE(model->index(row, column).data().toString().size(), text::kShownInLine)
                    << "row " << row << ", column " << column;
    }

    static library::StoredStudy stored()
    {
        // The library is new and holds one study, so its ID is 1. A failed read is reported and
        // gives an empty study, which lets the caller's comparisons fail in the ordinary way.
        const auto read = library::readStudy(App->libraryDb(), 1);
        EXPECT_TRUE(read);
        return read.value_or(library::StoredStudy{});
    }

    // What the library file holds of the row and its portfolios, read on a connection of its own.
    static void expectStoredWhole()
    {
        // A second connection sees what has been written to the file, not what the window keeps in
        // memory.
        QSqlDatabase db = openTestDatabase(paths::defaultLibraryFile(), "huge-check");
        // SQL counts the characters, so millions of them need not be fetched. Comparing with a
        // list of one entry also shows that no second row came into being.
        EXPECT_EQ(rowsOf(db, "SELECT length(Name), length(StockTicker), length(Notes) FROM Stocks"),
                  QStringList{QStringLiteral("%1|%2|%3").arg(kName.size()).arg(kTicker.size()).arg(kNotes.size())});
        EXPECT_EQ(rowsOf(db, "SELECT length(PortfolioName) FROM PortfolioList"),
                  QStringList{QString::number(kPortfolio.size())});
        EXPECT_EQ(rowsOf(db, "SELECT length(Name), length(StockTicker) FROM Investments"),
                  QStringList{QStringLiteral("%1|%2").arg(kName.size()).arg(kTicker.size())});
        // The name and ticker are stored twice, in columns and inside the study text, and either
        // copy could be cut, so the lines are measured too.
        study::StudyLines lines;
        study::splitText(rowsOf(db, "SELECT SSG FROM Stocks").value(0), lines);
        EXPECT_EQ(lines[line::StudyCompanyName].size(), kName.size());
        EXPECT_EQ(lines[line::TickerSymbol].size(), kTicker.size());
        // Drops the handle first, because Qt warns about closing a connection that a QSqlDatabase
        // object still refers to.
        db = QSqlDatabase();
        closeTestDatabase("huge-check");
    }
};

} // namespace

// Paints the lists, then opens a holding's name and the portfolio's name for editing and leaves
// both with Return. The danger is an editor that holds only the shown part and writes it back over
// the whole.
TEST_F(HugeTexts, TheListsShowABoundedPartAndAnUntouchedEditKeepsTheWhole)
{
    StockList *stocks = stockList();
    ASSERT_EQ(stocks->model()->rowCount(), 1);
    expectShownBounded(stocks->model());
    // Rendering to a pixmap forces a real paint, which is where laying out the full text would
    // cost time.
    stocks->grab();
    sourceList()->grab();

    selectSource(kPortfolio);
    ASSERT_EQ(stocks->model()->rowCount(), 1);
    stocks->grab();

    selectSource(QStringLiteral("Held"));
    HoldingsList *held = holdingsList();
    ASSERT_EQ(held->model()->rowCount(), 1);
    expectShownBounded(held->model());
    held->grab();
    // A click opens the name's cell; Return leaves it as it was.
    const QModelIndex name = held->model()->index(0, HoldingsList::Name);
    QTest::mouseClick(held->viewport(), Qt::LeftButton, {}, held->visualRect(name).center());
    auto *editor = held->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    // Nothing was typed, so Return must leave the stored name of 1,000,000 characters alone.
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    if (auto *next = held->findChild<QLineEdit *>())
        QTest::keyClick(next, Qt::Key_Escape);
    // The portfolio's name, opened for renaming and left with Return, stays whole.
    LibraryListbox *sources = sourceList();
    for (int row = 0; row <= sources->LastIndex(); ++row) {
        if (sources->List(row) == kPortfolio)
            doubleClickSourceRow(sources, row);
    }
    ASSERT_TRUE(sources->isEditing());
    QTest::keyClick(sources->rowEditField, Qt::Key_Return);
    bool listed = false;
    for (int row = 0; row <= sources->LastIndex(); ++row)
        listed = listed || sources->List(row) == kPortfolio;
    // The list must still give back the full name of 200,000 characters, not the part it paints.
    EXPECT_TRUE(listed);

    // Quits by the shortcut before the file is read, so anything written on the way out is checked
    // as well.
    QTest::keyClick(stockList(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(App->quitRequested());
    EXPECT_FALSE(window->isVisible());
    expectStoredWhole();
}

TEST_F(HugeTexts, TheStudyWindowShowsABoundedPartAndASaveKeepsTheWhole)
{
    // The row is found by the shortened ticker, since that is the text the list shows.
    doubleClick(stockList(), text::shownInLine(kTicker));
    ssWindow *w = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !studyWindows().isEmpty(); }, 5000));
    w = studyWindows().constFirst();
    EXPECT_LE(w->windowTitle().size(), text::kShownInLine + 1);
    for (const char *name : {"efCompanyName", "efTickerSymbol", "efPreparer"}) {
        auto *field = control<QLineEdit>(w, name);
        EXPECT_LE(field->text().size(), text::kShownInField) << name;
        // A field that shows only a part must take no typing, or the part would become the whole
        // line at the next save.
        EXPECT_TRUE(field->isReadOnly()) << name;
    }
    auto *notes = control<QPlainTextEdit>(w, "efNotes");
    EXPECT_LE(notes->toPlainText().size(), text::kShownInField);
    EXPECT_TRUE(notes->isReadOnly());
    w->grab();

    // Typing elsewhere, then saving, writes the long texts back whole.
    auto *industry = control<QLineEdit>(w, "efIndustry");
    QTest::mouseClick(industry, Qt::LeftButton);
    industry->selectAll();
    QTest::keyClicks(industry, "Tools");
    QTest::keyClick(industry, Qt::Key_Tab);
    // A save with the focus in a field shown in part stores the field's whole line.
    QTest::mouseClick(control<QLineEdit>(w, "efPreparer"), Qt::LeftButton);
    // The preparer's field has the focus and holds only the beginning of its line, so the save has
    // to take the line from the study and not from the field.
    ASSERT_TRUE(chooseMenuItem(*w, "SaveToLibrary"));
    EXPECT_TRUE(app.prompts.questions.isEmpty()) << app.prompts.questions.join(u'|').toStdString();
    study::StudyLines lines;
    study::splitText(stored().ssg, lines);
    EXPECT_EQ(lines[line::StudyIndustry], "Tools");
    // The preparer was given the ticker's text in SetUp, hence the ticker's length.
    EXPECT_EQ(lines[line::PreparedBy].size(), kTicker.size());
    expectStoredWhole();
    w->close();
}
