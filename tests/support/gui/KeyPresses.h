#pragma once

#include <QTest>
#include <QWidget>

// Ctrl and a letter as a keyboard sends them: the press carries the letter's control character
// as its text (Ctrl+C gives 3, Ctrl+M 13), which QTest's own key clicks leave out.
inline void pressCtrlLetter(QWidget *widget, Qt::Key letter)
{
    const QChar code(char16_t(letter - Qt::Key_A + 1));
    QTest::sendKeyEvent(QTest::Click, widget, letter, QString(code), Qt::ControlModifier);
}
