#pragma once

#include <QWidget>

#include <memory>

class QPainter;

namespace study {
class StudyDocument;
}
namespace Ui {
class PositionPage;
}

// The Position page: the balance-sheet grid, shown from the document's lines; what the user
// types into it is stored there.
class PositionPageView : public QWidget {
    Q_OBJECT

public:
    explicit PositionPageView(study::StudyDocument &document, QWidget *parent = nullptr);
    ~PositionPageView() override;

    // The grid's set-up, as the form opens its controls.
    void open();
    // Fills the grid from the study's lines.
    void showDocument();

private:
    bool cellTextPaint(QPainter &g, int row, int column);
    void cellAction(int row, int column);
    void storeGrid();

    study::StudyDocument &m_document;
    const std::unique_ptr<Ui::PositionPage> m_ui;
};
