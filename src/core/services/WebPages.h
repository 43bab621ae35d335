#pragma once

#include "services/Endpoints.h"

#include <QStringList>
#include <QUrl>

#include <optional>

// The addresses the web window loads: its first page, the chart page, what is typed into its
// address bar and the pages of its News and Data menus. Every host comes from the endpoints table;
// a ticker goes in percent-encoded, so it cannot change the host or the path it is put into.
namespace webpages {

// The maker's blog, the window's first page.
QUrl blog();
// The price chart of the ticker.
QUrl bigCharts(const QString &ticker);

// What the address bar loads for its text: nothing for an empty text or a single blank; the text
// itself when it begins with "http://" or "https://" in any case; otherwise "http://" and the text.
std::optional<QString> typedAddress(const QString &text);

// The company's own web site as a study gives it: with "http://" in front when it names no
// scheme; nothing when it is empty or names a scheme other than http and https.
std::optional<QUrl> companyWebsite(const QString &website);

enum class Menu { News, Data };

// The rows of the menu, in order: the blank row first; an empty text after it is a separator.
QStringList rows(Menu menu);
// The captions the menu's table answers, in the order they are tried.
QStringList captions(Menu menu);

// The page of the menu's entry whose caption is `caption` (letter case counts), for the ticker
// as typed; nothing for a caption with no entry, a ticker that would make a path segment "." or
// "..", and the company web site, which `companyWebsite` gives.
std::optional<QUrl> researchPage(Menu menu, const QString &caption, const QString &ticker);

// The Data menu's caption of the company's own web site.
inline constexpr const char *kCompanyWebsite = "Company Website";

} // namespace webpages
