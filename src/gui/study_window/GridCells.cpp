/*
 * Moves typing between a FormList's cells and settles what they show afterwards. walkCells asks
 * study::nextCell for positions until one takes typing, then opens it through editCell. refuseCell
 * and showCell write cell text instead, and showCell skips the cell being edited.
 */
#include "study_window/GridCells.h"

#include "study_window/PageControls.h"

#include "dialogs/NumberFields.h"

#include <QLineEdit>

namespace gridcells {

void editCell(FormList *list, int row, int column)
{
    list->setCurrentCell(row, column);
    const QModelIndex index = list->model()->index(row, column);
    static_cast<QAbstractItemView *>(list)->edit(index);
    // Qt deletes a closed editor later, so the previous cell's may still be in the viewport; the
    // row and column properties pick out the new one.
    for (QLineEdit *editor : list->viewport()->findChildren<QLineEdit *>()) {
        if (editor->property("row").toInt() == row && editor->property("column").toInt() == column) {
            editor->setCursorPosition(0);
            editor->selectAll();
        }
    }
}

// The next cell of a walk that takes typing; nothing when the key walks nowhere.
static std::optional<study::GridCell> nextEditable(const FormList *list, const study::GridWalk &walk,
                                                   study::GridCell from, const QString &key)
{
    // At most one step per cell: 10 rows with lastColumn 4 give 50, so a walk circling through
    // uneditable cells still ends.
    for (int step = 0; step < walk.rows * (walk.lastColumn + 1); ++step) {
        const auto next = study::nextCell(walk, from, key);
        if (!next || list->isCellEditable(next->row, next->column))
            return next;
        from = *next;
    }
    return std::nullopt;
}

bool walkCells(FormList *list, const study::GridWalk &walk, int row, int column, const QString &key)
{
    const auto next = nextEditable(list, walk, {row, column}, key);
    if (next) {
        editCell(list, next->row, next->column);
        return true;
    }
    if (key == wiring::kTabKey || key == QString(FormList::BackTabKey)) {
        list->leave(key == wiring::kTabKey);
        return true;
    }
    return false;
}

void refuseCell(QWidget *window, FormList *list, int row, int column)
{
    const QString typed = list->cell(row, column);
    list->setCell(row, column, list->textBeforeEdit());
    numberfields::sayNotANumber(window, typed, QStringLiteral("cell"));
}

bool showCell(FormList *list, int row, int column, const QString &stored, const QString &text)
{
    if (list->isEditing() && list->currentRow() == row && list->currentColumn() == column)
        return false;
    const QString shown = list->cell(row, column);
    // With stored 12.345 and text 12.3, a cell showing either is left alone; an empty stored value
    // does not count, so a blank cell can be filled.
    if (shown == text || (!stored.isEmpty() && shown == stored))
        return false;
    list->setCell(row, column, text);
    return true;
}

} // namespace gridcells
