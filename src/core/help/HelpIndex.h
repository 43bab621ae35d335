#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The help pages' topic index: every page of the help folder and the folders below it, in the
// order the walk meets them, with its title, whether it files under the topic before it, and its
// text without tags for searching. Built once and kept in memory; nothing is written to disk.
namespace help {

struct Topic {
    QString title; // unique among the topics, letter case ignored
    QString file;  // absolute path
    bool child = false;
    QString searchText;
};

// The text between the first "<title>" and the first "</title>", letter case ignored, as it stands;
// empty when either is missing or they come the wrong way round.
QString pageTitle(const QString &html);
// The text with every tag on one line removed: "<" to the nearest ">" on the same line.
QString stripTags(const QString &html);

class TopicIndex {
public:
    // Walks `folder`: each folder's entries in order of name, hidden ones left out, a folder walked
    // where it stands. Files directly in `folder` are top-level topics; in a folder below it the
    // first file is a top-level topic and each later one a child topic. A page without a title is
    // named by its file, and a title already taken gets " (2)", " (3)"..., so each topic has one
    // title and one place. An unreadable page counts as an empty one.
    static TopicIndex build(const QString &folder);

    const QVector<Topic> &topics() const { return m_topics; }
    bool isEmpty() const { return m_topics.isEmpty(); }

    // The topic's position, letter case ignored; -1 when no topic has that title.
    int position(const QString &title) const;
    // The topic shown from that file; -1 for none.
    int positionOfFile(const QString &file) const;
    // The top-level topic a topic files under (itself when it is top-level).
    int parentOf(int position) const;
    // The child topics that file under the top-level topic at `position`.
    QVector<int> childrenOf(int position) const;
    bool hasChildren(int position) const { return !childrenOf(position).isEmpty(); }

    // The next topic after `after` whose text holds `text` (letter case ignored), going round to
    // the first; the topic at `after` is looked at last; -1 when none does. With `after` -1 each
    // topic is looked at once from the first.
    int find(const QString &text, int after) const;

private:
    void walk(const QString &folder, bool topLevel);
    QString uniqueTitle(const QString &title, const QString &file) const;

    QVector<Topic> m_topics;
};

} // namespace help
