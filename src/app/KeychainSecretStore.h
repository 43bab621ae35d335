#pragma once

#include "app/SecretStore.h"

#include <QObject>
#include <memory>

// Secrets in the desktop's keyring. Each request is a QtKeychain job that lives until it finishes
// and then deletes itself; the store never destroys a job that is still waiting, and nothing waits
// for one. When no keyring answers, reads give no answer and writes fail.
class KeychainSecretStore : public SecretStore {
public:
    KeychainSecretStore();
    ~KeychainSecretStore() override;
    void read(const QString &key, ReadDone done) override;
    void write(const QString &key, const QString &value, WriteDone done) override;

private:
    // Hears the jobs' answers: once the store is gone, an answer arrives for nobody.
    std::unique_ptr<QObject> m_listener;
};
