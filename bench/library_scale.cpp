// The library window over a library of many studies (10,000 unless the first argument says how
// many), each figure beside a baseline from the same run: a portfolio review of every study against
// a raw read of the same rows into a table view, and, at 10,000, saving an edited study from its
// window against a prepared UPDATE that changes the same columns. (The search is measured by
// library_lists, over 50,000 varied names.) Runs offscreen unless told otherwise.
#include "BenchRatio.h"

#include "app/Application.h"
#include "app/GuiApplication.h"
#include "app/Paths.h"
#include "app/TextFile.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryLists.h"
#include "library/StudyRecords.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"
#include "menus/MenuBar.h"
#include "review/OpenPARdata.h"
#include "review/PARwindow.h"
#include "study_window/ssWindow.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// The library before start-up: `count` studies of the sample study's text under their own names.
bool writeLibrary(int count)
{
    const auto study = textfile::readAll(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"));
    QDir().mkpath(QFileInfo(paths::defaultLibraryFile()).absolutePath());
    bool ok = study.ok;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(paths::defaultLibraryFile());
        ok = ok && db.open() && library::createTables(db, nullptr) && db.transaction();
        QSqlQuery query(db);
        query.prepare(QStringLiteral(
            "INSERT INTO Stocks (StockTicker, Name, UpdateDate, Price, PriceDate, SSG, HighPrice, LowPrice, Yield) "
            "VALUES (?, ?, '12/1/2026', '98.40', '12/1/2026', ?, '120.0', '62.5', '1.2')"));
        const QString text = QString::fromUtf8(study.bytes);
        for (int i = 0; ok && i < count; ++i) {
            query.bindValue(0, QStringLiteral("T%1").arg(i));
            query.bindValue(1, QStringLiteral("Company Number %1 Inc").arg(i));
            query.bindValue(2, text);
            ok = query.exec();
        }
        query.finish();
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

// The baseline's table: the rows as read, shown as they are.
class RawRows : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    QVector<std::array<QString, 4>> rows;
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(rows[index.row()][size_t(index.column())]) : QVariant();
    }
};

QString jsonIds(const QVector<qint64> &ids)
{
    QStringList texts;
    for (qint64 id : ids)
        texts.append(QString::number(id));
    return u'[' + texts.join(u',') + u']';
}

void reviewGoal(LibraryWindow &library, int count)
{
    library.StockLibrary->rows()->tickAll(true);
    const QVector<qint64> ids = library.tickedStocks();
    const auto review = [&library] {
        PARwindow *window = OpenPARdata(library);
        QApplication::processEvents();
        delete window;
    };
    const auto raw = [&ids] {
        auto *view = new QTableView;
        auto *model = new RawRows(view);
        QSqlQuery query(guiApp()->libraryDb());
        query.setForwardOnly(true);
        query.prepare(QStringLiteral(
            "SELECT ID, StockTicker, Name, SSG FROM Stocks WHERE ID IN (SELECT value FROM json_each(?))"));
        query.addBindValue(jsonIds(ids));
        query.exec();
        while (query.next())
            model->rows.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                                query.value(3).toString()});
        view->setModel(model);
        view->resize(800, 580);
        view->show();
        QApplication::processEvents();
        delete view;
    };
    const bench::Ratio r = bench::compare(review, raw, 7, 0);
    char figure[64];
    std::snprintf(figure, sizeof figure, "portfolio review of %d ticked studies", count);
    bench::print(figure, "raw read of the rows into a table view", r, 2);
    library.StockLibrary->rows()->tickAll(false);
}

void saveGoal(LibraryWindow &library, int count)
{
    const qint64 id = count / 2;
    ssWindow *window = library.openStoredStudy(QString::number(id), QString(), QString(), true);
    if (!window) {
        std::fprintf(stderr, "the study did not open\n");
        std::exit(1);
    }
    QApplication::processEvents();
    MenuBar *bar = MenuBar::of(window);
    // Each save and each UPDATE changes the row, as a user's save after an edit does, so both are
    // committed to the disk: a row written back unchanged never reaches it.
    auto *notes = window->findChild<QPlainTextEdit *>(QStringLiteral("efNotes"));
    int saves = 0;
    const auto save = [&] {
        notes->setPlainText(QStringLiteral("watch %1").arg(++saves % 2));
        bar->prepare();
        bar->item(QStringLiteral("SaveToLibrary"))->trigger();
    };
    const library::StoredStudy stored = *library::readStudy(guiApp()->libraryDb(), id);
    QSqlQuery update(guiApp()->libraryDb());
    update.prepare(QStringLiteral("UPDATE Stocks SET StockTicker=?, Name=?, UpdateDate=?, Price=?, PriceDate=?, "
                                  "SSG=?, Projection=?, Description=?, Notes=?, HighPrice=?, LowPrice=?, Yield=? "
                                  "WHERE ID=?"));
    int updates = 0;
    const auto plain = [&] {
        int i = 0;
        for (const QString &value : {stored.ticker, stored.name, QStringLiteral("12/1/2026"), QStringLiteral("98.40"),
                                     QStringLiteral("12/1/2026"), stored.ssg, stored.projection, stored.description,
                                     QStringLiteral("watch %1").arg(++updates % 2), QStringLiteral("120.0"),
                                     QStringLiteral("62.5"), QStringLiteral("1.2")})
            update.bindValue(i++, value);
        // Another row: the window saves only into the row as it read it.
        update.bindValue(i, id + 1);
        if (!update.exec())
            std::exit(1);
    };
    const bench::Ratio r = bench::compare(save, plain, 15, 100);
    char figure[64];
    std::snprintf(figure, sizeof figure, "saving a study window into %d studies", count);
    bench::print(figure, "a prepared UPDATE of the same columns", r, 1.5);
    window->close();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    const std::pair<const char *, const char *> folders[] = {{"HOME", ""},
                                                             {"XDG_CONFIG_HOME", "/.config"},
                                                             {"XDG_DATA_HOME", "/.local/share"},
                                                             {"XDG_CACHE_HOME", "/.cache"}};
    for (const auto &[name, folder] : folders)
        qputenv(name, (home.path() + QLatin1String(folder)).toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    Application app(argc, argv);
    app.setStartupPauseTicks(0);
    if (!writeLibrary(count)) {
        std::fprintf(stderr, "the library could not be written\n");
        return 1;
    }
    app.Event_Open();
    LibraryWindow *library = app.libraryWindow();
    if (!library)
        return 1;
    library->resize(1100, 600);
    library->show();
    QApplication::processEvents();
    reviewGoal(*library, count);
    if (count == 10000)
        saveGoal(*library, count);
    return 0;
}
