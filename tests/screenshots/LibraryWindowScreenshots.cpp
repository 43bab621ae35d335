/*
 * Fills library databases with invented stocks, portfolios and investment portfolios, opens the
 * application on them and saves pictures of the windows. Each test writes its rows through a
 * connection of its own before it calls Event_Open, so the rows are in place when the library
 * window is built. After that the window is driven through its source list and its menu: select or
 * click, let the pending events run, then grab.
 */
#include "AppState.h"
#include "LibraryWindowFixture.h"
#include "Screenshots.h"
#include "SourceListClicks.h"
#include "SqlHelpers.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "controls/LibraryListbox.h"
#include "library_window/LibraryWindow.h"
#include "library_window/PortfolioListWindow.h"
#include "menus/MenuBar.h"
#include "study/StudyText.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <gtest/gtest.h>

// The library window and its source column, with several portfolios and one of them selected.
TEST(LibraryWindowScreenshots, SourceColumnWithPortfolios)
{
    const QString folder = screenshotFolder();
    QDir().mkpath(folder);

    // Resets the shared App here and again when the test ends, so settings and open databases of
    // one writer do not reach the next.
    FreshApp app;
    QDir().mkpath(QFileInfo(paths::defaultLibraryFile()).absolutePath());
    {
        QSqlDatabase db = openTestDatabase(paths::defaultLibraryFile(), "screenshot-make");
        execAll(db, olderLibraryTables() +
                        QStringList{
                            "INSERT INTO Stocks (ID, StockTicker, Name) VALUES (3, 'NWI', 'Northwind Instruments Inc')",
                            "INSERT INTO Stocks (ID, StockTicker, Name) VALUES (8, 'KSW', 'Kestrel Software Ltd')",
                            "INSERT INTO PortfolioList VALUES (5, 'Growth', '8,3,')",
                            "INSERT INTO PortfolioList VALUES (6, 'Dividend Payers', '3,')",
                            "INSERT INTO PortfolioList VALUES (7, 'Watch List for the Investment Club Meeting', '')",
                            "INSERT INTO InvestList VALUES (2, 'Retirement Account', '')",
                            "INSERT INTO InvestList VALUES (4, 'Family Trust', '')"});
        // The handle is emptied before the connection is closed by name, because Qt counts a
        // connection as in use while a QSqlDatabase copy of it exists.
        db = QSqlDatabase();
        closeTestDatabase("screenshot-make");
    }
    App->Event_Open();
    // Stops the test if there is no window, since the next line dereferences the pointer. The
    // saves below use EXPECT, so one picture that cannot be written does not hold back the others.
    ASSERT_TRUE(App->libraryWindow());
    LibraryWindow &window = *App->libraryWindow();
    window.resize(760, 420);
    libraryForm::sourceList(&window)->setSelectedIndex(2);
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/library-window.png")));
    EXPECT_TRUE(libraryForm::sourceList(&window)->grab().save(folder + QStringLiteral("/source-column.png")));

    // A row being renamed in place: a double click on it.
    clickSourceRow(libraryForm::sourceList(&window), 2);
    clickSourceRow(libraryForm::sourceList(&window), 2);
    QApplication::processEvents();
    EXPECT_TRUE(libraryForm::sourceList(&window)->grab().save(folder + QStringLiteral("/source-column-renaming.png")));
    // The keys go straight to the list's edit field. Escape is sent after the second picture, so
    // both show the edit still open.
    QTest::keyClicks(libraryForm::sourceList(&window)->rowEditField, QStringLiteral("Growth Stocks"));
    EXPECT_TRUE(
        libraryForm::sourceList(&window)->grab().save(folder + QStringLiteral("/source-column-renaming-typed.png")));
    QTest::keyClick(libraryForm::sourceList(&window)->rowEditField, Qt::Key_Escape);
}

