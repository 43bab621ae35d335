#pragma once

#include "controls/FormList.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QWidget>

// Ctrl and a letter as a keyboard sends them: the press carries the letter's control character
// as its text (Ctrl+C gives 3, Ctrl+M 13), which QTest's own key clicks leave out.
inline void pressCtrlLetter(QWidget *widget, Qt::Key letter)
{
    const QChar code(char16_t(letter - Qt::Key_A + 1));
    QTest::sendKeyEvent(QTest::Click, widget, letter, QString(code), Qt::ControlModifier);
}

// Where the keyboard is: a toolbar item by its item's name, a grid by the cell its editor has
// open, any other control by its name.
inline QString focusPlace()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("(none)");
    if (auto *button = qobject_cast<QToolButton *>(focus); button && button->defaultAction())
        return button->defaultAction()->objectName();
    for (QWidget *up = focus->parentWidget(); up; up = up->parentWidget()) {
        if (auto *list = qobject_cast<FormList *>(up)) {
            return QStringLiteral("%1 %2,%3")
                .arg(list->objectName())
                .arg(focus->property("row").toInt())
                .arg(focus->property("column").toInt());
        }
    }
    return focus->objectName();
}

// Tab, or Shift+Tab as X delivers it (Backtab with Shift held), on the control that has the focus.
inline void pressTab(bool forward = true)
{
    QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                    forward ? Qt::NoModifier : Qt::ShiftModifier);
    QApplication::processEvents();
}
