#include "comparison/CARwindow.h"

#include "app/GuiApplication.h"
#include "comparison/ComparisonTable.h"
#include "controls/FixedColours.h"
#include "controls/WindowPlacement.h"
#include "dialogs/FormFonts.h"
#include "dialogs/PrefsWindow.h"
#include "dialogs/Printing.h"
#include "menus/MenuBar.h"
#include "menus/Toolbar.h"
#include "printing/ListBoxPrinter.h"
#include "resources/ProjectPictures.h"
#include "settings/Settings.h"
#include "text/NumberText.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kStudyColumns = comparison::kStudies;
// Rows at or below the last criterion carry marks and cell borders.
constexpr int kTableRows = comparison::kLastCriterionRow + 1;

QColor colourOf(Rgb rgb)
{
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

bool boldCell(int row, int column)
{
    return row == 1 || row == 7 || row == 12 || row == 17 || (row == 35 && column == 0);
}

} // namespace

CARwindow::CARwindow(QWidget *parent) : QMainWindow(parent)
{
    setupUi(this);
    // The form's sizes are the table's: the menu bar and toolbar keep the desktop's, as on every window.
    fitFormFonts(centralWidget());
    setMenuBar(new MenuBar(menus::Menu(), this));
    CARtoolbar1 = new CARtoolbar(this);
    CARtoolbar1->setObjectName(QStringLiteral("CARtoolbar1"));
    CARtoolbar1->setMovable(false);
    addToolBar(CARtoolbar1);
    connect(CARtoolbar1, &QToolBar::actionTriggered, this, &CARwindow::CARtoolbar1_Action);

    // The list selects no rows (the form says so): the clicked cell shows as the band painted here.
    lbCAR->cellClick = [this](int row, int column, int, int) { return lbCAR_CellClick(row, column); };
    lbCAR->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return lbCAR_CellBackgroundPaint(g, row, column);
    };
    lbCAR->cellTextPaint = [this](QPainter &g, int row, int column, int, int) {
        return lbCAR_CellTextPaint(g, row, column);
    };
    lbCAR->sortColumn = [](int) { return true; };
    // Its cells are painted white or in the comparison colour, whatever the desktop's theme.
    fixColours(lbCAR);

    lbCAR_Open();
    Event_Open();
}

void CARwindow::lbCAR_Open()
{
    for (int column = 1; column <= kStudyColumns; ++column) {
        lbCAR->setColumnAlignment(column, FormList::AlignCenter);
        lbCAR->setColumnEditable(column, true);
    }
    // Management ownership is typed in any column and either mode.
    for (int column = 0; column <= kStudyColumns; ++column)
        lbCAR->setCellEditable(comparison::kManagementRow, column, true);
}

void CARwindow::Event_Open()
{
    MyColor = colourOf(guiApp() && guiApp()->settings().CARcolor != 0 ? guiApp()->settings().CARcolor
                                                                      : kDefaultComparisonColor);
    QSize content(800, 580);
    const settings::WindowSize remembered = guiApp() ? guiApp()->rememberedWindowSize() : settings::WindowSize{};
    if (remembered.width > 0 && remembered.height > 0) {
        const QSize fitted = settings::fittedWindowSize(remembered, content, screen()->availableGeometry().size());
        if (fitted.isValid())
            content = fitted;
    }
    // The size is the table's; the menu bar and toolbar come on top.
    resize(content + (minimumSizeHint() - centralWidget()->minimumSize()));
    // Made as the library window opens it, while that window is still the active one.
    fitToScreen(this, centralWidget(), QSize(800, 580));
    centreOnOpener(this);
}

void CARwindow::FillTable()
{
    numpages = 1;
    const int studies = std::min(Filecount, std::min(int(ssgdata.size()), kStudyColumns));
    for (int k = 0; k < studies; ++k) {
        const int c = k + 1;
        const comparison::StudyColumn column = comparison::studyColumn(ssgdata[k]);
        lbCAR->horizontalHeaderItem(c)->setText(column.heading);
        for (int row = 0; row < comparison::kRows; ++row) {
            if (!column.cells[size_t(row)].isEmpty())
                lbCAR->setCell(row, c, column.cells[size_t(row)]);
        }
    }
    CompareCells();
}

void CARwindow::CompareCells()
{
    // Only the columns that hold a study take part.
    const int studies = std::min(Filecount, kStudyColumns);
    std::vector<std::array<QString, comparison::kRows>> columns(size_t(std::max(studies, 0)));
    for (int k = 0; k < studies; ++k) {
        for (int row = 0; row < comparison::kRows; ++row)
            columns[size_t(k)][size_t(row)] = lbCAR->cell(row, k + 1);
    }
    const comparison::Marks marks = comparison::bestValues(columns);
    for (int k = 0; k < studies; ++k) {
        for (int row = 0; row < comparison::kRows; ++row) {
            if (marks[size_t(k)][size_t(row)])
                lbCAR->setCellTag(row, k + 1, true);
        }
    }
}

QColor CARwindow::getcellcolor(int row, int column) const
{
    // The report's lines read a fourteenth column that the list does not have, so they print grey.
    const QString wide = lbCAR->cell(row, 14);
    if (wide.isEmpty())
        return QColor(0x55, 0x55, 0x55);
    return text::sameWord(lbCAR->cellTag(row, column).toString(), u"Red") ? QColor(255, 0, 0) : QColor(0, 0, 0);
}

