#pragma once

#include "Controls.h"
#include "StudyFixtures.h"
#include "study_window/ssWindow.h"

#include <QColor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

inline const QColor Red(255, 0, 0);
inline const QColor Black(0, 0, 0);

// The colour a field's or a label's text is drawn in.
inline QColor textColour(const QWidget *control)
{
    const bool field = qobject_cast<const QLineEdit *>(control) || qobject_cast<const QPlainTextEdit *>(control);
    return control->palette().color(field ? QPalette::Text : QPalette::WindowText);
}

// Which section-4 figures the user typed over the computed ones, as the study holds them.
inline const study::StudyDocument::TypedOver &typedOver(const ssWindow &window)
{
    return window.document().typedOver();
}
