/*
 * Opens the real library window against a prepared preferences folder or database and checks its
 * geometry, then checks the stock list's column widths on lists built directly. The window tests
 * write their files first, call Event_Open, let pending events run and then read positions, since
 * sizes are settled by events. The arrangement checks go through one helper that maps the controls
 * into the coordinates of the central widget, so they can be repeated after a resize. The width
 * tests compare the list's own override of sizeHintForColumn with the QTreeView measure it
 * replaces.
 */
#include "AppState.h"
#include "LibraryWindowFixture.h"
#include "SqlHelpers.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "app/TextFile.h"
#include "controls/LibraryListbox.h"
#include "library_window/LibraryWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The control must live in a LibraryWindow, because the cast is unchecked, and under its central
// widget, because mapTo needs an ancestor. The result shares its origin with contentSize(), so the
// two can be compared directly.
QRect onForm(const QWidget *control)
{
    const auto *window = static_cast<const LibraryWindow *>(control->window());
    return {control->mapTo(window->centralWidget(), QPoint()), control->size()};
}

// The arrangement the form keeps at every size: the source column down the left, the two lists
// sharing the rest below the ticker and search strip, the status labels along the bottom.
void expectFormArranged(const LibraryWindow &window)
{
    const QSize content = window.contentSize();
    // Both lists are measured although one of them may be hidden, so a hidden list has to be kept
    // in place too.
    const QRect source = onForm(libraryForm::sourceList(&window)), stocks = onForm(libraryForm::stockList(&window)),
                holdings = onForm(libraryForm::holdingsList(&window)),
                ticker = onForm(libraryForm::tickerField(&window)), fetch = onForm(libraryForm::fetchButton(&window)),
                search = onForm(libraryForm::searchField(&window)), status = onForm(libraryForm::bottomStatus(&window));
    EXPECT_EQ(source.topLeft(), QPoint(0, 0));
    EXPECT_GE(source.bottom(), stocks.bottom() - 1);
    // QRect::right() and bottom() are the last pixel inside, left + width - 1. A column 200 wide
    // at 0 has right() 199, its neighbour starts at 200, and this check still accepts 199, an
    // overlap of one pixel, as rounding slack.
    EXPECT_GT(stocks.left(), source.right() - 1);
    EXPECT_LE(std::abs(stocks.left() - holdings.left()), 2);
    EXPECT_LE(std::abs(stocks.width() - holdings.width()), 2);
    EXPECT_EQ(stocks.top(), holdings.top());
    EXPECT_EQ(stocks.height(), holdings.height());
    // A list flush with a content 900 wide has right() 899, and 898 still passes.
    EXPECT_GE(stocks.right(), content.width() - 2) << "the lists reach the right edge";
    for (const QRect &above : {ticker, fetch, search})
        EXPECT_LT(above.bottom(), stocks.top()) << "the strip above the lists";
    EXPECT_GE(fetch.left(), ticker.right());
    EXPECT_LE(search.right(), content.width());
    EXPECT_GE(status.top(), stocks.bottom());
    EXPECT_LE(status.bottom(), content.height() - 1);
    EXPECT_TRUE(libraryForm::bottomStatus(&window)->isVisible());
}

} // namespace

