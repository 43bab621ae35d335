#pragma once

#include <QWidget>

#include <memory>

struct AppSettings;
class FormList;
class QPainter;

namespace study {
class StudyDocument;
}
namespace Ui {
class ScorePage;
}

// The MRV Score page: the document's score, criterion by criterion, with the band each value
// falls into marked in the colour the preferences choose, and the total and its grade.
class ScorePageView : public QWidget {
    Q_OBJECT

public:
    ScorePageView(study::StudyDocument &document, const AppSettings &settings, QWidget *parent = nullptr);
    ~ScorePageView() override;

    // The list's set-up, as the form opens its controls.
    void open();
    // Shows the score of the study as it stands, and keeps its total with the study.
    void showScore();
    // The keyboard goes to the score list.
    void takeFocus();

private:
    bool cellBackgroundPaint(QPainter &g, int row, int column);
    bool cellTextPaint(QPainter &g, int row, int column);
    bool cellClick(int row, int column);

    study::StudyDocument &m_document;
    const AppSettings &m_settings;
    const std::unique_ptr<Ui::ScorePage> m_ui;
};
