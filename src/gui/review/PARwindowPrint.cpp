// The review's printout: a ruled landscape table of 13 studies a page, in the order shown and in
// the colours of the screen.
#include "review/PARwindow.h"

#include "dialogs/Printing.h"
#include "printing/PageSurface.h"
#include "printing/PrintLayout.h"
#include "printing/PrinterSetup.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace {

// One label of the printed key strip: its text and the x where it starts. The baseline is not
// stored because all the labels share one.
struct KeyLetters {
    const char *text;
    int x;
};
constexpr KeyLetters Keys[] = {
    {"B", 19},        {"C", 57},      {"D", 103}, {"E", 125}, {"F  G  H", 155}, {"I  J", 220},
    {"K  L  M", 270}, {"N  O", 338},  {"P", 392}, {"Q", 422}, {"R", 452},       {"S  T  U", 480},
    {"V", 530},       {"W   X", 560}, {"Y", 600}, {"Z", 635}, {"AA", 665},      {"AB", 700},
};

using F = printout::ReviewFrame;

const QColor Black(0, 0, 0);
const QColor SeparatorGrey(150, 150, 150);

// Gives the text colour only. Italics are set apart from it in PrintReport, so a new mark that
// needs both has to be handled in both places.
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

// The frame, the date, the headings and the values all measure from this x, so text widths stay in
// step with the right-hand rule. It is rounded down to a whole unit: a width of 755.6 gives 750.
double rightEdge(const PageSurface &g)
{
    return std::floor(g.width() - 5);
}

// A heading's leading blanks place its text; the text keeps clear of its column's rules as the
// values do, at a smaller size before a cut.
void drawHeading(PageSurface &g, const QString &text, int column, double x, double y)
{
    // Two leading blanks, for example, move the start right by the width of two blanks in the
    // current font, so font and size must be set before the call. The blanks themselves are then
    // dropped from the drawn text.
    qsizetype blanks = 0;
    while (blanks < text.size() && text[blanks] == u' ')
        ++blanks;
    const double start = F::headingX(column, x + g.textWidth(text.left(blanks)));
    g.drawFitted(text.mid(blanks), start, y, F::headingWidth(column, start, rightEdge(g)));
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
    // Landscape is applied only while no set-up is held. The text is then kept in PrinterSettings,
    // so later prints reuse it, and a confirmed page set-up replaces it, orientation included.
    if (PrinterSettings.isEmpty()) {
        PrinterSetup setup = PrinterSetup::platformDefault();
        setup.layout.setOrientation(QPageLayout::Landscape);
        PrinterSettings = setup.toText();
    }
    // PrintForm draws the first page's form here; PrintReport draws the forms of later pages
    // itself.
    printPages(this, PrinterSettings, [this](PageSurface &g) {
        PrintForm(g);
        PrintReport(g);
    });
}

// Leaves the surface in Arial, not bold, size 9 and black, which the rows drawn afterwards rely
// on. It does not reset italics; the caller must do that.
void PARwindow::PrintForm(PageSurface &g)
{
    const double right = rightEdge(g);
    const double bottom = bottomEdge(g);

    g.textFont = QStringLiteral("Times");
    g.bold = true;
    g.textSize = F::LogoSize;
    g.drawText(QStringLiteral("PAR"), 25, F::LogoBaseline);
    g.textSize = F::TitleSize;
    g.drawText(QStringLiteral("Portfolio Analysis Review"), 25, F::TitleBaseline);

    g.textFont = QStringLiteral("Arial");
    g.bold = false;
    g.textSize = 9;
    const QAbstractItemModel *model = lbPAR->model();
    for (int column = 0; column <= review::Yield; ++column)
        drawHeading(g, model->headerData(column, Qt::Horizontal).toString(), column, F::HeadingX[size_t(column)], 80);
    for (const review::PrintedHeading &h : review::kPrintedHeadings)
        drawHeading(g, QString::fromLatin1(h.text), h.column, F::HeadingX[size_t(h.column)] + h.dx, h.y);

    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    g.drawText(today, right - g.textWidth(today), 41);

    g.penWidth = 1;
    g.penHeight = 1;
    g.foreColor = Black;
    g.drawLine(F::Left, F::Top, right, F::Top);
    g.drawLine(F::Left, F::Top, F::Left, bottom);
    g.drawLine(right, F::Top, right, bottom);
    g.drawLine(F::Left, bottom, right, bottom);
    // Pen sizes stay on the surface, so the thicker pen for the rule under the headings is set
    // back before the column rules.
    g.penWidth = 2;
    g.penHeight = 2;
    g.drawLine(F::Left, F::HeadingRule, right, F::HeadingRule);
    g.penWidth = 1;
    g.penHeight = 1;
    for (int x : F::ColumnRules)
        g.drawLine(x, F::Top, x, bottom);
    g.foreColor = SeparatorGrey;
    // One separator fewer than there are rows: 13 studies need 12, as the frame's bottom line
    // closes the last row.
    for (int k = 0; k < review::StudiesPerPage - 1; ++k)
        g.drawLine(F::Left, F::FirstSeparator + F::RowPitch * k, right, F::FirstSeparator + F::RowPitch * k);
    g.foreColor = Black;

    // isHidden tells whether the strip itself was hidden, whatever the state of its window.
    if (!lbKey->isHidden()) {
        for (const KeyLetters &key : Keys)
            g.drawText(QString::fromLatin1(key.text), key.x, F::KeyBaseline);
    }
}

