/*
 * Measures, wraps and fits text in points, apart from any printer's resolution. The metrics come
 * from currentFont, built anew from the public text fields on each call, so a caller sets those
 * fields first and keeps them unchanged between measuring and drawing. The choice of a fitted text
 * and size is left to printout::fitText, which gets its widths from here.
 */
#include "printing/PageSurface.h"

#include <QFontMetricsF>

namespace {

// A device of 72 dots an inch: measures fonts in points.
const QImage &pointDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // 72 dots an inch are 72 / 0.0254 = 2834.6 dots a metre, rounded to 2835.
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return device;
}

} // namespace

QFont PageSurface::currentFont() const
{
    QFont font(textFont);
    font.setPointSizeF(textSize > 0 ? textSize : 12);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

double PageSurface::textWidth(const QString &text) const
{
    return QFontMetricsF(currentFont(), &pointDevice()).horizontalAdvance(text);
}

double PageSurface::lineHeight() const
{
    return QFontMetricsF(currentFont(), &pointDevice()).height();
}

double PageSurface::descent() const
{
    return QFontMetricsF(currentFont(), &pointDevice()).descent();
}

QStringList PageSurface::wrapLines(const QString &text, double wrapWidth) const
{
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString &word : paragraph.split(QLatin1Char(' '))) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // A word wider than the whole width still goes on a line of its own, because an empty
            // line takes it unmeasured.
            if (!line.isEmpty() && textWidth(longer) > wrapWidth) {
                lines.append(line);
                line = word;
            } else {
                line = longer;
            }
        }
        lines.append(line);
    }
    return lines;
}

printout::FittedText PageSurface::fitted(const QString &text, double width) const
{
    QFont font = currentFont();
    return printout::fitText(text, width, textSize, [&font](const QString &t, double size) {
        font.setPointSizeF(size);
        return QFontMetricsF(font, &pointDevice()).horizontalAdvance(t);
    });
}

void PageSurface::drawFitted(const QString &text, double left, double baseline, double width, bool flushRight)
{
    const printout::FittedText fit = fitted(text, width);
    const double size = textSize;
    // textWidth reads this field, so the fitted size is set first: text 45 wide in a column of 60
    // from 100 then starts at 115.
    textSize = fit.size;
    drawText(fit.text, flushRight ? left + width - textWidth(fit.text) : left, baseline);
    textSize = size;
}
