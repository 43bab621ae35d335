#include "controls/ChartPicture.h"

#include <QPainter>

QImage chartPicture(int width, int height)
{
    QImage picture(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    constexpr int dotsPerMeter = 2835; // 72 dots an inch
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    picture.fill(Qt::white);
    return picture;
}

QImage enlargedChartPicture(int width, int height, double scale, const std::function<void(QPainter &)> &draw)
{
    QImage picture = chartPicture(width, height);
    picture.setDevicePixelRatio(scale);
    {
        QPainter g(&picture);
        // A painter enlarges by the picture's pixel ratio but takes none below 1 as a reduction: a
        // window smaller than the form would have its chart cut at the right and the bottom.
        if (scale < 1)
            g.scale(scale, scale);
        draw(g);
    }
    picture.setDevicePixelRatio(1);
    return picture;
}
