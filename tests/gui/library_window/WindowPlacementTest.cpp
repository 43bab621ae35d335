#include "LibraryWindowFixture.h"
#include "SqlHelpers.h"
#include "comparison/CARwindow.h"
#include "library_window/LibraryWindow.h"
#include "review/PARwindow.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QScreen>
#include <QSqlQuery>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A library of two studies, both ticked, so each kind of window can be opened from it.
struct WindowPlacement : LibraryWindowFixture {
    void SetUp() override
    {
        writeLibrary([](QSqlDatabase &db) {
            execAll(db, olderLibraryTables());
            QSqlQuery query(db);
            query.prepare("INSERT INTO Stocks (ID, StockTicker, Name, SSG) VALUES (?,?,?,?)");
            const char *samples[] = {"steady-grower.ssg", "young-no-dividend.ssg"};
            for (int i = 0; i < 2; ++i) {
                study::StudyLines lines;
                study::splitText(
                    QString::fromUtf8(readFile(QStringLiteral(MERIVANE_TEST_DATA "/") + QLatin1String(samples[i]))),
                    lines);
                lines[study::line::TickerSymbol] = QStringLiteral("T%1").arg(i);
                for (const QVariant &value : QVariantList{i + 1, lines[study::line::TickerSymbol],
                                                          QStringLiteral("Company %1").arg(i), study::serialise(lines)})
                    query.addBindValue(value);
                ASSERT_TRUE(query.exec());
            }
        });
        // At the size the program gives it.
        start(false);
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        tick(stockList(), QStringLiteral("T0"));
        tick(stockList(), QStringLiteral("T1"));
    }

    void TearDown() override
    {
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (shown != window && shown->isVisible())
                shown->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QWidget *newWindow(const QList<QWidget *> &before)
    {
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (shown->isVisible() && !before.contains(shown) &&
                (qobject_cast<ssWindow *>(shown) || qobject_cast<CARwindow *>(shown) ||
                 qobject_cast<PARwindow *>(shown)))
                return shown;
        return nullptr;
    }
};

// The window with its frame: the window manager's, or before it frames the window, a title bar
// and borders as the style draws them, the frame standing where the window was placed.
QRect framed(const QWidget *shown)
{
    if (shown->frameGeometry() != shown->geometry())
        return shown->frameGeometry();
    const QStyle *style = shown->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, shown);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, shown);
    return QRect(shown->pos(), shown->size() + QSize(2 * border, title + 2 * border));
}

} // namespace

// Run on the tests' screen, on one smaller than the windows' design sizes, as a desktop scaled by
// 2 leaves, and on that one scaled by 1.5 with no frame yet round the windows: no window
// opens larger than the screen's free room, its title bar counted, and none keeps a minimum that
// stops the user shrinking it to the screen.
TEST_F(WindowPlacement, NoWindowOpensLargerThanTheScreen)
{
    const QRect screen = window->screen()->availableGeometry();
    const auto expectFits = [&screen](const QWidget *shown, const char *what) {
        const QRect outer = framed(shown);
        EXPECT_TRUE(screen.contains(outer))
            << what << " at " << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
        EXPECT_LE(shown->minimumSize().width(), screen.width()) << what;
        EXPECT_LE(shown->minimumSize().height(), screen.height()) << what;
    };
    expectFits(window, "library");
    for (const char *item : {"", "CAR", "PAR"}) {
        const QList<QWidget *> before = QApplication::topLevelWidgets();
        if (*item)
            pressLibraryToolbar(QLatin1String(item));
        else
            doubleClick(stockList(), QStringLiteral("T0"));
        QApplication::processEvents();
        QWidget *opened = newWindow(before);
        ASSERT_TRUE(opened) << item;
        expectFits(opened, *item ? item : "study");
        opened->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
}

// Each window opens centred on the library window it was opened from, and where the library
// window stands near the screen's edge, as near its centre as the screen allows.
TEST_F(WindowPlacement, WindowsOpenCentredOnTheirOpenerInsideTheScreen)
{
    const QRect screen = window->screen()->availableGeometry();
    const struct Opener {
        const char *what;
        std::function<void()> open;
    } openers[] = {
        {"study", [this] { doubleClick(stockList(), QStringLiteral("T0")); }},
        {"comparison", [this] { pressLibraryToolbar(QStringLiteral("CAR")); }},
        {"review", [this] { pressLibraryToolbar(QStringLiteral("PAR")); }},
    };
    const struct Place {
        const char *what;
        QPoint at;
        bool centred;
    } places[] = {
        {"mid-screen", {150, 200}, true},
        {"at the bottom right", {screen.right() - 500, screen.bottom() - 300}, false},
    };
    for (const Place &place : places) {
        window->move(place.at);
        QApplication::processEvents();
        const QRect opener = window->frameGeometry();
        for (const Opener &o : openers) {
            const QList<QWidget *> before = QApplication::topLevelWidgets();
            o.open();
            QApplication::processEvents();
            QWidget *opened = newWindow(before);
            ASSERT_TRUE(opened) << o.what;
            const QRect placed = opened->frameGeometry();
            EXPECT_TRUE(screen.contains(placed)) << o.what << " " << place.what;
            const QPoint offCentre = placed.center() - opener.center();
            if (place.centred)
                EXPECT_LE(offCentre.manhattanLength(), 2) << o.what << " " << place.what;
            else
                EXPECT_TRUE(placed.right() == screen.right() || placed.bottom() == screen.bottom())
                    << o.what << " " << place.what;
            opened->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::setActiveWindow(window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        }
    }
}
