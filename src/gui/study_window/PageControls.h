#pragma once

// What the pages' and the window's files share: a control's event slots, the edited-field guard, a
// chart canvas's wiring, the keys as handlers see them, the pointer over a clickable label, a drawn
// button's face; and a control's text colour and a list cell's look.

#include "controls/ControlEvents.h"
#include "controls/FormList.h"
#include "controls/GraphCanvas.h"
#include "resources/ProjectPictures.h"

#include <QAbstractButton>
#include <QColor>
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

// Keys reach the key-down handlers as one-character texts.
inline const QString kEnterKey = QString(QChar(3));
inline const QString kTabKey = QString(QChar(9));
inline const QString kReturnKey = QString(QChar(13));

inline bool isReturnOrEnter(const QString &key)
{
    return key == kReturnKey || key == kEnterKey;
}

inline bool isTab(const QString &key)
{
    return key == kTabKey;
}

inline QCursor checkPointer()
{
    return projectCursor(QStringLiteral("check"), 7, 15);
}

// A drawn button shows one of its pictures.
inline void setFace(QWidget *button, const char *picture)
{
    ControlEvents::of(button).backdrop = projectPicture(QLatin1String(picture));
    button->update();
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

namespace looks {

// The text colour of a field or label.
void setTextColour(QWidget *control, const QColor &colour);

// A list cell's item, made when the cell has none yet.
QTableWidgetItem *cellItem(FormList *list, int row, int column);
void setCellItalic(FormList *list, int row, int column, bool italic);
bool isCellItalic(const FormList *list, int row, int column);
bool cellTag(const FormList *list, int row, int column);

} // namespace looks
