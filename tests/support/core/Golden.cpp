/*
 * Checks a list of text entries against a stored file, or rewrites that file when the environment
 * variable is non-empty. Both ways use one entry a line in UTF-8, so entries should come from
 * goldenEntry, which keeps line ends out of them. Differences are reported as test failures by
 * position, not by name.
 */
#include "Golden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QString goldenPath(const QString &name)
{
    return QStringLiteral(MERIVANE_TEST_DATA "/golden/") + name + QStringLiteral(".txt");
}

} // namespace

QString goldenEntry(const QString &name, const QString &value)
{
    // Backslashes are doubled first; done last, that step would also double the ones put in for
    // line ends.
    QString escaped = value;
    escaped.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\r', QStringLiteral("\\r"))
        .replace(u'\n', QStringLiteral("\\n"));
    return name + u'=' + escaped;
}

void expectGolden(const QString &name, const QStringList &entries)
{
    const QString path = goldenPath(name);
    if (!qEnvironmentVariableIsEmpty("MERIVANE_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        const QByteArray bytes = (entries.join(u'\n') + u'\n').toUtf8();
        ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly))
        << "no golden file " << path.toStdString() << " (MERIVANE_UPDATE_GOLDEN=1 writes it)";
    QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n');
    // The written file ends in a line feed, so "a\nb\n" splits into three parts and the empty last
    // one is no entry.
    if (!expected.isEmpty() && expected.last().isEmpty())
        expected.removeLast();
    int differences = 0;
    // The longer list sets the range, and reporting stops after 20 differences so that one shifted
    // entry does not flood the output.
    for (qsizetype i = 0; i < std::max(entries.size(), expected.size()) && differences < 20; ++i) {
        const QString got = i < entries.size() ? entries[i] : QStringLiteral("(nothing)");
        const QString want = i < expected.size() ? expected[i] : QStringLiteral("(nothing)");
        if (got != want) {
            ++differences;
            ADD_FAILURE() << name.toStdString() << " entry " << i + 1 << ": got \"" << got.toStdString()
                          << "\", golden \"" << want.toStdString() << '"';
        }
    }
    EXPECT_EQ(entries.size(), expected.size()) << name.toStdString();
}
