#pragma once

#include "study/StudyLines.h"

#include <QColor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <initializer_list>
#include <utility>

// Study lines with only the given lines set.
inline study::StudyLines withLines(std::initializer_list<std::pair<int, const char16_t *>> values)
{
    study::StudyLines lines;
    for (const auto &[n, value] : values)
        lines[n] = QString::fromUtf16(value);
    return lines;
}

inline const QColor Red(255, 0, 0);
inline const QColor Black(0, 0, 0);

// The colour a field's or a label's text is drawn in.
inline QColor textColour(const QWidget *control)
{
    const bool field = qobject_cast<const QLineEdit *>(control) || qobject_cast<const QPlainTextEdit *>(control);
    return control->palette().color(field ? QPalette::Text : QPalette::WindowText);
}
