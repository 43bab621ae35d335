#include "LibraryWindowFixture.h"
#include "SqlHelpers.h"
#include "app/Application.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

// The stock list's model keeps the promises every model makes to its views, checked by the
// toolkit's own tester (a broken promise ends the run) at each step a user takes.
struct StockListModelChecks : LibraryWindowFixture {
    void clickHeader(int column)
    {
        QHeaderView *header = stockList()->header();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
};

} // namespace

TEST_F(StockListModelChecks, AFillASearchASortATickAndARefreshKeepTheModelSound)
{
    const char *names[] = {"Orbit Labs", "Corvid Inc", "Alder Foods", "Borealis Mining", "Norton Co"};
    writeLibrary([&](QSqlDatabase &db) {
        execAll(db, olderLibraryTables());
        QSqlQuery query(db);
        query.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate) VALUES (?,?,?,?,?,?)");
        for (int id = 1; id <= 30; ++id) {
            for (const QVariant &v : QVariantList{id, QStringLiteral("T%1").arg(id, 2, 10, QLatin1Char('0')),
                                                  QStringLiteral("%1 %2").arg(QLatin1String(names[id % 5])).arg(id),
                                                  QStringLiteral("%1/1/2025").arg(id % 12 + 1),
                                                  QString::number(id * 37 % 50), QStringLiteral("1/2/2026")})
                query.addBindValue(v);
            ASSERT_TRUE(query.exec());
        }
    });
    start();
    StockList *list = stockList();
    QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(list->model()->rowCount(), 30);

    // A sort keeps the selected row selected wherever it goes.
    clickListRow(list, "T07");
    clickHeader(StockList::Price);
    clickHeader(StockList::StudyDate);
    EXPECT_EQ(list->selectedRows(), QVector<int>{rowOf(list, "T07").row});
    tick(list, "T12");
    EXPECT_EQ(window->tickedStocks(), QVector<qint64>{12});

    // Keys typed and taken back: rows go and come, and a key that changes nothing keeps them.
    QLineEdit *search = searchField();
    search->setFocus();
    QTest::keyClicks(search, "or");
    EXPECT_EQ(list->model()->rowCount(), 24) << "Orbit, Corvid, Borealis and Norton";
    QTest::keyClicks(search, "t");
    EXPECT_EQ(list->model()->rowCount(), 6) << "Norton";
    QTest::keyClick(search, Qt::Key_Backspace);
    clickHeader(StockList::Name);
    tick(list, "T01");

    // A refresh of one row, shown or held back by the search, and a whole refill.
    const auto stored = [](qint64 id) { return *library::stockRow(App->libraryDb(), id, QString()); };
    library::StockRow moved = stored(1); // Corvid: shown
    moved.name = QStringLiteral("Aardvark Orbit");
    EXPECT_TRUE(list->updateRow(moved));
    EXPECT_EQ(rowOf(list, "T01").row, 0) << "first by name";
    EXPECT_EQ(rowOf(list, "T01").checkState(), Qt::Checked);
    library::StockRow held = stored(2); // Alder: held back
    held.name = QStringLiteral("Zed Mills");
    EXPECT_TRUE(list->updateRow(held));
    EXPECT_FALSE(rowOf(list, "T02"));
    held.name = QStringLiteral("Zed Orbit");
    EXPECT_TRUE(list->updateRow(held));
    EXPECT_EQ(rowOf(list, "T02").row, 24) << "matched by the search, last by name";
    EXPECT_TRUE(list->rows()->setStudyDate(7, QStringLiteral("6/30/2026")));
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(search, Qt::Key_Backspace);
    EXPECT_EQ(list->model()->rowCount(), 30);
    EXPECT_EQ(rowOf(list, "T02").row, 29) << "last by name";
    EXPECT_EQ(rowOf(list, "T07").text(StockList::StudyDate), "6/30/2026");
    window->UpdateLibraryList();
    EXPECT_EQ(list->model()->rowCount(), 30);
}

