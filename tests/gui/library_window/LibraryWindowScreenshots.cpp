/*
 * Builds a small library database, opens the application on it and saves three PNG pictures: the
 * whole window, its source column, and that column with a row being edited. The database must be
 * filled and closed before Event_Open, and events are processed before the pictures are taken so
 * that the selection and the editor are drawn.
 */
#include "AppState.h"
#include "SqlHelpers.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "controls/LibraryListbox.h"
#include "library_window/LibraryWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

// Not a check: writes pictures of the library window and of its source column, with several
// portfolios and one of them selected, into the folder named by MERIVANE_SCREENSHOTS, to be looked
// at. Skipped when that is not set.
TEST(LibraryWindowScreenshots, SourceColumnWithPortfolios)
{
    const QString folder = qEnvironmentVariable("MERIVANE_SCREENSHOTS");
    // An unset and an empty variable both give an empty string, and the skip returns before any
    // folder or application is created.
    if (folder.isEmpty())
        GTEST_SKIP() << "set MERIVANE_SCREENSHOTS to a folder to write the pictures";
    QDir().mkpath(folder);

    FreshApp app;
    QDir().mkpath(QFileInfo(paths::defaultLibraryFile()).absolutePath());
    {
        QSqlDatabase db = openTestDatabase(paths::defaultLibraryFile(), "screenshot-make");
        // The names run from short to much longer than a narrow column, and some of the lists are
        // empty.
        execAll(db, olderLibraryTables() +
                        QStringList{"INSERT INTO Stocks (ID, StockTicker, Name) VALUES (3, 'NWI', 'Northwind Instruments Inc')",
                                    "INSERT INTO Stocks (ID, StockTicker, Name) VALUES (8, 'KSW', 'Kestrel Software Ltd')",
                                    "INSERT INTO PortfolioList VALUES (5, 'Growth', '8,3,')",
                                    "INSERT INTO PortfolioList VALUES (6, 'Dividend Payers', '3,')",
                                    "INSERT INTO PortfolioList VALUES (7, 'Watch List for the Investment Club Meeting', '')",
                                    "INSERT INTO InvestList VALUES (2, 'Retirement Account', '')",
                                    "INSERT INTO InvestList VALUES (4, 'Family Trust', '')"});
        db = QSqlDatabase();
        closeTestDatabase("screenshot-make");
    }
    App->Event_Open();
    ASSERT_TRUE(App->L);
    LibraryWindow &window = *App->L;
    window.resize(760, 420);
    window.libraryList->setSelectedIndex(2);
    QApplication::processEvents();
    // The format follows from the .png suffix, and save returns false if the file cannot be
    // written, which fails the test.
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/library-window.png")));
    EXPECT_TRUE(window.libraryList->grab().save(folder + QStringLiteral("/source-column.png")));

    // A row being renamed in place.
    window.libraryList->InlineEditable = true;
    window.libraryList->LibraryList_StartEdit(2, 3 * window.libraryList->RowHeight());
    QApplication::processEvents();
    EXPECT_TRUE(window.libraryList->grab().save(folder + QStringLiteral("/source-column-renaming.png")));
}
