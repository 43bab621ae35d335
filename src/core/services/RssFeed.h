#pragma once

#include "services/RssTitle.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The part of an RSS feed the program reads: the channel title and, for each "rss/channel/item",
// its first title, content:encoded, description and link. An element's value is that of its first
// child; an element without a child reads as an empty text. Absent elements are nullopt.
namespace rss {

struct Item {
    std::optional<QString> title;
    std::optional<QString> content; // content:encoded
    std::optional<QString> description;
    std::optional<QString> link;
};

struct Feed {
    Title title; // whether it parsed, and the channel title by its own rule
    QList<Item> items;
};

Feed readFeed(const QByteArray &data);

} // namespace rss
