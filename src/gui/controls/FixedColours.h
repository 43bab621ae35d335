#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// Where a form fixes a control's light ground (the grids' white and light-blue rows, a white text
// field) it fixes the text colour on it too, dark unless told, in the control's cell editors as
// well: the desktop's palette would put its own text colour, light in a dark theme, on the
// form's light ground, or the form's dark text on the palette's dark ground. Everywhere else the
// palette is followed.
inline void fixColours(QWidget *control, const QColor &text = Qt::black)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, text);
    control->setPalette(palette);
}

// The contrast of two colours as the accessibility guidelines measure it: 1 for one colour, 21
// for black on white.
double contrastRatio(const QColor &a, const QColor &b);

// A text colour the form fixes, on the palette's ground: the form chose its colours for a light
// ground, so on a dark one a colour that does not stand out is lightened, keeping its hue, and
// black becomes the palette's text colour. On a light ground the form's colour is kept.
QColor readableOn(const QColor &text, const QColor &ground, const QColor &paletteText);

// The colour a control is seen on: that of the nearest control, itself included, that fills its
// background, or else its window's.
QColor groundOf(const QWidget *control);

// Sets a label's fixed text colour, made readable on the ground it stands on.
void setCaptionColour(QWidget *label, const QColor &colour);

// Every label of the window whose text colour the form fixes, made readable on its ground.
// Labels that only take their colour from the control they stand on are left to it.
void keepCaptionsReadable(QWidget *window);
