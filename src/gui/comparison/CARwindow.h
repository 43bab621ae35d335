#pragma once

#include "menus/MenuHandler.h"
#include "study/StudyLines.h"
#include "ui_CARwindow.h"

#include <QColor>
#include <QMainWindow>
#include <QVector>

#include <array>

class CARtoolbar;
class PageSurface;
class QAction;
class QPainter;

// The "Stock Comparison" window: up to five studies side by side in `lbCAR`, one column a study
// and one row a criterion, the best value of each compared criterion marked. It is filled once,
// from its own copy of the studies' lines; from then on it only answers the user.
class CARwindow : public QMainWindow, public MenuHandler, private Ui::CARwindow {
    Q_OBJECT

public:
    explicit CARwindow(QWidget *parent = nullptr);

    // Handed over by the opener before `FillTable`: the studies' lines, study k in element k.
    QVector<study::StudyLines> ssgdata;
    int Filecount = 0;

    QColor MyColor;
    bool HighlightCells = false;
    bool isSelected = false;
    int clickedrow = -1;
    int ClickedColumn = -1;
    QString PrinterSettings;
    int numpages = 0;
    std::array<int, 20> TT{};
    CARtoolbar *CARtoolbar1 = nullptr;

    // Writes each study's heading and criteria, then marks the best values.
    void FillTable();
    void CompareCells();
    // The text colour of a report line's cell.
    QColor getcellcolor(int row, int column) const;
    // The report page: its fixed form, and the list's rows drawn into it as lines of 18 columns.
    void PrintForm(PageSurface &surface);
    void PrintReport(PageSurface &surface);

    void CARtoolbar1_Action(QAction *item);
    bool answerMenuItem(const QString &itemName, MenuRequest request) override;
    void Event_EnableMenuItems(MenuBar &bar) override;
    bool _FileClose_Action();
    bool _FilePageSetup_Action();
    bool _FilePrintPage_Action();
    bool _Preferences_Action();
    bool _ViewShowKey_Action();

    // The list's text size in the form's points, which the printout scales.
    static constexpr int kListTextSize = 12;

private:
    void lbCAR_Open();
    void Event_Open();
    bool lbCAR_CellClick(int row, int column);
    bool lbCAR_CellBackgroundPaint(QPainter &g, int row, int column);
    bool lbCAR_CellTextPaint(QPainter &g, int row, int column);
    void print();
    void setCaptionsEditable(bool editable);
};
