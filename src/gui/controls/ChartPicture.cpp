#include "controls/ChartPicture.h"

QImage chartPicture(int width, int height)
{
    QImage picture(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    constexpr int dotsPerMeter = 2835; // 72 dots an inch
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    picture.fill(Qt::white);
    return picture;
}
