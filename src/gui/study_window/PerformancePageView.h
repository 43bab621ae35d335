#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

struct AppSettings;
class FormList;
class GraphCanvas;
class QAction;
class QMenu;
class QPainter;

namespace study {
class StudyDocument;
}
namespace Ui {
class PerformancePage;
}

// The Performance page: the quarterly and trailing-four-quarter tables core builds from the
// document's lines, and their two charts in the colours the preferences choose.
class PerformancePageView : public QWidget {
    Q_OBJECT

public:
    PerformancePageView(study::StudyDocument &document, const AppSettings &settings, QWidget *parent = nullptr);
    ~PerformancePageView() override;

    // The tables' set-up, as the form opens its controls.
    void open();
    // Fills both tables from the study's lines.
    void showTables();
    // The latest quarter's period in the quarterly table, as the variant history fill writes it.
    void showLatestPeriod(const QString &period);
    // Draws both charts from the tables.
    void plotCharts();
    // A cell of the quarterly or the trailing table as shown.
    QString quarterlyCell(int row, int column) const;
    QString trailingCell(int row, int column) const;
    // The charts plotted from the tables and drawn afresh at their size.
    QImage quarterlyChart();
    QImage trailingChart();

signals:
    // The note under the tables was clicked: the history is edited on the Extended Data page.
    void editDataAsked();

private:
    struct ChartSeries {
        const char *name;
        int column;
    };
    void plotTable(GraphCanvas *canvas, const QString &title, const FormList *source, const ChartSeries (&series)[4],
                   int lastChangeRow);
    void plotQuarterly();
    void plotTrailing();
    void connectChart(GraphCanvas *canvas);

    study::StudyDocument &m_document;
    const AppSettings &m_settings;
    const std::unique_ptr<Ui::PerformancePage> m_ui;
};
