#pragma once

#include "controls/LibraryListboxList.h"

#include <QWidget>

class QLineEdit;
class QScrollBar;

// The library window's source list as one control: the rows canvas `LibraryList`, its vertical
// scroll bar `ListScrollBar` and the in-place name editor `rowEditField`. It forwards the row
// interface to the canvas, keeps the scroll bar fitted to the rows, lets its column be dragged wider
// or narrower by its right edge or header grip, and renames a row in place on a double click.
class LibraryListbox : public QWidget {
    Q_OBJECT

public:
    explicit LibraryListbox(QWidget *parent = nullptr);
    ~LibraryListbox() override;

    LibraryListboxList *LibraryList = nullptr;
    QScrollBar *ListScrollBar = nullptr;
    QLineEdit *rowEditField = nullptr;

    // A double click on a row starts renaming it.
    bool InlineEditable = false;

    void addRow(const QString &text) { LibraryList->addRow(text); }
    // Rows change only after an open renaming is committed, so it lands on the row it was meant for.
    void insertRow(int index, const QString &text);
    void removeRow(int index);
    void deleteAllRows();
    QString List(int index) const { return LibraryList->List(index); }
    void setList(int index, const QString &text) { LibraryList->setList(index, text); }
    QVariant rowTag(int index) const { return LibraryList->rowTag(index); }
    void setRowTag(int index, const QVariant &tag) { LibraryList->setRowTag(index, tag); }
    QImage rowPicture(int index) const { return LibraryList->rowPicture(index); }
    void setRowPicture(int index, const QImage &picture) { LibraryList->setRowPicture(index, picture); }
    std::shared_ptr<LibraryListboxRowButton> rowButton(int index) const { return LibraryList->rowButton(index); }
    void setRowButton(int index, std::shared_ptr<LibraryListboxRowButton> button)
    {
        LibraryList->setRowButton(index, std::move(button));
    }
    int HeaderHeight() const { return LibraryList->HeaderHeight(); }
    void setHeaderHeight(int value) { LibraryList->setHeaderHeight(value); }
    QString HeaderText() const { return LibraryList->HeaderText(); }
    void setHeaderText(const QString &value) { LibraryList->setHeaderText(value); }
    int LastIndex() const { return LibraryList->LastIndex(); }
    int ListCount() const { return LibraryList->ListCount(); }
    bool Resizeable() const { return LibraryList->Resizeable(); }
    void setResizeable(bool value) { LibraryList->setResizeable(value); }
    int RowHeight() const { return LibraryList->RowHeight(); }
    void setRowHeight(int value) { LibraryList->setRowHeight(value); }
    int SelectedIndex() const { return LibraryList->SelectedIndex(); }
    void setSelectedIndex(int value) { LibraryList->setSelectedIndex(value); }

    bool isEditing() const { return editing; }
    // Commits an open renaming, as its focus loss would; for owners that close or refill the list.
    void commitEditing()
    {
        if (editing)
            commitEdit();
    }
    int editingRow() const { return mEditingRow; }

    // Handlers, in the container's coordinates where they take a position.
    void LibraryList_StartEdit(int row, int top);
    void Event_MouseMove(int x, int y);
    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_Activate();
    void Event_Deactivate();

signals:
    void Open();
    void Change();
    void RowButtonAction(int row);
    void RowTextChanged(int row);
    void Resized(int delta);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void behave();
    void placeChildren();
    bool onGrip(int x, int y) const;
    void rowEditField_TextChange();
    bool rowEditField_KeyDown(const QString &key);
    void rowEditField_LostFocus();
    void commitEdit();
    // The rename field's width that shows the whole of a text.
    int fieldWidth(const QString &text) const;

    int mEditingRow = 0;
    QString lastRowValue;
    bool editCanceled = false;
    bool editing = false;
    int maxRowValidArea = 0;
    int oldX = 0;
    bool dragging = false;
    bool opened = false;
};
