/*
 * Converts the application's settings to and from a text of CRLF-separated lines in which a value
 * is known only by its line number, and works out the size and place of windows. readSettingsText
 * and settingsText must agree on the numbering, which starts at 1 and is served by CrLfLines.
 * Secrets are read from their lines but written back empty, so after a reload the caller has to
 * fill them in from the keyring. A remembered window size goes from readWindowSizeText through
 * fittedWindowSize, and centredWindow can then place a window over its opener.
 */
#include "settings/Settings.h"

#include "text/NumberText.h"

#include <algorithm>

using text::sameWord;

// Sets only the four plot colours and the database location; other members keep their values.
void AppSettings::setStartupDefaults()
{
    eColor = kDefaultEpsColor;
    sColor = kDefaultSalesColor;
    pColor = kDefaultPretaxColor;
    cColor = kDefaultCashFlowColor;
    dblocation = QStringLiteral("Default");
}

namespace settings {

CrLfLines::CrLfLines(const QString &text) : m_lines(text.split(QStringLiteral("\r\n"))) {}

QString CrLfLines::line(int n) const
{
    // A line past the end reads as empty, so a shorter file looks like one whose later settings
    // were never made.
    return n >= 1 && n <= m_lines.size() ? m_lines.at(n - 1) : QString();
}

QString rgbTripleText(Rgb colour)
{
    // Red is in the high byte: 0xFF8000 gives "255,128,0".
    return QStringLiteral("%1,%2,%3").arg((colour >> 16) & 0xFF).arg((colour >> 8) & 0xFF).arg(colour & 0xFF);
}

Rgb readRgbTriple(const QString &line)
{
    const QStringList parts = line.split(u',');
    auto component = [&](int k) -> Rgb {
        if (k >= parts.size())
            return 0;
        // Outside 0..255 is clamped so one component cannot spill into another.
        return Rgb(std::clamp<qint64>(text::toInteger(parts.at(k)), 0, 255));
    };
    // A missing component counts as 0, so "255,128" also gives 0xFF8000, and an empty line gives
    // 0.
    return (component(0) << 16) | (component(1) << 8) | component(2);
}

static bool isEmptyOrBlank(const QString &line)
{
    return line.isEmpty() || line == QStringLiteral(" ");
}

void readSettingsText(const QString &text, AppSettings &s)
{
    const CrLfLines lines(text);
    s.email = lines.line(1);
    s.password = lines.line(2);
    s.email2 = lines.line(16);
    s.password2 = lines.line(17);

    // Any other text, a missing line included, leaves the value the caller had set.
    if (sameWord(lines.line(19), u"Helptags"))
        s.MyHelpTag = true;
    else if (sameWord(lines.line(19), u"NoTags"))
        s.MyHelpTag = false;

    const QString db = lines.line(20);
    s.dblocation = isEmptyOrBlank(db) || sameWord(db, u"Default") ? QStringLiteral("Default") : db;
    if (!isEmptyOrBlank(lines.line(21)))
        s.ssglocation = lines.line(21);
    if (!lines.line(22).isEmpty())
        s.AAII = lines.line(22);

    s.chartpref = lines.line(5);
    s.DataService = lines.line(6);

    // An older file kept the one data-service login on lines 1 and 2.
    if (sameWord(lines.line(6), u"RorivOdaviru") && lines.line(16).isEmpty()) {
        s.email2 = s.email;
        s.password2 = s.password;
        s.email.clear();
        s.password.clear();
    }

    // Has no line of its own: it follows from the service name, which is what gets saved.
    s.FreeData = sameWord(lines.line(6), u"Free");
    s.checkupdates = sameWord(lines.line(7), u"Updates");

    if (lines.line(9).isEmpty()) {
        s.eColor = kDefaultEpsColor;
        s.sColor = kDefaultSalesColor;
        s.pColor = kDefaultPretaxColor;
        s.cColor = kDefaultCashFlowColor;
    } else {
        s.eColor = readRgbTriple(lines.line(9));
        s.sColor = readRgbTriple(lines.line(10));
        s.pColor = readRgbTriple(lines.line(11));
        s.cColor = readRgbTriple(lines.line(12));
    }

    s.UseDottedLine = sameWord(lines.line(13), u"Dotted");
    s.PlotCashFlow = sameWord(lines.line(14), u"PlotCashFlow");
    s.updatequote = sameWord(lines.line(15), u"UpdateQuote");

    s.Preparer = lines.line(3);
    s.ZoningPref = lines.line(4);

    // A missing line reads as 0, so 0 is taken as not set, and "0,0,0" gives the default colour
    // too.
    const Rgb car = readRgbTriple(lines.line(18));
    s.CARcolor = car == 0 ? kDefaultComparisonColor : car;

    s.Quandl = lines.line(23);
}

QString settingsText(const AppSettings &s, const QString &saveDate)
{
    // The position in this list is the line number readSettingsText asks for, so an entry inserted
    // or removed in the middle would shift the settings after it. Empty entries hold the places of
    // values that are not written.
    const QStringList lines = {
        s.email,
        QString(), // password: kept in the keyring
        s.Preparer,
        sameWord(s.ZoningPref, u"Normal") || s.ZoningPref.isEmpty() ? QStringLiteral("Normal") : QStringLiteral("25"),
        s.chartpref.isEmpty() ? QStringLiteral("-1") : s.chartpref,
        // The data service the user chose; with none chosen yet, the data service.
        s.DataService.isEmpty() ? QStringLiteral("RorivOdaviru") : s.DataService,
        s.checkupdates ? QStringLiteral("Updates") : QStringLiteral("NoUpdates"),
        saveDate,
        rgbTripleText(s.eColor),
        rgbTripleText(s.sColor),
        rgbTripleText(s.pColor),
        rgbTripleText(s.cColor),
        s.UseDottedLine ? QStringLiteral("Dotted") : QStringLiteral("Solid"),
        s.PlotCashFlow ? QStringLiteral("PlotCashFlow") : QStringLiteral("NoPlotCashFlow"),
        s.updatequote ? QStringLiteral("UpdateQuote") : QStringLiteral("DontUpdateQuote"),
        s.email2,
        QString(), // password2: kept in the keyring
        rgbTripleText(s.CARcolor),
        s.MyHelpTag ? QStringLiteral("Helptags") : QStringLiteral("NoTags"),
        s.dblocation.isEmpty() ? QStringLiteral("Default") : s.dblocation,
        s.ssglocation.isEmpty() || s.ssglocation == QStringLiteral(" ") ? QStringLiteral("Blank") : s.ssglocation,
        sameWord(s.AAII, u"AAII") ? QStringLiteral("AAII") : QStringLiteral("False"),
        QString(), // the price-history token: kept in the keyring
        QStringLiteral("Blank"),
    };
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n\r\n");
}

WindowSize readWindowSizeText(const QString &text)
{
    const CrLfLines lines(text);
    return {text::toInteger(lines.line(1)), text::toInteger(lines.line(2))};
}

QSize fittedWindowSize(const WindowSize &remembered, const QSize &design, const QSize &available)
{
    // Returns an invalid QSize, which the caller has to test for before resizing.
    if (remembered.width <= 0 || remembered.height <= 0)
        return {};
    const auto fit = [](qint64 side, int least, int most) {
        // The upper limit is applied last, so the screen wins over the design size: a side of 500
        // with a design of 800 gives 800, but 600 when only 600 is available. Limiting in 64 bits
        // keeps a huge remembered number from overflowing int.
        return int(qMax<qint64>(0, qMin<qint64>(qMax<qint64>(side, least), most)));
    };
    return {fit(remembered.width, design.width(), available.width()),
            fit(remembered.height, design.height(), available.height())};
}

QRect centredWindow(const QSize &size, const QRect &opener, const QRect &available)
{
    // Cutting the size to the available area first ensures that the lower bounds below never
    // exceed the upper ones.
    QRect placed(QPoint(), size.boundedTo(available.size()));
    placed.moveCenter(opener.center());
    // QRect's right() is left + width - 1, hence the + 1: in an area from 0 to 999, a window 400
    // wide can start at 600 at most.
    placed.moveLeft(qBound(available.left(), placed.left(), available.right() - placed.width() + 1));
    placed.moveTop(qBound(available.top(), placed.top(), available.bottom() - placed.height() + 1));
    return placed;
}

QString windowSizeText(int width, int height)
{
    return QStringLiteral("%1\r\n%2\r\n").arg(width).arg(height);
}

} // namespace settings