void PARwindow::PrintReport(PageSurface &g)
{
    g.textSize = 9;
    const QVector<review::Row> &shown = rows();
    const int pages = review::pageCount(int(shown.size()));
    for (int page = 0; page < pages; ++page) {
        for (int slot = 0; slot < review::StudiesPerPage; ++slot) {
            // Page and slot count from 0: with 13 a page, page 1, slot 2 is row 15. On a
            // part-filled last page the index runs past the end and the loop stops.
            const qsizetype r = qsizetype(page) * review::StudiesPerPage + slot;
            if (r >= shown.size())
                break;
            const review::Row &row = shown[r];
            const double y = F::FirstBaseline + F::RowPitch * slot;
            for (int column = 0; column < review::ShownColumns; ++column) {
                const review::Mark mark = review::cellMark(row, column);
                // Colour and italics are set for each cell, so a red italic value does not carry
                // over to the next.
                g.foreColor = printColour(mark);
                g.italic = mark == review::Mark::Outside;
                // Each line keeps to its column, clear of the rule on its right.
                const double x = F::ValueX[size_t(column)];
                const double width = F::valueWidth(column, rightEdge(g));
                // Each line under the one before, all of them above the rule under the row.
                const double rule = F::ruleUnder(slot, slot == review::StudiesPerPage - 1, bottomEdge(g));
                const auto baseline = [&](qsizetype line, qsizetype lines) {
                    return F::lineBaseline(y, int(line), int(lines), g.lineHeight(), g.descent(), rule);
                };
                if (column == review::Name) {
                    const QString name = review::printedName(row.cell(column));
                    const QStringList nameLines = g.wrapLines(name, width);
                    // A name on one line, or with room for full line spacing, is left to drawText
                    // to wrap. Otherwise its lines are drawn singly on closer baselines: with a
                    // line height of 11 and a second baseline only 9 below the first, this test
                    // fails.
                    if (nameLines.size() < 2 || baseline(1, nameLines.size()) - y >= g.lineHeight()) {
                        g.drawText(name, x, y, width);
                    } else {
                        for (qsizetype i = 0; i < nameLines.size(); ++i)
                            g.drawText(nameLines[i], x, baseline(i, nameLines.size()));
                    }
                    continue;
                }
                const QList<QStringView> lines = row.cell(column).split(u'\n');
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    // An empty line draws nothing but still counts, so the lines after it keep
                    // their places.
                    if (!lines[i].isEmpty())
                        g.drawFitted(lines[i].toString(), x, baseline(i, lines.size()), width);
                }
            }
        }
        // Only between pages, so no blank sheet follows the last. Colour and italics are reset
        // first because the last cell may have left them changed, and PrintForm draws its headings
        // before it sets black.
        if (page < pages - 1) {
            g.nextPage();
            g.foreColor = Black;
            g.italic = false;
            PrintForm(g);
        }
    }
}
