#pragma once

#include "controls/ElasticWindow.h"
#include "menus/MenuHandler.h"
#include "review/ReviewTable.h"
#include "ui_PARwindow.h"

#include <QVector>

class PARtoolbar;
class PageSurface;
class QAction;
class ReviewModel;

// The portfolio review: one row per study the library window handed over, coloured, sorted and
// printed; the studies are read once and the window changes nothing.
class PARwindow : public ElasticWindow, public MenuHandler, private Ui::PARwindowForm {
    Q_OBJECT

public:
    static constexpr int DesignWidth = 800;
    static constexpr int DesignHeight = 580;

    explicit PARwindow(QWidget *parent = nullptr);
    ~PARwindow() override;

    int Filecount = 0;
    int numpages = 1;
    QString PrinterSettings;
    // While true, the selected rows are drawn without their highlight.
    bool RowToggle = false;
    PARtoolbar *PARtoolbar1 = nullptr;

    // The table of the studies handed over, in their order; once, after the window is shown.
    void FillTable(QVector<review::Row> rows);
    // The rows in the order shown.
    const QVector<review::Row> &rows() const;

    bool answerMenuItem(const QString &itemName, MenuRequest request) override;
    void Event_EnableMenuItems(MenuBar &bar) override;
    bool _FileClose_Action();
    bool _FilePageSetup_Action();
    bool _FilePrintPage_Action();
    bool _HelpEmailQuolmSoftware_Action();
    bool _HelpMRVHelp_Action();
    bool _Preferences_Action();
    bool _ViewShowKey_Action();
    void PARtoolbar1_Action(QAction *item);

    // The print command of the toolbar and the File menu: landscape the first time.
    void printReview();
    // One page's form, then every row with the pages after the first.
    void PrintForm(PageSurface &g);
    void PrintReport(PageSurface &g);

protected:
    void Open() override;
    void Resized() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class KeyLayout { Form, Toolbar, Menu };

    void lbPAR_HeaderPressed(int column);
    void lbPAR_CellClick(int row);
    void pointerOverHeading(int x);
    void applyColumnWidths();
    // Places the list and the key strip as the last key command left them.
    void placeKey();

    ReviewModel *m_model = nullptr;
    int m_sortColumn = -1;
    bool m_descending = false;
    KeyLayout m_keyLayout = KeyLayout::Form;
};
