#pragma once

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
    ~LibraryWindow() override;

    bool handleMenu(const QString &itemName) override;
    void Event_EnableMenuItems(MenuBar &bar) override;
    void LibraryToolbar1_Open();

    void UpdateLibraryList();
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
