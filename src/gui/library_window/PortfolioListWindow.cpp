/*
 * Lets the user drag portfolios into a new order within two lists and stores that order. The
 * constructor builds both lists and then fills them from the database through Event_Open, which
 * keeps each portfolio's ID in its item. Dragging changes only the items, so the lists themselves
 * hold the pending order until Save reads the IDs back from top to bottom. A successful save
 * refreshes the calling window and closes this one, a failed save leaves it open, and Cancel
 * closes it without writing.
 */
#include "library_window/PortfolioListWindow.h"

#include "app/GuiApplication.h"
#include "controls/FixedColours.h"
#include "library/LibraryLists.h"
#include "library/PortfolioRecords.h"
#include "library_window/LibraryWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

QListWidget *makeList(QWidget *parent, const char *name, const QString &heading, const QRect &place)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(place);
    list->setAccessibleName(heading);
    // Striped below in fixed light colours.
    fixColours(list);
    list->setDragDropMode(QAbstractItemView::InternalMove);
    list->setDefaultDropAction(Qt::MoveAction);
    list->setDropIndicatorShown(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Light blue and white stripes, the first row blue, whichever rows were moved.
    const auto stripe = [list] {
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setBackground(row % 2 ? QColor(Qt::white) : QColor(0xED, 0xF3, 0xFE));
    };
    // Connected before any item exists, so the first fill is striped too. Setting a background
    // changes item data but no rows, so the stripes don't trigger themselves again.
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, stripe);
    QObject::connect(list->model(), &QAbstractItemModel::rowsRemoved, list, stripe);
    QObject::connect(list->model(), &QAbstractItemModel::rowsMoved, list, stripe);
    auto *title = new QLabel(heading, parent);
    // The heading sits above the list: for a list at top 29 it covers 11 to 27, leaving a gap of 2
    // pixels.
    title->setGeometry(place.left(), place.top() - 18, place.width(), 16);
    return list;
}

QVector<qint64> idsOf(const QListWidget *list)
{
    QVector<qint64> ids;
    for (int row = 0; row < list->count(); ++row)
        ids.append(list->item(row)->data(Qt::UserRole).toLongLong());
    return ids;
}

} // namespace

PortfolioListWindow::PortfolioListWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    // Closing deletes the window, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Portfolio List Order"));
    resize(713, 581);
    PortfolioList = makeList(this, "PortfolioList", QStringLiteral("Portfolio Name"), QRect(18, 29, 325, 500));
    InvestmentList =
        makeList(this, "InvestmentList", QStringLiteral("Investment Portfolio Name"), QRect(368, 29, 325, 500));
    auto *label = new QLabel(QStringLiteral("Drag Portfolios to reorder the list"), this);
    label->setGeometry(18, 541, 452, 20);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(481, 541, 100, 24);
    SaveButton = new QPushButton(QStringLiteral("Save"), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    SaveButton->setGeometry(593, 541, 100, 24);
    // Outside a QDialog this doesn't make Return press the button; keyPressEvent does that.
    SaveButton->setDefault(true);
    // Tab goes as the form orders it: the lists, Save, then Cancel.
    setTabOrder(InvestmentList, SaveButton);
    setTabOrder(SaveButton, CancelButton);
    connect(SaveButton, &QPushButton::clicked, this, &PortfolioListWindow::SaveButton_Action);
    connect(CancelButton, &QPushButton::clicked, this, &PortfolioListWindow::CancelButton_Action);
    Event_Open();
}

// Calling this again discards any order not yet saved.
void PortfolioListWindow::Event_Open()
{
    // The rows the source list shows, in its order, so every portfolio gets a place.
    PortfolioList->clear();
    InvestmentList->clear();
    for (const auto &row : library::sourceRows(guiApp()->libraryDb())) {
        if (row.tag.isEmpty())
            continue;
        // A trailing "i" marks an investment portfolio and is cut off before the number is read:
        // "12i" goes to InvestmentList with ID 12, "12" to PortfolioList with the same number.
        const bool invest = row.tag.endsWith(u'i');
        auto *item = new QListWidgetItem(row.text, invest ? InvestmentList : PortfolioList);
        item->setData(Qt::UserRole, (invest ? row.tag.chopped(1) : row.tag).toLongLong());
    }
}

void PortfolioListWindow::SaveButton_Action()
{
    const auto result = library::savePortfolioOrder(guiApp()->libraryDb(), idsOf(PortfolioList), idsOf(InvestmentList));
    if (!result.ok) {
        // Nothing was written; the window stays as the user arranged it.
        guiApp()->DisplayDatabaseError(result.error, false);
        return;
    }
    // The QPointer turns null if the library window is destroyed first, and stays null if no
    // caller set it.
    if (CallingWindow)
        CallingWindow->UpdatePortfolioList();
    close();
}

void PortfolioListWindow::CancelButton_Action()
{
    close();
}

void PortfolioListWindow::keyPressEvent(QKeyEvent *event)
{
    // Return saves, as the default button does in a dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        SaveButton_Action();
        return;
    }
    QWidget::keyPressEvent(event);
}
