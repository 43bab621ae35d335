#pragma once

// What the pages' and the window's files share: a control's event slots, the edited-field guard,
// the keys as handlers see them, the pointer over a clickable label, a drawn button's face; and a
// control's text colour and a list cell's look.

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

} // namespace wiring

namespace looks {

// The text colour of a field or label.
void setTextColour(QWidget *control, const QColor &colour);

// A list cell's item, made when the cell has none yet.
QTableWidgetItem *cellItem(FormList *list, int row, int column);
void setCellItalic(FormList *list, int row, int column, bool italic);
bool cellTag(const FormList *list, int row, int column);

} // namespace looks
