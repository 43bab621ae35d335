/*
 * Shows symbol matches in two columns, symbol and name, and reports the one chosen. fill()
 * replaces the rows, the pointer or its leaving changes the selection, and a click or a key sends
 * the symbol out through clickChosen or keyChosen. Filling and resizing both end in fitRows(),
 * which divides the height by capacity().
 */
#include "library_window/LibraryMatchList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

LibraryMatchList::LibraryMatchList(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, Qt reports moves only while a button is held, and the row under the
    // pointer would not be selected.
    setMouseTracking(true);
    header()->setStretchLastSection(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, QColor(0xED, 0xF3, 0xFE));
    colours.setColor(QPalette::AlternateBase, QColor(0xED, 0xF3, 0xFE));
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    // Chosen once the click is over: the choice refills the list, and so removes the clicked row.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // Copied now, because the item may be gone when the timer fires.
        const QString symbol = item->text(0);
        QTimer::singleShot(0, this, [this, symbol] { emit clickChosen(symbol); });
    });
}

int LibraryMatchList::capacity() const
{
    return symbols::matchListRows(height());
}

void LibraryMatchList::fill(const QVector<symbols::Match> &matches)
{
    clear();
    QList<QTreeWidgetItem *> rows;
    for (const symbols::Match &match : matches)
        rows.append(new QTreeWidgetItem(QStringList{match.symbol, match.name}));
    addTopLevelItems(rows);
    fitRows();
}

QString LibraryMatchList::selectedSymbol() const
{
    QString symbol;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (topLevelItem(row)->isSelected())
            symbol = topLevelItem(row)->text(0);
    }
    return symbol;
}

void LibraryMatchList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        hide();
        clearSelection();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit keyChosen(selectedSymbol());
        break;
    default:
        // Catches a key whose code is neither Return nor Enter but whose text is a line feed.
        if (event->text() == QStringLiteral("\n"))
            emit keyChosen(selectedSymbol());
        break;
    }
    QTreeWidget::keyPressEvent(event);
}

void LibraryMatchList::mouseMoveEvent(QMouseEvent *event)
{
    clearSelection();
    // Below the last row itemAt() gives null, so nothing stays selected there.
    if (QTreeWidgetItem *item = itemAt(event->position().toPoint()))
        item->setSelected(true);
    QTreeWidget::mouseMoveEvent(event);
}

bool LibraryMatchList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        clearSelection();
    return QTreeWidget::viewportEvent(event);
}

void LibraryMatchList::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    fitRows();
}

// The rows share the height, so that as many as it holds show whole.
void LibraryMatchList::fitRows()
{
    // The name column takes the other four fifths, as the last section stretches.
    header()->resizeSection(0, viewport()->width() / 5);
    // A viewport 90 pixels high with a capacity of 5 gives rows of 18. The inner max prevents a
    // division by zero, the outer a row without height.
    const int rowHeight = std::max(1, viewport()->height() / std::max(1, capacity()));
    for (int row = 0; row < topLevelItemCount(); ++row)
        topLevelItem(row)->setSizeHint(0, QSize(0, rowHeight));
}
