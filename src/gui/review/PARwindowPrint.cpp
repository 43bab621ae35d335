// The review's printout: a ruled landscape table of 13 studies a page, in the order shown and in
// the colours of the screen.
#include "review/PARwindow.h"

#include "dialogs/Printing.h"
#include "printing/PageSurface.h"
#include "printing/PrinterSetup.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace {

// Where each column's heading starts, where its values start, and the rule to its right (the
// last column's is the frame).
constexpr int HeadingX[] = {15, 45, 98, 121, 146, 205, 262, 327, 384, 417, 450, 469, 516, 555, 591, 625, 655, 688};
constexpr int ValueX[] = {14, 36, 99, 121, 145, 205, 258, 324, 384, 414, 445, 472, 522, 559, 594, 624, 657, 689};
constexpr int ColumnRules[] = {32, 95, 117, 141, 201, 255, 323, 379, 410, 441, 468, 518, 553, 587, 620, 653, 686};

struct KeyLetters {
    const char *text;
    int x;
};
constexpr KeyLetters Keys[] = {
    {"B", 19},        {"C", 57},      {"D", 103}, {"E", 125}, {"F  G  H", 155}, {"I  J", 220},
    {"K  L  M", 270}, {"N  O", 338},  {"P", 392}, {"Q", 422}, {"R", 452},       {"S  T  U", 480},
    {"V", 530},       {"W   X", 560}, {"Y", 600}, {"Z", 635}, {"AA", 665},      {"AB", 700},
};

constexpr double Left = 12;
constexpr double Top = 51;
constexpr double HeadingRule = 94;
constexpr double FirstBaseline = 105;
constexpr double RowPitch = 35;
constexpr double FirstSeparator = 128;
constexpr double KeyBaseline = 555;
constexpr double NameWrap = 59;

const QColor Black(0, 0, 0);
const QColor SeparatorGrey(150, 150, 150);

QColor printColour(review::Mark mark)
{
    switch (mark) {
    case review::Mark::Outside:
        return QColor(0xFF, 0x00, 0x00);
    case review::Mark::Incomplete:
        return QColor(0x55, 0x55, 0x55);
    case review::Mark::Normal:
        break;
    }
    return Black;
}

double rightEdge(const PageSurface &g)
{
    return std::floor(g.width() - 5);
}

double bottomEdge(const PageSurface &g)
{
    return std::floor(g.height() - 30);
}

} // namespace

bool PARwindow::_FilePrintPage_Action()
{
    printReview();
    return true;
}

bool PARwindow::_FilePageSetup_Action()
{
    // The dialog starts from the printer's own defaults; only a confirmed set-up is kept.
    QString chosen;
    setUpPages(this, chosen);
    if (!chosen.isEmpty())
        PrinterSettings = chosen;
    return true;
}

void PARwindow::printReview()
{
    if (PrinterSettings.isEmpty()) {
        PrinterSetup setup = PrinterSetup::platformDefault();
        setup.layout.setOrientation(QPageLayout::Landscape);
        PrinterSettings = setup.toText();
    }
    printPages(this, PrinterSettings, [this](PageSurface &g) {
        PrintForm(g);
        PrintReport(g);
    });
}

void PARwindow::PrintForm(PageSurface &g)
{
    const double right = rightEdge(g);
    const double bottom = bottomEdge(g);

    g.textFont = QStringLiteral("Times");
    g.bold = true;
    g.textSize = 44;
    g.drawText(QStringLiteral("PAR"), 25, 30);
    g.textSize = 18;
    g.drawText(QStringLiteral("Portfolio Analysis Review"), 25, 45);

    g.textFont = QStringLiteral("Arial");
    g.bold = false;
    g.textSize = 9;
    const QAbstractItemModel *model = lbPAR->model();
    for (int column = 0; column <= review::Yield; ++column)
        g.drawText(model->headerData(column, Qt::Horizontal).toString(), HeadingX[column], 80);
    for (const review::PrintedHeading &h : review::kPrintedHeadings)
        g.drawText(QString::fromLatin1(h.text), HeadingX[h.column] + h.dx, h.y);

    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    g.drawText(today, right - g.textWidth(today), 41);

    g.penWidth = 1;
    g.penHeight = 1;
    g.foreColor = Black;
    g.drawLine(Left, Top, right, Top);
    g.drawLine(Left, Top, Left, bottom);
    g.drawLine(right, Top, right, bottom);
    g.drawLine(Left, bottom, right, bottom);
    g.penWidth = 2;
    g.penHeight = 2;
    g.drawLine(Left, HeadingRule, right, HeadingRule);
    g.penWidth = 1;
    g.penHeight = 1;
    for (int x : ColumnRules)
        g.drawLine(x, Top, x, bottom);
    g.foreColor = SeparatorGrey;
    for (int k = 0; k < review::StudiesPerPage - 1; ++k)
        g.drawLine(Left, FirstSeparator + RowPitch * k, right, FirstSeparator + RowPitch * k);
    g.foreColor = Black;

    if (!lbKey->isHidden()) {
        for (const KeyLetters &key : Keys)
            g.drawText(QString::fromLatin1(key.text), key.x, KeyBaseline);
    }
}

void PARwindow::PrintReport(PageSurface &g)
{
    g.textSize = 9;
    const QVector<review::Row> &shown = rows();
    const int pages = review::pageCount(int(shown.size()));
    for (int page = 0; page < pages; ++page) {
        for (int slot = 0; slot < review::StudiesPerPage; ++slot) {
            const qsizetype r = qsizetype(page) * review::StudiesPerPage + slot;
            if (r >= shown.size())
                break;
            const review::Row &row = shown[r];
            const double y = FirstBaseline + RowPitch * slot;
            for (int column = 0; column < review::ShownColumns; ++column) {
                const review::Mark mark = review::cellMark(row, column);
                g.foreColor = printColour(mark);
                g.italic = mark == review::Mark::Outside;
                if (column == review::Name) {
                    g.drawText(review::printedName(row.cell(column)), ValueX[column], y, NameWrap);
                    continue;
                }
                // Each line keeps to its column, up to the rule on its right.
                const double width =
                    (column < review::ShownColumns - 1 ? ColumnRules[column] : rightEdge(g)) - ValueX[column];
                const QList<QStringView> lines = row.cell(column).split(u'\n');
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    if (!lines[i].isEmpty())
                        g.drawFitted(lines[i].toString(), ValueX[column], y + g.lineHeight() * double(i), width);
                }
            }
        }
        if (page < pages - 1) {
            g.nextPage();
            g.foreColor = Black;
            g.italic = false;
            PrintForm(g);
        }
    }
}
