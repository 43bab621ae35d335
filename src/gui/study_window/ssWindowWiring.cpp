#include "study_window/ssWindow.h"

#include "controls/ControlEvents.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

namespace {

ControlEvents &on(QWidget *control)
{
    return ControlEvents::of(control);
}

// A field left as it was changes no study line: its handler runs only after typing.
std::function<void()> whenEdited(QLineEdit *field, std::function<void()> handler)
{
    return [field, handler = std::move(handler)] {
        if (!field->isModified())
            return;
        field->setModified(false);
        handler();
    };
}

} // namespace

// Every event of the form goes to the handler named after its control and the event.
void ssWindow::connectHandlers()
{
    // Company Data
    on(efTickerSymbol).keyDown = [this](const QString &key) { return efTickerSymbol_KeyDown(key); };
    connect(efTickerSymbol, &QLineEdit::textChanged, this, &ssWindow::efTickerSymbol_TextChange);
    on(efTickerSymbol).lostFocus = [this] { efTickerSymbol_LostFocus(); };
    connect(efCompanyName, &QLineEdit::textChanged, this, &ssWindow::efCompanyName_TextChange);
    on(efTotCap).lostFocus = whenEdited(efTotCap, [this] { efTotCap_LostFocus(); });
    connect(efTotCap, &QLineEdit::textChanged, this, &ssWindow::efTotCap_TextChange);
    on(efDebt).lostFocus = whenEdited(efDebt, [this] { efDebt_LostFocus(); });
    connect(efDebt, &QLineEdit::textChanged, this, &ssWindow::efDebt_TextChange);
    connect(efCapital, &QLineEdit::textChanged, this, &ssWindow::efCapital_TextChange);
    connect(efIndustry, &QLineEdit::textChanged, this, &ssWindow::efIndustry_TextChange);
    on(efIndustry).lostFocus = whenEdited(efIndustry, [this] { efIndustry_LostFocus(); });
    on(efCurrentPrice).lostFocus = whenEdited(efCurrentPrice, [this] { efCurrentPrice_LostFocus(); });
    connect(efCurrentPrice, &QLineEdit::textChanged, this, &ssWindow::efCurrentPrice_TextChange);
    on(efYearHigh).lostFocus = whenEdited(efYearHigh, [this] { efYearHigh_LostFocus(); });
    connect(efYearHigh, &QLineEdit::textChanged, this, &ssWindow::efYearHigh_TextChange);
    on(efYearLow).lostFocus = whenEdited(efYearLow, [this] { efYearLow_LostFocus(); });
    connect(efYearLow, &QLineEdit::textChanged, this, &ssWindow::efYearLow_TextChange);
    on(efFiscalYear).lostFocus = whenEdited(efFiscalYear, [this] { efFiscalYear_LostFocus(); });
    on(efFiscalYear).keyDown = [this](const QString &key) { return efFiscalYear_KeyDown(key); };
    on(efQtrEnds).lostFocus = whenEdited(efQtrEnds, [this] { efQtrEnds_LostFocus(); });
    on(efQtrEnds).keyDown = [this](const QString &key) { return efQtrEnds_KeyDown(key); };
    lbQTRdata->cellAction = [this](int row, int column) { lbQTRdata_CellAction(row, column); };
    lbQTRdata->cellKeyDown = [this](int row, int column, const QString &key) {
        return lbQTRdata_CellKeyDown(row, column, key);
    };
    lbQTRdata->sortColumn = [this](int column) { return lbQTRdata_SortColumn(column); };
    lbQTRdata->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return lbQTRdata_CellBackgroundPaint(g, row, column);
    };
    lbAnnualData->cellKeyDown = [this](int row, int column, const QString &key) {
        return lbAnnualData_CellKeyDown(row, column, key);
    };
    lbAnnualData->cellAction = [this](int row, int column) { lbAnnualData_CellAction(row, column); };
    lbAnnualData->sortColumn = [this](int column) { return lbAnnualData_SortColumn(column); };
    lbAnnualData->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return lbAnnualData_CellBackgroundPaint(g, row, column);
    };
    on(efPreparer).lostFocus = [this] { efPreparer_LostFocus(); };
    connect(efPreparer, &QLineEdit::textChanged, this, &ssWindow::efPreparer_TextChange);
    connect(pmExchange, &QComboBox::currentIndexChanged, this, &ssWindow::pmExchange_Change);
    connect(pmDataSource, &QComboBox::currentIndexChanged, this, &ssWindow::pmDataSource_Change);
    connect(pbFetchSSG, &QAbstractButton::clicked, this, &ssWindow::pbFetchSSG_Action);
    connect(efSector, &QLineEdit::textChanged, this, &ssWindow::efSector_TextChange);
    on(efDividend).lostFocus = whenEdited(efDividend, [this] { efDividend_LostFocus(); });
    connect(efDividend, &QLineEdit::textChanged, this, &ssWindow::efDividend_TextChange);
    on(efDividend).keyDown = [this](const QString &key) { return efDividend_KeyDown(key); };
    on(efACEestimate).keyDown = [this](const QString &key) { return efACEestimate_KeyDown(key); };
    on(efACEestimate).lostFocus = whenEdited(efACEestimate, [this] { efACEestimate_LostFocus(); });
    on(efInsider).lostFocus = [this] { efInsider_LostFocus(); };
    connect(efInsider, &QLineEdit::textChanged, this, &ssWindow::efInsider_TextChange);
    connect(efInst, &QLineEdit::textChanged, this, &ssWindow::efInst_TextChange);
    connect(efBeta, &QLineEdit::textChanged, this, &ssWindow::efBeta_TextChange);
    connect(efSIC, &QLineEdit::textChanged, this, &ssWindow::efSIC_TextChange);
    on(efNotes).keyDown = [this](const QString &key) { return efNotes_KeyDown(key); };
    connect(efNotes, &QPlainTextEdit::textChanged, this, &ssWindow::efNotes_TextChange);
    on(efSourceDate).keyDown = [this](const QString &key) { return efSourceDate_KeyDown(key); };
    on(efSourceDate).lostFocus = whenEdited(efSourceDate, [this] { efSourceDate_LostFocus(); });
    connect(efSourceDate, &QLineEdit::textChanged, this, &ssWindow::efSourceDate_TextChange);
    on(btpreparer).mouseExit = [this] { btpreparer_MouseExit(); };
    on(btpreparer).mouseUp = [this](int x, int y) { btpreparer_MouseUp(x, y); };
    on(btpreparer).mouseEnter = [this] { btpreparer_MouseEnter(); };
    on(btpreparer).mouseDown = [this](int x, int y) { return btpreparer_MouseDown(x, y); };
    connect(efDescription, &QPlainTextEdit::textChanged, this, &ssWindow::efDescription_TextChange);
    on(efPrefAuth).lostFocus = whenEdited(efPrefAuth, [this] { efPrefAuth_LostFocus(); });
    on(efCommonAuth).lostFocus = whenEdited(efCommonAuth, [this] { efCommonAuth_LostFocus(); });
    connect(efPrefIssued, &QLineEdit::textChanged, this, &ssWindow::efPrefIssued_TextChange);
    connect(efCommonIssued, &QLineEdit::textChanged, this, &ssWindow::efCommonIssued_TextChange);
    on(efPrefDiv).lostFocus = whenEdited(efPrefDiv, [this] { efPrefDiv_LostFocus(); });
    connect(efDiluted, &QLineEdit::textChanged, this, &ssWindow::efDiluted_TextChange);
    Matchlist->cellClick = [this](int row, int column, int x, int y) {
        return Matchlist_CellClick(row, column, x, y);
    };
    Matchlist->keyDown = [this](const QString &key) { return Matchlist_KeyDown(key); };
    Matchlist->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return Matchlist_CellBackgroundPaint(g, row, column);
    };
    Matchlist->mouseMove = [this](int x, int y) { Matchlist_MouseMove(x, y); };
    Matchlist->mouseExit = [this] { Matchlist_MouseExit(); };
    Matchlist->gotFocus = [this] { Matchlist_GotFocus(); };

    // Graph
    on(EstSalesGrowth).lostFocus = whenEdited(EstSalesGrowth, [this] { EstSalesGrowth_LostFocus(); });
    on(EstSalesGrowth).keyDown = [this](const QString &key) { return EstSalesGrowth_KeyDown(key); };
    on(EstEPSGrowth).lostFocus = whenEdited(EstEPSGrowth, [this] { EstEPSGrowth_LostFocus(); });
    on(EstEPSGrowth).keyDown = [this](const QString &key) { return EstEPSGrowth_KeyDown(key); };
    on(plotCanv).mouseExit = [this] { plotCanv_MouseExit(); };
    on(plotCanv).mouseDown = [this](int x, int y) { return plotCanv_MouseDown(x, y); };
    on(plotCanv).mouseMove = [this](int x, int y) { plotCanv_MouseMove(x, y); };
    on(plotCanv).paint = [this](QPainter &g) { plotCanv_Paint(g); };
    on(plotCanv).contextualMenuAction = [this](QAction *item) { return plotCanv_ContextualMenuAction(item); };
    on(plotCanv).constructContextualMenu = [this](QMenu &base, int x, int y) {
        return plotCanv_ConstructContextualMenu(base, x, y);
    };
    on(StaticText2).mouseDown = [this](int x, int y) { return StaticText2_MouseDown(x, y); };
    on(CashPlus).mouseDown = [this](int x, int y) { return CashPlus_MouseDown(x, y); };
    on(CashPlus).mouseUp = [this](int x, int y) { CashPlus_MouseUp(x, y); };
    on(CashMinus).mouseDown = [this](int x, int y) { return CashMinus_MouseDown(x, y); };
    on(CashMinus).mouseUp = [this](int x, int y) { CashMinus_MouseUp(x, y); };
    on(PretaxPlus).mouseDown = [this](int x, int y) { return PretaxPlus_MouseDown(x, y); };
    on(PretaxPlus).mouseUp = [this](int x, int y) { PretaxPlus_MouseUp(x, y); };
    on(PretaxMinus).mouseDown = [this](int x, int y) { return PretaxMinus_MouseDown(x, y); };
    on(PretaxMinus).mouseUp = [this](int x, int y) { PretaxMinus_MouseUp(x, y); };
    on(SalesPlus).mouseDown = [this](int x, int y) { return SalesPlus_MouseDown(x, y); };
    on(SalesPlus).mouseUp = [this](int x, int y) { SalesPlus_MouseUp(x, y); };
    on(SalesMinus).mouseDown = [this](int x, int y) { return SalesMinus_MouseDown(x, y); };
    on(SalesMinus).mouseUp = [this](int x, int y) { SalesMinus_MouseUp(x, y); };
    on(GraphMinus).mouseDown = [this](int x, int y) { return GraphMinus_MouseDown(x, y); };
    on(GraphMinus).mouseUp = [this](int x, int y) { GraphMinus_MouseUp(x, y); };
    on(GraphPlus).mouseDown = [this](int x, int y) { return GraphPlus_MouseDown(x, y); };
    on(GraphPlus).mouseUp = [this](int x, int y) { GraphPlus_MouseUp(x, y); };
    // An option turned on from code acts as a click does, and only when it was off.
    for (ArrayRadioButton *member : rbprojectionMembers()) {
        connect(member, &QAbstractButton::toggled, this, [this, member](bool on) {
            if (on)
                rbprojection_Action(member);
        });
    }

    // Analysis
    ssGrid->mouseExit = [this] { ssGrid_MouseExit(); };
    ssGrid->cellTextChange = [this](int row, int column) { ssGrid_CellTextChange(row, column); };
    ssGrid->mouseEnter = [this] { ssGrid_MouseEnter(); };
    ssGrid->sortColumn = [this](int column) { return ssGrid_SortColumn(column); };
    ssGrid->mouseMove = [this](int x, int y) { ssGrid_MouseMove(x, y); };
    ssGrid->cellClick = [this](int row, int column, int x, int y) {
        return ssGrid_CellClick(row, column, x, y);
    };
    ssGrid->cellTextPaint = [this](QPainter &g, int row, int column, int x, int y) {
        return ssGrid_CellTextPaint(g, row, column, x, y);
    };
    ssGrid->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return ssGrid_CellBackgroundPaint(g, row, column);
    };
    on(Canvas7).paint = [this](QPainter &g) { Canvas7_Paint(g); };
    lbSection2->mouseExit = [this] { lbSection2_MouseExit(); };
    lbSection2->mouseEnter = [this] { lbSection2_MouseEnter(); };
    lbSection2->mouseMove = [this](int x, int y) { lbSection2_MouseMove(x, y); };
    // The list's headings are a widget of their own; moves over them count as moves over the list.
    on(lbSection2->horizontalHeader()->viewport()).mouseMove = [this](int x, int y) {
        const QPoint inList = lbSection2->horizontalHeader()->viewport()->mapTo(lbSection2, QPoint(x, y));
        lbSection2_MouseMove(inList.x(), inList.y());
    };
    lbSection2->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return lbSection2_CellBackgroundPaint(g, row, column);
    };
    lbSection2->sortColumn = [this](int column) { return lbSection2_SortColumn(column); };
    lbSection2->cellClick = [this](int row, int column, int x, int y) {
        return lbSection2_CellClick(row, column, x, y);
    };
    lbSection2->cellTextPaint = [this](QPainter &g, int row, int column, int x, int y) {
        return lbSection2_CellTextPaint(g, row, column, x, y);
    };
    connect(efCalcLow, &QLineEdit::textChanged, this, &ssWindow::efCalcLow_TextChange);
    on(efAveLowPE).mouseDown = [this](int x, int y) { return efAveLowPE_MouseDown(x, y); };
    on(efAveLowPE).mouseExit = [this] { efAveLowPE_MouseExit(); };
    on(efAveLowPE).mouseEnter = [this] { efAveLowPE_MouseEnter(); };
    connect(efAveLowPE, &QLineEdit::textChanged, this, &ssWindow::efAveLowPE_TextChange);
    on(efAveLowPE).lostFocus = whenEdited(efAveLowPE, [this] { efAveLowPE_LostFocus(); });
    on(efAveLowPE).keyDown = [this](const QString &key) { return efAveLowPE_KeyDown(key); };
    on(efLowEPS).mouseExit = [this] { efLowEPS_MouseExit(); };
    on(efLowEPS).mouseEnter = [this] { efLowEPS_MouseEnter(); };
    on(efLowEPS).mouseDown = [this](int x, int y) { return efLowEPS_MouseDown(x, y); };
    connect(efLowEPS, &QLineEdit::textChanged, this, &ssWindow::efLowEPS_TextChange);
    on(efLowEPS).lostFocus = whenEdited(efLowEPS, [this] { efLowEPS_LostFocus(); });
    on(efLowEPS).keyDown = [this](const QString &key) { return efLowEPS_KeyDown(key); };
    on(efLowPrice).mouseDown = [this](int x, int y) { return efLowPrice_MouseDown(x, y); };
    on(efLowPrice).mouseExit = [this] { efLowPrice_MouseExit(); };
    on(efLowPrice).mouseEnter = [this] { efLowPrice_MouseEnter(); };
    connect(efLowPrice, &QLineEdit::textChanged, this, &ssWindow::efLowPrice_TextChange);
    on(efLowPrice).lostFocus = whenEdited(efLowPrice, [this] { efLowPrice_LostFocus(); });
    on(efLowPrice).keyDown = [this](const QString &key) { return efLowPrice_KeyDown(key); };
    for (ArrayRadioButton *member : RadioButton1Members())
        connect(member, &QAbstractButton::clicked, this, [this, member] { RadioButton1_Action(member); });
    connect(efHighPrice, &QLineEdit::textChanged, this, &ssWindow::efHighPrice_TextChange);
    on(efHighPrice).lostFocus = whenEdited(efHighPrice, [this] { efHighPrice_LostFocus(); });
    on(efAveHighPE).mouseDown = [this](int x, int y) { return efAveHighPE_MouseDown(x, y); };
    on(efAveHighPE).mouseExit = [this] { efAveHighPE_MouseExit(); };
    on(efAveHighPE).mouseEnter = [this] { efAveHighPE_MouseEnter(); };
    connect(efAveHighPE, &QLineEdit::textChanged, this, &ssWindow::efAveHighPE_TextChange);
    on(efAveHighPE).lostFocus = whenEdited(efAveHighPE, [this] { efAveHighPE_LostFocus(); });
    on(efAveHighPE).keyDown = [this](const QString &key) { return efAveHighPE_KeyDown(key); };
    on(efProjEPS).mouseDown = [this](int x, int y) { return efProjEPS_MouseDown(x, y); };
    on(efProjEPS).mouseExit = [this] { efProjEPS_MouseExit(); };
    on(efProjEPS).mouseEnter = [this] { efProjEPS_MouseEnter(); };
    connect(efProjEPS, &QLineEdit::textChanged, this, &ssWindow::efProjEPS_TextChange);
    on(efProjEPS).lostFocus = whenEdited(efProjEPS, [this] { efProjEPS_LostFocus(); });
    on(efProjEPS).keyDown = [this](const QString &key) { return efProjEPS_KeyDown(key); };
    on(st5YrYield).mouseDown = [this](int x, int y) { return st5YrYield_MouseDown(x, y); };
    on(st5YrYield).mouseEnter = [this] { st5YrYield_MouseEnter(); };
    on(st5YrYield).mouseExit = [this] { st5YrYield_MouseExit(); };
    on(efAvePayout).keyDown = [this](const QString &key) { return efAvePayout_KeyDown(key); };
    on(efAvePayout).lostFocus = [this] { efAvePayout_LostFocus(); };
    on(closewidgetcanvas).mouseDown = [this](int x, int y) { return closewidgetcanvas_MouseDown(x, y); };
    on(closewidgetcanvas).mouseEnter = [this] { closewidgetcanvas_MouseEnter(); };
    on(closewidgetcanvas).mouseExit = [this] { closewidgetcanvas_MouseExit(); };
    on(closewidgetcanvas).mouseUp = [this](int x, int y) { closewidgetcanvas_MouseUp(x, y); };
    on(bt5yrYield).mouseDown = [this](int x, int y) { return bt5yrYield_MouseDown(x, y); };
    on(bt5yrYield).mouseEnter = [this] { bt5yrYield_MouseEnter(); };
    on(bt5yrYield).mouseExit = [this] { bt5yrYield_MouseExit(); };
    on(bt5yrYield).mouseUp = [this](int x, int y) { bt5yrYield_MouseUp(x, y); };

    // Performance
    lbQtrPRT->mouseDown = [this](int x, int y) { return lbQtrPRT_MouseDown(x, y); };
    lbQtrPRT->cellTextPaint = [this](QPainter &g, int row, int column, int x, int y) {
        return lbQtrPRT_CellTextPaint(g, row, column, x, y);
    };
    on(SalesHeader).mouseDown = [this](int x, int y) { return SalesHeader_MouseDown(x, y); };
    on(PretaxHeader).mouseDown = [this](int x, int y) { return PretaxHeader_MouseDown(x, y); };
    on(EPSheader).mouseDown = [this](int x, int y) { return EPSheader_MouseDown(x, y); };
    lbYrPRT->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return lbYrPRT_CellBackgroundPaint(g, row, column);
    };
    lbYrPRT->mouseDown = [this](int x, int y) { return lbYrPRT_MouseDown(x, y); };
    lbYrPRT->cellTextPaint = [this](QPainter &g, int row, int column, int x, int y) {
        return lbYrPRT_CellTextPaint(g, row, column, x, y);
    };
    on(EditField1).mouseDown = [this](int x, int y) { return EditField1_MouseDown(x, y); };
    on(EditField2).mouseDown = [this](int x, int y) { return EditField2_MouseDown(x, y); };
    on(EditField3).mouseDown = [this](int x, int y) { return EditField3_MouseDown(x, y); };
    on(EditField4).mouseDown = [this](int x, int y) { return EditField4_MouseDown(x, y); };
    on(stEditData).mouseDown = [this](int x, int y) { return stEditData_MouseDown(x, y); };
    connect(GraphCanvasprt2, &GraphCanvas::Paint, this, &ssWindow::GraphCanvasprt2_Paint);
    GraphCanvasprt2->FormatValue = [this](double value, bool flag) {
        return GraphCanvasprt2_FormatValue(value, flag);
    };
    GraphCanvasprt2->FormatXvalue = [this](double value, bool flag) {
        return GraphCanvasprt2_FormatXvalue(value, flag);
    };
    on(GraphCanvasprt2).constructContextualMenu = [this](QMenu &base, int x, int y) {
        return GraphCanvasprt2_ConstructContextualMenu(base, x, y);
    };
    on(GraphCanvasprt2).contextualMenuAction = [this](QAction *item) {
        return GraphCanvasprt2_ContextualMenuAction(item);
    };
    connect(GraphCanvasprt1, &GraphCanvas::Paint, this, &ssWindow::GraphCanvasprt1_Paint);
    GraphCanvasprt1->FormatValue = [this](double value, bool flag) {
        return GraphCanvasprt1_FormatValue(value, flag);
    };
    GraphCanvasprt1->FormatXvalue = [this](double value, bool flag) {
        return GraphCanvasprt1_FormatXvalue(value, flag);
    };
    on(GraphCanvasprt1).constructContextualMenu = [this](QMenu &base, int x, int y) {
        return GraphCanvasprt1_ConstructContextualMenu(base, x, y);
    };
    on(GraphCanvasprt1).contextualMenuAction = [this](QAction *item) {
        return GraphCanvasprt1_ContextualMenuAction(item);
    };

    // Data Graphs
    connect(GraphCanvas1, &GraphCanvas::Paint, this, &ssWindow::GraphCanvas1_Paint);
    GraphCanvas1->FormatValue = [this](double value, bool flag) {
        return GraphCanvas1_FormatValue(value, flag);
    };
    GraphCanvas1->FormatXvalue = [this](double value, bool flag) {
        return GraphCanvas1_FormatXvalue(value, flag);
    };
    on(GraphCanvas1).constructContextualMenu = [this](QMenu &base, int x, int y) {
        return GraphCanvas1_ConstructContextualMenu(base, x, y);
    };
    on(GraphCanvas1).contextualMenuAction = [this](QAction *item) {
        return GraphCanvas1_ContextualMenuAction(item);
    };
    series->cellTextPaint = [this](QPainter &g, int row, int column, int x, int y) {
        return series_CellTextPaint(g, row, column, x, y);
    };
    series->cellAction = [this](int row, int column) { series_CellAction(row, column); };
    series->doubleClick = [this] { series_DoubleClick(); };
    series->cellClick = [this](int row, int column, int x, int y) {
        return series_CellClick(row, column, x, y);
    };
    series->change = [this] { series_Change(); };
    on(GraphInfo).paint = [this](QPainter &g) { GraphInfo_Paint(g); };
    ChartListbox->cellClick = [this](int row, int column, int x, int y) {
        return ChartListbox_CellClick(row, column, x, y);
    };

    // Reports
    connect(bbPrintReports, &QAbstractButton::clicked, this, &ssWindow::bbPrintReports_Action);
    on(Canvas1).mouseDown = [this](int x, int y) { return Canvas1_MouseDown(x, y); };
    connect(BevelButton2, &QAbstractButton::clicked, this, &ssWindow::BevelButton2_Action);
    on(Canvas2).mouseDown = [this](int x, int y) { return Canvas2_MouseDown(x, y); };
    connect(BevelButton3, &QAbstractButton::clicked, this, &ssWindow::BevelButton3_Action);
    on(Canvas3).mouseDown = [this](int x, int y) { return Canvas3_MouseDown(x, y); };
    on(Canvas4).mouseDown = [this](int x, int y) { return Canvas4_MouseDown(x, y); };
    connect(BevelButton4, &QAbstractButton::clicked, this, &ssWindow::BevelButton4_Action);
    on(Canvas5).mouseDown = [this](int x, int y) { return Canvas5_MouseDown(x, y); };
    connect(BevelButton5, &QAbstractButton::clicked, this, &ssWindow::BevelButton5_Action);
    on(Canvas6).mouseDown = [this](int x, int y) { return Canvas6_MouseDown(x, y); };

    // Position
    lbPosition->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return lbPosition_CellBackgroundPaint(g, row, column);
    };
    lbPosition->cellTextPaint = [this](QPainter &g, int row, int column, int x, int y) {
        return lbPosition_CellTextPaint(g, row, column, x, y);
    };
    lbPosition->sortColumn = [this](int column) { return lbPosition_SortColumn(column); };
    lbPosition->cellAction = [this](int row, int column) { lbPosition_CellAction(row, column); };
    lbPosition->cellKeyDown = [this](int row, int column, const QString &key) { return lbPosition_CellKeyDown(row, column, key); };

    // Extended Data
    lbPRTdata->cellAction = [this](int row, int column) { lbPRTdata_CellAction(row, column); };
    lbPRTdata->sortColumn = [this](int column) { return lbPRTdata_SortColumn(column); };
    lbPRTdata->cellKeyDown = [this](int row, int column, const QString &key) {
        return lbPRTdata_CellKeyDown(row, column, key);
    };
    lbPRTdata->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return lbPRTdata_CellBackgroundPaint(g, row, column);
    };
    connect(BevelButton1, &QAbstractButton::clicked, this, &ssWindow::BevelButton1_Action);
    lbExtended->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return lbExtended_CellBackgroundPaint(g, row, column);
    };
    lbExtended->sortColumn = [this](int column) { return lbExtended_SortColumn(column); };
    lbExtended->cellKeyDown = [this](int row, int column, const QString &key) {
        return lbExtended_CellKeyDown(row, column, key);
    };
    lbExtended->cellAction = [this](int row, int column) { lbExtended_CellAction(row, column); };
    lbmonthly->sortColumn = [this](int column) { return lbmonthly_SortColumn(column); };
    lbmonthly->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return lbmonthly_CellBackgroundPaint(g, row, column);
    };
    lbmonthly->cellAction = [this](int row, int column) { lbmonthly_CellAction(row, column); };
    lbmonthly->cellKeyDown = [this](int row, int column, const QString &key) { return lbmonthly_CellKeyDown(row, column, key); };

    // MRV Score
    lbMRVscore->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return lbMRVscore_CellBackgroundPaint(g, row, column);
    };
    lbMRVscore->cellTextPaint = [this](QPainter &g, int row, int column, int x, int y) {
        return lbMRVscore_CellTextPaint(g, row, column, x, y);
    };
    lbMRVscore->cellClick = [this](int row, int column, int x, int y) {
        return lbMRVscore_CellClick(row, column, x, y);
    };

    // the window
    connect(TabPanel1, &QTabWidget::currentChanged, this, &ssWindow::TabPanel1_Change);
    lbLastQuarter->sortColumn = [this](int column) { return lbLastQuarter_SortColumn(column); };
    values->cellKeyDown = [this](int row, int column, const QString &key) {
        return values_CellKeyDown(row, column, key);
    };
    values->cellAction = [this](int row, int column) { values_CellAction(row, column); };
    values->cellClick = [this](int row, int column, int x, int y) {
        return values_CellClick(row, column, x, y);
    };
    values->doubleClick = [this] { values_DoubleClick(); };
    seriesprt2->cellTextPaint = [this](QPainter &g, int row, int column, int x, int y) {
        return seriesprt2_CellTextPaint(g, row, column, x, y);
    };
    seriesprt2->cellAction = [this](int row, int column) { seriesprt2_CellAction(row, column); };
    seriesprt2->doubleClick = [this] { seriesprt2_DoubleClick(); };
    seriesprt2->cellClick = [this](int row, int column, int x, int y) {
        return seriesprt2_CellClick(row, column, x, y);
    };
    seriesprt2->change = [this] { seriesprt2_Change(); };
    valuesprt2->cellKeyDown = [this](int row, int column, const QString &key) {
        return valuesprt2_CellKeyDown(row, column, key);
    };
    valuesprt2->cellAction = [this](int row, int column) { valuesprt2_CellAction(row, column); };
    valuesprt2->cellClick = [this](int row, int column, int x, int y) {
        return valuesprt2_CellClick(row, column, x, y);
    };
    valuesprt2->doubleClick = [this] { valuesprt2_DoubleClick(); };
    on(SmallGraph).paint = [this](QPainter &g) { SmallGraph_Paint(g); };
    on(SmallGraph).mouseDown = [this](int x, int y) { return SmallGraph_MouseDown(x, y); };
    on(SmallGraph).mouseMove = [this](int x, int y) { SmallGraph_MouseMove(x, y); };
    on(SmallGraph).mouseExit = [this] { SmallGraph_MouseExit(); };
    connect(pbFreeData, &QAbstractButton::clicked, this, &ssWindow::pbFreeData_Action);
    connect(HTTPquote, &HttpChannel::pageReceived, this, &ssWindow::HTTPquote_PageReceived);
    connect(HTTPquote, &HttpChannel::failed, this, [this](const QUrl &, QNetworkReply::NetworkError error) {
        HTTPquote_Error(int(error));
    });
    connect(HTTPannounce, &HttpChannel::pageReceived, this, &ssWindow::HTTPannounce_PageReceived);
    connect(HTTPSocket4, &HttpChannel::pageReceived, this, &ssWindow::HTTPSocket4_PageReceived);
    connect(HTTPDATA, &HttpChannel::pageReceived, this, &ssWindow::HTTPDATA_PageReceived);
    connect(HistoricalQuotes, &HttpChannel::pageReceived, this, &ssWindow::HistoricalQuotes_PageReceived);
    connect(HTTPDescription, &HttpChannel::pageReceived, this, [this](const QUrl &url, int status, const HttpChannel::Headers &, const QByteArray &content) {
        HTTPDescription_ContentReceived(url, status, content);
    });
    connect(HTTPAnalyst, &HttpChannel::pageReceived, this, &ssWindow::HTTPAnalyst_PageReceived);
    connect(HttpStockData, &HttpChannel::pageReceived, this, &ssWindow::HttpStockData_PageReceived);
    connect(HTTPauSocket, &HttpChannel::pageReceived, this, &ssWindow::HTTPauSocket_PageReceived);
    connect(HTTPDATABal, &HttpChannel::pageReceived, this, &ssWindow::HTTPDATABal_PageReceived);
    connect(HTTPDATAdiv, &HttpChannel::pageReceived, this, &ssWindow::HTTPDATAdiv_PageReceived);
    connect(HTTPDATAcurrent, &HttpChannel::pageReceived, this, &ssWindow::HTTPDATAcurrent_PageReceived);
    connect(HTTPguru, &HttpChannel::pageReceived, this, &ssWindow::HTTPguru_PageReceived);
    connect(HTTPQUANDL, &HttpChannel::pageReceived, this, &ssWindow::HTTPQUANDL_PageReceived);
    connect(HTTPQUANDLlow, &HttpChannel::pageReceived, this, &ssWindow::HTTPQUANDLlow_PageReceived);
    connect(HTTPQUANDLGOOGHigh, &HttpChannel::pageReceived, this, &ssWindow::HTTPQUANDLGOOGHigh_PageReceived);
    connect(HTTPQUANDLGOOGlow, &HttpChannel::pageReceived, this, &ssWindow::HTTPQUANDLGOOGlow_PageReceived);
    connect(AUstocks, &HttpChannel::pageReceived, this, &ssWindow::AUstocks_PageReceived);
    connect(AUstocksProcess, &HttpChannel::pageReceived, this, &ssWindow::AUstocksProcess_PageReceived);
    connect(AUstockPrices, &HttpChannel::pageReceived, this, &ssWindow::AUstockPrices_PageReceived);
    connect(TimerForWindow, &QTimer::timeout, this, &ssWindow::TimerForWindow_Action);
    connect(TimerProgressWheel, &QTimer::timeout, this, &ssWindow::TimerProgressWheel_Action);
    connect(GetDescription, &QTimer::timeout, this, &ssWindow::GetDescription_Action);
    connect(TimerProgressWheel2, &QTimer::timeout, this, &ssWindow::TimerProgressWheel2_Action);
    connect(TimerProgressWheelAU, &QTimer::timeout, this, &ssWindow::TimerProgressWheelAU_Action);
}

// Each control's Open event, once, in the order the form made the controls.
void ssWindow::openControls()
{
    lbQTRdata_Open();
    lbAnnualData_Open();
    efPreparer_Open();
    pmExchange_Open();
    pmDataSource_Open();
    pbFetchSSG_Open();
    efSector_Open();
    stDate_Open();
    plotCanv_Open();
    Data_Open();
    stACEestimate_Open();
    ssGrid_Open();
    lbSection2_Open();
    efAveLowPE_Open();
    efLowPrice_Open();
    efHighPrice_Open();
    efAveHighPE_Open();
    lbQtrPRT_Open();
    lbYrPRT_Open();
    lbPRTdata_Open();
    lbExtended_Open();
    lbLastQuarter_Open();
    pbFreeData_Open();
    lbMRVscore_Open();
    stEPSlegend_Open();
    stSaleslegend_Open();
    Matchlist_Open();
    lbPosition_Open();
    lbmonthly_Open();
}
