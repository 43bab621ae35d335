#pragma once

#include "graph/DataSet.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class GraphNode;
class QPainter;

// The line-chart control: series drawn as coloured lines with round markers, a title, axes with
// tick labels and titles, optional zero lines, a legend, a grey cross-hair under the pointer and
// the label of the point under it. The owner fills it (reset, addSet per series, titles) and asks
// for a repaint; every paint rebuilds the whole chart into a new offscreen picture.
class GraphCanvas : public QWidget {
    Q_OBJECT

public:
    explicit GraphCanvas(QWidget *parent = nullptr);
    ~GraphCanvas() override;

    // The chart as the latest paint drew it, without cross-hair, hover label or the owner's drawing.
    QImage buffer;
    bool PRTgrapher = false; // x labels come from prtlabels instead of the x values
    QStringList prtlabels;   // 17 entries, one per point position
    qint64 tickMarks = 0;    // how many labelled ticks an axis aims at
    qint64 yposition = 0;    // x of the y axis as the latest series left it

    // Texts of tick and point labels; an empty answer (or no function) takes the chart's own format.
    std::function<QString(double value, bool isY)> FormatValue;
    std::function<QString(double value, bool isY)> FormatXvalue;

    void addSet(const std::shared_ptr<DataSet> &set);
    // Throws std::out_of_range for an index outside the list.
    void removeSet(qint64 index);
    QList<std::shared_ptr<DataSet>> &getSets() { return data; }
    void reset();
    void forceUpdate();
    const QImage &getPicture() const { return buffer; }
    // The chart drawn afresh at its size, as the window shows it.
    QImage pictureAsShown();
    qint64 maxCount() const { return maxItems; }

    QString graphName() const { return _graphName; }
    void setGraphName(const QString &name);
    QString xLabel() const { return _xLabel; }
    void setXLabel(const QString &label);
    QString yLabel() const { return _yLabel; }
    void setYLabel(const QString &label);
    QColor axisColor() const { return _axisColor; }
    void setAxisColor(const QColor &colour);
    QColor labelColor() const { return _labelColor; }
    void setLabelColor(const QColor &colour);
    bool showCaptions() const { return _showCaptions; }
    void setShowCaptions(bool show);
    bool showZero() const { return _showZero; }
    void setShowZero(bool show);

    // Draws one complete chart onto g.
    using QWidget::repaint;
    void repaint(QPainter &g);
    void drawSet(const DataSet &set, QPainter &g, bool axes);
    void drawSet(const DataSet &set, QPainter &g, double minY, double maxY, double minX, double maxX, qint64 count,
                 bool axes);
    qint64 mapx(float value, qint64 length, float min, float max, qint64 origin) const;
    qint64 mapy(float value, qint64 length, float min, float max, qint64 origin) const;

    // The chart's dictionary form. No file format exists for it: save writes nothing and load reads
    // nothing (it answers false and leaves the chart as it was).
    QVariantMap dictValue() const;
    void save(const QString &file) const;
    bool load(const QString &file);

    void Event_Open();
    void Event_Paint(QPainter &g);
    // The window's text scale: the chart is laid out at the form's size and drawn enlarged.
    double drawScale() const;
    void Event_MouseMove(int x, int y);
    void Event_MouseExit();

    // The node under the pointer, if any.
    const GraphNode *hoveredNode() const { return overNode.get(); }
    qsizetype nodeCount() const { return nodes.size(); }

signals:
    // Raised at the end of every paint, so the owner can draw over the finished chart.
    void Paint(QPainter &g);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

    QList<std::shared_ptr<DataSet>> data;
    qint64 maxItems = 0;
    QList<std::shared_ptr<GraphNode>> nodes;
    std::shared_ptr<GraphNode> overNode;
    qint64 ox = 0;
    qint64 oy = 0;
    bool shouldRepaint = false;
    QColor _axisColor = Qt::black;
    QColor _labelColor = Qt::black;
    QString _graphName;
    QString _xLabel;
    QString _yLabel;
    bool _showCaptions = false;
    bool _showZero = false;

private:
    QString yText(double value) const;
    QString xText(double value) const;
    QString prtlabel(qint64 index) const;
    qreal plotLeftOf(const QPainter &g, double minY, double maxY) const;
    // The height the period labels need beyond a flat line when they stand upright; 0 when flat.
    qreal periodRise(const QPainter &g, int W, double minY, double maxY, qint64 count) const;

    qreal m_periodRise = 0;
};
