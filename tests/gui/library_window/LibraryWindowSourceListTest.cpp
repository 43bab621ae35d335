/*
 * Drives the library window's source list with real events and reads the results back from its
 * widgets. The fixture writes a small library and opens the window on it, and only then fetches
 * the list, so each test starts with the whole library selected. Mouse events go straight to the
 * list's inner canvas, and a choice made there is judged by what the stock list beside it then
 * shows.
 */
#include "LibraryWindowFixture.h"
#include "SourceListClicks.h"
#include "SqlHelpers.h"
#include "app/Application.h"
#include "controls/LibraryListbox.h"
#include "library_window/LibraryWindow.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A library with two portfolios and an investment portfolio, opened as at start-up.
struct LibraryWithPortfolios : LibraryWindowFixture {
    LibraryListbox *list = nullptr;

    void SetUp() override
    {
        writeLibrary({"INSERT INTO Stocks (ID, StockTicker, Name) VALUES (3, 'NWI', 'Northwind Instruments Inc')",
                      "INSERT INTO Stocks (ID, StockTicker, Name) VALUES (8, 'KSW', 'Kestrel Software Ltd')",
                      "INSERT INTO PortfolioList VALUES (5, 'Growth', '8,')",
                      "INSERT INTO PortfolioList VALUES (6, 'Dividends', '3,')",
                      "INSERT INTO InvestList VALUES (2, 'Retirement', '')"});
        start(false);
        list = sourceList();
    }

    // Sends one event in the canvas's own coordinates. A gesture takes several calls: the press
    // and the moves pass the left button as held, and the release passes none.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held)
    {
        QWidget *canvas = list->LibraryList;
        QMouseEvent event(type, at, canvas->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    }

    QStringList listed() const
    {
        QStringList rows;
        const QAbstractItemModel *stocks = libraryForm::stockList(App->libraryWindow())->model();
        for (int i = 0; i < stocks->rowCount(); ++i)
            rows.append(stocks->index(i, 0).data().toString());
        return rows;
    }
};

} // namespace

TEST_F(LibraryWithPortfolios, SourceRowsCarryTagsAndPictures)
{
    ASSERT_EQ(list->ListCount(), 4);
    struct Case {
        int row;
        // An investment portfolio's tag is its ID with an i added, so InvestList's row 2 gives 2i
        // and cannot be mistaken for an ID of PortfolioList.
        QString text, tag;
    } cases[] = {{0, "Stock Library", ""}, {1, "Growth", "5"}, {2, "Dividends", "6"}, {3, "Retirement", "2i"}};
    for (const auto &c : cases) {
        EXPECT_EQ(list->List(c.row), c.text);
        EXPECT_EQ(list->rowTag(c.row).toString(), c.tag);
        EXPECT_EQ(list->rowPicture(c.row).size(), QSize(16, 16)) << c.text.toStdString();
    }
    EXPECT_NE(list->rowPicture(0), list->rowPicture(1));
    EXPECT_NE(list->rowPicture(1), list->rowPicture(3));
    EXPECT_EQ(list->rowPicture(1), list->rowPicture(2));
    EXPECT_EQ(list->SelectedIndex(), 0);
    EXPECT_EQ(list->HeaderText(), QStringLiteral("Source"));
}

TEST_F(LibraryWithPortfolios, ClickingAPortfolioShowsItsStocks)
{
    // With the library row selected both stocks show in alphabetical order, although KSW has the
    // higher ID.
    EXPECT_EQ(listed(), QStringList({"KSW", "NWI"}));
    // The height is 19 + 36 + 5 = 60, which must fall in row 2, Dividends.
    const QPoint dividends(30, 19 + 2 * 18 + 5);
    mouse(QEvent::MouseButtonPress, dividends, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, dividends, Qt::NoButton);
    EXPECT_EQ(list->SelectedIndex(), 2);
    EXPECT_EQ(listed(), QStringList({"NWI"}));
}

TEST_F(LibraryWithPortfolios, ColumnIsDraggedWiderButNeverBelow120)
{
    const int edge = list->width() - 2;
    mouse(QEvent::MouseButtonPress, {edge, 100}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {edge - 30, 100}, Qt::LeftButton);
    EXPECT_EQ(list->width(), 120);
    // The pointer goes 40 to the right of the last move, and the width grows by the same 40, from
    // 120 to 160.
    mouse(QEvent::MouseMove, {edge + 10, 100}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {edge + 10, 100}, Qt::NoButton);
    EXPECT_EQ(list->width(), 160);
    // The lists start beside the column and still end at the window's right edge.
    const QRect stocks(
        libraryForm::stockList(App->libraryWindow())->mapTo(App->libraryWindow()->centralWidget(), QPoint()),
        libraryForm::stockList(App->libraryWindow())->size());
    EXPECT_GT(stocks.left(), list->geometry().right());
    EXPECT_GE(stocks.right(), App->libraryWindow()->contentSize().width() - 1);
}

TEST_F(LibraryWithPortfolios, ClosingTheWindowCommitsAnOpenRenaming)
{
    QList<QString> renamed;
    // The row's text is read as the signal arrives, so the new name must already be in the list by
    // then. A second commit would add a second entry.
    QObject::connect(list, &LibraryListbox::RowTextChanged, [&](int row) { renamed.append(list->List(row)); });
    doubleClickSourceRow(list, 1);
    ASSERT_TRUE(list->isEditing());
    list->rowEditField->setText(QStringLiteral("Value"));
    App->libraryWindow()->close();
    EXPECT_EQ(renamed, QList<QString>{QStringLiteral("Value")});
}
