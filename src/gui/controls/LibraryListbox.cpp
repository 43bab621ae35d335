#include "controls/LibraryListbox.h"

#include "controls/ControlEvents.h"
#include "controls/ElasticWindow.h"
#include "sourcelist/SourceListGeometry.h"
#include "text/NumberText.h"
#include "text/ShownText.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>
#include <functional>

namespace {

// The form's design size; the children keep their distances to the anchored edges.
constexpr int kDesignWidth = 150;
constexpr int kDesignHeight = 337;

// The one-line field that renames a row: it tells its container of its keys and focus loss.
class RowEditField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    std::function<bool(const QString &key)> keyDown;
    std::function<void()> lostFocus;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (keyDown && keyDown(keyText(event)))
            return;
        QLineEdit::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        // All selected, with the cursor at the start: a name longer than the field shows its start.
        setSelection(int(text().size()), -int(text().size()));
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QLineEdit::focusOutEvent(event);
        if (lostFocus)
            lostFocus();
    }
    // The list must not scroll away under an open field.
    void wheelEvent(QWheelEvent *event) override { event->accept(); }
};

} // namespace

LibraryListbox::LibraryListbox(QWidget *parent) : QWidget(parent)
{
    resize(kDesignWidth, kDesignHeight);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);

    LibraryList = new LibraryListboxList(this);
    LibraryList->setObjectName(QStringLiteral("LibraryList"));
    LibraryList->setHeaderHeight(15);
    LibraryList->setHeaderText(QStringLiteral("\"Source\""));
    LibraryList->setResizeable(true);
    LibraryList->setRowHeight(18);

    ListScrollBar = new QScrollBar(Qt::Vertical, LibraryList);
    ListScrollBar->setObjectName(QStringLiteral("ListScrollBar"));
    ListScrollBar->hide();
    ListScrollBar->setRange(0, 0);
    ListScrollBar->setSingleStep(1);
    ListScrollBar->setPageStep(20);
    ListScrollBar->setTracking(true);
    ListScrollBar->setCursor(Qt::ArrowCursor);

    auto *field = new RowEditField(this);
    rowEditField = field;
    rowEditField->setObjectName(QStringLiteral("rowEditField"));
    rowEditField->setAccessibleName(QStringLiteral("Portfolio name"));
    rowEditField->hide();
    rowEditField->setFont(sourceListSmallFont());
    rowEditField->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; color: black; border: 1px solid gray; padding: 0; }"));
    rowEditField->setAttribute(Qt::WA_MacShowFocusRect, false);
    rowEditField->setGeometry(0, 348, 80, 20);
    rowEditField->setCursor(Qt::IBeamCursor);
    field->keyDown = [this](const QString &key) { return rowEditField_KeyDown(key); };
    field->lostFocus = [this] { rowEditField_LostFocus(); };

    // The canvas reads its first shown row from the scroll bar from the start.
    LibraryList->scroller = ListScrollBar;
    LibraryList->setSelectedIndex(0);
    placeChildren();

    connect(LibraryList, &LibraryListboxList::Change, this, &LibraryListbox::Change);
    connect(LibraryList, &LibraryListboxList::RowButtonAction, this, &LibraryListbox::RowButtonAction);
    connect(LibraryList, &LibraryListboxList::Update, this, &LibraryListbox::behave);
    connect(LibraryList, &LibraryListboxList::StartEdit, this, &LibraryListbox::LibraryList_StartEdit);
    connect(ListScrollBar, &QScrollBar::valueChanged, LibraryList, &LibraryListboxList::Redraw);
    connect(rowEditField, &QLineEdit::textChanged, this, &LibraryListbox::rowEditField_TextChange);
}

LibraryListbox::~LibraryListbox()
{
    // The field may lose the focus while the children are destroyed; nothing is left to tell then.
    auto *field = static_cast<RowEditField *>(rowEditField);
    field->keyDown = nullptr;
    field->lostFocus = nullptr;
}

void LibraryListbox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!opened) {
        opened = true;
        emit Open();
    }
}

void LibraryListbox::placeChildren()
{
    // The canvas covers the container with its top line one pixel above the container's edge.
    LibraryList->setGeometry(0, -1, width(), height());
    ListScrollBar->setGeometry(LibraryList->width() - 16, 16, 16, LibraryList->height() - 18);
}

void LibraryListbox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const double scale = ElasticWindow::textScaleOf(this);
    if (scale != LibraryList->textScale()) {
        LibraryList->setTextScale(scale);
        rowEditField->setFont(sourceListSmallFont(scale));
    }
    placeChildren();
    behave();
}

void LibraryListbox::behave()
{
    const qint64 maximum = sourcelist::scrollMaximum(ListCount(), LibraryList->height(), HeaderHeight(), RowHeight());
    if (maximum >= 0) {
        ListScrollBar->show();
        ListScrollBar->setMaximum(int(maximum));
        LibraryList->Redraw();
    } else {
        ListScrollBar->hide();
        ListScrollBar->setMaximum(0);
        ListScrollBar->setValue(0);
    }
}

void LibraryListbox::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Event_Activate();
        else
            Event_Deactivate();
    }
}

