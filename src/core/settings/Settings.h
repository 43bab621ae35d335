#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Colours as 32-bit values: red in bits 16-23, green 8-15, blue 0-7.
using Rgb = quint32;

constexpr Rgb kDefaultEpsColor = 0x007C00;
constexpr Rgb kDefaultSalesColor = 0x092BD5;
constexpr Rgb kDefaultPretaxColor = 0xF5781E;
constexpr Rgb kDefaultCashFlowColor = 0x7E7E7E;
constexpr Rgb kDefaultComparisonColor = 0xFFFF88;

// The user's preferences as the application object holds them. Secrets (password, password2,
// Quandl) are held here for the session only; the settings file never receives them.
struct AppSettings {
    QString email;
    QString password;
    QString Preparer;
    QString ZoningPref;
    QString chartpref;
    QString DataService;
    bool FreeData = false;
    bool checkupdates = false;
    Rgb eColor = 0;
    Rgb sColor = 0;
    Rgb pColor = 0;
    Rgb cColor = 0;
    bool UseDottedLine = false;
    bool PlotCashFlow = false;
    bool updatequote = false;
    QString email2;
    QString password2;
    Rgb CARcolor = 0;
    bool MyHelpTag = false;
    QString dblocation;
    QString ssglocation;
    QString AAII;
    QString Quandl;

    // Start-up's defaults, set before the settings file is read.
    void setStartupDefaults();
};

namespace settings {

// Lines of a text split at CR LF only; line n (1-based) beyond the end is empty.
class CrLfLines {
public:
    explicit CrLfLines(const QString &text);
    QString line(int n) const;
    int count() const { return int(m_lines.size()); }

private:
    QStringList m_lines;
};

QString rgbTripleText(Rgb colour);
Rgb readRgbTriple(const QString &line);

// Applies the settings file's text to the properties, following the file's reading rules.
void readSettingsText(const QString &text, AppSettings &s);

// The settings file's text as the preferences window's Save writes it, from the properties the
// window has set. The password and token lines are written empty: those secrets live in the keyring.
QString settingsText(const AppSettings &s, const QString &saveDate);

struct WindowSize {
    qint64 width = 0;
    qint64 height = 0;
};

WindowSize readWindowSizeText(const QString &text);
// The size a window takes from the file: invalid (kept as it is) unless both sides are above 0;
// otherwise no smaller than the window's design size and no larger than the available room,
// which wins where it is smaller still: no window opens larger than the screen.
QSize fittedWindowSize(const WindowSize &remembered, const QSize &design, const QSize &available);
// Where a window of the given size opens: centred on the window it was opened from, then moved
// (and cut where it is larger) to lie within the screen's available room.
QRect centredWindow(const QSize &size, const QRect &opener, const QRect &available);
QString windowSizeText(int width, int height);

} // namespace settings
