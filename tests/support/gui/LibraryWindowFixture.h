#pragma once

#include "AppState.h"

#include <QModelIndex>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

class HoldingsList;
class LibraryListbox;
class LibraryMatchList;
class LibraryToolbar;
class LibraryWindow;
class ProgressWheel;
class QAbstractItemView;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class StockList;

// The library window's controls, found by the names its form gives them (the form is the
// window's own); a control the window lacks fails the test that asked.
namespace libraryForm {
StockList *stockList(const QWidget *window);
HoldingsList *holdingsList(const QWidget *window);
LibraryListbox *sourceList(const QWidget *window);
QLineEdit *tickerField(const QWidget *window);
LibraryMatchList *matchList(const QWidget *window);
QPushButton *fetchButton(const QWidget *window);
ProgressWheel *progressWheel(const QWidget *window);
QLabel *workingNote(const QWidget *window);
QLineEdit *searchField(const QWidget *window);
QLabel *searchStatus(const QWidget *window);
QToolButton *checkButton(const QWidget *window);
QLabel *bottomStatus(const QWidget *window);
QLabel *portfolioTotal(const QWidget *window);
QWidget *canvas(const QWidget *window);
LibraryToolbar *toolbar(const QWidget *window);
} // namespace libraryForm

// A row the stock list shows, read through its model and its selection.
struct StockListRow {
    StockList *list = nullptr;
    int row = -1;
    explicit operator bool() const { return row >= 0; }
    QModelIndex index(int column = 0) const;
    QString text(int column) const;
    Qt::CheckState checkState() const;
    bool isSelected() const;
    bool isCurrent() const;
};

// The library window as the program opens it at start-up in a fresh home, over a library file the
// test writes first (or none: the program makes an empty one).
class LibraryWindowFixture : public ::testing::Test {
protected:
    // The library file before start-up: the tables of a library an older program made (unless
    // told not to), then these statements; `fill` adds rows that need bound values.
    static void writeLibrary(const QStringList &statements, bool olderTables = true);
    static void writeLibrary(const std::function<void(QSqlDatabase &)> &fill);

    // Starts as the program does; the window is shown at 1100 x 600 unless told not to be.
    void start(bool show = true);

    static QStringList rows(const QString &sql);

    // The row of that ticker in a list of studies or holdings.
    static QTreeWidgetItem *rowOf(QTreeWidget *list, const QString &ticker);
    // A click on the ticker's row, away from the holdings' editable cells.
    static void clickListRow(QTreeWidget *list, const QString &ticker);
    // Ticks the box of the ticker's row.
    static void tick(QTreeWidget *list, const QString &ticker);
    // A click and a double-click on the ticker's row, as the user opens a study.
    static void doubleClick(QTreeWidget *list, const QString &ticker);
    // The same for the stock list; a tick is set through its model, as a click on the box sets it.
    static StockListRow rowOf(StockList *list, const QString &ticker);
    static void clickListRow(StockList *list, const QString &ticker);
    static void tick(StockList *list, const QString &ticker);
    static void doubleClick(StockList *list, const QString &ticker);
    // Every row's text in that column, in the list's order.
    static QStringList column(StockList *list, int column);

    // The same for a list shown through its model (the holdings list): the ticker's row is found
    // in the model's column 0 and reached by the view's events at its visual rect.
    static QModelIndex indexOf(QAbstractItemView *list, const QString &ticker);
    static QString cellOf(QAbstractItemView *list, const QString &ticker, int column);
    static void clickListRow(QAbstractItemView *list, const QString &ticker);
    // A click on the box of the ticker's row, which ticks it when clear.
    static void tick(QAbstractItemView *list, const QString &ticker);
    static void doubleClick(QAbstractItemView *list, const QString &ticker);

    // A click on the source list's row of that number or name.
    void selectSource(int row);
    void selectSource(const QString &name);
    // A click on the library toolbar's item of that name.
    void pressLibraryToolbar(const QString &name);
    // Preferences from the library window's menu bar, saved; a path chooses that library.
    void applyPreferences(const QString &library = QString());

    // The controls of `window`, as in libraryForm.
    StockList *stockList() const;
    HoldingsList *holdingsList() const;
    LibraryListbox *sourceList() const;
    QLineEdit *tickerField() const;
    LibraryMatchList *matchList() const;
    QPushButton *fetchButton() const;
    ProgressWheel *progressWheel() const;
    QLabel *workingNote() const;
    QLineEdit *searchField() const;
    QLabel *searchStatus() const;
    QToolButton *checkButton() const;
    QLabel *bottomStatus() const;
    QLabel *portfolioTotal() const;
    QWidget *canvas() const;
    LibraryToolbar *toolbar() const;

    FreshApp app;
    LibraryWindow *window = nullptr;
};
