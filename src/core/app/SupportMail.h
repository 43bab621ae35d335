#pragma once

#include <QString>
#include <QUrl>

// The support e-mail that the Help menus of the library, study and review windows open.
namespace support {

inline constexpr const char *kAddress = "support@quolmsoftware.com";

// The support e-mail's address with its subject (naming the version and `system`) and body.
QUrl mailUrl(const QString &system);
// The support e-mail for the system the program runs on.
QUrl mailUrl();

} // namespace support