namespace {

// Takes a file name with its extension, relative to the test data folder, and decodes the content
// as UTF-8.
QString readSample(const char *name)
{
    QFile file(QStringLiteral(MERIVANE_TEST_DATA "/") + QLatin1String(name));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace

// The lists with a few dozen studies: the library, a portfolio and an investment portfolio.
TEST(LibraryWindowScreenshots, ListsWithStudiesAndHoldings)
{
    const QString folder = screenshotFolder();
    QDir().mkpath(folder);

    FreshApp app;
    QDir().mkpath(QFileInfo(paths::defaultLibraryFile()).absolutePath());
    {
        QSqlDatabase db = openTestDatabase(paths::defaultLibraryFile(), "screenshot-lists");
        execAll(db, olderLibraryTables());
        const char *samples[] = {"steady-grower.ssg", "cyclical-with-loss.ssg", "young-no-dividend.ssg"};
        const char *names[] = {"Abbott Works", "Birch Mills", "Cedar Foods",
                               "Dover Tools",  "Elm Energy",  "Fir Freight"};
        QSqlQuery insert(db);
        insert.prepare(
            "INSERT INTO Stocks (StockTicker, Name, UpdateDate, Price, PriceDate, SSG) VALUES (?,?,?,?,?,?)");
        for (int i = 0; i < 36; ++i) {
            // Steps back nine days a row from today, so row 35 is dated 315 days ago. The dates,
            // and with them the pictures, change with the day of the run.
            const QDate date = QDate::currentDate().addDays(-i * 9);
            const QString when = QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
            // The figures the study window works out and stores with a study.
            study::StudyLines lines;
            study::splitText(readSample(samples[i % 3]), lines);
            const char *upDown[] = {"0.45", "1.2", "3.4", "99.9+", "2.0", "0.8"};
            // Three lines of the sample are replaced before it is serialised again, so that the 36
            // rows show varied figures although they come from three files.
            lines[study::line::UpDownRatio] = QString::fromLatin1(upDown[i % 6]);
            // Gives whole numbers from 4 to 22: row 3 gets 4 + 15 = 19, and row 4 gets 4 + 20 % 19
            // = 5.
            lines[study::line::ProjectedAnnualReturn] = QString::number(4 + (i * 5) % 19);
            // Every fourth row, starting with row 0, is left blank to show an empty cell. Row 6
            // gets 0.004 * 6, written as 0.0240, and row 7 gets 0.0000.
            lines[study::line::CurrentYield] = i % 4 ? QString::number(0.004 * (i % 7), 'f', 4) : QString();
            const QString ssg = study::serialise(lines);
            // Builds a three-letter ticker from the row number: row 1 gives B, H, B and row 2
            // gives C, O, C. The third letter keeps rows 26 apart from sharing a ticker, as row 27
            // gives BHC. The values are bound by position, so these calls must follow the order of
            // the column list.
            insert.addBindValue(QStringLiteral("%1%2").arg(QChar(u'A' + i % 26)).arg(QChar(u'A' + (i * 7) % 26)) +
                                QChar(u'A' + i % 5));
            insert.addBindValue(QString::fromLatin1(names[i % 6]) + QStringLiteral(" %1").arg(i));
            insert.addBindValue(when);
            insert.addBindValue(QString::number(10 + i * 3.25, 'f', 2));
            insert.addBindValue(when);
            insert.addBindValue(ssg);
            ASSERT_TRUE(insert.exec());
        }
        // The Investments rows repeat the tickers and names the loop made for rows 0, 1 and 2,
        // such as BHB and Birch Mills 1. A change to the ticker formula or to the names has to be
        // made here as well.
        execAll(
            db,
            {"INSERT INTO PortfolioList VALUES (5, 'Growth', '1,4,7,10,13,')",
             "INSERT INTO InvestList VALUES (2, 'Retirement Account', '1,2,3,')",
             "INSERT INTO Investments VALUES (1, 'AAA', 'Abbott Works 0', '100', '12.5', '15', '3/5/2021', '1')",
             "INSERT INTO Investments VALUES (2, 'BHB', 'Birch Mills 1', '250', '40', '31.10', '4/2/2024', '2')",
             "INSERT INTO Investments VALUES (3, 'COC', 'Cedar Foods 2', '1200', '8.75', '19.40', '12/31/2023', '3')"});
        db = QSqlDatabase();
        closeTestDatabase("screenshot-lists");
    }
    App->Event_Open();
    ASSERT_TRUE(App->libraryWindow());
    LibraryWindow &window = *App->libraryWindow();
    // At the design size and larger, each of the three views.
    const QSize bars = window.size() - window.contentSize();
    for (const auto &[size, suffix] : {std::pair{QSize(900, 675), ""}, std::pair{QSize(1300, 880), "-large"}}) {
        // The sizes are meant for the content, so the space the window takes around it is added
        // back.
        window.resize(size + bars);
        QApplication::processEvents();
        const char *views[] = {"lists", "portfolio", "holdings"};
        for (int row = 0; row < 3; ++row) {
            // The row numbers match the view names because there is one portfolio and one
            // investment portfolio: row 1 is Growth and row 2 is Retirement Account. A second
            // portfolio would push the holdings down a row. Row 2 of the second pass is saved as
            // library-holdings-large.png.
            libraryForm::sourceList(&window)->setSelectedIndex(row);
            QApplication::processEvents();
            EXPECT_TRUE(window.grab().save(
                folder + QStringLiteral("/library-%1%2.png").arg(QLatin1String(views[row]), QLatin1String(suffix))));
        }
    }

    // The investment portfolio is still selected from the last pass of the loop. Triggering the
    // item hands back no window, so the order window is looked up among the visible top-level
    // widgets.
    MenuBar::of(&window)->item(QStringLiteral("EditReorder"))->trigger();
    QApplication::processEvents();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *order = qobject_cast<PortfolioListWindow *>(widget); order && order->isVisible()) {
            EXPECT_TRUE(order->grab().save(folder + QStringLiteral("/portfolio-order.png")));
            order->close();
        }
    }
    QApplication::processEvents();
}
