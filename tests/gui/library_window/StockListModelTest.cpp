#include "LibraryWindowFixture.h"
#include "SqlHelpers.h"
#include "app/Application.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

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
    held.name = QStringLiteral("Zed Orbit");
    EXPECT_TRUE(list->updateRow(held));
    EXPECT_FALSE(rowOf(list, "T02"));
    EXPECT_TRUE(list->rows()->setStudyDate(7, QStringLiteral("6/30/2026")));
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(search, Qt::Key_Backspace);
    EXPECT_EQ(list->model()->rowCount(), 30);
    EXPECT_EQ(rowOf(list, "T02").row, 29) << "last by name";
    EXPECT_EQ(rowOf(list, "T07").text(StockList::StudyDate), "6/30/2026");
    window->UpdateLibraryList();
    EXPECT_EQ(list->model()->rowCount(), 30);
}
