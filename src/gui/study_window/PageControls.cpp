/*
 * Sets text colours by kind of control and changes a list cell's font through its item, which is
 * made first where missing.
 */
#include "study_window/PageControls.h"

#include "controls/FixedColours.h"

#include <QLineEdit>

namespace looks {

void setTextColour(QWidget *control, const QColor &colour)
{
    if (qobject_cast<QLineEdit *>(control)) {
        fixColours(control, colour);
        return;
    }
    setCaptionColour(control, colour);
}

QTableWidgetItem *cellItem(FormList *list, int row, int column)
{
    if (!list->item(row, column))
        list->setCell(row, column, QString());
    return list->item(row, column);
}

void setCellItalic(FormList *list, int row, int column, bool italic)
{
    QTableWidgetItem *item = cellItem(list, row, column);
    // The font is a copy, so it has to be set back; starting from the item's own keeps its size
    // and weight.
    QFont font = item->font();
    font.setItalic(italic);
    item->setFont(font);
}

bool cellTag(const FormList *list, int row, int column)
{
    return list->cellTag(row, column).toBool();
}

} // namespace looks
