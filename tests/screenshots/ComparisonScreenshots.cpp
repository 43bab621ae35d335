/*
 * Builds a library database directly in SQL, then lets the application open it and works through
 * its windows by menu, check box and toolbar. The five sample files are reused in turn for all the
 * rows, with ticker, price and worksheet results overwritten so that the rows differ. Printing
 * goes to PDF files whose paths are queued beforehand, and the windows are saved as pictures. The
 * database has to be complete before the application starts, since the library window shows what
 * it finds there.
 */
#include "AppState.h"
#include "Controls.h"
#include "LibraryWindowFixture.h"
#include "Screenshots.h"
#include "SqlHelpers.h"
#include "TempHome.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "comparison/CARwindow.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"
#include "menus/MenuBar.h"
#include "menus/Toolbar.h"
#include "study/StudyText.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

// The comparison window of five sample studies, its printout and the printout of a library of
// 120 studies.
TEST(ComparisonScreenshots, WindowAndPrintouts)
{
    const QString folder = screenshotFolder();
    QDir().mkpath(folder);

    FreshApp app;
    const char *const samples[] = {"steady-grower.ssg", "young-no-dividend.ssg", "cyclical-with-loss.ssg",
                                   "northwind-complete.ssg", "stored-projection.ssg"};
    // SQLite creates a missing database file but not a missing folder.
    QDir().mkpath(QFileInfo(paths::defaultLibraryFile()).absolutePath());
    {
        QSqlDatabase db = openTestDatabase(paths::defaultLibraryFile(), "comparison-screens");
        execAll(db, olderLibraryTables());
        QSqlQuery query(db);
        query.prepare(
            "INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) VALUES (?,?,?,?,?,?,?)");
        // One transaction around the 120 inserts spares a separate commit to disk for each row.
        db.transaction();
        for (int i = 0; i < 120; ++i) {
            study::StudyLines lines;
            study::splitText(
                QString::fromUtf8(readFile(QStringLiteral(MERIVANE_TEST_DATA "/") + QLatin1String(samples[i % 5]))),
                lines);
            // Padded to three digits, from T001 for i = 0 to T120 for i = 119, so that sorting as
            // text keeps the numeric order.
            const QString ticker = QStringLiteral("T%1").arg(i + 1, 3, 10, QLatin1Char('0'));
            lines[study::line::TickerSymbol] = ticker;
            // Prices run from 20.50 to 79.50: i = 9 gives 63 % 60 = 3, so 23.50. As 7 and 60 share
            // no factor, a price comes back only after 60 rows.
            lines[study::line::CurrentPrice] = QString::number(20 + (i * 7) % 60) + QStringLiteral(".50");
            // The worksheet's results, as a save from the study window leaves them.
            const int k = i % 5;
            namespace line = study::line;
            // k follows the sample file, so studies made from the same sample get the same results
            // and the five samples differ. For k = 2 sales growth is 6.5 + 4.5 = 11.0 and EPS
            // growth 9.5 - 3.0 = 6.5.
            lines[line::HistoricalSalesGrowth] = QString::number(6.5 + 2.25 * k, 'f', 1);
            lines[line::HistoricalEPSGrowth] = QString::number(9.5 - 1.5 * k, 'f', 1);
            lines[line::AverageHighPE] = QString::number(22.4 - k, 'f', 1);
            lines[line::AverageLowPE] = QString::number(13.2 - 0.5 * k, 'f', 1);
            lines[line::AveragePERatio] = QString::number(17.8 - 0.75 * k, 'f', 2);
            lines[line::ProjectedPERatio] = QString::number(18.2 - 1.3 * k, 'f', 1);
            lines[line::SelectedLowPrice] = QString::number(18 + 4 * k);
            lines[line::ProjectedHighPrice] = QString::number(70 + 9 * k);
            lines[line::ProjectedEPSShown] = QString::number(3.1 + 0.4 * k, 'f', 2);
            lines[line::ProjectedAnnualReturn] = QString::number(11.2 + 1.1 * k, 'f', 1);
            lines[line::AveragePayout] = QString::number(22 + 3 * k);
            // The values are bound by position, so their order must match the column list of the
            // INSERT.
            for (const QVariant &value :
                 QVariantList{i + 1, ticker, lines[study::line::StudyCompanyName], "3/2/2026",
                              lines[study::line::CurrentPrice], "3/9/2026", study::serialise(lines)})
                query.addBindValue(value);
            ASSERT_TRUE(query.exec());
        }
        db.commit();
        db = QSqlDatabase();
        closeTestDatabase("comparison-screens");
    }
    App->Event_Open();
    ASSERT_TRUE(App->libraryWindow());
    LibraryWindow &library = *App->libraryWindow();
    library.show();
    QApplication::processEvents();

    // The path is queued before the menu item is triggered, because the print asks for its target
    // during the trigger.
    app.prompts.printTo.enqueue(folder + QStringLiteral("/library-list.pdf"));
    MenuBar::of(&library)->item(QStringLiteral("FilePrintPage"))->trigger();

    for (int row = 0; row < 5; ++row)
        libraryForm::stockList(&library)->rows()->setData(libraryForm::stockList(&library)->model()->index(row, 0),
                                                          Qt::Checked, Qt::CheckStateRole);
    libraryForm::toolbar(&library)->item(QStringLiteral("CAR"))->trigger();
    CARwindow *car = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *shown = qobject_cast<CARwindow *>(widget); shown && shown->isVisible())
            car = shown;
    ASSERT_TRUE(car);
    // Lets the new window finish its layout, so that the cell rectangle used for the click is the
    // one on screen.
    QApplication::processEvents();
    // A clicked cell shows its band.
    const QModelIndex clicked = control<FormList>(car, "lbCAR")->model()->index(8, 3);
    // Item views take mouse events on their viewport, and visualRect() gives viewport coordinates.
    QTest::mouseClick(control<FormList>(car, "lbCAR")->viewport(), Qt::LeftButton, {},
                      control<FormList>(car, "lbCAR")->visualRect(clicked).center());
    QApplication::processEvents();
    EXPECT_TRUE(car->grab().save(folder + QStringLiteral("/comparison-window.png")));

    app.prompts.printTo.enqueue(folder + QStringLiteral("/comparison.pdf"));
    car->CARtoolbar1->item(QStringLiteral("PrintButton"))->trigger();
    car->close();
    // processEvents() does not carry out deferred deletes, so those still pending are delivered
    // here, while the application fixture is alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
