#pragma once

#include <QMultiHash>
#include <QProxyStyle>

// The application's style, drawing with one palette object for each set of colours. The style
// keeps the pictures it draws in QPixmapCache under keys holding the palette's cache key, and
// Qt gives every widget below a widget with a palette of its own a palette object, and so a key,
// of its own: each window the forms open would leave new pictures behind that are never drawn
// again. Drawn with a shared palette of the same colours, the windows reuse them.
class SharedPaletteStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit SharedPaletteStyle(QStyle *base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

    // The palette object this style draws with for colours equal to `palette`'s.
    const QPalette &shared(const QPalette &palette) const;

private:
    const QPalette &sharedByColours(const QPalette &palette) const;
    mutable QMultiHash<size_t, QPalette> m_palettes;
    mutable qint64 m_lastKey = 0;
    mutable QPalette m_lastShared;
};

// Puts the style in front of the application's current one.
void useSharedPaletteStyle();
