#pragma once

#include <QPixmap>
#include <QWidget>

// A push button drawn from three pictures: pressed, inactive (myURLindex below 2) and active. A
// press that ends on it raises Action; one dragged off and released outside raises nothing. Tab
// brings it the focus, which it shows; Space, Return and Enter then raise Action.
class ButtonCanvas : public QWidget {
    Q_OBJECT

public:
    explicit ButtonCanvas(QWidget *parent = nullptr);

    enum class Face { Down, Off, On };
    // The face that value and myURLindex choose now.
    Face face() const;
    // The picture of a face, drawn once and kept for the run.
    static const QPixmap &picture(Face face);

    // True while a press that began here is held with the pointer inside.
    bool value = false;
    // Set by the owner, which repaints the button itself.
    int myURLindex = 0;

signals:
    // Raised before value is cleared, so the handler still sees the button pressed.
    void Action();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
