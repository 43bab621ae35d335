#include "services/RssTitle.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace rss {

Title channelTitle(const QByteArray &data)
{
    static const QStringList path = {QStringLiteral("rss"), QStringLiteral("channel"), QStringLiteral("title")};
    Title result;
    QXmlStreamReader reader(data);
    QStringList stack;    // the elements around the reader's position
    bool inTitle = false; // just inside the first title: its first child decides
    bool reading = false; // collecting the text of that child
    bool seen = false;    // the first title has been met
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reading && token != QXmlStreamReader::Characters)
            reading = false;
        if (inTitle) {
            inTitle = false;
            switch (token) {
            case QXmlStreamReader::Characters:
                result.found = true;
                reading = true;
                result.title = reader.text().toString();
                continue;
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
                result.found = true;
                result.title = token == QXmlStreamReader::Comment ? reader.text().toString()
                                                                  : reader.processingInstructionData().toString();
                break;
            case QXmlStreamReader::StartElement:
                result.found = true; // an element has no value of its own
                break;
            default:
                break;
            }
        } else if (reading) {
            result.title += reader.text();
            continue;
        }
        if (token == QXmlStreamReader::StartElement) {
            stack.append(reader.qualifiedName().toString());
            if (!seen && stack == path)
                inTitle = seen = true;
        } else if (token == QXmlStreamReader::EndElement) {
            stack.removeLast();
        }
    }
    if (reader.hasError()) {
        result = {};
        result.error = reader.errorString();
        return result;
    }
    result.parsed = true;
    return result;
}

} // namespace rss
