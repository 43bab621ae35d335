#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

// Where the account passwords and the access token live: never in the settings file. Both calls
// answer through their callback, at once or later; nothing waits for the store.
class SecretStore {
public:
    // Empty optional when the store has no answer (no keyring); an empty text when nothing is stored.
    using ReadDone = std::function<void(std::optional<QString>)>;
    using WriteDone = std::function<void(bool)>;

    virtual ~SecretStore() = default;
    virtual void read(const QString &key, ReadDone done) = 0;
    virtual void write(const QString &key, const QString &value, WriteDone done) = 0;
};

class MemorySecretStore : public SecretStore {
public:
    void read(const QString &key, ReadDone done) override { done(m_values.value(key)); }
    void write(const QString &key, const QString &value, WriteDone done) override
    {
        m_values.insert(key, value);
        done(true);
    }
    std::optional<QString> stored(const QString &key) const
    {
        return m_values.contains(key) ? std::optional<QString>(m_values.value(key)) : std::nullopt;
    }

private:
    QHash<QString, QString> m_values;
};

namespace secrets {
inline const QString kPassword = QStringLiteral("password");
inline const QString kPassword2 = QStringLiteral("password2");
inline const QString kQuandl = QStringLiteral("Quandl");
} // namespace secrets
