#pragma once

#include <QPointer>
#include <QWidget>

class LibraryWindow;
class QListWidget;
class QPushButton;

// Sets the order in which the library window's source list shows the portfolios and the
// investment portfolios: rows are dragged within their list; Save writes every position.
class PortfolioListWindow : public QWidget {
    Q_OBJECT

public:
    explicit PortfolioListWindow(QWidget *parent = nullptr);

    QPointer<LibraryWindow> CallingWindow;
    QListWidget *PortfolioList = nullptr;
    QListWidget *InvestmentList = nullptr;
    QPushButton *SaveButton = nullptr;
    QPushButton *CancelButton = nullptr;

    void Event_Open();
    void SaveButton_Action();
    void CancelButton_Action();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
