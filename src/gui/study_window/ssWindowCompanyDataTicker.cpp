// The ticker field and its type-ahead list of matching symbols from the symbols database.
#include "study_window/ssWindow.h"

#include "app/GuiApplication.h"
#include "library/SymbolSearch.h"
#include "text/NumberText.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>

namespace {

const QString kEnterKey = QString(QChar(3));
const QString kTabKey = QString(QChar(9));
const QString kLineFeedKey = QString(QChar(10));
const QString kReturnKey = QString(QChar(13));
const QString kEscapeKey = QString(QChar(27));
const QString kDownKey = QString(QChar(31));

} // namespace

void ssWindow::efTickerSymbol_TextChange()
{
    m_document.setModified(true);
    companyUi().Matchlist->setRowCount(0);
    const QString ticker = companyUi().efTickerSymbol->text();
    // The list answers the user's keys; a study's own ticker, shown on loading, is not looked up.
    if (m_showingStudyTicker || !symbols::isLookedUp(ticker)) {
        companyUi().Matchlist->hide();
        return;
    }
    const auto matches = symbols::typeAheadMatches(guiApp()->symbolsDb(), ticker,
                                                   text::sameWord(guiApp()->settings().DataService, u"Vexo"));
    if (!matches) {
        companyUi().Matchlist->hide();
        return;
    }
    companyUi().Matchlist->setRowCount(int(matches->size()));
    for (int row = 0; row < matches->size(); ++row) {
        companyUi().Matchlist->setCell(row, 0, matches->at(row).symbol);
        companyUi().Matchlist->setCell(row, 1, matches->at(row).name);
    }
    companyUi().Matchlist->show();
    companyUi().Matchlist->raise();
}

bool ssWindow::efTickerSymbol_KeyDown(const QString &key)
{
    if (key == kDownKey) {
        if (companyUi().Matchlist->rowCount() > 0)
            companyUi().Matchlist->selectRow(0);
        // A hidden list takes no focus.
        companyUi().Matchlist->show();
        companyUi().Matchlist->raise();
        companyUi().Matchlist->setFocus(Qt::OtherFocusReason);
    }
    const QString ticker = companyUi().efTickerSymbol->text();
    if (key == kTabKey || key == kReturnKey || key == kEnterKey || ticker.isEmpty() || ticker == u" " ||
        ticker.contains(u':'))
        companyUi().Matchlist->hide();
    // The fetch button answers Return as the window's default button, until a press of Fetch SSG.
    if (key == kReturnKey || key == kEnterKey) {
        if (QPushButton *fetch = shownFetchButton(); fetch->isDefault() && fetch->isEnabled())
            fetch->click();
    }
    return false;
}

void ssWindow::efTickerSymbol_LostFocus()
{
    ssgdata()[study::line::TickerSymbol] = companyUi().efTickerSymbol->text();
    // Moving into the list keeps it on show.
    if (QApplication::focusWidget() != companyUi().Matchlist)
        companyUi().Matchlist->hide();
}

// The list never sorts itself; its rows come sorted by symbol.
void ssWindow::Matchlist_Open() {}

void ssWindow::Matchlist_GotFocus()
{
    companyUi().Matchlist->show();
}

// The ticker field was left, and stored, with the typed text before the list took the choice.
void ssWindow::chooseTicker(const QString &symbol)
{
    companyUi().efTickerSymbol->setText(symbol);
    ssgdata()[study::line::TickerSymbol] = companyUi().efTickerSymbol->text();
}

bool ssWindow::Matchlist_KeyDown(const QString &key)
{
    if (key == kEscapeKey) {
        companyUi().Matchlist->hide();
        companyUi().Matchlist->clearSelection();
    } else if (key == kReturnKey || key == kLineFeedKey || key == kEnterKey) {
        const QList<QTableWidgetItem *> selected = companyUi().Matchlist->selectedItems();
        const int row = selected.isEmpty() ? -1 : selected.first()->row();
        chooseTicker(row < 0 ? QString() : companyUi().Matchlist->cell(row, 0));
        companyUi().Matchlist->hide();
    }
    return false;
}

bool ssWindow::Matchlist_CellClick(int row, int, int, int)
{
    chooseTicker(companyUi().Matchlist->cell(row, 0));
    shownFetchButton()->click();
    companyUi().Matchlist->hide();
    return false;
}

void ssWindow::Matchlist_MouseMove(int x, int y)
{
    companyUi().Matchlist->clearSelection();
    const int row = companyUi().Matchlist->rowAt(
        companyUi().Matchlist->viewport()->mapFrom(companyUi().Matchlist, QPoint(x, y)).y());
    if (row >= 0)
        companyUi().Matchlist->selectRow(row);
}

void ssWindow::Matchlist_MouseExit()
{
    companyUi().Matchlist->clearSelection();
}

bool ssWindow::Matchlist_CellBackgroundPaint(QPainter &g, int, int)
{
    g.fillRect(g.clipBoundingRect(), QColor(237, 243, 254));
    return false;
}
