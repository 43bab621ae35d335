#pragma once

#include <QImage>

#include <functional>

class QPainter;

// An offscreen picture for chart drawing, 32 bits a pixel, white. It has 72 dots an inch, so a
// text size in points is that many pixels and the chart's layout comes out as measured.
QImage chartPicture(int width, int height);

// A chart picture of `width` by `height` pixels that `draw` lays out at the form's size (the
// picture's divided by `scale`) and that comes out enlarged by `scale` (reduced below 1), texts and
// lines alike, so the chart keeps its proportions as the window grows or shrinks.
QImage enlargedChartPicture(int width, int height, double scale, const std::function<void(QPainter &)> &draw);
