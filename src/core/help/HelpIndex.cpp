/*
 * Reads a folder of HTML help pages into one in-memory list of topics and answers lookups on it.
 * The build walks the folders recursively, takes each page's title and tag-free text and appends a
 * topic; the lookups afterwards only read the list. No parent links are stored: a child belongs to
 * the nearest non-child topic before it, so the order of the list carries the hierarchy and
 * re-sorting it would break parentOf and childrenOf.
 */
#include "help/HelpIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace help {

QString pageTitle(const QString &html)
{
    static const QString open = QStringLiteral("<title>");
    const qsizetype start = html.indexOf(open, 0, Qt::CaseInsensitive);
    const qsizetype end = html.indexOf(QStringLiteral("</title>"), 0, Qt::CaseInsensitive);
    // A missing closing tag gives -1, which the second test catches as well. For
    // "<title>A</title>" start is 0 and end is 8, so one character from position 7 is taken.
    if (start < 0 || end < start + open.size())
        return {};
    return html.mid(start + open.size(), end - start - open.size());
}

QString stripTags(const QString &html)
{
    // The dot stops at a line end, so a tag broken over two lines stays.
    static const QRegularExpression tag(QStringLiteral("<.+?>"));
    QString text = html;
    return text.remove(tag);
}

TopicIndex TopicIndex::build(const QString &folder)
{
    TopicIndex index;
    index.walk(folder, true);
    return index;
}

void TopicIndex::walk(const QString &folder, bool topLevel)
{
    // Local to this call, so each folder has its own first file; folders walked in between leave
    // it as it is.
    bool firstFile = true;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isHidden())
            continue;
        if (entry.isDir()) {
            walk(entry.absoluteFilePath(), false);
            continue;
        }
        QFile file(entry.absoluteFilePath());
        const QString html = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        Topic topic;
        topic.file = entry.absoluteFilePath();
        // Must run before the append below, since uniqueTitle compares with the topics already in
        // the list.
        topic.title = uniqueTitle(pageTitle(html).simplified(), entry.fileName());
        topic.searchText = stripTags(html);
        topic.child = !topLevel && !firstFile;
        firstFile = false;
        m_topics.append(topic);
    }
}

QString TopicIndex::uniqueTitle(const QString &title, const QString &file) const
{
    const QString base = title.isEmpty() ? file : title;
    QString unique = base;
    // With "Charts" and "charts (2)" taken, a further "Charts" fails at n = 2 and becomes "Charts
    // (3)".
    for (int n = 2; position(unique) >= 0; ++n)
        unique = base + QStringLiteral(" (%1)").arg(n);
    return unique;
}

int TopicIndex::position(const QString &title) const
{
    for (int p = 0; p < m_topics.size(); ++p) {
        if (m_topics[p].title.compare(title, Qt::CaseInsensitive) == 0)
            return p;
    }
    return -1;
}

int TopicIndex::positionOfFile(const QString &file) const
{
    const QString wanted = QFileInfo(file).absoluteFilePath();
    for (int p = 0; p < m_topics.size(); ++p) {
        if (m_topics[p].file == wanted)
            return p;
    }
    return -1;
}

int TopicIndex::parentOf(int position) const
{
    int p = position;
    // Position 0 ends the walk back whatever its flag; the caller's position must lie below the
    // number of topics.
    while (p > 0 && m_topics[p].child)
        --p;
    return p;
}

QVector<int> TopicIndex::childrenOf(int position) const
{
    QVector<int> children;
    if (position < 0 || position >= m_topics.size() || m_topics[position].child)
        return children;
    for (int p = position + 1; p < m_topics.size() && m_topics[p].child; ++p)
        children.append(p);
    return children;
}

int TopicIndex::find(const QString &text, int after) const
{
    const int n = int(m_topics.size());
    if (n == 0)
        return -1;
    // A position out of range acts as -1, so the search begins at topic 0. With 3 topics and
    // `after` 1, the order is 2, 0, 1.
    const int start = after < 0 || after >= n ? -1 : after;
    for (int step = 1; step <= n; ++step) {
        const int p = (start + step) % n;
        if (m_topics[p].searchText.contains(text, Qt::CaseInsensitive))
            return p;
    }
    return -1;
}

} // namespace help
