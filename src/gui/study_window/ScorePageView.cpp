/*
 * Shows the document's score in a list and paints the band each value falls into. showScore writes
 * the values and points and leaves the band's column as a tag, which the background painter later
 * compares with the column it is drawing. The PageFollower rates again when the lines, the years
 * left out or the analysis change. The score itself is worked out by the document, and this page
 * only asks it to keep the score line.
 */
#include "study_window/ScorePageView.h"

#include "study_window/GridCells.h"
#include "study_window/PageFollower.h"

#include "score/Score.h"
#include "study/StudyDocument.h"

#include "ui_ScorePage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

// The list shows each criterion's value, marks its band and shows its points. The mark's column
// is kept as the tag of the row's Score cell.

namespace {

// These rows are tied to the form's list: a row added there moves the headings below it, and these
// numbers must follow.
bool isHeading(int row)
{
    return row == 0 || row == 13 || row == 24 || row == 31;
}

} // namespace

ScorePageView::ScorePageView(study::StudyDocument &document, const AppSettings &settings, QWidget *parent)
    : QWidget(parent), m_document(document), m_settings(settings), m_ui(std::make_unique<Ui::ScorePage>())
{
    m_ui->setupUi(this);
    FormList *list = m_ui->lbMRVscore;
    list->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return cellBackgroundPaint(g, row, column);
    };
    list->cellTextPaint = [this](QPainter &g, int row, int column, int, int) { return cellTextPaint(g, row, column); };
    list->cellClick = [this](int row, int column, int, int) { return cellClick(row, column); };
    using Change = study::StudyDocument::Change;
    // A window without a study rates nothing until its Score page is looked at.
    new PageFollower(this, m_document, Change::Lines | Change::YearsLeftOut | Change::Analysis, [this] {
        if (isVisible() || !m_document.line(study::line::LastFiscalYear).isEmpty())
            showScore();
    });
}

ScorePageView::~ScorePageView() = default;

void ScorePageView::open()
{
    FormList *list = m_ui->lbMRVscore;
    const QScreen *screen = QGuiApplication::primaryScreen();
    // A screen 800 pixels high gets rows of 15 and one of 1080 gets 18; with no screen known, 18
    // is used.
    list->setDefaultRowHeight(screen && screen->geometry().height() < 900 ? 15 : 18);
    list->setColumnEditable(score::kValueColumn, true);
    list->setColumnAlignment(score::kValueColumn, FormList::AlignDecimal);
    list->setColumnAlignmentOffset(score::kValueColumn, -25);
    for (int column = 2; column <= 7; ++column)
        list->setColumnAlignment(column, FormList::AlignCenter);
    for (int row = 0; row < score::kRows; ++row) {
        // A heading row without an item in column 0 is passed over, since there is no font to
        // change.
        if (QTableWidgetItem *heading = isHeading(row) ? list->item(row, 0) : nullptr) {
            QFont font = heading->font();
            font.setBold(true);
            font.setItalic(true);
            heading->setFont(font);
        }
    }
}

void ScorePageView::showScore()
{
    FormList *list = m_ui->lbMRVscore;
    const score::Result &result = m_document.score();
    for (int row = 0; row < score::kRows; ++row) {
        // Headings and other rows that are not rated keep the text they have.
        if (!score::isCriterion(row))
            continue;
        const score::Band &band = result.bands[size_t(row)];
        list->setCell(row, score::kValueColumn, result.values[size_t(row)]);
        // A negative column means the value falls into no band: the points are left blank, not
        // shown as 0, and the tag stored below then matches no column, so nothing is marked.
        list->setCell(row, score::kScoreColumn, band.column < 0 ? QString() : QString::number(band.points));
        list->setCellTag(row, score::kScoreColumn, band.column);
    }
    const QString total = QString::number(result.total);
    m_ui->stTotalScore->setText(QStringLiteral("Total Score = ") + total);
    m_ui->stStockScore->setText(result.grade.letter);
    m_ui->stStockDiscussion->setText(result.grade.advice);
    // Stored with the study's next save.
    m_document.keepScoreLine();
    // A new tag moves the mark between cells whose own text has not changed, so the whole list is
    // repainted to clear the old mark and draw the new one.
    list->viewport()->update();
}

void ScorePageView::takeFocus()
{
    m_ui->lbMRVscore->setFocus();
}

bool ScorePageView::cellTextPaint(QPainter &g, int row, int column)
{
    if (column == 0) {
        // Other texts in column 0 keep the pen the painter came with.
        if (isHeading(row))
            g.setPen(QColor(0, 0, 255));
    } else {
        g.setPen(Qt::black);
    }
    return false;
}

bool ScorePageView::cellBackgroundPaint(QPainter &g, int row, int column)
{
    if (!score::isCriterion(row))
        return false;
    const QVariant tag = m_ui->lbMRVscore->cellTag(row, score::kScoreColumn);
    // Before the first rating there is no tag and no cell is marked. Afterwards a tag of 4 marks
    // column 4 of that row alone.
    const bool marked = tag.isValid() && tag.toInt() == column;
    // The painter's clip is taken as the cell's area, so this relies on the list clipping to one
    // cell before the call.
    const QRect cell = g.clipBoundingRect().toAlignedRect();
    g.fillRect(cell, marked ? QColor::fromRgb(score::markColour(m_settings.CARcolor)) : QColor(Qt::white));
    if (marked) {
        g.setPen(QPen(Qt::black, 2));
        g.setBrush(Qt::NoBrush);
        // The pen is two pixels wide and centred on its line; drawing one pixel in keeps the frame
        // from being cut at the cell's edge.
        g.drawRect(cell.adjusted(1, 1, -1, -1));
    }
    return false;
}

bool ScorePageView::cellClick(int row, int column)
{
    // The value can be typed over to try a figure; the next rating shows the study's again.
    if (column == score::kValueColumn)
        gridcells::editCell(m_ui->lbMRVscore, row, column);
    // The selection is dropped after each click, so no highlight lies over the marked bands.
    m_ui->lbMRVscore->clearSelection();
    return true;
}
