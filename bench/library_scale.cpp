// The library window over a library of many studies (10,000 unless the first argument says how
// many), each figure beside a baseline from the same run: a portfolio review of every study against
// a raw read of the same rows into a table view, and, at 10,000, saving an edited study from its
// window against a prepared UPDATE that changes the same columns, and typing into the search field against a plain
// tree widget hiding the same rows. Runs offscreen unless told otherwise.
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
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVariant>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>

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

// The keys of one round: a name typed, narrowing the list from every row to a ninth of them, then
// taken back key by key.
const QString kTyped = QStringLiteral("Company Number 4");

void pressKey(QWidget *field, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &release);
    QApplication::processEvents();
}

// Each key of a round, its time in nanoseconds.
template <class Key>
std::vector<double> timeRound(Key &&key)
{
    std::vector<double> times;
    for (int n = 0; n < 2 * int(kTyped.size()); ++n) {
        const auto start = std::chrono::steady_clock::now();
        key(n);
        times.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    return times;
}

// What the field holds after key n of a round.
QString typedAfter(int n)
{
    const int size = int(kTyped.size());
    return kTyped.left(n < size ? n + 1 : 2 * size - n - 1);
}

void searchGoal(LibraryWindow &library, int count)
{
    QLineEdit *field = library.DWsearchfield1;
    field->setFocus();
    const auto typeKey = [field](int n) {
        if (n < int(kTyped.size()))
            pressKey(field, Qt::Key_unknown, kTyped.mid(n, 1));
        else
            pressKey(field, Qt::Key_Backspace, QString());
    };
    // The baseline: the same rows in a plain tree widget of the list's size, each key hiding and
    // showing the rows whose match changed.
    const QVector<library::StockRow> rows = library::stockRows(guiApp()->libraryDb(), QString());
    QTreeWidget plain;
    plain.setColumnCount(2);
    QList<QTreeWidgetItem *> items;
    for (const auto &row : rows)
        items.append(new QTreeWidgetItem(QStringList{row.ticker, row.name}));
    plain.addTopLevelItems(items);
    plain.resize(library.StockLibrary->size());
    plain.show();
    std::vector<std::vector<bool>> shown;
    for (int n = 0; n < 2 * int(kTyped.size()); ++n) {
        const library::RowSearch search(typedAfter(n));
        std::vector<bool> keys;
        for (const auto &row : rows)
            keys.push_back(search.matches(row.ticker, row.name));
        shown.push_back(std::move(keys));
    }
    const auto hideKey = [&](int n) {
        const std::vector<bool> &before = shown[size_t(n == 0 ? shown.size() - 1 : size_t(n - 1))];
        for (size_t i = 0; i < size_t(rows.size()); ++i)
            if (shown[size_t(n)][i] != before[i])
                items[qsizetype(i)]->setHidden(!shown[size_t(n)][i]);
        QApplication::processEvents();
    };
    QApplication::processEvents();
    std::vector<std::vector<double>> listRounds, plainRounds;
    for (int round = 0; round < 7; ++round) {
        listRounds.push_back(timeRound(typeKey));
        plainRounds.push_back(timeRound(hideKey));
    }
    if (library.StockLibrary->topLevelItemCount() != count) {
        std::fprintf(stderr, "the search field did not come back to every row\n");
        std::exit(1);
    }
    // Each key's median over the rounds; the figure is the mean key and the slowest.
    const auto medians = [](const std::vector<std::vector<double>> &rounds) {
        std::vector<double> out;
        for (size_t key = 0; key < rounds.front().size(); ++key) {
            std::vector<double> times;
            for (const auto &round : rounds)
                times.push_back(round[key]);
            std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
            out.push_back(times[times.size() / 2]);
        }
        return out;
    };
    const std::vector<double> list = medians(listRounds), hidden = medians(plainRounds);
    const auto mean = [](const std::vector<double> &v) {
        return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
    };
    char figure[64];
    std::snprintf(figure, sizeof figure, "a key in the search field, %d studies", count);
    bench::print(figure, "a plain tree widget hiding the same rows", {mean(list), mean(hidden)}, 1.5);
    std::snprintf(figure, sizeof figure, "the slowest key of the search, %d studies", count);
    bench::print(figure, "its key in the plain tree widget",
                 {*std::max_element(list.begin(), list.end()), *std::max_element(hidden.begin(), hidden.end())}, 1.5);
    std::printf("the slowest key takes %.2f ms (goal 16 ms: %s)\n", *std::max_element(list.begin(), list.end()) / 1e6,
                *std::max_element(list.begin(), list.end()) <= 16e6 ? "met" : "NOT met");
    plain.close();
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
    searchGoal(*library, count);
    reviewGoal(*library, count);
    if (count == 10000)
        saveGoal(*library, count);
    return 0;
}
