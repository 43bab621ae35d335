#pragma once

#include <QColor>
#include <QWidget>

// A sample of a colour the user may change, standing for the command that changes it: a press of
// the mouse on it raises `pressed`, and so do Space, Return and Enter once Tab has brought it the
// focus. The sample lies inside a margin, where the focus frame shows whatever its colour.
class ColourSample : public QWidget {
    Q_OBJECT

public:
    // The room the focus frame takes round the sample, on each side.
    static constexpr int Margin = 3;

    explicit ColourSample(QWidget *parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QColor m_colour = Qt::white;
};
