/*
 * Sets up a plain button widget and paints a waiting wheel of twelve spokes, whose timer runs from
 * show to hide, advancing one step and asking for a repaint each time.
 */
#include "controls/FormControls.h"

#include "controls/AccessibleControls.h"

#include <QEvent>
#include <QPainter>

PictureButton::PictureButton(QWidget *parent) : QWidget(parent)
{
    accessible::install();
}

ProgressWheel::ProgressWheel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Twelve steps of 80 ms make one turn in about a second.
    m_turn.setInterval(80);
    connect(&m_turn, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % 12;
        update();
    });
}

void ProgressWheel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_turn.start();
}

void ProgressWheel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_turn.stop();
}

void ProgressWheel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    p.translate(width() / 2.0, height() / 2.0);
    QPen pen;
    pen.setWidthF(std::max(1.5, side / 9));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < 12; ++i) {
        // The spoke at m_step is opaque and older ones fade, down to alpha 57 at age 11; adding 12
        // keeps the remainder from going negative.
        const int age = (m_step - i + 12) % 12;
        pen.setColor(QColor(80, 80, 80, 255 - age * 18));
        p.setPen(pen);
        p.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.45));
        p.rotate(-30);
    }
}
