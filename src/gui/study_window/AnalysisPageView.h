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

// The Analysis page: worksheet sections 2 to 5. It shows what core computes from the document
// and writes what the user types or chooses here (the section-4 figures, the low price chosen,
// the average payout, the P/E values and years left out) into the document, with which section-4
// figures the user typed over and the weighted averages in force. What the window must do after an
// edit, the page signals.
class AnalysisPageView : public QWidget {
    Q_OBJECT

public:
    explicit AnalysisPageView(study::StudyDocument &document, QWidget *parent = nullptr);
    ~AnalysisPageView() override;

    // The EPS growth estimate the Graph page shows, which sections 4 and 5 read.
    void setEpsEstimate(std::function<QString()> estimate);

    // The grids and section-4 fields, as the form opens its controls.
    void open();
    // The page comes to the front, or the window does.
    void takeFocus();
    void windowActivated();
    // The P/E history drawn anew: its colours follow the values left out.
    void repaintHistory();

    // Sections 2 and 3 from the document, then sections 4 and 5: each refill also writes the
    // lines it computes. A field set here raises its change handler at once, so the
    // recomputations nest as typing does.
    void fillSection2();
    void fillSection3();
    void completeSection3();
    // Sections 4 and 5 as the document holds them, changing nothing.
    void showAnalysis();
    // Lines 111 and 112 into the average P/E fields, when they hold a value.
    void showStoredAverages();
    // The projected EPS shown, as loaded or projected; `typed` marks it typed over.
    void showProjectedEps(const QString &eps, bool typed = false);
    // The computed P/E averages into the average P/E fields, over what was typed there.
    void showComputedAverages();
    // The EPS growth estimate was typed: the projected EPS is no longer one typed over.
    void projectedEpsFollowsEstimate();
    // The years and P/E values left out as the study's lines (114-123, 252) flag them.
    void showValuesLeftOut(const study::AnnualFill &fill);
    // Year `year` (1 to 10) went out of the worksheet or back in: its row and the averages follow.
    void showYearLeftOut(int year, bool leftOut);
    // The weighted P/E averages in place of the plain ones, or the plain ones back.
    void showWeightedAverages(bool weighted);
    // The zoning's note under section 4; empty clears it.
    void showZoningNote(const QString &note);
    // The zoning line, until the zones are next shown.
    void clearZoningLine();
    // Another study: the section-4 entries, the zones and the weighting of the one shown before go.
    void clearStudyFields();

    // What the fields hold, into the document; and the document's entries and sections 4 and 5
    // back into the fields and labels.
    void enterAnalysis();
    void showAnalysisEntries();
    // Commits a payout typed into the open pop-over, as its Return does; false when `field` is
    // not the pop-over's.
    bool commitPayout(QWidget *field);
    // Fetch Data: the dividend support of the study shown before goes.
    void clearDividendSupport();
    // The 52-week range as typed on the Company Data page.
    void showYearHigh(const QString &high);
    void showYearLow(const QString &low);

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
    // A P/E value was left out or taken back in: line 252 holds it.
    void peValueClicked();
    // An edit the title shows.
    void studyChanged();
    // The EPS growth the projected EPS implies, percent, for the Graph page.
    void epsEstimateFound(const QString &percent);
    // Section 2's sustainable growth, for the Graph page.
    void sustainableGrowthFound(const QString &text);

private:
    void connectControls();
    void showPeMarks();
    void aveHighPE();
    void aveLowPE();
    void avePERatio();
    // The P/E average the page takes as computed: the weighted one while its label shows it, else
    // the document's.
    QString computedAverage(bool high) const;
    worksheet::PeAverage shownAverage(bool high) const;
    void showFigures(const worksheet::Analysis &a);
    void clearZones();
    // Marks a section-4 figure typed over the computed one, or no longer.
    void markTypedOver(bool study::StudyDocument::TypedOver::*figure, bool typed);
    // The average P/E fields red where they are marked typed over.
    void showAverageMarks();
    // The weighted average shown on one side, or none: the plain one is back.
    void dropWeighted(bool high);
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
    bool efAvePayout_KeyDown(const QString &key);
    void efAvePayout_LostFocus();

    study::StudyDocument &m_document;
    const std::unique_ptr<Ui::AnalysisPage> m_ui;
    std::function<QString()> m_epsEstimate;
    bool m_pointerOverGrid = false;
    QString m_payoutOpenedWith;
    bool m_payoutOpen = false;
};
