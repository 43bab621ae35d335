#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

class DataSet;
class FormList;
class QPainter;

namespace study {
class StudyDocument;
}
namespace Ui {
class DataGraphsPage;
}

// The Data Graphs page: the chart chosen in its list, drawn from the document's lines through
// datagraphs, the information panel under it and the series editors. A chart is a picture of the
// study when it was chosen: renames, colours and points typed into it stay in the chart and never
// reach the study. The panel follows the study at every paint.
class DataGraphsPageView : public QWidget {
    Q_OBJECT

public:
    // `values` is the window's hidden value list, which the series list fills and its editor edits.
    DataGraphsPageView(study::StudyDocument &document, FormList *values, QWidget *parent = nullptr);
    ~DataGraphsPageView() override;

    // The series list's set-up, as the form opens its controls.
    void open();
    // Another pair of series and value lists takes the same editors: a selection there lists the
    // set into the window's value list, and its edits change the set the value list shows.
    void editAlso(FormList *seriesList, FormList *valueList);

    // The chart list's clicked row + 1 (0 before any click), the series whose points the value list
    // shows, and the information panel as last painted.
    int chosenChart() const { return m_chart; }
    const std::shared_ptr<DataSet> &shownSeries() const { return m_shownSet; }
    const QImage &infoPanel() const { return m_panel; }
    // The chart as painted now, and the panel, painted first when it never was.
    QImage chartPicture();
    const QImage &panelPicture();
    // Puts the chart on the clipboard; nothing when there is no picture of it yet.
    void copyChart();
    // Another study: the chart, its series and the chart chosen for the one before go, as in a
    // new window.
    void clearStudyFields();

private:
    bool chooseChart(int row);
    void paintPanel(QPainter &out);
    void connectEditors(FormList *seriesList, FormList *valueList);
    bool seriesClick(FormList *list, int row, int column);
    void renameSeries(FormList *list, int row, int column);
    void listPoints(FormList *list);
    void editPoint(FormList *list, int row, int column);

    study::StudyDocument &m_document;
    FormList *const m_values;
    const std::unique_ptr<Ui::DataGraphsPage> m_ui;
    int m_chart = 0;
    std::shared_ptr<DataSet> m_shownSet;
    QImage m_panel;
    QString m_nameBeforeRename; // a series' text as it was clicked, put back when a rename is blank
    int m_clickedRow = 0;       // the value list's cell last clicked, which a double-click opens
    int m_clickedColumn = 0;
};
