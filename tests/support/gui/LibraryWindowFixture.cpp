/*
 * Drives the library window as a user would and reads back what it shows. A test may first write a
 * library file with writeLibrary, then calls start(), which opens the program's window and keeps
 * it in `window`; the control getters and the steps built on them work on that pointer. The list
 * helpers come in three sets, for tree widgets, the stock list and model views: each finds a row
 * by its ticker in the first column, then sends a mouse event or sets the check state. Most steps
 * end with processEvents, so that queued work is done before the test looks at the result.
 */
#include "LibraryWindowFixture.h"

#include "Controls.h"
#include "SourceListClicks.h"
#include "SqlHelpers.h"
#include "app/Application.h"
#include "app/Paths.h"
#include "controls/FormControls.h"
#include "controls/LibraryListbox.h"
#include "dialogs/PrefsWindow.h"
#include "library_window/HoldingsList.h"
#include "library_window/LibraryMatchList.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"
#include "menus/MenuBar.h"
#include "menus/Toolbar.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// The one connection name that writeLibrary both opens and closes, so it is free again for the
// next call.
const QString kMaking = QStringLiteral("library-window-make");
} // namespace

// Like the lookups below, this needs a window that is not null. A missing control records a
// failure but does not stop the test, and the caller then gets a null pointer.
StockList *libraryForm::stockList(const QWidget *window)
{
    return control<StockList>(window, "StockLibrary");
}

HoldingsList *libraryForm::holdingsList(const QWidget *window)
{
    return control<HoldingsList>(window, "lbInvestments");
}

LibraryListbox *libraryForm::sourceList(const QWidget *window)
{
    return control<LibraryListbox>(window, "libraryList");
}

QLineEdit *libraryForm::tickerField(const QWidget *window)
{
    return control<QLineEdit>(window, "efTickerSymbol");
}

LibraryMatchList *libraryForm::matchList(const QWidget *window)
{
    return control<LibraryMatchList>(window, "Matchlist");
}

QPushButton *libraryForm::fetchButton(const QWidget *window)
{
    return control<QPushButton>(window, "pbFetchSSG");
}

ProgressWheel *libraryForm::progressWheel(const QWidget *window)
{
    return control<ProgressWheel>(window, "ProgressWheel1");
}

QLabel *libraryForm::workingNote(const QWidget *window)
{
    return control<QLabel>(window, "STworking");
}

QLineEdit *libraryForm::searchField(const QWidget *window)
{
    return control<QLineEdit>(window, "DWsearchfield1");
}

QLabel *libraryForm::searchStatus(const QWidget *window)
{
    return control<QLabel>(window, "SearchStatus");
}

QToolButton *libraryForm::checkButton(const QWidget *window)
{
    return control<QToolButton>(window, "CheckButton");
}

QLabel *libraryForm::bottomStatus(const QWidget *window)
{
    return control<QLabel>(window, "stBottomStatus");
}

QLabel *libraryForm::portfolioTotal(const QWidget *window)
{
    return control<QLabel>(window, "stPortTotal");
}

// Asked for as a plain QWidget, so a widget of any class with this name is accepted.
QWidget *libraryForm::canvas(const QWidget *window)
{
    return control<QWidget>(window, "Canvas1");
}

LibraryToolbar *libraryForm::toolbar(const QWidget *window)
{
    return control<LibraryToolbar>(window, "LibraryToolbar1");
}

// The getters from here on pass `window`, which is null until start() has run, and the lookup
// dereferences it; call them only after start().
StockList *LibraryWindowFixture::stockList() const
{
    return libraryForm::stockList(window);
}

HoldingsList *LibraryWindowFixture::holdingsList() const
{
    return libraryForm::holdingsList(window);
}

LibraryListbox *LibraryWindowFixture::sourceList() const
{
    return libraryForm::sourceList(window);
}

QLineEdit *LibraryWindowFixture::tickerField() const
{
    return libraryForm::tickerField(window);
}

LibraryMatchList *LibraryWindowFixture::matchList() const
{
    return libraryForm::matchList(window);
}

QPushButton *LibraryWindowFixture::fetchButton() const
{
    return libraryForm::fetchButton(window);
}

ProgressWheel *LibraryWindowFixture::progressWheel() const
{
    return libraryForm::progressWheel(window);
}

QLabel *LibraryWindowFixture::workingNote() const
{
    return libraryForm::workingNote(window);
}

QLineEdit *LibraryWindowFixture::searchField() const
{
    return libraryForm::searchField(window);
}

QLabel *LibraryWindowFixture::searchStatus() const
{
    return libraryForm::searchStatus(window);
}

QToolButton *LibraryWindowFixture::checkButton() const
{
    return libraryForm::checkButton(window);
}

QLabel *LibraryWindowFixture::bottomStatus() const
{
    return libraryForm::bottomStatus(window);
}

QLabel *LibraryWindowFixture::portfolioTotal() const
{
    return libraryForm::portfolioTotal(window);
}

