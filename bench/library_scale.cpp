// The library window over a library of many studies (10,000 unless the first argument says how
// many), each figure beside a baseline from the same run: a portfolio review of every study against
// a read of the same stored bytes the review reads into a table view of fixed-height rows, as the
// review's list has (and the process's first review beside the warm ones), and, at 10,000, saving
// an edited study from its window against one committed UPDATE of the texts the window writes plus
// one recompute of the study's computed lines. (The search is measured by library_lists, over
// 50,000 varied names.) Runs offscreen unless told otherwise.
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
#include "study/CompanyFields.h"
#include "study/StudyDocument.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

// The baseline's table: each study's stored bytes as read, a row showing its place and its first
// line, made text only for the rows drawn.
class RawRows : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    QVector<std::pair<qint64, QByteArray>> rows;
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const auto &[place, bytes] = rows[index.row()];
        if (index.column() == 0)
            return place;
        const qsizetype end = bytes.indexOf('\r');
        return QString::fromUtf8(bytes.left(end < 0 ? bytes.size() : end));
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
    library.findChild<StockList *>(QStringLiteral("StockLibrary"))->rows()->tickAll(true);
    const QVector<qint64> ids = library.tickedStocks();
    const auto review = [&library] {
        PARwindow *window = OpenPARdata(&library, library.tickedRowIds());
        QApplication::processEvents();
        delete window;
    };
    // The bytes the review reads: each ticked study's stored text as its bytes, in one query.
    const auto raw = [&ids] {
        auto *view = new QTableView;
        auto *model = new RawRows(view);
        QSqlQuery query(guiApp()->libraryDb());
        query.setForwardOnly(true);
        query.prepare(
            QStringLiteral("SELECT j.key, CAST(s.SSG AS BLOB) FROM json_each(?) j JOIN Stocks s ON s.ID = j.value"));
        query.addBindValue(jsonIds(ids));
        query.exec();
        model->rows.reserve(ids.size());
        while (query.next())
            model->rows.append({query.value(0).toLongLong(), query.value(1).toByteArray()});
        view->setModel(model);
        // Rows of one fixed height and no row headings, as the review's list has, so the two
        // views lay out and paint the same for each row.
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->verticalHeader()->hide();
        view->resize(800, 580);
        view->show();
        QApplication::processEvents();
        delete view;
    };
    // The first review of the process finds nothing of the review's warmed yet, as a user's first does.
    const auto once = [](const auto &f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    };
    const double first = once(review);
    const bench::Ratio r = bench::compare(review, raw, 7, 0);
    char figure[64];
    std::snprintf(figure, sizeof figure, "portfolio review of %d ticked studies", count);
    bench::print(figure, "a read of the same bytes into a table view", r, 2);
    bench::print("  the first review of the process", "the warm review", {first, r.figure});
    library.findChild<StockList *>(QStringLiteral("StockLibrary"))->rows()->tickAll(false);
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// bench::compare's alternating rounds, with only the save timed: the edit before each one is the
// user's typing, not the save command's.
template <class E, class F, class B>
bench::Ratio compareAfterEdits(E &edit, F &save, B &baseline, int rounds, double roundMs)
{
    const auto saves = [&edit, &save](long calls) {
        std::chrono::steady_clock::duration spent{};
        for (long i = 0; i < calls; ++i) {
            edit();
            const auto start = std::chrono::steady_clock::now();
            save();
            spent += std::chrono::steady_clock::now() - start;
        }
        return std::chrono::duration<double, std::nano>(spent).count() / double(calls);
    };
    const double probe = std::max(saves(10), bench::nanosecondsPerCall(baseline, 10));
    const long calls = std::max(1L, long(roundMs * 1e6 / probe));
    std::vector<double> figure, base;
    for (int round = 0; round < rounds; ++round) {
        figure.push_back(saves(calls));
        base.push_back(bench::nanosecondsPerCall(baseline, calls));
    }
    return {median(figure), median(base)};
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
    const auto edit = [&] { notes->setPlainText(QStringLiteral("watch %1").arg(++saves % 2)); };
    const auto save = [&] {
        bar->prepare();
        bar->item(QStringLiteral("SaveToLibrary"))->trigger();
    };
    // The row as the window writes it: the UPDATE writes the same texts.
    edit();
    save();
    QSqlQuery written(guiApp()->libraryDb());
    written.prepare(QStringLiteral("SELECT StockTicker, Name, UpdateDate, Price, PriceDate, SSG, Projection, "
                                   "Description, HighPrice, LowPrice, Yield FROM Stocks WHERE ID=?"));
    written.addBindValue(id);
    if (!written.exec() || !written.next()) {
        std::fprintf(stderr, "the saved study could not be read\n");
        std::exit(1);
    }
    QStringList columns;
    for (int i = 0; i < 11; ++i)
        columns.append(written.value(i).toString());
    written.finish();
    QSqlQuery update(guiApp()->libraryDb());
    update.prepare(QStringLiteral("UPDATE Stocks SET StockTicker=?, Name=?, UpdateDate=?, Price=?, PriceDate=?, "
                                  "SSG=?, Projection=?, Description=?, Notes=?, HighPrice=?, LowPrice=?, Yield=? "
                                  "WHERE ID=?"));
    study::StudyLines lines;
    study::splitText(columns[5], lines);
    // The study's computed lines found again from its figures, as a window follows a change and a
    // save stores them: the graph's growth rates and projection, sections 2 to 5 and the score;
    // then its text.
    study::StudyDocument sheet;
    int updates = 0;
    const auto plain = [&] {
        sheet.setLines(lines);
        sheet.workOutAnalysis();
        sheet.storeFiguresInUse();
        const QString ssg = study::serialise(sheet.lines());
        int i = 0;
        for (const QString &value :
             {columns[0], columns[1], columns[2], columns[3], columns[4], ssg, columns[6], columns[7],
              QStringLiteral("watch %1").arg(++updates % 2), columns[8], columns[9], columns[10]})
            update.bindValue(i++, value);
        // The next row, which holds the same study: the window writes only into its row as it last
        // wrote it.
        update.bindValue(i, id + 1);
        if (!update.exec() || update.numRowsAffected() != 1)
            std::exit(1);
    };
    const bench::Ratio r = compareAfterEdits(edit, save, plain, 15, 100);
    char figure[64];
    std::snprintf(figure, sizeof figure, "saving a study window into %d studies", count);
    bench::print(figure, "a committed UPDATE of the row + a recompute", r, 1.3);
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
