/*
 * Turns every read or write of a secret into one keyring job that answers through a callback. Both
 * requests file their key under the same service name, connect the job's finished signal with the
 * listener as context, and only then start it. Changing that service name would leave secrets
 * already stored out of reach.
 */
#include "app/KeychainSecretStore.h"

#include <qt6keychain/keychain.h>

namespace {

const QString kService = QStringLiteral("Merivane 4");

} // namespace

KeychainSecretStore::KeychainSecretStore() : m_listener(std::make_unique<QObject>()) {}

// Jobs still waiting are left to finish and delete themselves; their answers reach nobody.
KeychainSecretStore::~KeychainSecretStore() = default;

void KeychainSecretStore::read(const QString &key, ReadDone done)
{
    auto *job = new QKeychain::ReadPasswordJob(kService);
    job->setAutoDelete(true);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, m_listener.get(),
                     [done = std::move(done)](QKeychain::Job *finished) {
                         auto *reader = static_cast<QKeychain::ReadPasswordJob *>(finished);
                         // A missing entry is still an answer, the empty string; any other error
                         // gives nullopt, so the caller can tell "nothing stored" from "no
                         // answer".
                         if (reader->error() == QKeychain::EntryNotFound)
                             done(QString());
                         else if (reader->error() != QKeychain::NoError)
                             done(std::nullopt);
                         else
                             done(reader->textData());
                     });
    job->start();
}

void KeychainSecretStore::write(const QString &key, const QString &value, WriteDone done)
{
    QKeychain::Job *job = nullptr;
    // An empty value deletes the entry, and a later read then finds none and gives back the same
    // empty string.
    if (value.isEmpty()) {
        auto *remover = new QKeychain::DeletePasswordJob(kService);
        remover->setKey(key);
        job = remover;
    } else {
        auto *writer = new QKeychain::WritePasswordJob(kService);
        writer->setKey(key);
        writer->setTextData(value);
        job = writer;
    }
    job->setAutoDelete(true);
    const bool removing = value.isEmpty();
    QObject::connect(job, &QKeychain::Job::finished, m_listener.get(),
                     [done = std::move(done), removing](QKeychain::Job *finished) {
                         // Deleting an entry that was not there counts as success, since the
                         // wanted state already holds.
                         done(finished->error() == QKeychain::NoError ||
                              (removing && finished->error() == QKeychain::EntryNotFound));
                     });
    job->start();
}
