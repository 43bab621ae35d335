/*
 * Turns presses on buttons and preview pictures into the page's signals and prints nothing itself.
 * Two tables in the constructor pair each control with the signal it raises, so a new printout
 * needs an entry in both, and its button a place in the Tab order.
 */
#include "study_window/ReportsPageView.h"

#include "controls/ButtonKeys.h"
#include "study_window/PageControls.h"

#include "ui_ReportsPage.h"

ReportsPageView::ReportsPageView(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::ReportsPage>())
{
    m_ui->setupUi(this);
    const std::pair<QAbstractButton *, void (ReportsPageView::*)()> buttons[] = {
        {m_ui->bbPrintReports, &ReportsPageView::printFrontAsked},
        {m_ui->BevelButton2, &ReportsPageView::printBackAsked},
        {m_ui->BevelButton3, &ReportsPageView::printBothAsked},
        {m_ui->BevelButton4, &ReportsPageView::printPerformanceAsked},
        {m_ui->BevelButton5, &ReportsPageView::printCompanyDataAsked},
    };
    for (const auto &[button, asked] : buttons) {
        // The second half of each pair is itself a signal, so the click is passed on without a
        // slot between.
        connect(button, &QAbstractButton::clicked, this, asked);
        buttonkeys::reachByTab(button);
    }
    // Tab walks the rows from the top.
    QWidget *rowsDown[] = {m_ui->BevelButton5, m_ui->bbPrintReports, m_ui->BevelButton2, m_ui->BevelButton3,
                           m_ui->BevelButton4};
    // Each step links a button to the one before it, so the array must be in screen order, which
    // differs from the order of the table above.
    for (std::size_t row = 1; row < std::size(rowsDown); ++row)
        setTabOrder(rowsDown[row - 1], rowsDown[row]);
    // The click on a picture is not followed further.
    const std::pair<QWidget *, void (ReportsPageView::*)()> pictures[] = {
        {m_ui->Canvas1, &ReportsPageView::printFrontAsked},
        {m_ui->Canvas2, &ReportsPageView::printBackAsked},
        {m_ui->Canvas3, &ReportsPageView::printBothAsked},
        {m_ui->Canvas4, &ReportsPageView::printBothAsked},
        {m_ui->Canvas5, &ReportsPageView::printPerformanceAsked},
        {m_ui->Canvas6, &ReportsPageView::printCompanyDataAsked},
    };
    for (const auto &[picture, asked] : pictures) {
        // The signal's pointer is captured by value, because the handler runs long after this loop
        // and its table have gone.
        wiring::on(picture).mouseDown = [this, asked](int, int) {
            emit(this->*asked)();
            return false;
        };
    }
}

ReportsPageView::~ReportsPageView() = default;
