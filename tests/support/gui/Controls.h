#pragma once

#include <QByteArray>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// A control of a window by the name its form gives it. A name the window does not have, or a
// control of another kind, fails the test that asked.
template <class T = QWidget>
T *control(const QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        ADD_FAILURE() << "no control " << name << " of that kind in " << window.objectName().toStdString();
    return found;
}

template <class T = QWidget>
T *control(const QWidget *window, const char *name)
{
    return control<T>(*window, name);
}

template <class T = QWidget, class Window>
T *control(const std::unique_ptr<Window> &window, const char *name)
{
    return control<T>(*window, name);
}

// A click where the user sees the control's middle: whatever the window shows there takes it, and
// a control outside the window's area is not reached.
inline void clickInTheMiddle(QWidget *control)
{
    QWidget *window = control->window();
    const QPoint middle = control->mapTo(window, control->rect().center());
    QWidget *shown = window->childAt(middle);
    ASSERT_TRUE(shown) << control->objectName().toStdString() << " lies outside the window";
    QTest::mouseClick(shown, Qt::LeftButton, {}, shown->mapFrom(window, middle));
}
