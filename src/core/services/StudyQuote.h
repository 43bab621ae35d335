#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QUrl>

#include <optional>

// A study window's quote: the requests that ask for one ticker's price, 52-week range, quote
// date and company description, and the readers of their replies. Each request is read by its
// own reader; a value a reply lacks, or holds in a form it should not, is left out, so the field
// it would fill keeps what it has.
namespace studyquote {

// Which request a reply answers.
enum class Asked {
    CsvQuote,      // the quote service's CSV line: price, 52-week low and high, last trade date
    QuotePage,     // the quote page: price, 52-week range and company description
    CompanyPage,   // the company page: description, quote time and price
    CompanyRecord, // the company record service: description, chief executive and web site
};

struct Values {
    std::optional<QString> price;
    std::optional<QString> yearLow;
    std::optional<QString> yearHigh;
    std::optional<QString> quoteDate; // month/day/year, no leading zeros
    std::optional<QString> description;

    bool holdsNone() const { return !price && !yearLow && !yearHigh && !quoteDate && !description; }
};

// The quote service's CSV line for `ticker` at `endpoint` (its base URL in the endpoints table):
// query "f=l1jkd1&s=" and the ticker percent-encoded.
QUrl csvQuoteUrl(const QUrl &endpoint, const QString &ticker);
// The quote page: the endpoint's path with query "t=" and the ticker in lower case, encoded.
QUrl quotePageUrl(const QUrl &endpoint, const QString &ticker);
// The company page: the endpoint's path followed by the ticker as typed, encoded.
QUrl companyPageUrl(const QUrl &endpoint, const QString &ticker);
// The company record: the endpoint's path, the ticker encoded, then "/company".
QUrl companyRecordUrl(const QUrl &endpoint, const QString &ticker);

// The reply to the request `asked`, read by that request's reader; `today` dates a quote page.
Values read(Asked asked, const QByteArray &content, QDate today);

// "95.10,\"90.00\",101.50,\"3/5/2021\"": each of the four fields may be quoted. A price is taken
// only when it is a number above 0, a date only when it is month/day/year.
Values readCsvQuote(const QByteArray &content);
// The value before the first "<" of fixed windows after "Current stock price" (price),
// "52W Range" (low - high) and "fullview-profile" (description); the quote date is the last
// weekday up to `today`.
Values readQuotePage(const QByteArray &content, QDate today);
// The description before "</p>" after "description__text", the month, day and year after
// "quoteTime" ("Mar 5, 2021"), and the price after `price" content` with its commas removed, when
// priceText takes it.
Values readCompanyPage(const QByteArray &content);

// A price as a study holds it: a number above 0, written "-#.00" (0.45 as .45); nothing for 0, a
// number below it or any other text.
std::optional<QString> priceText(QStringView text);
// Today, or the Friday before when today is a Saturday or a Sunday, written month/day/year.
QString lastWeekday(QDate today);
// Text from a page as plain text: its character references decoded ("&amp;" as "&", "&#8217;"
// as a right quote) and its ends trimmed. Tags stay: the text is never shown as markup.
QString plainText(const QString &html);
// A value bound for one study line: line breaks and tabs become blanks, and the ends are trimmed.
QString oneLine(const QString &text);

// The company record service's reply: the description, then "CEO: " and the chief executive,
// then "Web Site: " and the web site, on three lines; nothing for "Unknown Symbol" or a reply
// without those three texts.
std::optional<QString> companyRecordDescription(const QByteArray &content);

// The sector page: the description after "Description:" (taken only from a page that also says
// "Document Moved") and the sector after "Sector:", each up to its "</td>".
struct SectorPage {
    std::optional<QString> description;
    std::optional<QString> sector;
};
SectorPage readSectorPage(const QByteArray &content);

} // namespace studyquote
