// Update Data over 100 stored studies against the local fixture server, beside a bare
// QNetworkAccessManager loop making the same 100 requests one after another, each reply's text
// written by one committed UPDATE of a row of its own (SQLite's commit syncing the file as the
// program's does), with no parsing and no merging. The two are timed in alternating rounds and the
// medians compared; the goal is 1.3x. Each round's service studies carry a new data date, so every
// study's write changes its row and is committed to disk; the same replies asked again find each
// row already as they would leave it, and the batch then writes nothing, which is the second
// figure, beside the same GETs alone.
#include "BenchRatio.h"
#include "FixtureHttpServer.h"
#include "library/LibraryDatabase.h"
#include "services/Endpoints.h"
#include "services/StudyUpdateQueue.h"
#include "settings/Settings.h"
#include "study/StudyText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kStudies = 100;
// Many short rounds: each write waits on the disk, which other work on the machine slows by turns.
constexpr int kRounds = 15;

QString tickerOf(int n)
{
    return QStringLiteral("T%1").arg(n, 3, 10, QLatin1Char('0'));
}

QString sampleWithTicker(const QString &ticker, const QString &date)
{
    QFile file(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"));
    file.open(QIODevice::ReadOnly);
    study::StudyLines lines;
    study::splitText(QString::fromUtf8(file.readAll()), lines);
    lines[study::line::TickerSymbol] = ticker;
    lines[study::line::DataDate] = date;
    return study::serialise(lines);
}

QString targetOf(const QString &ticker)
{
    return QStringLiteral("/sa32/%1.ssg").arg(ticker);
}

double median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Nanoseconds that `run` takes; it calls its argument when it is done, from the event loop.
double timed(const std::function<void(const std::function<void()> &)> &run)
{
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    run([&loop] { loop.quit(); });
    loop.exec();
    return double(clock.nsecsElapsed());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("batch"));
    db.setDatabaseName(dir.filePath(QStringLiteral("StockLibrary.rsd")));
    db.open();
    library::createTables(db, nullptr);

    FixtureHttpServer server;
    const endpoints::ScopedEndpoints local(server.origin());
    QVector<studydata::QueuedStudy> studies;
    QList<QUrl> urls;
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, SSG) VALUES (?, ?, ?)"));
    for (int n = 1; n <= kStudies; ++n) {
        const QString ticker = tickerOf(n);
        insert.addBindValue(ticker);
        insert.addBindValue(QStringLiteral("Company %1").arg(n));
        insert.addBindValue(sampleWithTicker(ticker, QStringLiteral("1/31/2025")));
        insert.exec();
        studies.append({insert.lastInsertId().toLongLong(), ticker});
        urls.append(server.url(targetOf(ticker)));
    }
    // The baseline's rows: the same studies again, which only it writes.
    QVector<qint64> baselineRows;
    for (int n = 1; n <= kStudies; ++n) {
        const QString ticker = tickerOf(n);
        insert.addBindValue(ticker);
        insert.addBindValue(QStringLiteral("Company %1").arg(n));
        insert.addBindValue(sampleWithTicker(ticker, QStringLiteral("1/31/2025")));
        insert.exec();
        baselineRows.append(insert.lastInsertId().toLongLong());
    }
    db.commit();
    const auto serveDated = [&](const QString &date) {
        for (int n = 1; n <= kStudies; ++n) {
            const QString ticker = tickerOf(n);
            server.serve(targetOf(ticker), {200, sampleWithTicker(ticker, date).toUtf8()});
        }
    };

    AppSettings settings;
    settings.DataService = QStringLiteral("Vexo");
    QNetworkAccessManager network;
    studydata::StudyUpdateQueue queue(db, settings, &network);

    const auto batch = [&](const std::function<void()> &done) {
        QObject::connect(
            &queue, &studydata::StudyUpdateQueue::finished, &queue,
            [done](const studydata::BatchEnd &end) {
                if (end.kind != studydata::BatchEnd::Kind::Done || end.updated != kStudies)
                    std::printf("the batch ended early: %s\n", qPrintable(end.message));
                done();
            },
            Qt::SingleShotConnection);
        queue.start(studies);
    };
    // The same GETs, one after another, each read whole and, when `writing`, its text written into
    // the baseline's row for it by one committed UPDATE. Each write's date alternates, so that the
    // row changes even when the replies have not.
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE Stocks SET UpdateDate=?, SSG=? WHERE ID=?"));
    bool writing = false;
    long writes = 0;
    std::function<void()> bareDone;
    std::function<void(qsizetype)> fetch = [&](qsizetype i) {
        if (i == urls.size()) {
            bareDone();
            return;
        }
        QNetworkReply *reply = network.get(QNetworkRequest(urls[i]));
        QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply, i] {
            const QByteArray bytes = reply->readAll();
            reply->deleteLater();
            if (writing) {
                update.bindValue(0, QStringLiteral("6/%1/2026").arg(++writes % 2 + 1));
                update.bindValue(1, QString::fromUtf8(bytes));
                update.bindValue(2, baselineRows[i]);
                if (!update.exec() || update.numRowsAffected() != 1)
                    std::printf("the baseline's update failed\n");
            }
            fetch(i + 1);
        });
    };
    const auto bare = [&](const std::function<void()> &done) {
        writing = false;
        bareDone = done;
        fetch(0);
    };
    const auto written = [&](const std::function<void()> &done) {
        writing = true;
        bareDone = done;
        fetch(0);
    };

    std::vector<double> changed, unchanged, baseline, bareGets;
    for (int round = 0; round < kRounds; ++round) {
        serveDated(QStringLiteral("6/%1/2026").arg(round + 1));
        changed.push_back(timed(batch) / kStudies);
        baseline.push_back(timed(written) / kStudies);
        unchanged.push_back(timed(batch) / kStudies);
        bareGets.push_back(timed(bare) / kStudies);
    }
    bench::print("Update Data, 100 studies changed (a study)", "the same GETs + a committed UPDATE each",
                 {median(changed), median(baseline)}, 1.3);
    bench::print("the same, every study already up to date", "the same GETs alone",
                 {median(unchanged), median(bareGets)}, 1.5);
    return 0;
}
