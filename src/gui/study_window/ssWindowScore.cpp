#include "study_window/ssWindow.h"

#include "study_window/ssWindowWiring.h"

#include "app/GuiApplication.h"
#include "score/Score.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

using wiring::on;

// The score page: core/score rates the study; the list shows each criterion's value, marks its
// band and shows its points. The mark's column is kept as the tag of the row's Score cell.

namespace {

bool isHeading(int row)
{
    return row == 0 || row == 13 || row == 24 || row == 31;
}

} // namespace

void ssWindow::refreshScore()
{
    const score::Result result = m_document.score();

    for (int row = 0; row < score::kRows; ++row) {
        if (!score::isCriterion(row))
            continue;
        const score::Band &band = result.bands[size_t(row)];
        lbMRVscore->setCell(row, score::kValueColumn, result.values[size_t(row)]);
        lbMRVscore->setCell(row, score::kScoreColumn, band.column < 0 ? QString() : QString::number(band.points));
        lbMRVscore->setCellTag(row, score::kScoreColumn, band.column);
    }
    const QString total = QString::number(result.total);
    stTotalScore->setText(QStringLiteral("Total Score = ") + total);
    stStockScore->setText(result.grade.letter);
    stStockDiscussion->setText(result.grade.advice);
    // Stored with the study's next save; rating it is no change of its own.
    ssgdata()[study::line::TotalScore] = total;
    lbMRVscore->viewport()->update();
}

void ssWindow::lbMRVscore_Open()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    lbMRVscore->setDefaultRowHeight(screen && screen->geometry().height() < 900 ? 15 : 18);
    lbMRVscore->setColumnEditable(score::kValueColumn, true);
    lbMRVscore->setColumnAlignment(score::kValueColumn, FormList::AlignDecimal);
    lbMRVscore->setColumnAlignmentOffset(score::kValueColumn, -25);
    for (int column = 2; column <= 7; ++column)
        lbMRVscore->setColumnAlignment(column, FormList::AlignCenter);
    for (int row = 0; row < score::kRows; ++row) {
        if (QTableWidgetItem *heading = isHeading(row) ? lbMRVscore->item(row, 0) : nullptr) {
            QFont font = heading->font();
            font.setBold(true);
            font.setItalic(true);
            heading->setFont(font);
        }
    }
}

bool ssWindow::lbMRVscore_CellTextPaint(QPainter &g, int row, int column, int, int)
{
    if (column == 0) {
        if (isHeading(row))
            g.setPen(QColor(0, 0, 255));
    } else {
        g.setPen(Qt::black);
    }
    return false;
}

bool ssWindow::lbMRVscore_CellBackgroundPaint(QPainter &g, int row, int column)
{
    if (!score::isCriterion(row))
        return false;
    const QVariant tag = lbMRVscore->cellTag(row, score::kScoreColumn);
    const bool marked = tag.isValid() && tag.toInt() == column;
    const QRect cell = g.clipBoundingRect().toAlignedRect();
    g.fillRect(cell, marked ? QColor::fromRgb(score::markColour(guiApp()->settings().CARcolor)) : QColor(Qt::white));
    if (marked) {
        g.setPen(QPen(Qt::black, 2));
        g.setBrush(Qt::NoBrush);
        g.drawRect(cell.adjusted(1, 1, -1, -1));
    }
    return false;
}

bool ssWindow::lbMRVscore_CellClick(int row, int column, int, int)
{
    // The value can be typed over to try a figure; the next rating shows the study's again.
    if (column == score::kValueColumn)
        editCell(lbMRVscore, row, column);
    lbMRVscore->clearSelection();
    return true;
}

// The MRV Score page: each event goes to the handler named after its control and the event.
void ssWindow::connectScorePage()
{
    lbMRVscore->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return lbMRVscore_CellBackgroundPaint(g, row, column);
    };
    lbMRVscore->cellTextPaint = [this](QPainter &g, int row, int column, int x, int y) {
        return lbMRVscore_CellTextPaint(g, row, column, x, y);
    };
    lbMRVscore->cellClick = [this](int row, int column, int x, int y) {
        return lbMRVscore_CellClick(row, column, x, y);
    };
}
