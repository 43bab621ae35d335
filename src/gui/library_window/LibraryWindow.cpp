#include "library_window/LibraryWindow.h"

#include "app/Application.h"
#include "app/Paths.h"
#include "app/TextFile.h"
#include "controls/LibraryListbox.h"
#include "dialogs/Prompts.h"
#include "library/LibraryLists.h"
#include "menus/MenuBar.h"
#include "menus/Toolbar.h"
#include "resources/ProjectPictures.h"
#include "settings/Settings.h"
#include "study_window/ControlEvents.h"

#include <QApplication>
#include <QCloseEvent>
#include <algorithm>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

LibraryWindow::LibraryWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Merivane 4"));
    resize(900, 560);

    auto *menuBar = new MenuBar(menus::Menu(), this);
    LibraryToolbar1 = new LibraryToolbar(this);
    LibraryToolbar1->setObjectName(QStringLiteral("LibraryToolbar1"));

    libraryList = new LibraryListbox(this);
    libraryList->setObjectName(QStringLiteral("libraryList"));
    libraryList->setFixedWidth(125);
    libraryList->setHeaderHeight(15);
    libraryList->setHeaderText(QStringLiteral("Source"));
    libraryList->setResizeable(true);
    libraryList->setRowHeight(18);
    libraryList->setSelectedIndex(0);

    StockLibrary = new QTreeWidget(this);
    StockLibrary->setObjectName(QStringLiteral("StockLibrary"));
    StockLibrary->setRootIsDecorated(false);
    StockLibrary->setHeaderLabels({QStringLiteral("Ticker"), QStringLiteral("Company")});
    StockLibrary->header()->setStretchLastSection(true);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(LibraryToolbar1);
    auto *lists = new QHBoxLayout;
    lists->addWidget(libraryList);
    lists->addWidget(StockLibrary, 1);
    layout->addLayout(lists, 1);

    if (App) {
        const QSize remembered = settings::fittedWindowSize({App->winwidth, App->winheight}, minimumSizeHint(),
                                                            screen()->availableGeometry().size());
        if (remembered.isValid())
            resize(remembered);
    }

    connect(libraryList, &LibraryListbox::Change, this, [this] {
        // "Stock Library" is no portfolio and cannot be renamed.
        libraryList->InlineEditable = libraryList->SelectedIndex() > 0;
        UpdateLibraryList();
    });
    connect(libraryList, &LibraryListbox::RowTextChanged, this, &LibraryWindow::libraryList_RowTextChanged);
    connect(libraryList, &LibraryListbox::Resized, this, &LibraryWindow::libraryList_Resized);
    setAcceptDrops(true);
    LibraryToolbar1_Open();
    libraryList_Open();
}

LibraryWindow::~LibraryWindow()
{
    // The lists go after the window's own part: their last signals must not reach it.
    ControlEvents::windowGoing(this);
}

bool LibraryWindow::handleMenu(const QString &itemName)
{
    static const MenuAction<LibraryWindow> actions[] = {
        {"ImportSSG", &LibraryWindow::_ImportSSG_Action},
        {"FileExportSSG", &LibraryWindow::_FileExportSSG_Action},
        {"FileSaveAs", &LibraryWindow::_FileSaveAs_Action},
        {"FileImportDatabase", &LibraryWindow::_FileImportDatabase_Action},
        {"FileExportDatabase", &LibraryWindow::_FileExportDatabase_Action},
    };
    return answerMenu(this, actions, itemName);
}

void LibraryWindow::Event_EnableMenuItems(MenuBar &bar)
{
    bar.enable(QStringLiteral("SaveToLibrary"), false);
    bool anyChecked = false;
    for (int row = 0; row < StockLibrary->topLevelItemCount() && !anyChecked; ++row)
        anyChecked = StockLibrary->topLevelItem(row)->checkState(0) == Qt::Checked;
    for (const char *name : {"FileExportSSG", "FileSaveAs", "FileExportDatabase"})
        bar.enable(QLatin1String(name), anyChecked);
}

void LibraryWindow::LibraryToolbar1_Open()
{
    // "Update Data" and "Web" wait until the lists give them something to act on.
    for (int position : {11, 12})
        LibraryToolbar1->item(position)->setEnabled(false);
}

