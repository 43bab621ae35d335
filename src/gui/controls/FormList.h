#pragma once

#include <QHash>
#include <QSet>
#include <QTableWidget>

#include <functional>

class QPainter;

// A multi-column list of a form: a heading row, cells of text, grid lines of the chosen styles,
// column widths given as points or percentages of the list's width, and the list events the
// window handles. Code fills its rows; the list never sorts them itself.
class FormList : public QTableWidget {
    Q_OBJECT
    Q_PROPERTY(int gridLinesHorizontal READ gridLinesHorizontal WRITE setGridLinesHorizontal)
    Q_PROPERTY(int gridLinesVertical READ gridLinesVertical WRITE setGridLinesVertical)
    Q_PROPERTY(QString columnWidths READ columnWidths WRITE setColumnWidths)
    Q_PROPERTY(int defaultRowHeight READ defaultRowHeight WRITE setDefaultRowHeight)

public:
    // Grid-line styles: 0 and 1 draw none, 2 thin dotted, 3 thin solid.
    enum GridLines { GridDefault = 0, GridNone = 1, GridThinDotted = 2, GridThinSolid = 3 };
    enum Alignment { AlignDefault, AlignLeft, AlignCenter, AlignRight, AlignDecimal };

    explicit FormList(QWidget *parent = nullptr);

    int gridLinesHorizontal() const { return m_gridHorizontal; }
    void setGridLinesHorizontal(int style);
    int gridLinesVertical() const { return m_gridVertical; }
    void setGridLinesVertical(int style);

    // Comma-separated, one entry per column from the left: points ("40") or a share of the
    // list's width ("30%"). Columns without an entry share what is left equally.
    QString columnWidths() const { return m_columnWidths; }
    void setColumnWidths(const QString &widths);

    // 0 is the automatic height, which follows the font.
    int defaultRowHeight() const { return m_rowHeight; }
    void setDefaultRowHeight(int height);
    // The height a row has now; never less than a line of the list's text.
    int rowHeightNow() const;
    // The heading and rows - 1 rows fill the list: each gets the list's height / rows, again
    // whenever the list's size changes.
    void setRowsShown(int rows);

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    // A value the code keeps with a cell.
    QVariant cellTag(int row, int column) const;
    void setCellTag(int row, int column, const QVariant &tag);

    void setColumnAlignment(int column, Alignment alignment);
    Alignment columnAlignment(int column) const { return m_alignment.value(column, AlignDefault); }
    // Moves the text of a right- or decimal-aligned column; -40 puts it 40 points in from the edge.
    void setColumnAlignmentOffset(int column, int offset);
    // The offset as set, grown or shrunk since with the list's text size, so the figures keep
    // their place in the column when the window scales the list.
    int columnAlignmentOffset(int column) const;
    void setColumnEditable(int column, bool editable);
    bool isColumnEditable(int column) const { return m_editable.value(column, false); }
    // A column the keyboard's walk passes over: arriving by Tab opens none of its cells; a click or
    // a double click still edits them.
    void setColumnTabStop(int column, bool stop);
    bool isColumnTabStop(int column) const { return !m_passedOver.contains(column); }
    // A cell's own setting wins over its column's.
    void setCellEditable(int row, int column, bool editable);
    bool isCellEditable(int row, int column) const;

    // Commits the cell being edited, if any, and closes its editor; false when none was open.
    bool commitEdit();
    bool isEditing() const { return state() == EditingState; }
    // The text a cell held before the edit its cellAction reports.
    const QString &textBeforeEdit() const { return m_textBeforeEdit; }

    // The key text cellKeyDown receives for Shift+Tab.
    static constexpr QChar BackTabKey = QChar(25);

    // Commits the edited cell and moves the focus to the next or previous control, as Tab after a
    // walk's last cell or Ctrl+Tab anywhere in a list that takes typing does.
    void leave(bool forward);

    // Events. x and y of the mouse events are in the list; those of a cell event in the cell.
    std::function<bool(int row, int column, int x, int y)> cellClick; // true: no selection, no edit
    std::function<void(int row, int column)> cellAction;              // a changed cell was committed
    std::function<bool(int row, int column, const QString &key)> cellKeyDown;
    std::function<void(int row, int column)> cellTextChange; // typing in an edited cell
    // The painter is the cell's (origin at its top left). The text is then drawn in the painter's
    // pen colour, unless the handler drew it and returned true.
    std::function<bool(QPainter &g, int row, int column, int x, int y)> cellTextPaint;
    std::function<bool(QPainter &g, int row, int column)> cellBackgroundPaint;
    std::function<bool(int column)> sortColumn; // a heading was clicked
    std::function<void()> doubleClick;
    std::function<void()> change; // the selection changed
    std::function<bool(int x, int y)> mouseDown;
    std::function<void(int x, int y)> mouseMove;
    std::function<void()> mouseEnter;
    std::function<void()> mouseExit;
    std::function<bool(const QString &key)> keyDown;
    std::function<void()> gotFocus;
    void forgetHandlers();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    friend class FormListDelegate;
    void applyRowHeight();
    void applyColumnWidths();
    QTableWidgetItem *itemMade(int row, int column);
    bool takesTyping() const;
    // The first or last cell that takes typing where the walk stops, row by row.
    QModelIndex editableEnd(bool last) const;

    int m_gridHorizontal = GridDefault;
    int m_gridVertical = GridDefault;
    QString m_columnWidths;
    int m_rowHeight = 0;
    int m_rowsShown = 0;
    QHash<int, Alignment> m_alignment;
    QHash<int, int> m_alignmentOffset;
    QHash<int, double> m_alignmentOffsetTextSize; // the list's text size when the offset was set
    QHash<int, bool> m_editable;
    QSet<int> m_passedOver;
    bool m_mouseClaimed = false;
    QString m_textBeforeEdit;
};
