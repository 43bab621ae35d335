#pragma once

#include "study/StudyDocument.h"
#include "study/StudyGrids.h"

#include <QWidget>

#include <functional>
#include <memory>

class ArrayRadioButton;
class QLineEdit;
class QPainter;

namespace Ui {
class AnalysisPage;
}

// The Analysis page: worksheet sections 2 to 5. It shows what the document works out, quietly,
// and writes what the user types or chooses here (the section-4 figures, the low price chosen,
// the average payout, the P/E values and years left out) into the document, with which section-4
// figures the user typed over. What the window must do after an edit, the page signals.
class AnalysisPageView : public QWidget {
    Q_OBJECT

public:
    explicit AnalysisPageView(study::StudyDocument &document, QWidget *parent = nullptr);
    ~AnalysisPageView() override;

    // The grids' columns and the average low P/E, as the form opens its controls.
    void open();
    // A field's change handler, which the field's own showing leaves alone while it runs.
    void onTextChange(QLineEdit *field, void (AnalysisPageView::*handler)());
    void onTextEdited(QLineEdit *field, const std::function<void()> &handler);
    // The page comes to the front, or the window does.
    void takeFocus();
    void windowActivated();
    // The P/E history drawn anew: its colours follow the values left out.
    void repaintHistory();
    // The zoning's note under section 4; empty clears it.
    void showZoningNote(const QString &note);
    // Another study: nothing typed into the fields of the one shown before stays.
    void clearStudyFields();
    // Commits a payout typed into the open pop-over, as its Return does; false when `field` is
    // not the pop-over's.
    bool commitPayout(QWidget *field);
    // Fetch Data: the dividend support of the study shown before goes.
    void clearDividendSupport();

    // The members of the low-price choice, by index (1 to 5); nullptr for an index without one.
    ArrayRadioButton *RadioButton1(int index) const;
    QList<ArrayRadioButton *> RadioButton1Members() const;
    // The fields that take only numbers, and the rules under the upside analysis's labels.
    QList<QLineEdit *> numberFields() const;
    QList<QWidget *> labelRules() const;
    // The P/E history grid's and section-2 list's text colours, as their paint asks for them.
    bool ssGrid_CellTextPaint(QPainter &g, int row, int column, int x, int y);
    bool lbSection2_CellTextPaint(QPainter &g, int row, int column, int x, int y);

signals:
    // A year of the grid or the section-2 headings was clicked: it goes out or back in.
    void yearClicked(int year);
    // A P/E value was left out or taken back in, or another cell of the grid clicked: line 252
    // holds the marks.
    void peValueClicked();
    // The EPS growth the projected EPS implies, percent, for the Graph page.
    void epsEstimateFound(const QString &percent);
    // Section 2's sustainable growth, for the Graph page.
    void sustainableGrowthFound(const QString &text);

private:
    void connectControls();
    // The study as the document holds it: sections 2 to 5, the figures in use and their marks.
    void showStudy();
    void showSection2();
    void showSection3();
    void showFigures(const worksheet::Analysis &a);
    // Sections 4 and 5 worked out from what was entered.
    void complete();
    // An average typed into its field, entered: the computed one typed back shows black again
    // where all five values count.
    void enterAverage(bool high, const QString &typed);
    void enterLowPrice(const QString &price);
    void showQuietly(QLineEdit *field, const QString &text) const;
    // The field's text formatted by `pattern`, into the field and returned.
    QString reformat(QLineEdit *field, QStringView pattern);
    void showPayoutPopover();
    void closePayoutPopover(bool restore);
    void repaintPage();

    bool ssGrid_CellClick(int row, int column, int x, int y);
    bool lbSection2_SortColumn(int column);
    void ssGrid_MouseEnter();
    void ssGrid_MouseExit();
    void ssGrid_MouseMove(int x, int y);
    void ssGrid_CellTextChange(int row, int column);
    void lbSection2_MouseEnter();
    void lbSection2_MouseExit();
    void lbSection2_MouseMove(int x, int y);
    void Canvas7_Paint(QPainter &g);
    bool efAveLowPE_KeyDown(const QString &key);
    void efAveLowPE_TextChange();
    void efAveLowPE_LostFocus();
    bool efLowEPS_KeyDown(const QString &key);
    void efLowEPS_TextChange();
    void efLowEPS_LostFocus();
    bool efLowPrice_KeyDown(const QString &key);
    void efLowPrice_TextChange();
    void efLowPrice_LostFocus();
    void efCalcLow_TextChange();
    void RadioButton1_Action(ArrayRadioButton *member);
    bool efAveHighPE_KeyDown(const QString &key);
    void efAveHighPE_TextChange();
    void efAveHighPE_LostFocus();
    void efHighPrice_TextChange();
    void efHighPrice_LostFocus();
    bool efProjEPS_KeyDown(const QString &key);
    void efProjEPS_TextChange();
    void efProjEPS_LostFocus();
    void dropProjection();
    bool efAvePayout_KeyDown(const QString &key);
    void efAvePayout_LostFocus();

    study::StudyDocument &m_document;
    const std::unique_ptr<Ui::AnalysisPage> m_ui;
    bool m_pointerOverGrid = false;
    QString m_payoutOpenedWith;
    bool m_payoutOpen = false;
    QLineEdit *m_entering = nullptr;
};
