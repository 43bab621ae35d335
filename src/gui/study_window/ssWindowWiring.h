#pragma once

// What the pages' connect functions share: a control's event slots, the edited-field guard and a
// chart canvas's wiring.

#include "controls/ControlEvents.h"
#include "controls/GraphCanvas.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <functional>

namespace wiring {

inline ControlEvents &on(QWidget *control)
{
    return ControlEvents::of(control);
}

// A field left as it was changes no study line: its handler runs only after typing.
inline std::function<void()> whenEdited(QLineEdit *field, std::function<void()> handler)
{
    return [field, handler = std::move(handler)] {
        if (!field->isModified())
            return;
        field->setModified(false);
        handler();
    };
}

// A chart canvas's handlers on one window: its drawing, its value labels and its contextual menu.
template <class Window>
struct ChartHandlers {
    void (Window::*paint)(QPainter &);
    QString (Window::*formatValue)(double, bool);
    QString (Window::*formatXvalue)(double, bool);
    bool (Window::*constructContextualMenu)(QMenu &, int, int);
    bool (Window::*contextualMenuAction)(QAction *);
};

template <class Window>
void wireChart(Window *window, GraphCanvas *canvas, const ChartHandlers<Window> &h)
{
    QObject::connect(canvas, &GraphCanvas::Paint, window, h.paint);
    canvas->FormatValue = [window, f = h.formatValue](double value, bool flag) { return (window->*f)(value, flag); };
    canvas->FormatXvalue = [window, f = h.formatXvalue](double value, bool flag) { return (window->*f)(value, flag); };
    on(canvas).constructContextualMenu = [window, f = h.constructContextualMenu](QMenu &base, int x, int y) {
        return (window->*f)(base, x, y);
    };
    on(canvas).contextualMenuAction = [window, f = h.contextualMenuAction](QAction *item) {
        return (window->*f)(item);
    };
}

} // namespace wiring
