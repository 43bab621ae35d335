#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

// A canvas that keeps track of its size and hands its drawing to the owner or a subclass through
// its hooks. In direct mode (the default) `Paint` draws straight onto the widget, which Qt already
// double-buffers; in buffered mode it draws into a back buffer of the canvas's size, which is then
// copied to the screen.
class SimpleDoubleBufferCanvas : public QWidget {
    Q_OBJECT

public:
    explicit SimpleDoubleBufferCanvas(QWidget *parent = nullptr);

    bool doubleBuffered() const { return mDoubleBuffer; }
    void setDoubleBuffered(bool on) { mDoubleBuffer = on; }
    // The back buffer; null until a buffered paint makes it.
    const QImage &backBuffer() const { return mBackBuffer; }

    // A repaint of the whole canvas, arriving later through the paint event.
    virtual void Redraw();

signals:
    void AboutToUpdateBufferSize();
    void BufferSizeChanged();
    void Open();
    void Paint(QPainter &g);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void CheckBackBuffer();

    qint64 lastHeight = 0;
    qint64 lastWidth = 0;
    QImage mBackBuffer;
    bool mDoubleBuffer = false;
    bool opened = false;
};
