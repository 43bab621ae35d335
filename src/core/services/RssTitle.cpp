/*
 * Reads the whole feed, so malformed XML after the title still loses it.
 */
#include "services/RssTitle.h"

#include "services/RssFeed.h"

namespace rss {

Title channelTitle(const QByteArray &data)
{
    return readFeed(data).title;
}

} // namespace rss
