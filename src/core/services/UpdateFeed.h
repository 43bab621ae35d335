#pragma once

#include "services/RequestFailure.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// The maker's update feed and the release download it names. The feed is read as text: each
// value is cut out between its start and end tags, found without regard to letter case.
namespace updates {

struct Feed {
    QString version;     // CurrentVersion: up to three whole numbers joined by "."
    QString description; // Description: the offer's explanation
    QString free;        // Free: "Yes" for a free upgrade
    QString downloadUrl; // DownloadURLOSX: the release file

    bool isFree() const;
};

// The text between the first "<name>" and the first "</name>" after it; nothing when either is
// missing.
std::optional<QString> tagValue(const QString &page, const QString &name);

// The feed, when every one of its four elements is present and it names a version.
std::optional<Feed> parseFeed(const QByteArray &body);

// Whether `version` is the running one: its first three fields compared with the running numbers,
// a missing field counting as 0, each field read as the digits it begins with (0 when none), and
// fields after the third ignored. Any other version, older ones too, is offered: the feed names
// the release the maker wants in use.
bool isCurrent(const QString &version, int major, int minor, int patch);

// The offer: "Version 4.6.0 is now available. (You are using version 4.5.7.) This is a free
// upgrade. Would you like to automatically download this update?"
QString offerText(const QString &version, const QString &runningVersion, bool free);

// What went wrong with the check or the download, in words: "the site did not answer in time",
// "the site answered with an error (status 404)".
QString failureReason(const RequestFailure &failure);
// A reply with no update information in it.
QString notAFeedReason();
// "There was a communication error with the website: <reason>. Please try again later."
QString communicationError(const QString &reason);
// The same for the download, saying that nothing was saved.
QString downloadError(const QString &reason);

// Why a download's reply is not the release archive, for `downloadError`: a web page (an error
// page answered with 200 is one), or bytes that do not begin as a zip archive. Nothing when it is
// one. `contentType` is the reply's Content-Type header, empty when it has none.
std::optional<QString> notAnArchive(const QByteArray &contentType, const QByteArray &body);

// A byte count in whole kilobytes (1024 bytes), the remainder dropped.
qint64 kilobytes(qint64 bytes);
// "Downloading: 1,500KB downloaded..."
QString progressText(qint64 received);

// The address the release is fetched from: only https with a host. Plain http to one of the
// maker's hosts is asked at the scheme the endpoints give it (https in the built-in table); plain
// http anywhere else is refused, since the file could be changed on its way.
struct DownloadAddress {
    QUrl url;       // invalid when refused
    QString reason; // then why, for `downloadError`
};
DownloadAddress downloadAddress(const QString &text);
QUrl downloadUrl(const QString &text);

// The file name for a download: the last segment of the address's path as one file-name
// component; "Merivane update" when that is empty.
QString downloadFileName(const QUrl &url);

// `name` in `folder`, or when that is taken "name 2.zip", "name 3.zip" and so on.
QString freePath(const QString &folder, const QString &name);

// "Version 4.5.7": the About window's label.
QString versionLabel(int major, int minor, int patch);

} // namespace updates
