#pragma once

#include "library/LibraryLists.h"
#include "menus/MenuHandler.h"

#include <QWidget>

class LibraryToolbar;
class QListWidget;
class QTreeWidget;

// The main window: the library's source list (the library, portfolios and investment portfolios)
// and the studies or holdings of the chosen source row.
class LibraryWindow : public QWidget, public MenuHandler {
    Q_OBJECT

public:
    explicit LibraryWindow(QWidget *parent = nullptr);

    bool handleMenu(const QString &itemName) override;
    void Event_EnableMenuItems(MenuBar &bar) override;
    void LibraryToolbar1_Open();

    // Fills the stock list from the chosen source; `libraryRows`, when given, are the whole
    // library's rows already read, used when the source is the library.
    void UpdateLibraryList(const QVector<library::ListRow> *libraryRows = nullptr);
    void UpdatePortfolioList();
    void libraryList_Open();

    LibraryToolbar *LibraryToolbar1 = nullptr;
    QListWidget *libraryList = nullptr;
    QTreeWidget *StockLibrary = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Event_CancelClose();
};
