#pragma once

#include <QString>
#include <QStringList>

// What the program is asked on its command line: study files to open, or an answer on the terminal.
namespace commandline {

struct Request {
    enum class Kind { Open, Help, Version, Wrong };
    Kind kind = Kind::Open;
    QStringList files; // Open: as named, relative to the working folder or absolute
    QString text;      // Help and Wrong: what the terminal shows, each line ended
};

// The arguments as the system hands them over, the program's own name first.
QStringList arguments(int argc, const char *const *argv);

// Reads `arguments` (the program's name first), before the window system has taken its own
// options (-style, -platform ...): those are passed over, with their values. Any other option the
// program does not know makes the request Wrong unless help or the version is asked for, which
// always wins.
Request read(const QStringList &arguments);

} // namespace commandline
