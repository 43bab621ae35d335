#include "services/RssFeed.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace rss {

namespace {

const QStringList &channelPath()
{
    static const QStringList path = {QStringLiteral("rss"), QStringLiteral("channel")};
    return path;
}

// The item field an element of that name fills, or nullptr for one that is not read.
std::optional<QString> *fieldOf(Item &item, QStringView name)
{
    if (name == u"title")
        return &item.title;
    if (name == u"content:encoded")
        return &item.content;
    if (name == u"description")
        return &item.description;
    if (name == u"link")
        return &item.link;
    return nullptr;
}

} // namespace

// One pass of the reader. An element that is read waits for its next token: a text or CDATA
// child (with the texts right after it, as the reader may split one) gives its value; a comment or
// processing instruction gives its own text; an element child gives an empty value; no child
// leaves the channel title unfound and an item field empty.
Feed readFeed(const QByteArray &data)
{
    Feed feed;
    QXmlStreamReader reader(data);
    QStringList stack;          // the elements around the reader's position
    QString *waiting = nullptr; // the value the next token decides
    bool waitingForTitle = false;
    bool reading = false; // collecting the text of that child
    bool titleSeen = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reading) {
            if (token == QXmlStreamReader::Characters) {
                *waiting += reader.text();
                continue;
            }
            reading = false;
            waiting = nullptr;
        }
        if (waiting) {
            QString *slot = waiting;
            waiting = nullptr;
            const bool child = token == QXmlStreamReader::Characters || token == QXmlStreamReader::Comment ||
                               token == QXmlStreamReader::ProcessingInstruction ||
                               token == QXmlStreamReader::StartElement;
            if (waitingForTitle && child)
                feed.title.found = true;
            if (token == QXmlStreamReader::Characters) {
                *slot = reader.text().toString();
                waiting = slot;
                reading = true;
                continue;
            }
            if (token == QXmlStreamReader::Comment)
                *slot = reader.text().toString();
            else if (token == QXmlStreamReader::ProcessingInstruction)
                *slot = reader.processingInstructionData().toString();
        }
        if (token == QXmlStreamReader::StartElement) {
            stack.append(reader.qualifiedName().toString());
            const bool inChannel = stack.size() >= 3 && stack[0] == channelPath()[0] && stack[1] == channelPath()[1];
            waitingForTitle = false;
            if (inChannel && stack.size() == 3 && stack[2] == u"title" && !titleSeen) {
                titleSeen = waitingForTitle = true;
                waiting = &feed.title.title;
            } else if (inChannel && stack.size() == 3 && stack[2] == u"item") {
                feed.items.append(Item());
            } else if (inChannel && stack.size() == 4 && stack[2] == u"item") {
                std::optional<QString> *field = fieldOf(feed.items.last(), stack[3]);
                if (field && !field->has_value()) {
                    field->emplace();
                    waiting = &**field;
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            stack.removeLast();
        }
    }
    if (reader.hasError()) {
        feed = {};
        feed.title.error = reader.errorString();
        return feed;
    }
    feed.title.parsed = true;
    return feed;
}

} // namespace rss
