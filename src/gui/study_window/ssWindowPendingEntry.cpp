/*
 * Takes the events of the entry fields, tables, menus and hover areas for study data, and answers
 * each with a note of the handler's name. Handlers with a bool result then return false; the
 * others simply end. No body reads a field's text, a cell position or a key, so nothing typed
 * reaches the study through these functions. They share no state and can run in any order,
 * whichever of a field's events comes first.
 */
#include "study_window/ssWindow.h"

// Handlers whose work belongs to later parts of the study window. Each one only notes that it
// ran, so nothing pretends to work; the list in docs/architecture.md says whose each one is.

// Study data entry

bool ssWindow::efTickerSymbol_KeyDown(const QString &)
{
    // The key is not examined, so Return is not told apart from a letter of the symbol.
    notBuiltYet(__func__);
    return false;
}

// A change of text and the loss of focus are noted apart: typing three letters can give three
// notes here, leaving the field one in efTickerSymbol_LostFocus.
void ssWindow::efTickerSymbol_TextChange()
{
    notBuiltYet(__func__);
}

void ssWindow::efTickerSymbol_LostFocus()
{
    notBuiltYet(__func__);
}

void ssWindow::efCompanyName_TextChange()
{
    notBuiltYet(__func__);
}

// The text is neither checked nor reformatted when the field is left, so it stays as typed.
void ssWindow::efTotCap_LostFocus()
{
    notBuiltYet(__func__);
}

void ssWindow::efTotCap_TextChange()
{
    notBuiltYet(__func__);
}

void ssWindow::efDebt_LostFocus()
{
    notBuiltYet(__func__);
}

void ssWindow::efDebt_TextChange()
{
    notBuiltYet(__func__);
}

void ssWindow::efIndustry_TextChange()
{
    notBuiltYet(__func__);
}

void ssWindow::efIndustry_LostFocus()
{
    notBuiltYet(__func__);
}

void ssWindow::efCurrentPrice_LostFocus()
{
    notBuiltYet(__func__);
}

// The price is not parsed here, so an empty field and one holding letters take the same path as a
// number.
void ssWindow::efCurrentPrice_TextChange()
{
    notBuiltYet(__func__);
}

void ssWindow::efYearHigh_LostFocus()
{
    notBuiltYet(__func__);
}

void ssWindow::efYearHigh_TextChange()
{
    notBuiltYet(__func__);
}

void ssWindow::efYearLow_LostFocus()
{
    notBuiltYet(__func__);
}

void ssWindow::efYearLow_TextChange()
{
    notBuiltYet(__func__);
}

void ssWindow::efFiscalYear_LostFocus()
{
    notBuiltYet(__func__);
}

// False is returned for a digit and a letter alike: this handler filters no keys.
bool ssWindow::efFiscalYear_KeyDown(const QString &)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::efQtrEnds_LostFocus()
{
    notBuiltYet(__func__);
}

bool ssWindow::efQtrEnds_KeyDown(const QString &)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::lbQTRdata_CellAction(int, int)
{
    notBuiltYet(__func__);
}

// Row and column are ignored as well as the key, so no cell of the quarterly table is treated
// apart.
bool ssWindow::lbQTRdata_CellKeyDown(int, int, const QString &)
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::lbAnnualData_CellKeyDown(int, int, const QString &)
{
    notBuiltYet(__func__);
    return false;
}

// Nothing is copied out of the edited cell, so this handler leaves the study as it was.
void ssWindow::lbAnnualData_CellAction(int, int)
{
    notBuiltYet(__func__);
}

void ssWindow::efPreparer_LostFocus()
{
    notBuiltYet(__func__);
}

// The field is not filled in here; opening it only leaves the note.
void ssWindow::efPreparer_Open()
{
    notBuiltYet(__func__);
}

void ssWindow::efPreparer_TextChange()
{
    notBuiltYet(__func__);
}

void ssWindow::pmExchange_Open()
{
    notBuiltYet(__func__);
}

// The choice is not read, so picking another exchange and picking the same one again look alike.
void ssWindow::pmExchange_Change()
{
    notBuiltYet(__func__);
}

void ssWindow::pmDataSource_Open()
{
    notBuiltYet(__func__);
}

void ssWindow::pmDataSource_Change()
{
    notBuiltYet(__func__);
}

void ssWindow::efSector_TextChange()
{
    notBuiltYet(__func__);
}

void ssWindow::efSector_Open()
{
    notBuiltYet(__func__);
}

// No date is written into the label from here.
void ssWindow::stDate_Open()
{
    notBuiltYet(__func__);
}

void ssWindow::efDividend_LostFocus()
{
    notBuiltYet(__func__);
}

