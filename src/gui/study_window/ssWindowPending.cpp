/*
 * Answers the events of the performance tables, outside services, graphs, printing, score table
 * and study fetch with a note and a neutral result. Control goes straight through each body:
 * notBuiltYet gets the handler's own name, then a bool handler returns false and a text handler
 * returns an empty string. The handlers for fetching data, fetching a study and printing also call
 * notAvailableYet with the name of the feature. Parameters stay unnamed because no body reads
 * them. No handler here changes the study or leaves a value for another, so they need no order of
 * calls.
 */
#include "study_window/ssWindow.h"

// Handlers whose work belongs to later parts of the study window. Each one only notes that it
// ran, so nothing pretends to work; the list in docs/architecture.md says whose each one is.

// Performance tables and charts

bool ssWindow::lbQtrPRT_MouseDown(int, int)
{
    // __func__ is the bare name of the function it stands in, here lbQtrPRT_MouseDown without the
    // class. It has to be written in each body: moved into a shared helper, it would give the
    // helper's name for every event.
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::lbQtrPRT_CellTextPaint(QPainter &, int, int, int, int)
{
    // The painter is left as it came, so this handler draws no cell text of its own and says so by
    // returning false.
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::SalesHeader_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

// The position is ignored, so a press anywhere on this header ends in the same note and the same
// false.
bool ssWindow::PretaxHeader_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::EPSheader_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::lbYrPRT_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::lbYrPRT_CellTextPaint(QPainter &, int, int, int, int)
{
    notBuiltYet(__func__);
    return false;
}

// The four edit fields keep separate bodies although they do the same, because the name passed on
// is what tells one field's press from another's.
bool ssWindow::EditField1_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::EditField2_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::EditField3_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::EditField4_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::stEditData_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

QString ssWindow::GraphCanvasprt2_FormatValue(double, bool)
{
    // Neither the value nor the flag is used: 0 and 12.5 both give the same text.
    notBuiltYet(__func__);
    // The empty braces build a null QString, for which isNull and isEmpty are both true.
    return {};
}

QString ssWindow::GraphCanvasprt2_FormatXvalue(double, bool)
{
    notBuiltYet(__func__);
    return {};
}

// No action is added to the menu, so it holds after the call exactly what it held before.
bool ssWindow::GraphCanvasprt2_ConstructContextualMenu(QMenu &, int, int)
{
    notBuiltYet(__func__);
    return false;
}

// The action pointer is not followed, so a null one takes the same path as a real one.
bool ssWindow::GraphCanvasprt2_ContextualMenuAction(QAction *)
{
    notBuiltYet(__func__);
    return false;
}

QString ssWindow::GraphCanvasprt1_FormatValue(double, bool)
{
    notBuiltYet(__func__);
    return {};
}

// This and the value formatter above it match the pair for GraphCanvasprt2; only the name they
// note differs.
QString ssWindow::GraphCanvasprt1_FormatXvalue(double, bool)
{
    notBuiltYet(__func__);
    return {};
}

bool ssWindow::GraphCanvasprt1_ConstructContextualMenu(QMenu &, int, int)
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::GraphCanvasprt1_ContextualMenuAction(QAction *)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::lbPRTdata_CellAction(int, int)
{
    notBuiltYet(__func__);
}

// The key's text is not looked at, so Return, Tab and a digit all get the same false.
bool ssWindow::lbPRTdata_CellKeyDown(int, int, const QString &)
{
    notBuiltYet(__func__);
    return false;
}

// Unlike BevelButton2 to BevelButton5, this button leaves only the note and does not call
// notAvailableYet.
void ssWindow::BevelButton1_Action()
{
    notBuiltYet(__func__);
}

// Outside services (company data, quotes, descriptions)

void ssWindow::pbFreeData_Action()
{
    notBuiltYet(__func__);
    // The argument names the feature as a short phrase with a capital, as "Printing" and "Fetching
    // a study" do further down. A new one should keep that form.
    notAvailableYet(QStringLiteral("Fetching company data"));
}

// The status is not examined, so a 200 and a 404 both end in the note and the bytes are dropped.
void ssWindow::HTTPquote_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

// The error code is not passed on: the note tells that the request failed, not why.
void ssWindow::HTTPquote_Error(int)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPannounce_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPSocket4_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPDATA_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HistoricalQuotes_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

// This one takes no headers, unlike the PageReceived handlers around it, so its parameter list
// cannot be copied from theirs.
void ssWindow::HTTPDescription_ContentReceived(const QUrl &, int, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPAnalyst_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HttpStockData_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPauSocket_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

// The HTTPDATA replies each have a handler of their own, so the name alone tells which of the
// pages came in.
void ssWindow::HTTPDATABal_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPDATAdiv_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPDATAcurrent_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPguru_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPQUANDL_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPQUANDLlow_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPQUANDLGOOGHigh_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::HTTPQUANDLGOOGlow_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::AUstocks_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::AUstocksProcess_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

void ssWindow::AUstockPrices_PageReceived(const QUrl &, int, const HttpChannel::Headers &, const QByteArray &)
{
    notBuiltYet(__func__);
}

// No timer is stopped or restarted here, so one that repeats leads to a note at each tick.
void ssWindow::TimerForWindow_Action()
{
    notBuiltYet(__func__);
}

void ssWindow::GetDescription_Action()
{
    notBuiltYet(__func__);
}

void ssWindow::TimerProgressWheel2_Action()
{
    notBuiltYet(__func__);
}

void ssWindow::TimerProgressWheelAU_Action()
{
    notBuiltYet(__func__);
}

// Graph preparation and drawing

bool ssWindow::plotCanv_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

// Each move that is delivered gives a note of its own, so one sweep of the pointer can give many.
void ssWindow::plotCanv_MouseMove(int, int)
{
    notBuiltYet(__func__);
}

bool ssWindow::plotCanv_ContextualMenuAction(QAction *)
{
    notBuiltYet(__func__);
    return false;
}

// The menu goes back without an entry from here, whatever the position.
bool ssWindow::plotCanv_ConstructContextualMenu(QMenu &, int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::plotCanv_Open()
{
    notBuiltYet(__func__);
}

void ssWindow::Data_Open()
{
    notBuiltYet(__func__);
}

void ssWindow::stEPSlegend_Open()
{
    notBuiltYet(__func__);
}

void ssWindow::stSaleslegend_Open()
{
    notBuiltYet(__func__);
}

// Press and release are separate handlers that share no state: the release cannot tell whether a
// press came before it. The other Plus and Minus pairs below work the same way.
bool ssWindow::CashPlus_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::CashPlus_MouseUp(int, int)
{
    notBuiltYet(__func__);
}

bool ssWindow::CashMinus_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::CashMinus_MouseUp(int, int)
{
    notBuiltYet(__func__);
}

bool ssWindow::PretaxPlus_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::PretaxPlus_MouseUp(int, int)
{
    notBuiltYet(__func__);
}

bool ssWindow::PretaxMinus_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::PretaxMinus_MouseUp(int, int)
{
    notBuiltYet(__func__);
}

bool ssWindow::SalesPlus_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::SalesPlus_MouseUp(int, int)
{
    notBuiltYet(__func__);
}

bool ssWindow::SalesMinus_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::SalesMinus_MouseUp(int, int)
{
    notBuiltYet(__func__);
}

bool ssWindow::GraphMinus_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::GraphMinus_MouseUp(int, int)
{
    notBuiltYet(__func__);
}

bool ssWindow::GraphPlus_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::GraphPlus_MouseUp(int, int)
{
    notBuiltYet(__func__);
}

// The button pointer is not read, so which projection was picked is not recorded here.
void ssWindow::rbprojection_Action(ArrayRadioButton *)
{
    notBuiltYet(__func__);
}

// Nothing is drawn on the painter, and no return value tells the caller so, as this handler is
// void.
void ssWindow::SmallGraph_Paint(QPainter &)
{
    notBuiltYet(__func__);
}

bool ssWindow::SmallGraph_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::SmallGraph_MouseMove(int, int)
{
    notBuiltYet(__func__);
}

void ssWindow::SmallGraph_MouseExit()
{
    notBuiltYet(__func__);
}

// Printing

void ssWindow::bbPrintReports_Action()
{
    notBuiltYet(__func__);
    // Both calls are made: the first notes the handler, the second names the feature. No print job
    // is started.
    notAvailableYet(QStringLiteral("Printing"));
}

bool ssWindow::Canvas1_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::BevelButton2_Action()
{
    // BevelButton2 to BevelButton5 name the same feature, so only the name given to notBuiltYet
    // tells them apart.
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Printing"));
}

bool ssWindow::Canvas2_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::BevelButton3_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Printing"));
}

bool ssWindow::Canvas3_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::Canvas4_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::BevelButton4_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Printing"));
}

bool ssWindow::Canvas5_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::BevelButton5_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Printing"));
}

bool ssWindow::Canvas6_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

// Score table

bool ssWindow::lbMRVscore_CellBackgroundPaint(QPainter &, int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::lbMRVscore_Open()
{
    notBuiltYet(__func__);
}

bool ssWindow::lbMRVscore_CellTextPaint(QPainter &, int, int, int, int)
{
    notBuiltYet(__func__);
    return false;
}

// The four numbers are dropped, so the answer is the same for any cell and any point within it.
bool ssWindow::lbMRVscore_CellClick(int, int, int, int)
{
    notBuiltYet(__func__);
    return false;
}

// Study fetch

void ssWindow::pbFetchSSG_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Fetching a study"));
}