void LibraryListbox::Event_Activate()
{
    LibraryList->setWindowActive(true);
}

void LibraryListbox::Event_Deactivate()
{
    LibraryList->setWindowActive(false);
}

// Rows

void LibraryListbox::insertRow(int index, const QString &text)
{
    commitEditing();
    LibraryList->insertRow(index, text);
}

void LibraryListbox::removeRow(int index)
{
    commitEditing();
    LibraryList->removeRow(index);
}

void LibraryListbox::deleteAllRows()
{
    commitEditing();
    LibraryList->deleteAllRows();
}

// Resizing the column

bool LibraryListbox::onGrip(int x, int y) const
{
    const int W = width();
    return 1 <= y && y <= HeaderHeight() && W - 12 <= x && x <= W;
}

void LibraryListbox::Event_MouseMove(int x, int y)
{
    if (!Resizeable())
        return;
    const int W = width();
    if (onGrip(x, y) || (W - 3 < x && x < W))
        setCursor(Qt::SplitHCursor);
    else
        setCursor(Qt::ArrowCursor);
}

bool LibraryListbox::Event_MouseDown(int x, int y)
{
    if (!Resizeable())
        return false;
    oldX = x;
    const int W = width();
    return onGrip(x, y) || (W - 4 < x && x < W);
}

void LibraryListbox::Event_MouseDrag(int x, int)
{
    const int delta = x - oldX;
    resize(std::max(width() + delta, 0), height());
    emit Resized(delta);
    oldX = x;
}

void LibraryListbox::Event_MouseUp(int x, int)
{
    emit Resized(x - oldX);
}

void LibraryListbox::mousePressEvent(QMouseEvent *event)
{
    dragging = event->button() == Qt::LeftButton && Event_MouseDown(event->pos().x(), event->pos().y());
    event->setAccepted(dragging);
}

void LibraryListbox::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging)
        Event_MouseDrag(event->pos().x(), event->pos().y());
    else
        Event_MouseMove(event->pos().x(), event->pos().y());
}

void LibraryListbox::mouseReleaseEvent(QMouseEvent *event)
{
    if (!dragging || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    dragging = false;
    Event_MouseUp(event->pos().x(), event->pos().y());
}

// Renaming a row in place

int LibraryListbox::fieldWidth(const QString &text) const
{
    // The field's border and Qt's margin of 2 each side, and the cursor after the last letter.
    constexpr int Chrome = 2 * 1 + 2 * 2 + 2;
    return int(std::ceil(QFontMetricsF(rowEditField->font()).horizontalAdvance(text))) + Chrome;
}

void LibraryListbox::LibraryList_StartEdit(int row, int top)
{
    if (!InlineEditable)
        return;
    lastRowValue = List(row);
    const int w = fieldWidth(lastRowValue);
    int left = 6;
    const QImage picture = rowPicture(row);
    if (!picture.isNull()) {
        left = picture.width() + 8;
        maxRowValidArea = LibraryList->width() - left - 4;
    } else {
        maxRowValidArea = LibraryList->width() - 10;
    }
    if (!ListScrollBar->isHidden())
        maxRowValidArea -= 16;
    // Over the row itself: the canvas draws its rows from 2 below the header, and top is the
    // bottom of the row above.
    const int rowTop = LibraryList->y() + HeaderHeight() + 2 + top - RowHeight();
    rowEditField->setGeometry(left, rowTop, std::min(w, maxRowValidArea), RowHeight());
    setList(row, QString());
    rowEditField->raise();
    rowEditField->show();
    mEditingRow = row;
    editCanceled = false;
    editing = true;
    // A name longer than a field holds is shown in part and cannot be typed over.
    rowEditField->setText(text::shownInField(lastRowValue));
    rowEditField->setReadOnly(text::isCutInField(lastRowValue));
    rowEditField->setFocus(Qt::OtherFocusReason);
}

void LibraryListbox::rowEditField_TextChange()
{
    rowEditField->resize(std::min(fieldWidth(rowEditField->text()), maxRowValidArea), rowEditField->height());
}

bool LibraryListbox::rowEditField_KeyDown(const QString &key)
{
    if (key == QChar(13) || key == QChar(3)) {
        commitEdit();
        return true;
    }
    if (key == QChar(27)) {
        editCanceled = true;
        editing = false;
        rowEditField->hide();
        setList(mEditingRow, lastRowValue);
        return true;
    }
    return false;
}

void LibraryListbox::rowEditField_LostFocus()
{
    // A renaming already ended by Return or Escape has nothing more to do when the hidden field
    // gives up the focus.
    if (!editing || editCanceled)
        return;
    commitEdit();
}

void LibraryListbox::commitEdit()
{
    editing = false;
    rowEditField->hide();
    // A name left as the field showed it stays whole: the field holds only part of a long one.
    const QString text = rowEditField->text() == text::shownInField(lastRowValue) ? lastRowValue : rowEditField->text();
    if (mEditingRow < 0 || mEditingRow >= ListCount())
        return;
    setList(mEditingRow, text);
    if (!text::sameWord(text, lastRowValue))
        emit RowTextChanged(mEditingRow);
}