void ssWindow::efDividend_TextChange()
{
    notBuiltYet(__func__);
}

// Of the three dividend handlers only this one has a result to give, so only it needs a return.
bool ssWindow::efDividend_KeyDown(const QString &)
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::efACEestimate_KeyDown(const QString &)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::efACEestimate_LostFocus()
{
    notBuiltYet(__func__);
}

void ssWindow::efInsider_LostFocus()
{
    notBuiltYet(__func__);
}

void ssWindow::efInsider_TextChange()
{
    notBuiltYet(__func__);
}

// This field has a handler for changed text but none here for lost focus, unlike efInsider above.
void ssWindow::efInst_TextChange()
{
    notBuiltYet(__func__);
}

void ssWindow::efBeta_TextChange()
{
    notBuiltYet(__func__);
}

void ssWindow::efSIC_TextChange()
{
    notBuiltYet(__func__);
}

bool ssWindow::efNotes_KeyDown(const QString &)
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::efSourceDate_KeyDown(const QString &)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::efSourceDate_LostFocus()
{
    notBuiltYet(__func__);
}

void ssWindow::efSourceDate_TextChange()
{
    notBuiltYet(__func__);
}

// Enter, exit, press and release keep no hover or pressed state between them, so they may arrive
// in any order.
void ssWindow::btpreparer_MouseExit()
{
    notBuiltYet(__func__);
}

void ssWindow::btpreparer_MouseUp(int, int)
{
    notBuiltYet(__func__);
}

void ssWindow::btpreparer_MouseEnter()
{
    notBuiltYet(__func__);
}

bool ssWindow::btpreparer_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::Matchlist_CellClick(int, int, int, int)
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::Matchlist_KeyDown(const QString &)
{
    notBuiltYet(__func__);
    return false;
}

// The background is not painted here, and the false is the same for each row and column.
bool ssWindow::Matchlist_CellBackgroundPaint(QPainter &, int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::Matchlist_Open()
{
    notBuiltYet(__func__);
}

// The pointer's position is not kept, so a later exit or click has nothing from here to go by.
void ssWindow::Matchlist_MouseMove(int, int)
{
    notBuiltYet(__func__);
}

void ssWindow::Matchlist_MouseExit()
{
    notBuiltYet(__func__);
}

void ssWindow::Matchlist_GotFocus()
{
    notBuiltYet(__func__);
}

// The label st5YrYield and the button bt5yrYield further down have separate handlers. Their names
// differ in the case of the "yr" too, which matters when searching for them.
bool ssWindow::st5YrYield_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::st5YrYield_MouseEnter()
{
    notBuiltYet(__func__);
}

void ssWindow::st5YrYield_MouseExit()
{
    notBuiltYet(__func__);
}

bool ssWindow::efAvePayout_KeyDown(const QString &)
{
    notBuiltYet(__func__);
    return false;
}

// The window is not closed and nothing is hidden here; the press leaves only the note.
bool ssWindow::closewidgetcanvas_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::closewidgetcanvas_MouseEnter()
{
    notBuiltYet(__func__);
}

void ssWindow::closewidgetcanvas_MouseExit()
{
    notBuiltYet(__func__);
}

void ssWindow::closewidgetcanvas_MouseUp(int, int)
{
    notBuiltYet(__func__);
}

bool ssWindow::bt5yrYield_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::bt5yrYield_MouseEnter()
{
    notBuiltYet(__func__);
}

void ssWindow::bt5yrYield_MouseExit()
{
    notBuiltYet(__func__);
}

void ssWindow::bt5yrYield_MouseUp(int, int)
{
    notBuiltYet(__func__);
}

bool ssWindow::lbPosition_CellBackgroundPaint(QPainter &, int, int)
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::lbPosition_CellTextPaint(QPainter &, int, int, int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::lbPosition_Open()
{
    notBuiltYet(__func__);
}

// The column number is not used and no rows are moved, so the list keeps its order.
bool ssWindow::lbPosition_SortColumn(int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::lbPosition_CellAction(int, int)
{
    notBuiltYet(__func__);
}

bool ssWindow::lbExtended_CellKeyDown(int, int, const QString &)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::lbExtended_CellAction(int, int)
{
    notBuiltYet(__func__);
}

// As for lbPosition, the rows are left in the order they have.
bool ssWindow::lbmonthly_SortColumn(int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::lbmonthly_Open()
{
    notBuiltYet(__func__);
}

bool ssWindow::lbmonthly_CellBackgroundPaint(QPainter &, int, int)
{
    notBuiltYet(__func__);
    return false;
}

// The cell's position is dropped, so the note does not say which cell was meant.
void ssWindow::lbmonthly_CellAction(int, int)
{
    notBuiltYet(__func__);
}
