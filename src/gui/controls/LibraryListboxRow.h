#pragma once

#include <QImage>
#include <QString>
#include <QVariant>

#include <memory>

class QPainter;

// A picture button inside a source-list row. Its image gets one of three masks as its
// transparency (the resting, pressed and hover looks); a mask is a picture whose black pixels
// leave the image opaque and whose white pixels make it transparent.
class LibraryListboxRowButton {
public:
    // Throws std::invalid_argument when given no image.
    LibraryListboxRowButton(const QImage &image, const QImage &normalMask, const QImage &downMask,
                            const QImage &overMask);
    virtual ~LibraryListboxRowButton() = default;

    virtual bool mouseDown(qint64 x, qint64 y);
    virtual bool mouseDrag(qint64 x, qint64 y);
    virtual bool mouseMove(qint64 x, qint64 y);
    virtual bool mouseUp(qint64 x, qint64 y);
    virtual void paint(QPainter &g);

    qint64 width() const { return pic.width(); }
    qint64 height() const { return pic.height(); }
    bool isClicked() const { return clicked; }
    bool isHovered() const { return toggle; }

    bool visible = true;
    bool visibleWhenNotSelected = false;
    // Left and top edge in row coordinates, set each time the row draws the button.
    qint64 x = 0;
    qint64 y = 0;

private:
    bool hit(qint64 px, qint64 py) const;

    bool clicked = false;
    QImage downMask;
    QImage imgData;
    QImage normalMask;
    QImage overMask;
    QImage pic;
    bool toggle = false;
};

// One line of the source list: its picture, text, tag and selection mark, and an optional button.
// Coordinates are the row's own: x as in the list, y from the row's top.
class LibraryListboxRow {
public:
    explicit LibraryListboxRow(const QString &text);
    virtual ~LibraryListboxRow() = default;

    // Each answers true when the button took the event or its look changed (the row needs a repaint).
    virtual bool MouseDown(qint64 x, qint64 y);
    virtual bool MouseDrag(qint64 x, qint64 y);
    virtual bool MouseMove(qint64 x, qint64 y);
    virtual bool MouseUp(qint64 x, qint64 y);
    // Draws the row on g, which is the row's size and already carries the row's background.
    virtual void Paint(QPainter &g, qreal width, qreal height);

    std::shared_ptr<LibraryListboxRowButton> button;
    QImage rowPicture;
    bool selected = false;
    QVariant tag;
    QString text;
};
