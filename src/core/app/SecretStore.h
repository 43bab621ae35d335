#pragma once

#include <QHash>
#include <QString>
#include <optional>

// Where the account passwords and the access token live: never in the settings file.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // Empty optional when the store has no answer (no keyring); an empty text when nothing is stored.
    virtual std::optional<QString> read(const QString &key) = 0;
    virtual bool write(const QString &key, const QString &value) = 0;
};

class MemorySecretStore : public SecretStore {
public:
    std::optional<QString> read(const QString &key) override { return m_values.value(key); }
    bool write(const QString &key, const QString &value) override
    {
        m_values.insert(key, value);
        return true;
    }

private:
    QHash<QString, QString> m_values;
};

namespace secrets {
inline const QString kPassword = QStringLiteral("password");
inline const QString kPassword2 = QStringLiteral("password2");
inline const QString kQuandl = QStringLiteral("Quandl");
} // namespace secrets
