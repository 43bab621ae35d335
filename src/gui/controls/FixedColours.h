#pragma once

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
