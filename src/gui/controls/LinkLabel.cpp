/*
 * Turns accepted keys and left clicks on a label into the pressed signal, sent on the press and
 * not on the release. Focus comes by Tab and not by a click.
 */
#include "controls/LinkLabel.h"

#include "controls/ButtonKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

LinkLabel::LinkLabel(QWidget *parent) : QLabel(parent)
{
    setFocusPolicy(Qt::TabFocus);
}

void LinkLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    QPainter g(this);
    buttonkeys::drawFocusFrame(this, g);
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    if (!buttonkeys::presses(event)) {
        QLabel::keyPressEvent(event);
        return;
    }
    // A held key emits once; its repeats are swallowed and do not reach QLabel.
    if (!event->isAutoRepeat())
        emit pressed();
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit pressed();
    QLabel::mousePressEvent(event);
}

// A second click acts as the first did.
void LinkLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}
