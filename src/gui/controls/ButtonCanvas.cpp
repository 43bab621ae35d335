/*
 * Draws a back button in three faces and raises Action when a press ends on it or a button key is
 * typed. The mouse handlers keep value in step with the pointer, face() turns value and myURLindex
 * into a face, and paintEvent shows that face's stored picture under the focus frame.
 */
#include "controls/ButtonCanvas.h"
#include "controls/AccessibleControls.h"
#include "controls/ButtonKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

constexpr QSize kSize(28, 24);

QPixmap drawFace(ButtonCanvas::Face face)
{
    // Drawn at twice the size, so the picture stays sharp on a scaled screen.
    QPixmap picture(kSize * 2);
    // With this ratio the painter works in 28 by 24 units on 56 by 48 pixels, so the coordinates
    // below need no doubling.
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    // The plate runs from 1.5 to 26.5 across and to 22.5 down, which leaves room for its outline
    // inside the picture.
    const QRectF plate(1.5, 1.5, kSize.width() - 3, kSize.height() - 3);
    const bool down = face == ButtonCanvas::Face::Down;
    const bool on = face != ButtonCanvas::Face::Off;
    g.setPen(QPen(on ? QColor(70, 100, 150) : QColor(160, 160, 160), 1));
    g.setBrush(down ? QColor(150, 175, 215) : on ? QColor(225, 235, 250) : QColor(238, 238, 238));
    g.drawRoundedRect(plate, 5, 5);
    // An arrow pointing left: back.
    QPainterPath arrow;
    const double mid = kSize.height() / 2.0;
    arrow.moveTo(6, mid);
    arrow.lineTo(13, mid - 7);
    arrow.lineTo(13, mid - 3);
    arrow.lineTo(22, mid - 3);
    arrow.lineTo(22, mid + 3);
    arrow.lineTo(13, mid + 3);
    arrow.lineTo(13, mid + 7);
    arrow.closeSubpath();
    if (down)
        arrow.translate(1, 1);
    g.setPen(Qt::NoPen);
    g.setBrush(down ? QColor(20, 45, 95) : on ? QColor(30, 80, 170) : QColor(185, 185, 185));
    g.drawPath(arrow);
    return picture;
}

} // namespace

ButtonCanvas::ButtonCanvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QStringLiteral("Back"));
    accessible::install();
}

ButtonCanvas::Face ButtonCanvas::face() const
{
    // A held press comes before the index, so the button looks pressed even at index 0 or 1, which
    // otherwise give Off.
    if (value)
        return Face::Down;
    return myURLindex < 2 ? Face::Off : Face::On;
}

const QPixmap &ButtonCanvas::picture(Face face)
{
    // The face's value is the index, so the order must stay that of the enum: Down 0, Off 1, On 2.
    // The pictures are made at the first call, which needs the application object to exist, as
    // pixmaps do.
    static const std::array<QPixmap, 3> pictures = {drawFace(Face::Down), drawFace(Face::Off), drawFace(Face::On)};
    return pictures[std::size_t(face)];
}

void ButtonCanvas::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.drawPixmap(0, 0, picture(face()));
    buttonkeys::drawFocusFrame(this, g);
}

void ButtonCanvas::keyPressEvent(QKeyEvent *event)
{
    if (!buttonkeys::presses(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat())
        emit Action();
}

void ButtonCanvas::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    value = true;
    update();
}

void ButtonCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // The right and bottom edges are outside.
    const bool inside = at.x() >= 0 && at.x() < width() && at.y() >= 0 && at.y() < height();
    // Repaints only as the pointer crosses the edge, not at each move.
    if (inside != value) {
        value = inside;
        update();
    }
}

void ButtonCanvas::mouseReleaseEvent(QMouseEvent *)
{
    if (value)
        emit Action();
    value = false;
    update();
}
