#pragma once

#include "services/RssFeed.h"

#include <QString>
#include <QStringList>
#include <QUrl>

// The research service's commentary feeds: which are fetched, how a feed and an item are named in
// the reader's lists, and the page that shows one item.
namespace commentary {

// The feeds, in the order they are fetched: each a path under the feed server's own.
const QStringList &feedPaths();
// The address of one of them under the feed server's base ("https://host/commentary/").
QUrl feedUrl(const QUrl &base, const QString &path);

// The channel title without the service's "Zacks Investment Research - " wherever it stands.
QString feedName(const QString &channelTitle);
// An item's title with the doubly escaped apostrophe the service sends made plain.
QString headline(const QString &title);

// The body of an item's page: content:encoded, else the description, else nothing.
QString itemBody(const rss::Item &item);
// The item page: the template with every "$$$item$$$" replaced by the body (HTML, shown by a
// viewer that runs nothing and loads nothing) and every "$$$link$$$" by the link, escaped as
// the attribute or text it stands in; then the report date and the credit line.
QString itemPage(const QString &itemTemplate, const rss::Item &item, const QString &reportDate);

} // namespace commentary
