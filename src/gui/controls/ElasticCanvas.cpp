/*
 * Paints a canvas by offering it to the Paint hook first and, if that declines, stretching the
 * picture, if there is one, to the full area whatever its proportions.
 */
#include "controls/ElasticCanvas.h"

#include <QPainter>

ElasticCanvas::ElasticCanvas(QWidget *parent) : QWidget(parent) {}

void ElasticCanvas::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Event_Paint(g);
}

void ElasticCanvas::Event_Paint(QPainter &g)
{
    const int w = width();
    const int h = height();
    if (Paint(g))
        return;
    if (mSourceImage.isNull())
        return;
    g.drawImage(QRect(0, 0, w, h), mSourceImage, mSourceImage.rect());
}
