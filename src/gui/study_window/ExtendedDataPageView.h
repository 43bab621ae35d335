#pragma once

#include "study_window/PageFollower.h"

#include "performance/Performance.h"

#include <QWidget>

#include <memory>

class FormList;
class QPainter;

namespace study {
class StudyDocument;
}
namespace Ui {
class ExtendedDataPage;
}

// The Extended Data page: the twenty-quarter history, the annual debt and shares and the monthly
// closing prices, shown from the document's lines; what the user types into them is stored there.
// Each history value cell keeps the text it was filled with as its tag, so that passing through a
// cell with Tab stores nothing.
class ExtendedDataPageView : public QWidget {
    Q_OBJECT

public:
    explicit ExtendedDataPageView(study::StudyDocument &document, QWidget *parent = nullptr);
    ~ExtendedDataPageView() override;

    // The grids' set-up, as the form opens its controls.
    void open();
    // The history cells the variant fill writes; each value written stands for its line.
    void showVariantHistory(const performance::VariantHistoryGrid &grid);

signals:
    // A quarter of the history was typed into the study: what is computed from it follows.
    void historyEdited();
    // Add 1 Quarter, pressed on this page.
    void addQuarterAsked();

private:
    // The grids show the document's lines as they stand; a cell being typed into, or left as
    // typed, keeps its text (PageFollower calls it on each change of the lines).
    void showDocument();
    void showHistory();
    void historyCellAction(int row, int column);
    bool historyKeyDown(int row, int column, const QString &key);
    void annualCellAction(int row, int column);
    void monthlyCellAction(int row, int column);

    study::StudyDocument &m_document;
    const std::unique_ptr<Ui::ExtendedDataPage> m_ui;
    ShownLines m_shown;
};
