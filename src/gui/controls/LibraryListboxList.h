#pragma once

#include "controls/LibraryListboxRow.h"
#include "controls/SimpleDoubleBufferCanvas.h"

#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QScrollBar;

// The rows of the library window's source list under a header: it keeps the rows and the
// selection, paints them with the gradient highlight, and answers presses, double clicks (which
// ask to rename a row), the wheel and the arrow keys. The scroll bar that `scroller` names (the
// container's) holds the index of the first row shown.
class LibraryListboxList : public SimpleDoubleBufferCanvas {
    Q_OBJECT

public:
    explicit LibraryListboxList(QWidget *parent = nullptr);
    ~LibraryListboxList() override;

    int HeaderHeight() const { return HeaderPixHeight; }
    void setHeaderHeight(int value);
    QString HeaderText() const { return HeaderTextStr; }
    void setHeaderText(const QString &value);
    int RowHeight() const { return rowPixHeight; }
    void setRowHeight(int value);
    // The header, the rows and their texts grow with the window's texts; the heights set above
    // are those at the form's size.
    double textScale() const { return m_textScale; }
    void setTextScale(double scale);
    bool Resizeable() const { return resizeWidget; }
    void setResizeable(bool value);
    int SelectedIndex() const { return selectedIdx; }
    void setSelectedIndex(int value) { changeIdx(value, false); }
    int LastIndex() const { return lastAddedRow; }
    // The row under a point of the canvas, counting the scrolled-away rows; -1 for none.
    int rowAtPoint(const QPoint &point) const;
    // Where a row is painted in the canvas; rows scrolled away lie above the header or below the
    // bottom.
    QRect rowRect(int index) const;
    int ListCount() const { return int(rows.size()); }

    void addRow(const QString &text);
    void insertRow(int index, const QString &text);
    void removeRow(int index);
    void deleteAllRows();

    // Row fields; reads of an index outside the rows give the empty value, writes there do nothing.
    QString List(int index) const;
    void setList(int index, const QString &text);
    QImage rowPicture(int index) const;
    void setRowPicture(int index, const QImage &picture);
    std::shared_ptr<LibraryListboxRowButton> rowButton(int index) const;
    void setRowButton(int index, std::shared_ptr<LibraryListboxRowButton> button);
    QVariant rowTag(int index) const;
    void setRowTag(int index, const QVariant &tag);
    // Whether the row carries the selected mark (the highlight).
    bool rowSelected(int index) const;

    // The canvas draws in its disabled colours while disabled or while its window is inactive; it
    // stays enabled then, so the click that activates the window still selects.
    void setWindowActive(bool active);
    bool drawsEnabled() const;

    QScrollBar *scroller = nullptr;
    // Ticks of 1/60 s, for telling a double click; tests replace it.
    std::function<qint64()> ticks;

    // The handlers of the canvas's events, in canvas pixels. A press answered false is left to the
    // container.
    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_MouseMove(int x, int y);
    void Event_MouseExit();
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);
    bool Event_KeyDown(const QString &key);

signals:
    void Change();
    void Update();
    void StartEdit(int row, int offset);
    void RowButtonAction(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool validIndex(int index) const { return index >= 0 && index < ListCount(); }
    int firstShown() const;
    // The rows' width, left of the scroll bar while it shows.
    int rowWidth() const;
    void changeIdx(int newIndex, bool clamp);
    void gradient(QPainter &g, int width, int top, int count, const QColor &c1, const QColor &c2, const QColor &c3);
    void paintList(QPainter &g);
    void opened();

    std::vector<std::unique_ptr<LibraryListboxRow>> rows;
    int selectedIdx = -1;
    int headerAtFormSize = 15;
    int HeaderPixHeight = 15;
    QString HeaderTextStr;
    int rowAtFormSize = 35;
    int rowPixHeight = 35;
    double m_textScale = 1;
    bool resizeWidget = true;
    int lastAddedRow = -1;
    int overRow = 0;
    int actionRow = -1;
    qint64 lastClickTicks = 0;
    int lastClickX = 0;
    int lastClickY = 0;
    bool windowActive = true;
    bool pressTaken = false;
    int wheelRemainder = 0;
};

// The platform's small system font and system font as the source list draws and measures its texts.
QFont sourceListSmallFont(double scale = 1);
QFont sourceListSystemFont();
