// Refreshing the library window's stock list, for the whole library and for a portfolio holding
// every study, at 100, 1,000 and 10,000 studies, each beside a raw SELECT of the same rows; the
// ratios and the time per row are printed at the end. Then the goals at 50,000 studies of varied
// names. A word typed letter by letter into the library window's own search field and taken back,
// every key changing the rows shown, in the program as it starts for a user, beside a plain
// QTreeView over a filter proxy doing the same search: the slowest key of the first round (which
// makes the search's folded names and the field's clear button) and of the keys' medians over nine
// rounds. The first fill of a new stock list, made as the window makes it, beside a new plain
// QTreeView over a model of the same rows, in this process and in fresh ones. The holdings list
// filled with 50,000 holdings beside a plain QTreeView over a model of the texts it shows. Each
// plain view shows the list's columns at the list's widths, and is reset and painted as the list
// is; the two are timed in alternating rounds. Run with QT_QPA_PLATFORM=offscreen.
#include "BenchRatio.h"
#include "RatioReporter.h"

#include "app/Application.h"
#include "app/Paths.h"
#include "app/WebEngineModule.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryLists.h"
#include "library_window/HoldingsList.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVariant>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>

namespace {

QString sampleStudy()
{
    QFile file(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// One library of n studies and a portfolio (ID 1) listing all of them.
struct Library {
    QTemporaryDir dir;
    QSqlDatabase db;
    explicit Library(int studies)
    {
        const QString connection = QStringLiteral("lists%1").arg(studies);
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(dir.filePath(QStringLiteral("lib.rsd")));
        db.open();
        library::createTables(db, nullptr);
        const QString text = sampleStudy();
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
                                      "VALUES (?, ?, '3/31/2024', '98.40', '4/2/2024', ?)"));
        QStringList ids;
        for (int i = 0; i < studies; ++i) {
            insert.bindValue(0, QStringLiteral("T%1").arg(i));
            insert.bindValue(1, QStringLiteral("Company %1").arg(i));
            insert.bindValue(2, text);
            insert.exec();
            ids.append(QString::number(i + 1));
        }
        QSqlQuery portfolio(db);
        portfolio.prepare(QStringLiteral("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'All', ?)"));
        portfolio.addBindValue(ids.join(u','));
        portfolio.exec();
        db.commit();
    }
    static Library &of(int studies)
    {
        static std::map<int, std::unique_ptr<Library>> made;
        auto &slot = made[studies];
        if (!slot)
            slot = std::make_unique<Library>(studies);
        return *slot;
    }
};

void StockListRefresh(benchmark::State &state)
{
    Library &library = Library::of(int(state.range(0)));
    StockList list;
    list.resize(900, 500);
    for (auto _ : state)
        list.fill(library::stockRows(library.db, QString()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(StockListRefresh)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void PortfolioListRefresh(benchmark::State &state)
{
    Library &library = Library::of(int(state.range(0)));
    StockList list;
    list.resize(900, 500);
    for (auto _ : state)
        list.fill(library::portfolioStockRows(library.db, 1, QString()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PortfolioListRefresh)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same rows and columns read with one plain SELECT, every value taken out as text.
void BaselineRawSelect(benchmark::State &state)
{
    Library &library = Library::of(int(state.range(0)));
    for (auto _ : state) {
        QSqlQuery query(library.db);
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG FROM Stocks"));
        qint64 size = 0;
        while (query.next())
            for (int i = 0; i < 7; ++i)
                size += query.value(i).toString().size();
        benchmark::DoNotOptimize(size);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BaselineRawSelect)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

constexpr int kGoalRows = 50000;

// Company names from syllables, the same at every run: "Kovelan Tarisu Holdings" and the like.
QVector<library::StockRow> variedRows(int count)
{
    static const char *const kinds[] = {"Inc",   "Corp",   "Holdings", "Group",    "Ltd",    "Systems",
                                        "Foods", "Energy", "Labs",     "Partners", "Mining", "Bancorp"};
    std::mt19937 random(20261215);
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    const auto word = [&] {
        QString out;
        static const char consonants[] = "bcdfghjklmnprstvz", vowels[] = "aeiouy";
        for (int n = 2 + pick(2); n > 0; --n) {
            out += QLatin1Char(consonants[pick(int(std::size(consonants)) - 1)]);
            out += QLatin1Char(vowels[pick(int(std::size(vowels)) - 1)]);
            if (pick(3) == 0)
                out += QLatin1Char(consonants[pick(int(std::size(consonants)) - 1)]);
        }
        out[0] = out[0].toUpper();
        return out;
    };
    QVector<library::StockRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        library::StockRow row;
        row.id = i + 1;
        row.name =
            word() + u' ' + (pick(2) ? word() + u' ' : QString()) + QLatin1String(kinds[pick(int(std::size(kinds)))]);
        row.ticker = row.name.left(3 + pick(2)).toUpper().remove(u' ');
        row.tickerKey = library::textSortKey(row.ticker); // as the library's reading makes it
        row.updateDate = QStringLiteral("%1/%2/2025").arg(1 + pick(12)).arg(1 + pick(28));
        row.price = QString::number(1 + pick(50000) / 100.0, 'f', 2);
        row.priceDate = QStringLiteral("12/1/2026");
        row.upDown = QString::number(pick(400) / 100.0, 'f', 1);
        row.projReturn = QString::number(pick(30), 'f', 1);
        row.epsGrowth = QString::number(pick(25), 'f', 1) + u'%';
        row.analystGrowth = QString::number(pick(25), 'f', 1) + u'%';
        row.yield = QString::number(pick(60) / 10.0, 'f', 1) + u'%';
        rows.append(std::move(row));
    }
    return rows;
}

// How many rows a search shows.
int shownBy(const QVector<library::StockRow> &rows, const QString &text)
{
    const library::RowSearch search(text);
    return int(std::count_if(rows.begin(), rows.end(),
                             [&search](const library::StockRow &row) { return search.matches(row.ticker, row.name); }));
}

// The longest beginning of a name's first word, among the first rows, whose every letter, typed
// or taken back, changes the rows shown.
QString wordChangingEveryKey(const QVector<library::StockRow> &rows)
{
    QHash<QString, int> counts;
    const auto count = [&](const QString &text) {
        const auto known = counts.constFind(text);
        return known != counts.cend() ? *known : *counts.insert(text, shownBy(rows, text));
    };
    QString longest;
    for (const library::StockRow &row : rows.mid(0, 200)) {
        const QString word = row.name.section(u' ', 0, 0).toLower();
        qsizetype n = 1;
        while (n <= word.size() && count(word.left(n)) < count(word.left(n - 1)))
            ++n;
        if (n - 1 > longest.size())
            longest = word.left(n - 1);
    }
    return longest;
}

// The plain model/view list: the rows as they are, their texts asked for as shown.
class PlainRows : public QAbstractTableModel {
public:
    explicit PlainRows(const QVector<library::StockRow> &rows, QObject *parent = nullptr)
        : QAbstractTableModel(parent), m_rows(rows)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex & = {}) const override { return StockList::ColumnCount; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const library::StockRow &r = m_rows[index.row()];
        const QString *texts[] = {&r.ticker,     &r.name,      &r.updateDate,    &r.price, &r.priceDate,  &r.upDown,
                                  &r.projReturn, &r.epsGrowth, &r.analystGrowth, &r.yield, &r.updateDate, &r.priceDate};
        return *texts[index.column()];
    }
    const QVector<library::StockRow> &rows() const { return m_rows; }
    void set(const QVector<library::StockRow> &rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

private:
    QVector<library::StockRow> m_rows;
};

// The plain view shows the columns the list shows, as wide, so both paint the same cells.
void sameColumns(QTreeView &plain, const QTreeView &list)
{
    for (int column = 0; column < list.model()->columnCount(); ++column) {
        plain.setColumnHidden(column, list.isColumnHidden(column));
        plain.setColumnWidth(column, list.columnWidth(column));
    }
}

// The baseline's search: a filter proxy asking the same question of each row.
class PlainSearch : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setSearch(const QString &text)
    {
        m_search = library::RowSearch(text);
        invalidateRowsFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &) const override
    {
        const library::StockRow &r = static_cast<const PlainRows *>(sourceModel())->rows()[row];
        return m_search.matches(r.ticker, r.name);
    }

private:
    library::RowSearch m_search{QString()};
};

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// A refill of the list beside a reset of the plain view's model, both painted.
void refillFigure(const QVector<library::StockRow> &rows)
{
    StockList list;
    list.resize(900, 400);
    list.show();
    QTreeView plain;
    plain.setUniformRowHeights(true);
    plain.setRootIsDecorated(false);
    PlainRows model(rows);
    plain.setModel(&model);
    plain.resize(900, 400);
    plain.show();
    list.fill(rows);
    sameColumns(plain, list);
    QApplication::processEvents();
    const auto fill = [&] {
        list.fill(rows);
        QApplication::processEvents();
    };
    const auto baseline = [&] {
        model.set(rows);
        plain.doItemsLayout();
        QApplication::processEvents();
    };
    bench::print("a refill of the stock list, 50,000 rows", "a reset of the plain view's model",
                 bench::compare(fill, baseline, 7, 0));
}

// ---- A new list's first fill: the list made as the window's form makes it, at its size and type
// size, and filled; the plain view made over a model of the same rows with the list's columns.

constexpr QSize kListSize(775, 623);

QFont listFont()
{
    QFont font = QApplication::font();
    font.setPointSize(13);
    return font;
}

std::unique_ptr<QWidget> newList(const QVector<library::StockRow> &rows)
{
    auto list = std::make_unique<StockList>();
    list->setFont(listFont());
    list->resize(kListSize);
    list->show();
    list->fill(rows);
    QApplication::processEvents();
    return list;
}

// The list's column widths, a hidden column's as -1: as text, for a child process too.
QString columnsOf(const QTreeView &list)
{
    QStringList widths;
    for (int column = 0; column < list.model()->columnCount(); ++column)
        widths.append(QString::number(list.isColumnHidden(column) ? -1 : list.columnWidth(column)));
    return widths.join(u',');
}

std::unique_ptr<QWidget> newPlainView(const QVector<library::StockRow> &rows, const QString &columns)
{
    auto plain = std::make_unique<QTreeView>();
    plain->setFont(listFont());
    plain->setUniformRowHeights(true);
    plain->setRootIsDecorated(false);
    plain->setModel(new PlainRows(rows, plain.get()));
    const QStringList widths = columns.split(u',');
    for (int column = 0; column < widths.size(); ++column) {
        const int width = widths[column].toInt();
        plain->setColumnHidden(column, width < 0);
        if (width >= 0)
            plain->setColumnWidth(column, width);
    }
    plain->resize(kListSize);
    plain->show();
    QApplication::processEvents();
    return plain;
}

// Nanoseconds to make, fill and paint what `make` makes; taking it down again is not timed.
template <class Make>
double timedNew(Make make)
{
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<QWidget> made = make();
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    made.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    return ns;
}

constexpr char kFirstList[] = "--first-list", kFirstPlain[] = "--first-plain";

// A child process: the rows made, then its first list or plain view timed, nanoseconds on stdout.
int firstOfProcess(const QStringList &arguments)
{
    const QVector<library::StockRow> rows = variedRows(kGoalRows);
    const double ns = arguments.value(1) == QLatin1String(kFirstList)
                          ? timedNew([&] { return newList(rows); })
                          : timedNew([&] { return newPlainView(rows, arguments.value(2)); });
    std::printf("%.0f\n", ns);
    return 0;
}

// What a child printed; 0 when it failed, its error output shown.
double timedInChild(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode()) {
        std::fprintf(stderr, "a child process failed\n");
        return 0;
    }
    return process.readAllStandardOutput().trimmed().toDouble();
}

void fillGoal(const QVector<library::StockRow> &rows)
{
    // The plain view takes the columns a list of these rows ends with.
    const QString columns = [&] {
        const std::unique_ptr<QWidget> list = newList(rows);
        return columnsOf(*static_cast<QTreeView *>(list.get()));
    }();
    std::vector<double> lists, plains;
    for (int round = 0; round < 7; ++round) {
        lists.push_back(timedNew([&] { return newList(rows); }));
        plains.push_back(timedNew([&] { return newPlainView(rows, columns); }));
    }
    bench::print("a new stock list's first fill, 50,000 rows", "a new plain QTreeView over a model of the rows",
                 {median(lists), median(plains)}, 2);
    // The first list a process shows finds nothing of the list's code or the style's drawing warm
    // yet: fresh processes, each timing one, alternately.
    lists.clear();
    plains.clear();
    for (int child = 0; child < 5; ++child) {
        lists.push_back(timedInChild({QLatin1String(kFirstList)}));
        plains.push_back(timedInChild({QLatin1String(kFirstPlain), columns}));
    }
    if (*std::min_element(lists.begin(), lists.end()) <= 0 || *std::min_element(plains.begin(), plains.end()) <= 0)
        std::exit(1);
    bench::print("  the first stock list of a process", "the first plain QTreeView of a process",
                 {median(lists), median(plains)}, 2);
}

// ---- The search, typed into the library window's own field.

// The library of these rows, where the program looks for it at start: each row with the sample
// study's text, under the row's ticker and name.
bool writeLibrary(const QVector<library::StockRow> &rows)
{
    const QString study = sampleStudy();
    QDir().mkpath(QFileInfo(paths::defaultLibraryFile()).absolutePath());
    bool ok = !study.isEmpty();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("search"));
        db.setDatabaseName(paths::defaultLibraryFile());
        ok = ok && db.open() && library::createTables(db, nullptr) && db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"));
        for (const library::StockRow &row : rows) {
            if (!ok)
                break;
            int i = 0;
            for (const QString &value : {row.ticker, row.name, row.updateDate, row.price, row.priceDate, study})
                insert.bindValue(i++, value);
            ok = insert.exec();
        }
        insert.finish();
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("search"));
    return ok;
}

// The library window as the program opens it at start, its list holding every row.
LibraryWindow *startLibraryWindow(Application &app, const QVector<library::StockRow> &rows)
{
    if (!writeLibrary(rows)) {
        std::fprintf(stderr, "the library could not be written\n");
        return nullptr;
    }
    app.Event_Open();
    LibraryWindow *window = app.libraryWindow();
    if (!window)
        return nullptr;
    window->resize(1100, 600);
    window->show();
    const auto *list = window->findChild<StockList *>(QStringLiteral("StockLibrary"));
    QElapsedTimer waited;
    waited.start();
    while (list->rows()->rowCount() != rows.size() && waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QApplication::processEvents();
    if (list->rows()->rowCount() != rows.size()) {
        std::fprintf(stderr, "the library window lists %d of %d studies\n", list->rows()->rowCount(), int(rows.size()));
        return nullptr;
    }
    return window;
}

void pressKey(QWidget *field, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &release);
}

// Each key of the word typed into the field and taken back, in nanoseconds, painted before the next.
std::vector<double> typeWord(QLineEdit &field, const QString &word)
{
    std::vector<double> times;
    const auto timed = [&](auto key) {
        const auto start = std::chrono::steady_clock::now();
        key();
        QApplication::processEvents();
        times.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    };
    for (const QChar letter : word)
        timed([&] { pressKey(&field, Qt::Key_unknown, QString(letter)); });
    for (qsizetype n = 0; n < word.size(); ++n)
        timed([&] { pressKey(&field, Qt::Key_Backspace, QString()); });
    return times;
}

QString milliseconds(const std::vector<double> &keys)
{
    QStringList texts;
    for (double t : keys)
        texts.append(QString::number(t / 1e6, 'f', 1));
    return texts.join(u' ');
}

void searchGoal(LibraryWindow &window, const QVector<library::StockRow> &rows)
{
    const QString word = wordChangingEveryKey(rows);
    if (word.isEmpty()) {
        std::printf("search: no word of the list changes the rows at every key (goal NOT met)\n");
        return;
    }
    auto *field = window.findChild<QLineEdit *>(QStringLiteral("DWsearchfield1"));
    auto *list = window.findChild<StockList *>(QStringLiteral("StockLibrary"));
    // The baseline: a field wired to a plain view over a filter proxy, the view as large as the list.
    QWidget plainWindow;
    plainWindow.resize(list->width(), list->height() + 40);
    QLineEdit plainField(&plainWindow);
    QTreeView plain(&plainWindow);
    plain.setFont(list->font());
    plain.setUniformRowHeights(true);
    plain.setRootIsDecorated(false);
    plain.setGeometry(0, 40, list->width(), list->height());
    PlainRows plainRows(rows);
    PlainSearch plainSearch;
    plainSearch.setSourceModel(&plainRows);
    plain.setModel(&plainSearch);
    sameColumns(plain, *list);
    QObject::connect(&plainField, &QLineEdit::textChanged, &plainSearch, &PlainSearch::setSearch);
    plainWindow.show();
    QApplication::processEvents();
    std::vector<std::vector<double>> listRounds, plainRounds;
    for (int round = 0; round < 9; ++round) {
        listRounds.push_back(typeWord(*field, word));
        plainRounds.push_back(typeWord(plainField, word));
    }
    std::vector<int> shown;
    for (qsizetype n = 0; n <= word.size(); ++n) {
        field->setText(word.left(n));
        if (list->model()->rowCount() != shownBy(rows, word.left(n))) {
            std::printf("search: the list shows %d rows for \"%s\", the search %d\n", list->model()->rowCount(),
                        qPrintable(word.left(n)), shownBy(rows, word.left(n)));
            std::exit(1);
        }
        shown.push_back(list->model()->rowCount());
    }
    field->clear();
    const auto keyMedians = [](const std::vector<std::vector<double>> &rounds) {
        std::vector<double> out;
        for (size_t key = 0; key < rounds.front().size(); ++key) {
            std::vector<double> times;
            for (const auto &round : rounds)
                times.push_back(round[key]);
            out.push_back(median(times));
        }
        return out;
    };
    const auto slowest = [](const std::vector<double> &keys) { return *std::max_element(keys.begin(), keys.end()); };
    const std::vector<double> listKeys = keyMedians(listRounds), plainKeys = keyMedians(plainRounds);
    QStringList counts;
    for (int n : shown)
        counts.append(QString::number(n));
    std::printf("search: \"%s\" typed into the library window and taken back over 50,000 varied names, rows shown "
                "%s\n",
                qPrintable(word), qPrintable(counts.join(QStringLiteral(" > "))));
    std::printf("search: the first round's keys, ms: %s\n", qPrintable(milliseconds(listRounds.front())));
    std::printf("search: each key's median over nine rounds, ms: %s\n", qPrintable(milliseconds(listKeys)));
    const double firstSlowest = slowest(listRounds.front());
    bench::print("the slowest key of the first search", "its key in a plain QTreeView over a filter proxy",
                 {firstSlowest, slowest(plainRounds.front())});
    bench::printWithin("  the slowest key of the first search", firstSlowest, 16e6);
    bench::print("the slowest key's median over nine rounds", "its key in a plain QTreeView over a filter proxy",
                 {slowest(listKeys), slowest(plainKeys)});
    bench::printWithin("  the slowest key's median over nine rounds", slowest(listKeys), 16e6);
}

// ---- The holdings list at 50,000 holdings beside a plain QTreeView over a model of the same rows,
// each filled and painted.

QVector<library::HoldingRow> manyHoldings(int n)
{
    QVector<library::HoldingRow> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.append({i + 1,
                     i + 1,
                     QStringLiteral("T%1").arg(i),
                     QStringLiteral("Company %1").arg(i * 7919 % n),
                     QString::number(10 + i % 300),
                     QString::number(5 + i % 97) + QStringLiteral(".25"),
                     QString::number(3 + i % 113) + QStringLiteral(".5"),
                     QStringLiteral("%1/%2/20%3").arg(1 + i % 12).arg(1 + i % 28).arg(10 + i % 15),
                     {}});
    // As the library's reading works it out.
    for (library::HoldingRow &row : rows)
        row.value = library::marketValue({row.shares, {}, {}, row.price});
    return rows;
}

// The texts the holdings list shows, worked out beforehand: the plain model only hands them out.
class PlainHoldings : public QAbstractTableModel {
public:
    void set(const QVector<QStringList> &rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : HoldingsList::ColumnCount;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(m_rows[index.row()][index.column()]) : QVariant();
    }

private:
    QVector<QStringList> m_rows;
};

// The holdings list filled and painted beside a plain QTreeView over a model of the texts it shows.
void holdingsGoal()
{
    const QVector<library::HoldingRow> rows = manyHoldings(kGoalRows);
    HoldingsList list;
    list.resize(900, 500);
    list.show();
    list.fill(rows);
    QVector<QStringList> texts(rows.size());
    for (int row = 0; row < list.rowCount(); ++row)
        for (int column = 0; column < HoldingsList::ColumnCount; ++column)
            texts[row].append(list.text(row, column));
    PlainHoldings model;
    model.set(texts);
    QTreeView plain;
    plain.setUniformRowHeights(true);
    plain.setRootIsDecorated(false);
    plain.setModel(&model);
    plain.resize(900, 500);
    plain.show();
    sameColumns(plain, list);
    QApplication::processEvents();
    const auto fill = [&] {
        list.fill(rows);
        QApplication::processEvents();
    };
    const auto baseline = [&] {
        model.set(texts);
        plain.doItemsLayout();
        QApplication::processEvents();
    };
    bench::print("holdings list fill, 50,000 holdings", "plain QTreeView over a model of its texts",
                 bench::compare(fill, baseline, 7, 0), 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's library and settings, in a home of the benchmark's own.
    QTemporaryDir home;
    const std::pair<const char *, const char *> folders[] = {{"HOME", ""},
                                                             {"XDG_CONFIG_HOME", "/.config"},
                                                             {"XDG_DATA_HOME", "/.local/share"},
                                                             {"XDG_CACHE_HOME", "/.cache"}};
    const bool child = argc > 1 && (std::strcmp(argv[1], kFirstList) == 0 || std::strcmp(argv[1], kFirstPlain) == 0);
    if (!child) {
        for (const auto &[name, folder] : folders)
            qputenv(name, (home.path() + QLatin1String(folder)).toUtf8());
        qunsetenv("XDG_DOCUMENTS_DIR");
    }
    // As main() starts the program.
    Application app(argc, argv);
    WebEngineModule webWindows;
    setWebWindowOpener(&webWindows);
    if (child)
        return firstOfProcess(app.arguments());
    app.setStartupPauseTicks(0);
    benchmark::Initialize(&argc, argv);
    {
        const QVector<library::StockRow> rows = variedRows(kGoalRows);
        // First, as a user's first search meets the window just opened.
        LibraryWindow *window = startLibraryWindow(app, rows);
        if (!window)
            return 1;
        searchGoal(*window, rows);
        window->hide();
        fillGoal(rows);
        refillFigure(rows);
    }
    holdingsGoal();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char *measured : {"StockListRefresh", "PortfolioListRefresh"}) {
        for (int n : {100, 1000, 10000}) {
            const QString name = QStringLiteral("%1/%2").arg(QLatin1String(measured)).arg(n);
            const QString base = QStringLiteral("BaselineRawSelect/%1").arg(n);
            if (!reporter.times.contains(name) || !reporter.times.contains(base))
                continue;
            std::printf("%-28s %6.2f x raw SELECT, %8.2f us per row\n", qPrintable(name),
                        reporter.times[name] / reporter.times[base], reporter.times[name] * 1000 / n);
        }
    }
    return 0;
}
