#pragma once

#include <QString>

// The folder named on the command line: each writer puts its pictures there.
QString screenshotFolder();