TEST(LibraryWindowForm, OpensAtTheRememberedSizeWithTheFormInProportion)
{
    // The last three files fall back in two ways: a zero or a missing height gives the design size
    // of 900 by 675, while 500 by 400 is a complete size but too small, and is raised to the
    // minimum of 795 by 580.
    const struct {
        const char *file; // nullptr: no window-size file
        QSize content;
    } cases[] = {
        {nullptr, {900, 675}},    {"1200\r\n800\r\n", {1200, 800}}, {"1200\r\n0\r\n", {900, 675}},
        {"1200\r\n", {900, 675}}, {"500\r\n400\r\n", {795, 580}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        FreshApp app;
        if (c.file) {
            // The file has to be in place before Event_Open, after which the opened window is
            // expected to have its size.
            QDir().mkpath(paths::preferencesFolder());
            ASSERT_TRUE(textfile::writeAll(paths::windowSizeFile(), c.file));
        }
        App->Event_Open();
        ASSERT_TRUE(App->libraryWindow());
        LibraryWindow &window = *App->libraryWindow();
        QApplication::processEvents();
        EXPECT_EQ(window.windowTitle(), "Stock Analysis Library");
        EXPECT_EQ(window.contentSize(), c.content);
        expectFormArranged(window);
        // Texts grow and shrink with the window.
        const qint64 designText = window.record(libraryForm::stockList(&window))->TextSize();
        const qint64 text = libraryForm::stockList(&window)->font().pointSize();
        // Text grows when both dimensions exceed the design size but shrinks when either falls
        // below it. At 1200 by 800 the first condition holds, at 795 by 580 the second, and at 900
        // by 675 neither, so there the two sizes must be equal.
        EXPECT_EQ(text > designText, c.content.width() > 900 && c.content.height() > 675);
        EXPECT_EQ(text < designText, c.content.width() < 900 || c.content.height() < 675);
        EXPECT_TRUE(libraryForm::holdingsList(&window)->isHidden());
        for (QWidget *waiting : {static_cast<QWidget *>(libraryForm::progressWheel(&window)),
                                 static_cast<QWidget *>(libraryForm::matchList(&window)),
                                 static_cast<QWidget *>(libraryForm::workingNote(&window))})
            EXPECT_TRUE(waiting->isHidden()) << waiting->objectName().toStdString();
        EXPECT_EQ(libraryForm::workingNote(&window)->text(), "Working, please wait...");

        // Made as small as it goes and back, the form follows.
        window.resize(100, 100);
        QApplication::processEvents();
        EXPECT_EQ(window.contentSize(), QSize(795, 580));
        expectFormArranged(window);
        // The growth is added to the size just reached, so the form is laid out again from its
        // smallest state.
        window.resize(window.size() + QSize(400, 300));
        QApplication::processEvents();
        expectFormArranged(window);
    }
}

// At the design size, large amounts and full dates show whole: the name column gives way.
TEST(LibraryWindowForm, FiguresAndDatesShowWholeAtTheDesignSize)
{
    FreshApp app;
    QDir().mkpath(QFileInfo(paths::defaultLibraryFile()).absolutePath());
    {
        QSqlDatabase db = openTestDatabase(paths::defaultLibraryFile(), "form-figures-make");
        // The amounts are long on purpose, and the list entry '7,' refers to the investment with
        // ID 7, so the portfolio has one holding to show.
        execAll(db, olderLibraryTables() +
                        QStringList{
                            "INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate) "
                            "VALUES (1, 'AU:BHPX', 'Broken Hill Proprietary', '12/31/2025', '12345.67', '12/31/2025')",
                            "INSERT INTO Investments VALUES (7, 'AU:BHPX', 'Broken Hill', '12500', '98.7654', "
                            "'99.99', '12/31/2025', '1')",
                            "INSERT INTO InvestList VALUES (4, 'Retirement', '7,')"});
        // The handle is let go before the connection is closed by name, since Qt warns about
        // removing a connection that a QSqlDatabase still uses.
        db = QSqlDatabase();
        closeTestDatabase("form-figures-make");
    }
    App->Event_Open();
    ASSERT_TRUE(App->libraryWindow());
    LibraryWindow &window = *App->libraryWindow();
    // The widths below are promised for the design size, so another opening size ends the test
    // here.
    ASSERT_EQ(window.contentSize(), QSize(900, 675));
    for (int source : {0, 1}) {
        // Source 0 shows the stock list and source 1 the holdings, and the visibility check
        // confirms the switch before widths are read.
        libraryForm::sourceList(&window)->setSelectedIndex(source);
        QApplication::processEvents();
        QTreeView *list = source == 0 ? static_cast<QTreeView *>(libraryForm::stockList(&window))
                                      : libraryForm::holdingsList(&window);
        ASSERT_TRUE(list->isVisible());
        ASSERT_EQ(list->model()->rowCount(), 1);
        for (int column = 0; column < list->model()->columnCount(); ++column) {
            // Column 1 is the name, which may be cut short to make room for the others.
            if (list->isColumnHidden(column) || column == 1)
                continue;
            // QTreeView redeclares sizeHintForColumn as protected, so the call goes through the
            // base class, where it is public; being virtual, it still reaches the list's own
            // version.
            EXPECT_GE(list->columnWidth(column), static_cast<QAbstractItemView *>(list)->sizeHintForColumn(column))
                << list->objectName().toStdString() << " column " << column << " "
                << list->model()->index(0, column).data().toString().toStdString();
        }
    }
}

// The stock list measures each repeated text once; the widths it fits must be those the list's own
// measure gives, for the rows it has now.
TEST(LibraryWindowForm, StockListColumnsFitTheirTextsAsTheListMeasuresThem)
{
    FreshApp app;
    // The qualified call skips the StockList override and gives the plain QTreeView measure as the
    // reference. It takes a derived class because that function is protected.
    struct Measured : StockList {
        int listsOwn(int column) const { return QTreeView::sizeHintForColumn(column); }
    } list;
    list.resize(700, 300);
    QVector<library::StockRow> rows;
    for (int i = 0; i < 60; ++i) {
        library::StockRow row;
        row.id = i + 1;
        // Texts that repeat are mixed with texts that differ: nine rows share WWWW, and row 41
        // alone has the long date, so missing a single row would show in the width.
        row.ticker = i % 7 == 0 ? QStringLiteral("WWWW") : QStringLiteral("T%1").arg(i);
        row.name = QStringLiteral("Company %1").arg(i);
        row.updateDate = i == 41 ? QStringLiteral("12/31/2025") : QStringLiteral("1/2/2025");
        row.price = i % 2 ? QStringLiteral("9.50") : QStringLiteral("1,234.5%1").arg(i % 10);
        row.upDown = QStringLiteral("99.9+");
        rows.append(row);
    }
    list.fill(rows);
    list.show();
    QApplication::processEvents();
    const auto expectOwnMeasure = [&list](const char *when) {
        for (int column = 0; column < StockList::StudyDateKey; ++column)
            EXPECT_EQ(list.sizeHintForColumn(column), list.listsOwn(column)) << when << " column " << column;
    };
    expectOwnMeasure("filled");
    // The rows shown fifth and sixth take a quote; IDs count the rows from 1.
    library::StockRow quoted = rows[list.stockId(5) - 1], other = rows[list.stockId(6) - 1];
    // This becomes the longest price, so the column has to widen. Clearing the other row's upDown
    // leaves 59 rows with the same text, so that width must stay.
    quoted.price = QStringLiteral("123,456,789.00");
    other.upDown.clear();
    ASSERT_TRUE(list.updateRow(quoted));
    ASSERT_TRUE(list.updateRow(other));
    expectOwnMeasure("after a quote");
    list.verticalScrollBar()->setValue(30);
    // Widths remembered from the smaller font would be wrong now, so the list has to measure its
    // texts again.
    list.setFont(QFont(list.font().family(), list.font().pointSize() + 4));
    expectOwnMeasure("scrolled, larger text");
}

// With more rows than the list's own measure takes, which it takes hangs on the rows shown and
// their order: the widths fitted must follow a scroll, a sort and a change of rows as it does.
TEST(LibraryWindowForm, StockListColumnsFitTheRowsTheListsOwnMeasureTakesWhereverItIsScrolled)
{
    FreshApp app;
    struct Measured : StockList {
        int listsOwn(int column) const { return QTreeView::sizeHintForColumn(column); }
    };
    // Short figures but in two rows, so the widths show which rows were measured.
    QVector<library::StockRow> rows;
    // Row 28 lies beyond the first 24 rows but just above row 31, and row 89 is the last, so the
    // scroll positions below bring different rows into the measure.
    for (int i = 0; i < 90; ++i) {
        library::StockRow row;
        row.id = i + 1;
        row.ticker = QStringLiteral("T%1").arg(i, 2, 10, QChar(u'0'));
        row.name = QStringLiteral("Company %1").arg(i);
        const bool wide = i == 28 || i == 89;
        row.price = wide ? QStringLiteral("123,456,789.00") : QStringLiteral("9.50");
        row.upDown = wide ? QStringLiteral("888.8888") : QStringLiteral("3.2");
        rows.append(row);
    }
    const struct {
        const char *when;
        int scrollTo; // the first row shown; -1: the bottom
        bool sorted;  // by price, largest first
        bool renamed; // a row's name changed once scrolled
    } cases[] = {
        {"at the top", 0, false, false},
        {"scrolled down", 31, false, false},
        {"scrolled down, a row renamed", 31, false, true},
        {"at the bottom, a row renamed", -1, false, true},
        {"sorted by price", 0, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        Measured list;
        list.resize(700, 260);
        // This is how many rows QTreeView measures for a column. The default of 1000 would take in
        // all 90, and scrolling would make no difference.
        list.header()->setResizeContentsPrecision(24);
        list.fill(rows);
        list.show();
        QApplication::processEvents();
        ASSERT_LT(list.indexAt(QPoint(0, list.viewport()->height() - 1)).row(), 20) << "fewer rows shown than measured";
        // Sorting comes before scrolling, so the scroll position refers to the new order, in which
        // the two large prices come first.
        if (c.sorted)
            list.sortByColumn(StockList::Price, Qt::DescendingOrder);
        if (c.scrollTo < 0)
            list.scrollToBottom();
        else
            list.scrollTo(list.model()->index(c.scrollTo, 0), QAbstractItemView::PositionAtTop);
        QApplication::processEvents();
        if (c.renamed) {
            // IDs were given as i + 1, so the ID less one finds the row. The name changes but the
            // figures do not, so the update must leave the two measured columns agreeing with the
            // scroll position.
            library::StockRow renamed = rows[list.stockId(0) - 1];
            renamed.name = QStringLiteral("Renamed");
            ASSERT_TRUE(list.updateRow(renamed));
        }
        for (int column : {int(StockList::Price), int(StockList::UpDown)})
            EXPECT_EQ(list.sizeHintForColumn(column), list.listsOwn(column)) << "column " << column;
    }
}
