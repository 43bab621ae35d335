#include "library_window/LibraryWindow.h"

#include "app/Application.h"
#include "app/Paths.h"
#include "app/TextFile.h"
#include "dialogs/Prompts.h"
#include "library/LibraryLists.h"
#include "menus/MenuBar.h"
#include "menus/Toolbar.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

LibraryWindow::LibraryWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Merivane 4"));
    resize(App && App->winwidth > 0 ? int(App->winwidth) : 900, App && App->winheight > 0 ? int(App->winheight) : 560);

    auto *menuBar = new MenuBar(menus::Menu(), this);
    LibraryToolbar1 = new LibraryToolbar(this);
    LibraryToolbar1->setObjectName(QStringLiteral("LibraryToolbar1"));

    libraryList = new QListWidget(this);
    libraryList->setObjectName(QStringLiteral("libraryList"));
    libraryList->setMaximumWidth(220);

    StockLibrary = new QTreeWidget(this);
    StockLibrary->setObjectName(QStringLiteral("StockLibrary"));
    StockLibrary->setRootIsDecorated(false);
    // Every row is one line of text; the view need not measure ten thousand of them.
    StockLibrary->setUniformRowHeights(true);
    StockLibrary->setHeaderLabels({QStringLiteral("Ticker"), QStringLiteral("Company")});
    StockLibrary->header()->setStretchLastSection(true);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(LibraryToolbar1);
    auto *lists = new QHBoxLayout;
    lists->addWidget(libraryList);
    lists->addWidget(StockLibrary, 1);
    layout->addLayout(lists, 1);

    connect(libraryList, &QListWidget::currentRowChanged, this, [this] { UpdateLibraryList(); });
    LibraryToolbar1_Open();
    libraryList_Open();
}

bool LibraryWindow::handleMenu(const QString &)
{
    // The window answers none of its menu items yet.
    return false;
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
    libraryList->setCurrentRow(0);
}

void LibraryWindow::UpdatePortfolioList()
{
    const QSignalBlocker blocker(libraryList);
    libraryList->clear();
    for (const auto &row : library::sourceRows(App->StocksDB)) {
        auto *item = new QListWidgetItem(row.text, libraryList);
        item->setData(Qt::UserRole, row.tag);
    }
    libraryList->setCurrentRow(0);
}

void LibraryWindow::UpdateLibraryList(const QVector<library::ListRow> *libraryRows)
{
    StockLibrary->clear();
    const QListWidgetItem *source = libraryList->currentItem();
    const QString tag = source ? source->data(Qt::UserRole).toString() : QString();
    QVector<library::ListRow> rows;
    if (tag.isEmpty())
        rows = libraryRows ? *libraryRows : library::stockRows(App->StocksDB, QString());
    else if (tag.endsWith(u'i'))
        rows = library::holdingRows(App->StocksDB, tag.chopped(1).toLongLong());
    else
        rows = library::portfolioStockRows(App->StocksDB, tag.toLongLong(), QString());
    // Added all at once: one insertion into the view, not one per study.
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const auto &row : rows) {
        auto *item = new QTreeWidgetItem(QStringList{row.ticker, row.name});
        item->setData(0, Qt::UserRole, row.id);
        items.append(item);
    }
    StockLibrary->addTopLevelItems(items);
}

void LibraryWindow::closeEvent(QCloseEvent *event)
{
    Event_CancelClose();
    event->accept();
}

void LibraryWindow::Event_CancelClose()
{
    QSqlQuery vacuum(App->StocksDB);
    if (!vacuum.exec(QStringLiteral("VACUUM")))
        prompts().message(this, QStringLiteral("Could not Compress Stock Library ") + vacuum.lastError().text() +
                                    QStringLiteral("\nLibraryWindow.CancelClose"));
    QDir().mkpath(paths::preferencesFolder());
    QString error;
    if (!textfile::writeAll(paths::windowSizeFile(), settings::windowSizeText(width(), height()).toLatin1(), &error))
        prompts().message(this, error);
    App->quitProgram(0);
}