void LibraryWindow::libraryList_Open()
{
    UpdatePortfolioList();
    libraryList->setSelectedIndex(0);
}

void LibraryWindow::libraryList_Resized(int delta)
{
    // The layout places the column; it is never narrower than 120 pixels.
    libraryList->setFixedWidth(std::max(libraryList->minimumWidth() + delta, 120));
}

void LibraryWindow::UpdatePortfolioList()
{
    const QSignalBlocker blocker(libraryList);
    libraryList->deleteAllRows();
    for (const auto &row : library::sourceRows(App->StocksDB)) {
        libraryList->addRow(row.text);
        const int added = libraryList->LastIndex();
        if (!row.tag.isEmpty())
            libraryList->setRowTag(added, row.tag);
        const char *picture = row.tag.isEmpty()         ? "LibraryRowIcon"
                              : row.tag.endsWith(u'i') ? "InvestRowIcon"
                                                       : "PortfolioRowIcon";
        libraryList->setRowPicture(added, sourceListPicture(QLatin1String(picture)));
    }
    libraryList->setSelectedIndex(0);
}

void LibraryWindow::UpdateLibraryList()
{
    StockLibrary->clear();
    const QString tag = selectedSourceTag();
    QVector<library::ListRow> rows;
    if (tag.isEmpty())
        rows = library::stockRows(App->StocksDB, QString());
    else if (tag.endsWith(u'i'))
        rows = library::holdingRows(App->StocksDB, tag.chopped(1).toLongLong());
    else
        rows = library::portfolioStockRows(App->StocksDB, tag.toLongLong(), QString());
    for (const auto &row : rows) {
        auto *item = new QTreeWidgetItem(StockLibrary, {row.ticker, row.name});
        item->setData(0, Qt::UserRole, row.id);
        item->setCheckState(0, Qt::Unchecked);
    }
}

int LibraryWindow::selectedSourceRow() const
{
    return libraryList->SelectedIndex();
}

QString LibraryWindow::selectedSourceTag() const
{
    return libraryList->rowTag(libraryList->SelectedIndex()).toString();
}

QVector<qint64> LibraryWindow::tickedStocks() const
{
    QVector<qint64> ids;
    if (selectedSourceTag().endsWith(u'i'))
        return ids;
    for (int row = 0; row < StockLibrary->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = StockLibrary->topLevelItem(row);
        if (item->checkState(0) == Qt::Checked)
            ids.append(item->data(0, Qt::UserRole).toLongLong());
    }
    return ids;
}

QVector<qint64> LibraryWindow::selectedStocks() const
{
    QVector<qint64> ids;
    if (selectedSourceTag().endsWith(u'i'))
        return ids;
    for (int row = 0; row < StockLibrary->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = StockLibrary->topLevelItem(row);
        if (item->isSelected())
            ids.append(item->data(0, Qt::UserRole).toLongLong());
    }
    return ids;
}

void LibraryWindow::closeEvent(QCloseEvent *event)
{
    libraryList->commitEditing();
    // Its close ends the program, so every other window closes first and asks about its changes,
    // as Quit does; one that stays keeps the program running.
    QList<QPointer<QWidget>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != this && widget->isVisible())
            windows.append(widget);
    }
    for (const QPointer<QWidget> &window : windows) {
        if (window && window->isVisible() && !window->close()) {
            event->ignore();
            return;
        }
    }
    Event_CancelClose();
    event->accept();
}

void LibraryWindow::Event_CancelClose()
{
    QSqlQuery vacuum(App->StocksDB);
    // A library opened for reading only is left as it is.
    if (!App->libraryReadOnly() && !vacuum.exec(QStringLiteral("VACUUM")))
        prompts().message(this, QStringLiteral("Could not Compress Stock Library ") + vacuum.lastError().text() +
                                    QStringLiteral("\nLibraryWindow.CancelClose"));
    QDir().mkpath(paths::preferencesFolder());
    QString error;
    if (!textfile::writeAll(paths::windowSizeFile(), settings::windowSizeText(width(), height()).toLatin1(), &error))
        prompts().message(this, error);
    App->quitProgram(0);
}
