#pragma once

#include "graph/GraphPreparation.h"
#include "graph/SSGgraph.h"
#include "graph/SemiLogPass.h"
#include "study/StudyDocument.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

struct AppSettings;
class ArrayRadioButton;
class QAction;
class QLineEdit;
class QMenu;
class QPainter;

namespace Ui {
class GraphPage;
}

// The Graph page: the semi-log graph of the document's series with its trends and projections,
// the growth estimates, the scale buttons and the projection options. What the user does here is
// written into the document; the graph's figures are core's, found from the document. The
// worksheet that follows a change is the window's: the page says what changed.
class GraphPageView : public QWidget {
    Q_OBJECT

public:
    GraphPageView(study::StudyDocument &document, const AppSettings &settings, QWidget *parent = nullptr);
    ~GraphPageView() override;

    // The canvas, the hidden grid and the legend, as the form opens its controls.
    void open();
    // The page comes to the front: the legend in the preference colours and the keyboard on the
    // sales estimate.
    void showLegend();
    void takeFocus();
    // The company and ticker over the graph, once the study has a company name.
    void showTitle();
    // The study's graph, its hidden data grid and its title, as the page shows them in front.
    void showStudy();
    // Some year has a nonzero EPS: without one there is nothing to draw.
    bool hasEps() const;
    // The hidden graph-data grid, from the document's series.
    void showGraphData();

    // The study has a last fiscal year and at least `fewest` years with EPS.
    bool showsGraph(int fewest) const;
    // The years left out as lines 114-123 flag them.
    void reloadYearsLeftOut();
    // Refills the graph's series, draws it, shows it and checks the projection option in use.
    void draw();
    // Another study is shown: the last drawing goes.
    void forgetGraph();
    // Draws the graph anew for a printout, when the study has one to show.
    void drawForPrintout();
    // Puts what the graph finds into the study and the page's labels.
    void takeGraphFigures();
    // The page's labels of what the study's graph found.
    void showGraphFigures();

    // The growth estimates as the study holds them; the EPS estimate as found elsewhere.
    void showEstimates();
    void showSalesEstimate();
    void showEpsEstimate(const QString &percent);
    // The labels under the graph that other pages find: the preferred procedure's and its growth
    // rate (each hidden without one), the sustainable growth, the analysts' estimate and the strength.
    void showPreferred(const std::optional<QString> &label);
    void showPreferredRate(const std::optional<QString> &label);
    void showSustainableGrowth(const QString &text);
    void setAceEstimate(const QString &label);
    void showAceEstimate(bool shown);
    void showStrengthRating(const QString &label);
    // Clears the estimates and hides the labels only some studies fill.
    void clearStudyFields();
    // The quarterly projections can be chosen only with quarters after the fiscal year.
    void enableQuarterProjections(bool enabled);

    // The members of the projection option array, by index; nullptr for an index without one.
    ArrayRadioButton *rbprojection(int index) const;
    QList<ArrayRadioButton *> rbprojectionMembers() const;

    // The graph menu's scale and cycle commands, and the checks that enable them.
    void expandChart();
    void contractChart();
    bool canContractChart() const;
    void scalePretax(bool up);
    void scaleSales(bool up);
    void scaleCashFlow(bool up);

    // The graph: its last drawing and series, the canvas's backdrop, the year-label zones and the
    // value range of the last drawing.
    const SSGgraph &graph() const { return m_plot; }
    const QImage &picture() const { return m_picture; }
    const semilog::ClickZones &yearLabelZones() const { return m_yearZones; }
    const semilog::Scales &range() const { return m_range; }
    // What a drawing of the graph reads, for a canvas or page of that size.
    semilog::PassInput drawingInput(int width, int height) const;
    // The last drawing at the canvas's size in pixels, unscaled, for a printout; null before any.
    QImage printedPicture() const;
    // The canvas's size and a point on it in the graph's units.
    QSize canvasSize() const;
    QPoint graphPoint(int x, int y) const;
    // A press on the canvas at (x, y): a year label leaves its year out or takes it back in.
    void canvasPressed(int x, int y);
    // The labels the printouts carry as the page shows them.
    QString estimatedSalesLabel() const;
    QString estimatedEpsLabel() const;
    QString aceEstimateLabel() const;
    QString historicalSales() const;
    QString historicalEps() const;
    void showHistorical(const QString &sales, const QString &eps);

signals:
    // The graph's figures and projection went into the study.
    void figuresTaken();
    // A year label was clicked: the year goes out of the graph or back in.
    void yearClicked(int year);
    // A projection option was chosen; the document already holds it.
    void projectionChosen(int index);
    // The sales estimate was entered into the study: the preferred procedure follows.
    void salesEstimateEntered();
    // The EPS estimate was entered (Return, Enter or leaving it): the title shows the change and
    // sections 4 and 5 follow.
    void epsEstimateEntered();
    // A key other than Tab, Return or Enter in the EPS estimate.
    void epsEstimateTyped();
    // The preferred-procedure label was clicked.
    void preferredAsked();

private:
    using GraphScales = study::StudyDocument::GraphScales;
    void fillPlot();
    void plotSemiLog();
    void refreshCanvas();
    void hotzones();
    void rescale(const std::function<void(GraphScales &)> &change);
    void connectControls();
    void connectScaleButtons();
    void paintCanvas(QPainter &g);
    void canvasMoved(int x, int y);
    void copyGraph();
    void projectionAction(ArrayRadioButton *member);
    static QString takeEstimate(QLineEdit *field);
    void salesEstimateLostFocus();
    bool salesEstimateKeyDown(const QString &key);
    void epsEstimateLostFocus();
    bool epsEstimateKeyDown(const QString &key);

    study::StudyDocument &m_document;
    const AppSettings &m_settings;
    const std::unique_ptr<Ui::GraphPage> m_ui;
    SSGgraph m_plot;
    bool m_drawing = false;
    bool m_followQueued = false;
    QImage m_picture;                // the canvas's backdrop, as last drawn
    semilog::ClickZones m_yearZones; // the label zones of fiscal years 1 to 10
    semilog::Scales m_range;         // the value range and scales of the last drawing
};
