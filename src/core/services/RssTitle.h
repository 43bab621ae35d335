#pragma once

#include <QByteArray>
#include <QString>

// A feed's title by the rule of the commentary feeds: the value of the first child of the first
// "rss/channel/title" element.
namespace rss {

struct Title {
    bool parsed = false; // the text is well-formed XML
    QString error;       // the XML reader's message when it is not
    bool found = false;  // it has a "rss/channel/title" with a child
    QString title;
};

Title channelTitle(const QByteArray &data);

} // namespace rss
