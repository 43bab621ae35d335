/*
 * Turns a page set-up into text and back, and moves it between a QPrinter and the struct. toText
 * and fromText share the key names and the order of the numbers, so a change in one needs the same
 * in the other. Lengths are written in points; a printer's layout is converted to them before it
 * is kept.
 */
#include "printing/PrinterSetup.h"

#include <QPrinter>
#include <QStringList>

namespace {

QString number(double value)
{
    return QString::number(value, 'g', 10);
}

} // namespace

QString PrinterSetup::toText() const
{
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    // The page's own size, not turned by the orientation: landscape Letter is still 612 by 792.
    const QSizeF size = layout.pageSize().size(QPageSize::Point);
    QStringList lines;
    lines << QStringLiteral("printer=") + printerName << QStringLiteral("page=") + layout.pageSize().key()
          << QStringLiteral("size=") + number(size.width()) + QLatin1Char(' ') + number(size.height())
          << QStringLiteral("orientation=") + (layout.orientation() == QPageLayout::Landscape
                                                   ? QStringLiteral("landscape")
                                                   : QStringLiteral("portrait"))
          << QStringLiteral("margins=") + number(margins.left()) + QLatin1Char(' ') + number(margins.top()) +
                 QLatin1Char(' ') + number(margins.right()) + QLatin1Char(' ') + number(margins.bottom());
    return lines.join(QLatin1Char('\n'));
}

PrinterSetup PrinterSetup::fromText(const QString &text)
{
    PrinterSetup setup;
    QSizeF size;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // The first equals sign ends the key, so a printer name may hold others.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1);
        const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (key == QLatin1String("printer")) {
            setup.printerName = value;
        } else if (key == QLatin1String("size") && parts.size() == 2) {
            bool okW = false, okH = false;
            const QSizeF read(parts[0].toDouble(&okW), parts[1].toDouble(&okH));
            // size stays invalid, as a default QSizeF is, unless both numbers parse and are above
            // 0; the page is then left as it was.
            if (okW && okH && read.width() > 0 && read.height() > 0)
                size = read;
        } else if (key == QLatin1String("orientation")) {
            setup.layout.setOrientation(value == QLatin1String("landscape") ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
        } else if (key == QLatin1String("margins") && parts.size() == 4) {
            bool ok[4] = {};
            const QMarginsF margins(parts[0].toDouble(&ok[0]), parts[1].toDouble(&ok[1]), parts[2].toDouble(&ok[2]),
                                    parts[3].toDouble(&ok[3]));
            if (ok[0] && ok[1] && ok[2] && ok[3])
                setup.layout.setMargins(margins);
        }
    }
    if (size.isValid()) {
        // Margins that do not fit the new page are dropped by the layout, so set the page first.
        const QMarginsF margins = setup.layout.margins();
        // setMargins refuses margins beyond the page's limits; if the old ones are refused below,
        // these zeros stay.
        setup.layout.setMargins(QMarginsF());
        setup.layout.setPageSize(QPageSize(size, QPageSize::Point));
        setup.layout.setMargins(margins);
    }
    return setup;
}

PrinterSetup PrinterSetup::platformDefault()
{
    QPrinter printer(QPrinter::HighResolution);
    return of(printer);
}

PrinterSetup PrinterSetup::of(const QPrinter &printer)
{
    PrinterSetup setup;
    setup.printerName = printer.printerName();
    setup.layout = printer.pageLayout();
    setup.layout.setUnits(QPageLayout::Point);
    return setup;
}

void PrinterSetup::applyTo(QPrinter &printer) const
{
    // An empty name leaves the printer as it was passed in. The layout comes after the name,
    // because choosing a printer can change it.
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    printer.setPageLayout(layout);
}
