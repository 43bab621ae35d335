/*
 * Draws an arrow in one of two pictures and emits pressed as the left button goes down, not when
 * it comes up. A press and a double click both go through press(), which sets m_down; the release
 * clears it, and paintEvent picks the picture by that flag. The keys emit the signal without
 * touching the flag, so the picture does not change for them.
 */
#include "controls/ArrowButton.h"

#include "controls/AccessibleControls.h"
#include "controls/ButtonKeys.h"
#include "resources/ProjectPictures.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ArrowButton::ArrowButton(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    accessible::install();
}

void ArrowButton::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.drawPixmap(0, 0, projectPicture(m_down ? QStringLiteral("OrangeArrow_pressed") : QStringLiteral("OrangeArrow")));
    buttonkeys::drawFocusFrame(this, g);
}

void ArrowButton::keyPressEvent(QKeyEvent *event)
{
    if (!buttonkeys::presses(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A held key sends repeated presses; the signal goes out for the first alone.
    if (!event->isAutoRepeat())
        emit pressed();
}

void ArrowButton::mousePressEvent(QMouseEvent *event)
{
    press(event);
}

// A second click acts as the first did.
void ArrowButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    press(event);
}

void ArrowButton::press(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_down = true;
    emit pressed();
    update();
}

void ArrowButton::mouseReleaseEvent(QMouseEvent *event)
{
    // With no left press before it, the release is left to the parent.
    if (!m_down) {
        event->ignore();
        return;
    }
    m_down = false;
    update();
}

void ArrowButton::enterEvent(QEnterEvent *)
{
    setCursor(projectCursor(QStringLiteral("check"), 7, 15));
}

void ArrowButton::leaveEvent(QEvent *)
{
    setCursor(Qt::ArrowCursor);
}
