/*
 * Runs the canvas's paint cycle: each paint first checks the size, announcing a change, and then
 * emits Paint with a painter on the widget or on the back buffer. Open is emitted at the first
 * show only.
 */
#include "controls/SimpleDoubleBufferCanvas.h"

#include <QPaintEvent>
#include <QPainter>

SimpleDoubleBufferCanvas::SimpleDoubleBufferCanvas(QWidget *parent) : QWidget(parent)
{
    // Every paint covers the whole canvas, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SimpleDoubleBufferCanvas::Redraw()
{
    update();
}

void SimpleDoubleBufferCanvas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!opened) {
        opened = true;
        emit Open();
    }
}

void SimpleDoubleBufferCanvas::CheckBackBuffer()
{
    if (mDoubleBuffer) {
        // The buffer itself records the last size in this mode; direct mode uses lastWidth and
        // lastHeight.
        if (mBackBuffer.isNull() || mBackBuffer.width() != width() || mBackBuffer.height() != height()) {
            emit AboutToUpdateBufferSize();
            mBackBuffer = QImage(width(), height(), QImage::Format_ARGB32_Premultiplied);
            emit BufferSizeChanged();
        }
        return;
    }
    if (width() != lastWidth || height() != lastHeight) {
        lastWidth = width();
        lastHeight = height();
        emit BufferSizeChanged();
    }
}

void SimpleDoubleBufferCanvas::paintEvent(QPaintEvent *)
{
    CheckBackBuffer();
    QPainter screen(this);
    // A canvas with no width or height gets a null buffer, which cannot be painted on.
    if (!mDoubleBuffer || mBackBuffer.isNull()) {
        emit Paint(screen);
        return;
    }
    {
        // This painter ends with the block, before the buffer is copied to the screen.
        QPainter g(&mBackBuffer);
        g.fillRect(0, 0, width(), height(), palette().color(QPalette::Window));
        g.setPen(Qt::black);
        emit Paint(g);
    }
    screen.drawImage(QRect(0, 0, width(), height()), mBackBuffer);
}
