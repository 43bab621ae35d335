#include "review/OpenPARdata.h"

#include "library_window/LibraryWindow.h"
#include "review/PARwindow.h"

PARwindow *OpenPARdata(LibraryWindow &library)
{
    const QString tag = library.selectedSourceRow() > 0 ? library.selectedSourceTag() : QString();
    QTreeWidget *list = tag.endsWith(u'i') ? static_cast<QTreeWidget *>(library.lbInvestments) : library.StockLibrary;
    // Each study becomes its row at once: the review keeps no study's lines.
    QVector<review::Row> rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        if (item->checkState(0) != Qt::Checked)
            continue;
        // The stock's ID, or in the holdings list the ID of the holding's study.
        const QString text = library.OpenSSGdata(QString::number(item->data(0, Qt::UserRole).toLongLong()));
        if (text == QLatin1String("Error"))
            continue;
        rows.append(review::reviewRow(LibraryWindow::ParseSSGdata(text)));
    }
    auto *window = new PARwindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Portfolio Analysis Review"));
    window->show();
    window->FillTable(std::move(rows));
    return window;
}
