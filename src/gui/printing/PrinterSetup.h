#pragma once

#include <QPageLayout>
#include <QString>

class QPrinter;

// A window's page set-up and its text form, which the window keeps for its later prints: the
// printer's name and the page layout, one "key=value" a line.
struct PrinterSetup {
    QString printerName;
    QPageLayout layout{QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                       QPageLayout::Point};

    QString toText() const;
    // Unknown keys and unreadable values keep their defaults, so an old or damaged text still prints.
    static PrinterSetup fromText(const QString &text);
    // What a new printer starts with on this machine.
    static PrinterSetup platformDefault();

    static PrinterSetup of(const QPrinter &printer);
    void applyTo(QPrinter &printer) const;
};