QWidget *LibraryWindowFixture::canvas() const
{
    return libraryForm::canvas(window);
}

LibraryToolbar *LibraryWindowFixture::toolbar() const
{
    return libraryForm::toolbar(window);
}

void LibraryWindowFixture::writeLibrary(const std::function<void(QSqlDatabase &)> &fill)
{
    // SQLite creates a missing database file but not its folder, and a fresh home has no folders
    // yet.
    QDir().mkpath(QFileInfo(paths::defaultLibraryFile()).absolutePath());
    QSqlDatabase db = openTestDatabase(paths::defaultLibraryFile(), kMaking);
    fill(db);
    // Qt wants no handle left on a connection when it is removed, so this copy is let go before
    // the connection is closed.
    db = QSqlDatabase();
    closeTestDatabase(kMaking);
}

void LibraryWindowFixture::writeLibrary(const QStringList &statements, bool olderTables)
{
    // The older tables come first in the joined list, so the test's statements can already insert
    // into them.
    writeLibrary(
        [&](QSqlDatabase &db) { execAll(db, (olderTables ? olderLibraryTables() : QStringList()) + statements); });
}

void LibraryWindowFixture::start(bool show)
{
    App->Event_Open();
    // A failed ASSERT leaves only this function, not the test that called it; `window` then stays
    // null.
    ASSERT_TRUE(App->libraryWindow());
    window = App->libraryWindow();
    if (!show)
        return;
    window->resize(1100, 600);
    window->show();
    // Lets the show and layout events through, so that the controls have their places before a
    // test clicks on them.
    QApplication::processEvents();
}

// Reads over the program's own connection, so it also sees changes that connection has not
// committed yet.
QStringList LibraryWindowFixture::rows(const QString &sql)
{
    return rowsOf(App->libraryDb(), sql);
}

// Looks at top-level items only and compares with case; the first match wins, and null means there
// is none.
QTreeWidgetItem *LibraryWindowFixture::rowOf(QTreeWidget *list, const QString &ticker)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(0) == ticker)
            return list->topLevelItem(i);
    }
    return nullptr;
}

void LibraryWindowFixture::clickListRow(QTreeWidget *list, const QString &ticker)
{
    QTreeWidgetItem *item = rowOf(list, ticker);
    ASSERT_TRUE(item) << "no row " << ticker.toStdString();
    // The rectangle spans the row, so the click lands 40 pixels right of the row's middle. Nothing
    // here scrolls, so the row must already be in view.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center() + QPoint(40, 0));
    QApplication::processEvents();
}

void LibraryWindowFixture::tick(QTreeWidget *list, const QString &ticker)
{
    QTreeWidgetItem *item = rowOf(list, ticker);
    ASSERT_TRUE(item) << "no row " << ticker.toStdString();
    // Sets the state on the item itself without a mouse event; a box that is already ticked stays
    // ticked.
    item->setCheckState(0, Qt::Checked);
    QApplication::processEvents();
}

