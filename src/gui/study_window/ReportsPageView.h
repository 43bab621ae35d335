#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class ReportsPage;
}

// The Reports page: a button and a preview picture for each printout; a press on either asks
// for that printout at once. Tab walks the buttons from the top row down.
class ReportsPageView : public QWidget {
    Q_OBJECT

public:
    explicit ReportsPageView(QWidget *parent = nullptr);
    ~ReportsPageView() override;

signals:
    void printFrontAsked();
    void printBackAsked();
    void printBothAsked();
    void printPerformanceAsked();
    void printCompanyDataAsked();

private:
    const std::unique_ptr<Ui::ReportsPage> m_ui;
};
