/*
 * Lists the commentary feeds, builds their addresses and turns parsed feed items into titles and
 * HTML pages. A path from feedPaths() goes through feedUrl() to be asked for; an item read from
 * the reply gets its title from headline() and its page from itemPage(), which takes the body from
 * itemBody().
 */
#include "services/CommentaryFeeds.h"

namespace commentary {

const QStringList &feedPaths()
{
    static const QStringList paths = {
        QStringLiteral("AggressiveGrowth/rss"),
        QStringLiteral("GrowthAndIncome/rss"),
        QStringLiteral("Value/rss"),
        QStringLiteral("Zacks1RankTopPerformers/rss"),
        QStringLiteral("IndustryRankAnalysis/rss"),
        QStringLiteral("IndustryOutlook/rss"),
        QStringLiteral("BullOfTheDay/rss"),
        QStringLiteral("EarningsTrends/rss"),
    };
    return paths;
}

QUrl feedUrl(const QUrl &base, const QString &path)
{
    QUrl url = base;
    QString folder = base.path();
    // Makes "/commentary" and "/commentary/" give the same address; without the slash the path
    // would run into the folder's name.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    url.setPath(folder + path);
    return url;
}

QString feedName(const QString &channelTitle)
{
    return QString(channelTitle).remove(QStringLiteral("Zacks Investment Research - "));
}

QString headline(const QString &title)
{
    return QString(title).replace(QStringLiteral("&amp;#39;"), QStringLiteral("'"));
}

QString itemBody(const rss::Item &item)
{
    // Content that is present but empty still wins over the description.
    if (item.content)
        return *item.content;
    return item.description.value_or(QString());
}

QString itemPage(const QString &itemTemplate, const rss::Item &item, const QString &reportDate)
{
    QString page = itemTemplate;
    page.replace(QStringLiteral("$$$item$$$"), itemBody(item));
    page.replace(QStringLiteral("$$$link$$$"), item.link.value_or(QString()).toHtmlEscaped());
    return page + QStringLiteral("<p><p><p><p>Report Date: ") + reportDate.toHtmlEscaped() +
           QStringLiteral(" Prepared with Merivane 4. Copyright Quolm Software.");
}

} // namespace commentary