void LibraryWindowFixture::doubleClick(QTreeWidget *list, const QString &ticker)
{
    QTreeWidgetItem *item = rowOf(list, ticker);
    ASSERT_TRUE(item) << "no row " << ticker.toStdString();
    // Both clicks go to the middle of the first column's cell, the plain one first, so the row has
    // had an ordinary click when the double-click comes.
    const QPoint at = list->visualRect(list->indexFromItem(item, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

QModelIndex StockListRow::index(int column) const
{
    return list->rows()->index(row, column);
}

QString StockListRow::text(int column) const
{
    // An invalid index has no data, which reads as an empty string.
    return index(column).data().toString();
}

Qt::CheckState StockListRow::checkState() const
{
    // A cell without a check state converts to 0, which is Qt::Unchecked, so the result alone does
    // not show that there is a box.
    return Qt::CheckState(index().data(Qt::CheckStateRole).toInt());
}

bool StockListRow::isSelected() const
{
    return list->isRowSelected(row);
}

bool StockListRow::isCurrent() const
{
    // Without the first test, a row that was not found (-1) would count as current in a list whose
    // currentRow() is -1 too.
    return row >= 0 && list->currentRow() == row;
}

StockListRow LibraryWindowFixture::rowOf(StockList *list, const QString &ticker)
{
    // The search starts at row 0 and stops at the first hit. With no hit, value(0) is a default
    // index whose row is -1, so the StockListRow tests false and the ASSERTs in the callers catch
    // it.
    return {list, list->rows()
                      ->match(list->rows()->index(0, 0), Qt::DisplayRole, ticker, 1,
                              Qt::MatchExactly | Qt::MatchCaseSensitive)
                      .value(0)
                      .row()};
}

void LibraryWindowFixture::clickListRow(StockList *list, const QString &ticker)
{
    const StockListRow row = rowOf(list, ticker);
    ASSERT_TRUE(row) << "no row " << ticker.toStdString();
    // Here the offset counts from the middle of the first column's cell, not of the whole row as
    // in the tree version.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row.index()).center() + QPoint(40, 0));
    QApplication::processEvents();
}

void LibraryWindowFixture::tick(StockList *list, const QString &ticker)
{
    const StockListRow row = rowOf(list, ticker);
    ASSERT_TRUE(row) << "no row " << ticker.toStdString();
    // Goes straight to the model, so the row need not be in view.
    list->rows()->setData(row.index(), Qt::Checked, Qt::CheckStateRole);
    QApplication::processEvents();
}

void LibraryWindowFixture::doubleClick(StockList *list, const QString &ticker)
{
    const StockListRow row = rowOf(list, ticker);
    ASSERT_TRUE(row) << "no row " << ticker.toStdString();
    const QPoint at = list->visualRect(row.index()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

QStringList LibraryWindowFixture::column(StockList *list, int column)
{
    QStringList out;
    // Reads the model and not the screen, so rows scrolled out of view are included.
    for (int row = 0; row < list->rows()->rowCount(); ++row)
        out.append(list->rows()->index(row, column).data().toString());
    return out;
}

void LibraryWindowFixture::selectSource(int row)
{
    clickSourceRow(sourceList(), row);
    QApplication::processEvents();
}

void LibraryWindowFixture::selectSource(const QString &name)
{
    // clickSourceRow reports whether it found the name; a false result fails the test here, before
    // any events are processed.
    ASSERT_TRUE(clickSourceRow(sourceList(), name)) << "no source row " << name.toStdString();
    QApplication::processEvents();
}

void LibraryWindowFixture::pressLibraryToolbar(const QString &name)
{
    LibraryToolbar *bar = toolbar();
    ASSERT_TRUE(bar);
    // The click goes to the widget the toolbar made for the action instead of triggering the
    // action, so it takes the same path as a user's press.
    QWidget *button = bar->widgetForAction(bar->item(name));
    ASSERT_TRUE(button) << "no toolbar item " << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

void LibraryWindowFixture::applyPreferences(const QString &library)
{
    MenuBar::of(window)->item(QStringLiteral("Preferences"))->trigger();
    PrefsWindow *prefs = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Only a visible window counts, so a preferences window that is hidden but not yet deleted
        // is passed over.
        if (auto *found = qobject_cast<PrefsWindow *>(widget); found && found->isVisible())
            prefs = found;
    }
    ASSERT_TRUE(prefs);
    if (!library.isEmpty()) {
        // Brings the first tab to the front before the button below is pressed.
        QTabBar *bar = control<QTabWidget>(prefs, "TabPanel1")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        // The path must be queued before the click: mouseClick returns only after the button has
        // handled it, too late to supply an answer.
        app.prompts.files.enqueue(library);
        QTest::mouseClick(control<QPushButton>(prefs, "PushButton4"), Qt::LeftButton);
    }
    QTest::mouseClick(control<QPushButton>(prefs, "Apply"), Qt::LeftButton);
    // processEvents does not carry out deleteLater requests, so they are sent by type; objects
    // that Apply left for deletion are gone when this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns the first exact match in column 0, or an invalid index, which callers must check before
// using its rectangle.
QModelIndex LibraryWindowFixture::indexOf(QAbstractItemView *list, const QString &ticker)
{
    const QAbstractItemModel *model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data().toString() == ticker)
            return index;
    }
    return {};
}

QString LibraryWindowFixture::cellOf(QAbstractItemView *list, const QString &ticker, int column)
{
    // An unknown ticker passes through as an invalid index and gives an empty string, the same as
    // an empty cell; use indexOf to tell them apart.
    return indexOf(list, ticker).siblingAtColumn(column).data().toString();
}

void LibraryWindowFixture::clickListRow(QAbstractItemView *list, const QString &ticker)
{
    const QModelIndex index = indexOf(list, ticker);
    ASSERT_TRUE(index.isValid()) << "no row " << ticker.toStdString();
    // Brings the row into the viewport first, since a click at the rectangle of a row scrolled out
    // of view would miss it.
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center() + QPoint(40, 0));
    QApplication::processEvents();
}

void LibraryWindowFixture::tick(QAbstractItemView *list, const QString &ticker)
{
    const QModelIndex index = indexOf(list, ticker);
    ASSERT_TRUE(index.isValid()) << "no row " << ticker.toStdString();
    list->scrollTo(index);
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualRect(index);
    // The style places a check box only for an option with this feature; without it there would be
    // no proper rectangle to click.
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    // Unlike the other tick helpers this does not set Qt::Checked; the view decides what the click
    // does, so start from a clear box.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    QApplication::processEvents();
}

void LibraryWindowFixture::doubleClick(QAbstractItemView *list, const QString &ticker)
{
    const QModelIndex index = indexOf(list, ticker);
    ASSERT_TRUE(index.isValid()) << "no row " << ticker.toStdString();
    // Uses the row's present rectangle without scrolling, unlike clickListRow and tick above, so
    // the row must already be in view.
    const QPoint at = list->visualRect(index).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
}