bool CARwindow::lbCAR_CellClick(int row, int column)
{
    if (row == comparison::kManagementRow) {
        lbCAR->setCurrentCell(row, column);
        lbCAR->editItem(lbCAR->item(row, column));
    }
    clickedrow = row;
    ClickedColumn = column;
    if (HighlightCells)
        lbCAR->setCellTag(row, column, !lbCAR->cellTag(row, column).toBool());
    isSelected = true;
    lbCAR->viewport()->update();
    return false;
}

bool CARwindow::lbCAR_CellBackgroundPaint(QPainter &g, int row, int column)
{
    const int width = lbCAR->columnWidth(column);
    const int height = lbCAR->rowHeight(row);
    if (isSelected) {
        const bool clicked = row == clickedrow && column == ClickedColumn;
        g.fillRect(0, 0, width, lbCAR->fontMetrics().height(),
                   clicked ? QApplication::palette().color(QPalette::Highlight) : QColor(Qt::white));
    }
    if (row < kTableRows && lbCAR->cellTag(row, column).toBool()) {
        g.fillRect(0, 0, width, height, MyColor);
        g.setPen(QPen(Qt::black, 2));
        g.drawRect(QRectF(1, 1, width - 2, height - 2));
    }
    return true;
}

bool CARwindow::lbCAR_CellTextPaint(QPainter &g, int row, int column)
{
    QFont font = g.font();
    font.setBold(boldCell(row, column));
    g.setFont(font);
    g.setPen(Qt::black);
    if (row == 0) {
        // The first row's texts are small and centred.
        font.setPointSizeF(font.pointSizeF() * 9 / kListTextSize);
        g.setFont(font);
        g.drawText(QRect(0, 0, lbCAR->columnWidth(column), lbCAR->rowHeight(row)), Qt::AlignCenter,
                   lbCAR->cell(row, column));
        return true;
    }
    return false;
}

void CARwindow::setCaptionsEditable(bool editable)
{
    for (int column = 0; column <= 3; ++column)
        lbCAR->setColumnEditable(column, editable);
}

void CARwindow::CARtoolbar1_Action(QAction *item)
{
    const QString name = item->objectName();
    if (text::sameWord(name, u"EditButton")) {
        CARtoolbar1->item(0)->setIcon(projectIcon(QStringLiteral("pencil_off")));
        CARtoolbar1->item(1)->setIcon(projectIcon(QStringLiteral("paintbucket_on")));
        setCaptionsEditable(true);
        HighlightCells = false;
    } else if (text::sameWord(name, u"PaintButton")) {
        CARtoolbar1->item(0)->setIcon(projectIcon(QStringLiteral("pencil_on")));
        CARtoolbar1->item(1)->setIcon(projectIcon(QStringLiteral("paintbucket_off")));
        setCaptionsEditable(false);
        HighlightCells = true;
    } else if (text::sameWord(name, u"PrintButton")) {
        print();
    }
}

bool CARwindow::answerMenuItem(const QString &itemName, MenuRequest request)
{
    static const MenuAction<CARwindow> actions[] = {
        {"FileClose", &CARwindow::_FileClose_Action},         {"FilePageSetup", &CARwindow::_FilePageSetup_Action},
        {"FilePrintPage", &CARwindow::_FilePrintPage_Action}, {"Preferences", &CARwindow::_Preferences_Action},
        {"ViewShowKey", &CARwindow::_ViewShowKey_Action},
    };
    return answerMenu(this, actions, itemName, request);
}

void CARwindow::Event_EnableMenuItems(MenuBar &bar)
{
    bar.enable(QStringLiteral("FilePageSetup"));
    bar.enable(QStringLiteral("FilePrintPage"));
    // The library window's commands, which neither this window nor the application answers.
    for (const char *name :
         {"NewPortfolio", "FileExportDatabase", "EditReorder", "HelpStockQuote", "HelpEmailQuolmSoftware"})
        bar.enable(QLatin1String(name), false);
}

bool CARwindow::_FileClose_Action()
{
    close();
    return true;
}

// The commands below are answered here alone: the application's own Page Setup and Preferences
// would act a second time.
bool CARwindow::_FilePageSetup_Action()
{
    setUpPages(this, PrinterSettings);
    return true;
}

bool CARwindow::_FilePrintPage_Action()
{
    print();
    return true;
}

bool CARwindow::_Preferences_Action()
{
    auto *window = new PrefsWindow;
    window->show();
    return true;
}

// Leaves a band above the list, or takes it back; the list's bottom edge stays 573 below the
// window's top. The menu bar this window shows has no such item: it is answered by name only.
bool CARwindow::_ViewShowKey_Action()
{
    const bool band = lbCAR->height() == 565;
    const int top = band ? 25 : 8;
    const int height = band ? 548 : 565;
    lbCARedges->setContentsMargins(0, top, 0, std::max(0, centralWidget()->height() - top - height));
    lbCARedges->activate();
    return false;
}

void CARwindow::print()
{
    // What is being typed into a cell belongs to the printout.
    lbCAR->commitEdit();
    printPages(this, PrinterSettings, [this](PageSurface &surface) {
        ListBoxPrinter::PrintListBox(surface, FormListPrint(*lbCAR, QStringLiteral("Arial"), kListTextSize), 65, false,
                                     QStringLiteral("100%"), 0, -1);
    });
}
