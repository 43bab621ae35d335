/*
 * Draws a source-list row and keeps the look of the button inside it. The row's mouse methods pass
 * events on to the button and answer false when there is none. The button tests each point against
 * the x and y that the row's Paint last stored in it, so hits follow the last drawing. Presses and
 * hovering set the clicked and toggle flags, and the next paint turns them into a choice of mask.
 */
#include "controls/LibraryListboxRow.h"

#include "text/ShownText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <stdexcept>

LibraryListboxRowButton::LibraryListboxRowButton(const QImage &image, const QImage &normalMask_,
                                                 const QImage &downMask_, const QImage &overMask_)
    : downMask(downMask_), imgData(image), normalMask(normalMask_), overMask(overMask_)
{
    if (image.isNull())
        throw std::invalid_argument("a row button needs an image");
    pic = QImage(image.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before the image is drawn over it.
    pic.fill(Qt::transparent);
    QPainter p(&pic);
    p.drawImage(0, 0, image);
}

bool LibraryListboxRowButton::hit(qint64 px, qint64 py) const
{
    // Both far edges count, so the hit area is one pixel wider and taller than the picture.
    return visible && !pic.isNull() && x <= px && px <= x + pic.width() && y <= py && py <= y + pic.height();
}

bool LibraryListboxRowButton::mouseDown(qint64 px, qint64 py)
{
    if (!visible)
        return false;
    clicked = hit(px, py);
    return clicked;
}

bool LibraryListboxRowButton::mouseDrag(qint64 px, qint64 py)
{
    return mouseDown(px, py);
}

bool LibraryListboxRowButton::mouseMove(qint64 px, qint64 py)
{
    if (!visible)
        return false;
    const bool over = hit(px, py);
    const bool changed = over != toggle;
    toggle = over;
    // Leaving the button ends a press; moving back over it does not restore one here.
    clicked = clicked && over;
    return changed;
}

bool LibraryListboxRowButton::mouseUp(qint64 px, qint64 py)
{
    clicked = false;
    toggle = false;
    return hit(px, py);
}

void LibraryListboxRowButton::paint(QPainter &g)
{
    if (!visible || pic.isNull())
        return;
    const QPen remembered = g.pen();
    const QImage &mask = clicked ? downMask : toggle ? overMask : normalMask;
    QImage shown = pic.convertToFormat(QImage::Format_ARGB32);
    if (!mask.isNull()) {
        const QImage grey = mask.convertToFormat(QImage::Format_RGB32);
        for (int row = 0; row < shown.height(); ++row) {
            // scanLine detaches the copy from pic, so the masks are applied to the untouched
            // picture at each paint.
            auto *line = reinterpret_cast<QRgb *>(shown.scanLine(row));
            for (int col = 0; col < shown.width(); ++col) {
                // Parts of the picture that the mask does not cover stay opaque.
                const int alpha = col < grey.width() && row < grey.height() ? 255 - qGray(grey.pixel(col, row)) : 255;
                // The mask scales the picture's own alpha: a grey of 128 gives 127, so a pixel of
                // alpha 200 ends at 200 * 127 / 255 = 99.
                line[col] =
                    qRgba(qRed(line[col]), qGreen(line[col]), qBlue(line[col]), qAlpha(line[col]) * alpha / 255);
            }
        }
    }
    g.drawImage(int(x), int(y), shown);
    g.setPen(remembered);
}

LibraryListboxRow::LibraryListboxRow(const QString &text_) : text(text_) {}

bool LibraryListboxRow::MouseDown(qint64 x, qint64 y)
{
    return button && button->mouseDown(x, y);
}

bool LibraryListboxRow::MouseMove(qint64 x, qint64 y)
{
    return button && button->mouseMove(x, y);
}

bool LibraryListboxRow::MouseDrag(qint64 x, qint64 y)
{
    if (!button || !button->mouseMove(x, y))
        return false;
    // Reached when the hover state has just changed: entering with the button held presses it,
    // leaving keeps it released.
    button->mouseDrag(x, y);
    return true;
}

bool LibraryListboxRow::MouseUp(qint64 x, qint64 y)
{
    return button && button->mouseUp(x, y);
}

void LibraryListboxRow::Paint(QPainter &g, qreal W, qreal H)
{
    qreal textLeft = 6;
    qreal reserve = 12;
    if (!rowPicture.isNull()) {
        g.drawImage(QPointF(6, (H - rowPicture.height()) / 2), rowPicture);
        textLeft = rowPicture.width() + 10;
        // A picture 16 wide puts the text at 26 and reserves 32, which leaves 6 free on the right,
        // as without a picture.
        reserve = rowPicture.width() + 16;
    }
    g.setPen(selected ? Qt::white : Qt::black);
    QFont font = g.font();
    font.setBold(selected);
    // The bold font is set before measuring, so the text is elided by the widths it is drawn with.
    g.setFont(font);
    const QFontMetricsF metrics(font);
    qreal maxWidth = W - reserve;
    // The width is reserved even while the button is not drawn, so selecting a row does not move
    // the limit.
    if (button)
        maxWidth -= button->width();
    const QString shown = metrics.elidedText(text::shownInLine(text), Qt::ElideRight, std::max<qreal>(maxWidth, 0));
    g.drawText(QPointF(textLeft, (metrics.ascent() + H) / 2 - 1), shown);
    if (button && (selected || button->visibleWhenNotSelected)) {
        button->x = qint64(W - button->width() - 5);
        button->y = qint64((H - button->height()) / 2);
        button->paint(g);
    }
}
