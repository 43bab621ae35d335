#pragma once

#include <QWidget>

// The small orange arrow beside a field that fills the field from elsewhere. It acts as the mouse
// goes down (`pressed`), shows itself pressed until the mouse comes up, and shows the check
// pointer while the mouse is over it. Tab brings it the focus, which it shows; Space, Return and
// Enter then act as the mouse does. A screen reader announces it as a button by its accessible name.
class ArrowButton : public QWidget {
    Q_OBJECT

public:
    explicit ArrowButton(QWidget *parent = nullptr);

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void press(QMouseEvent *event);

    bool m_down = false;
};
