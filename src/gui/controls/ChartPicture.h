#pragma once

#include <QImage>

// An offscreen picture for chart drawing, 32 bits a pixel, white. It has 72 dots an inch, so a
// text size in points is that many pixels and the chart's layout comes out as measured.
QImage chartPicture(int width, int height);
