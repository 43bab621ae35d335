#include "controls/ColourSample.h"

#include "controls/AccessibleControls.h"
#include "controls/ButtonKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

ColourSample::ColourSample(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    accessible::install();
}

void ColourSample::setColour(const QColor &colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void ColourSample::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const QRect sample = rect().marginsRemoved(QMargins(Margin, Margin, Margin, Margin));
    g.fillRect(sample, m_colour);
    g.setPen(Qt::black);
    g.drawRect(sample.adjusted(0, 0, -1, -1));
    // The style may tint what its frame encloses: the sample keeps its true colour.
    g.setClipRegion(QRegion(rect()).subtracted(QRegion(sample)));
    buttonkeys::drawFocusFrame(this, g);
}

void ColourSample::keyPressEvent(QKeyEvent *event)
{
    if (!buttonkeys::presses(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Taken here, so a dialog's default button does not see the Return.
    event->accept();
    if (!event->isAutoRepeat())
        emit pressed();
}

void ColourSample::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    emit pressed();
}

// A second click acts as the first did.
void ColourSample::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}