namespace {

// Rows enough for the large-list ways of sorting and measuring: many equal cells, numbers of both
// signs and with separators, dates of every length, a few wide figures, and half of the rows with
// the ticker key their reading makes.
QVector<library::StockRow> manyRows(int count)
{
    const QStringList numbers = {"-1.5", "2", "1,200", "0", "-0", "", "x", "99.9+", "-20", "3.25"};
    const QStringList dates = {"1/2/2025", "12/1/2024", "3/15/2025", "", "1/2/2025", "2/30/2023", "10/10/2010"};
    const QStringList names = {"beta", "Alpha", "alpha", "Gamma \u00C4", "delta", "Beta"};
    QVector<library::StockRow> rows;
    for (int i = 0; i < count; ++i) {
        library::StockRow row;
        row.id = i + 1;
        row.ticker = QChar(u'A' + i % 7) + (i % 3 ? QString() : QStringLiteral("longer"));
        row.name = names[i % names.size()] + QString(i % 11, u'w');
        row.updateDate = dates[i % dates.size()];
        row.price = i % 397 == 5 ? QStringLiteral("1,234,567,890.00") : numbers[i % numbers.size()];
        row.priceDate = dates[(i / 3) % dates.size()];
        row.upDown = numbers[(i / 7) % numbers.size()];
        if (i % 2)
            row.tickerKey = library::textSortKey(row.ticker);
        rows.append(row);
    }
    return rows;
}

const QString &cellOf(const library::StockRow &row, int column)
{
    switch (column) {
    case StockList::Ticker:
        return row.ticker;
    case StockList::Name:
        return row.name;
    case StockList::StudyDate:
        return row.updateDate;
    case StockList::Price:
        return row.price;
    case StockList::QuoteDate:
        return row.priceDate;
    default:
        return row.upDown;
    }
}

} // namespace

// A large list filled in each column's order either way orders the rows as its cells compare,
// equal cells in the order read, as a comparison sort of the same rows does; so does each refill
// with fewer or more rows, which sorts in the room the last fill left.
TEST(StockListSort, ALargeListSortsEachColumnAsItsCellsCompare)
{
    const QVector<library::StockRow> all = manyRows(700);
    StockList list;
    QAbstractItemModelTester tester(list.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.fill(all);
    for (int column : {StockList::Ticker, StockList::Name, StockList::StudyDate, StockList::Price, StockList::QuoteDate,
                       StockList::UpDown}) {
        const auto less = [column](const library::StockRow &a, const library::StockRow &b) {
            switch (StockList::kindOf(column)) {
            case StockList::Kind::Number:
                return library::numberLess(cellOf(a, column), cellOf(b, column));
            case StockList::Kind::Date:
                return library::dateLess(cellOf(a, column), cellOf(b, column));
            case StockList::Kind::Text:
                break;
            }
            return cellOf(a, column).compare(cellOf(b, column), Qt::CaseInsensitive) < 0;
        };
        for (const auto &[order, count] : {std::pair{Qt::AscendingOrder, 700}, std::pair{Qt::AscendingOrder, 260},
                                           std::pair{Qt::DescendingOrder, 700}, std::pair{Qt::DescendingOrder, 300}}) {
            // A fill in that order: equal cells stand as read.
            const QVector<library::StockRow> rows = all.mid(0, count);
            list.sortByColumn(column, order);
            list.fill(rows);
            QVector<library::StockRow> expected = rows;
            std::stable_sort(expected.begin(), expected.end(), [&](const auto &a, const auto &b) {
                return order == Qt::AscendingOrder ? less(a, b) : less(b, a);
            });
            QVector<qint64> want, shown;
            for (const library::StockRow &row : expected)
                want.append(row.id);
            for (int row = 0; row < list.model()->rowCount(); ++row)
                shown.append(list.stockId(row));
            EXPECT_EQ(shown, want) << "column " << column << (order == Qt::AscendingOrder ? " up" : " down") << ", "
                                   << count << " rows";
        }
    }
}

// The widths the list measures for its columns are those the view's own measure gives, wherever
// the list is scrolled.
TEST(StockListSort, TheListMeasuresItsColumnsAsTheViewDoes)
{
    struct Measured : StockList {
        int viewsOwn(int column) const { return QTreeView::sizeHintForColumn(column); }
    } list;
    list.resize(900, 400);
    list.show();
    list.fill(manyRows(3000));
    QScrollBar *bar = list.verticalScrollBar();
    for (int at : {0, bar->maximum() / 2, bar->maximum()}) {
        bar->setValue(at);
        for (int column = StockList::Ticker; column < StockList::StudyDateKey; ++column)
            EXPECT_EQ(list.sizeHintForColumn(column), list.viewsOwn(column))
                << "column " << column << " scrolled to " << at;
    }
}
