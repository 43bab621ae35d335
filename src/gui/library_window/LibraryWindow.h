#pragma once

#include <QWidget>

class QListWidget;
class QTreeWidget;

// The main window: the library's source list (the library, portfolios and investment portfolios)
// and the studies or holdings of the chosen source row.
class LibraryWindow : public QWidget {
    Q_OBJECT

public:
    explicit LibraryWindow(QWidget *parent = nullptr);

    void UpdateLibraryList();
    void UpdatePortfolioList();
    void libraryList_Open();

    QListWidget *libraryList = nullptr;
    QTreeWidget *StockLibrary = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Event_CancelClose();
};
