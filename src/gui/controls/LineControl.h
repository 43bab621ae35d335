#pragma once

#include <QWidget>

// A straight line placed by its two end points in its parent's coordinates; the widget itself
// covers just the box around them.
class LineControl : public QWidget {
    Q_OBJECT

public:
    explicit LineControl(QWidget *parent = nullptr);

    double X1() const { return m_x1; }
    double Y1() const { return m_y1; }
    double X2() const { return m_x2; }
    double Y2() const { return m_y2; }
    void setPoints(double x1, double y1, double x2, double y2);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_x1 = 0;
    double m_y1 = 0;
    double m_x2 = 0;
    double m_y2 = 0;
};
