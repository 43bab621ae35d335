#include "controls/FixedColours.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// What a caption needs to be read at a glance; the guidelines ask this of body text.
constexpr double kReadable = 4.5;

// The colour the form asked of the label, before any lightening, so a second pass or a palette
// change starts from it again.
constexpr const char *kFormColour = "formTextColour";

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &text, const QColor &ground, const QColor &paletteText)
{
    if (ground.lightnessF() >= 0.5 || contrastRatio(text, ground) >= kReadable)
        return text;
    if (text.hslSaturationF() < 0.15)
        return paletteText;
    QColor lighter = text.toHsl();
    for (double lightness = std::max<double>(lighter.lightnessF(), 0.5); lightness < 0.95; lightness += 0.05) {
        lighter.setHslF(lighter.hslHueF(), lighter.hslSaturationF(), lightness);
        if (contrastRatio(lighter, ground) >= kReadable)
            break;
    }
    return lighter.toRgb();
}

QColor groundOf(const QWidget *control)
{
    for (const QWidget *w = control; w; w = w->parentWidget()) {
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(w->backgroundRole());
        // The forms place captions over a box drawn before them, not inside it.
        const QObjectList &siblings = w->parentWidget()->children();
        const QPoint centre = w->geometry().center();
        for (qsizetype i = siblings.indexOf(w) - 1; i >= 0; --i) {
            const auto *under = qobject_cast<const QWidget *>(siblings[i]);
            if (under && !under->isHidden() && under->autoFillBackground() && under->geometry().contains(centre))
                return under->palette().color(under->backgroundRole());
        }
    }
    return control->palette().color(QPalette::Window);
}

void setCaptionColour(QWidget *label, const QColor &colour)
{
    label->setProperty(kFormColour, colour);
    const QWidget *around = label->parentWidget() ? label->parentWidget() : label;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     readableOn(colour, groundOf(label), around->palette().color(QPalette::WindowText)));
    label->setPalette(palette);
}

void keepCaptionsReadable(QWidget *window)
{
    for (QLabel *label : window->findChildren<QLabel *>()) {
        QVariant asked = label->property(kFormColour);
        if (!asked.isValid()) {
            const QColor own = label->palette().color(QPalette::WindowText);
            const QWidget *parent = label->parentWidget();
            if (!parent || own == parent->palette().color(QPalette::WindowText)) {
                // The palette's text on a light ground the form fixes: the form's black goes with it.
                const QColor ground = groundOf(label);
                if (ground.lightnessF() >= 0.5 && contrastRatio(own, ground) < kReadable)
                    setCaptionColour(label, Qt::black);
                continue;
            }
            asked = own;
        }
        setCaptionColour(label, asked.value<QColor>());
    }
}
