/*
 * Swaps the palette in a style option for a stored one of equal colours while the base style
 * draws. Each draw override creates a guard, which asks shared() for the palette and puts the
 * caller's own back when the draw returns. shared() first compares cache keys with the previous
 * call, then looks the colours up by hash, storing a palette not met before.
 */
#include "controls/SharedPaletteStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Equal palettes must hash alike, so only colours and brush styles go in, over all groups and
// roles. Palettes that differ in other ways may collide; sharedByColours tells them apart by
// comparison.
size_t colourHash(const QPalette &palette)
{
    size_t seed = 0;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const QBrush &brush = palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
            seed = qHashMulti(seed, brush.color().rgba(), int(brush.style()));
        }
    }
    return seed;
}

// Draws with the shared palette in the option, which the caller gets back as it was.
class SharedPaletteOption {
public:
    SharedPaletteOption(const SharedPaletteStyle *style, const QStyleOption *option)
        : m_option(const_cast<QStyleOption *>(option))
    {
        if (!m_option)
            return;
        m_own = m_option->palette;
        const QPalette::ColorGroup group = m_own.currentColorGroup();
        m_option->palette = style->shared(m_own);
        // Palette comparison ignores the current colour group, so the stored palette may carry
        // another one. Without this a disabled widget could be drawn in active colours.
        m_option->palette.setCurrentColorGroup(group);
    }
    ~SharedPaletteOption()
    {
        if (m_option)
            m_option->palette = m_own;
    }
    SharedPaletteOption(const SharedPaletteOption &) = delete;
    SharedPaletteOption &operator=(const SharedPaletteOption &) = delete;

private:
    QStyleOption *m_option;
    QPalette m_own;
};

} // namespace

SharedPaletteStyle::SharedPaletteStyle(QStyle *base) : QProxyStyle(base) {}

// The reference is to m_lastShared, which the next call with another palette overwrites. The guard
// copies it at once, so nested draws through this style do not disturb it.
const QPalette &SharedPaletteStyle::shared(const QPalette &palette) const
{
    // Draw calls come in runs from one widget: its palette's key (never reused) saves the hash.
    if (palette.cacheKey() == m_lastKey)
        return m_lastShared;
    m_lastKey = palette.cacheKey();
    m_lastShared = sharedByColours(palette);
    return m_lastShared;
}

const QPalette &SharedPaletteStyle::sharedByColours(const QPalette &palette) const
{
    const size_t key = colourHash(palette);
    // Entries with the same key are adjacent in the hash, so the walk ends at the first different
    // key.
    for (auto it = m_palettes.find(key); it != m_palettes.end() && it.key() == key; ++it) {
        if (*it == palette)
            return *it;
    }
    return *m_palettes.insert(key, palette);
}

void SharedPaletteStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                       const QWidget *widget) const
{
    const SharedPaletteOption shared(this, option);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SharedPaletteStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                     const QWidget *widget) const
{
    const SharedPaletteOption shared(this, option);
    QProxyStyle::drawControl(element, option, painter, widget);
}

void SharedPaletteStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                            QPainter *painter, const QWidget *widget) const
{
    const SharedPaletteOption shared(this, option);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void useSharedPaletteStyle()
{
    if (qobject_cast<SharedPaletteStyle *>(QApplication::style()))
        return;
    // setStyle deletes the style it replaces, so the proxy gets a new instance made by name
    // instead of the current one.
    QApplication::setStyle(new SharedPaletteStyle(QStyleFactory::create(QApplication::style()->name())));
}
