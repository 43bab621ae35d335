/*
 * Runs QtKeychain's asynchronous jobs as blocking calls in a local event loop. An empty value and
 * a missing entry count as the same: writing the first deletes the entry, and reading the second
 * gives an empty string. A keyring that fails or times out gives no value.
 */
#include "app/KeychainSecretStore.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

const QString kService = QStringLiteral("Merivane 4");

// A keyring that never answers must not freeze the program.
bool waitFor(QKeychain::Job &job)
{
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    job.start();
    // A job may finish inside start(); its quit() then precedes exec() and is lost, and the loop
    // would wait out the timer.
    if (!finished)
        loop.exec();
    return finished;
}

} // namespace

std::optional<QString> KeychainSecretStore::read(const QString &key)
{
    QKeychain::ReadPasswordJob job(kService);
    // The job lives on the stack, so it must not delete itself.
    job.setAutoDelete(false);
    job.setKey(key);
    if (!waitFor(job))
        return std::nullopt;
    if (job.error() == QKeychain::EntryNotFound)
        return QString();
    if (job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.textData();
}

bool KeychainSecretStore::write(const QString &key, const QString &value)
{
    if (value.isEmpty()) {
        QKeychain::DeletePasswordJob job(kService);
        job.setAutoDelete(false);
        job.setKey(key);
        return waitFor(job) && (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound);
    }
    QKeychain::WritePasswordJob job(kService);
    job.setAutoDelete(false);
    job.setKey(key);
    job.setTextData(value);
    return waitFor(job) && job.error() == QKeychain::NoError;
}
