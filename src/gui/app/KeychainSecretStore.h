#pragma once

#include "app/SecretStore.h"

// Secrets in the desktop's keyring. When no keyring answers, reads give no answer and writes fail,
// and the caller keeps the secret for the session only.
class KeychainSecretStore : public SecretStore {
public:
    std::optional<QString> read(const QString &key) override;
    bool write(const QString &key, const QString &value) override;
};
