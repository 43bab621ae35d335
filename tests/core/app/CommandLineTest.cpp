#include "app/CommandLine.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Kind = commandline::Request::Kind;

TEST(CommandLine, ReadsFilesHelpVersionAndRefusesUnknownOptions)
{
    const struct {
        QStringList arguments;
        Kind kind;
        QStringList files;
    } cases[] = {
        {{}, Kind::Open, {}},
        {{u"a.ssg"_s, u"/studies/b c.ssg"_s}, Kind::Open, {u"a.ssg"_s, u"/studies/b c.ssg"_s}},
        {{u"--help"_s}, Kind::Help, {}},
        {{u"-h"_s}, Kind::Help, {}},
        {{u"-help"_s}, Kind::Help, {}},
        {{u"a.ssg"_s, u"--help"_s}, Kind::Help, {}},
        {{u"--version"_s}, Kind::Version, {}},
        {{u"-v"_s}, Kind::Version, {}},
        {{u"-style"_s, u"Fusion"_s, u"--version"_s}, Kind::Version, {}},
        {{u"-platform"_s, u"offscreen"_s, u"-reverse"_s, u"--help"_s}, Kind::Help, {}},
        // The window system's options are read before it takes them: none is refused, and no
        // value of one is taken for a file.
        {{u"-style"_s, u"Fusion"_s, u"a.ssg"_s, u"-session"_s, u"s1"_s}, Kind::Open, {u"a.ssg"_s}},
        {{u"--platform"_s, u"xcb"_s, u"-style=Fusion"_s, u"-qwindowtitle"_s, u"T"_s, u"-display"_s, u":1"_s,
          u"-widgetcount"_s, u"a.ssg"_s},
         Kind::Open,
         {u"a.ssg"_s}},
        // A word after one dash is one option: "-reverse" holds a "v" but asks for no version.
        {{u"-reverse"_s}, Kind::Open, {}},
        {{u"a.ssg"_s, u"-stylesheet"_s}, Kind::Wrong, {}},
        {{u"-x"_s, u"a.ssg"_s}, Kind::Wrong, {}},
        {{u"--bogus"_s}, Kind::Wrong, {}},
        {{u"-style"_s, u"Fusion"_s, u"--bogus"_s}, Kind::Wrong, {}},
        {{u"--open=a.ssg"_s}, Kind::Wrong, {}},
        // After "--" every argument is a file, whatever it looks like.
        {{u"--"_s, u"--help"_s, u"-v"_s}, Kind::Open, {u"--help"_s, u"-v"_s}},
    };
    for (const auto &c : cases) {
        const std::string what = c.arguments.join(u' ').toStdString();
        const commandline::Request request = commandline::read(QStringList{u"/usr/bin/merivane"_s} + c.arguments);
        EXPECT_EQ(request.kind, c.kind) << what;
        EXPECT_EQ(request.files, c.files) << what;
    }
}

TEST(CommandLine, TheTerminalTextsNameTheProgramAndItsOptions)
{
    const QString help = commandline::read({u"merivane"_s, u"--help"_s}).text;
    EXPECT_TRUE(help.startsWith(u"Usage: merivane [options] [files...]\n")) << help.toStdString();
    for (const char16_t *expected : {u"-h, --help", u"-v, --version", u"files", u"Stock Selection Guide", u"-style"})
        EXPECT_TRUE(help.contains(expected)) << QString::fromUtf16(expected).toStdString();
    EXPECT_FALSE(help.contains(u"executable_name"));
    // The window system's options are its own to tell.
    for (const char16_t *unlisted : {u"-platformtheme", u"-session", u"-reverse", u"<value>"})
        EXPECT_FALSE(help.contains(unlisted)) << QString::fromUtf16(unlisted).toStdString();
    EXPECT_TRUE(help.endsWith(u'\n'));

    EXPECT_EQ(commandline::read({u"merivane"_s, u"-x"_s}).text,
              u"merivane: Unknown option 'x'.\nTry \"merivane --help\".\n"_s);
}
