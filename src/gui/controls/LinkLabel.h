#pragma once

#include <QLabel>

// A label that stands for a command, as a link does: a press of the mouse on it raises `pressed`,
// and so do Space, Return and Enter once Tab has brought it the focus, which it shows.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(QWidget *parent = nullptr);

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
