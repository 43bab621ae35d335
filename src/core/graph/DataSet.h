#pragma once

#include "settings/Settings.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <stdexcept>

namespace chart {
// Reading a dictionary: a key it does not hold, or a value of another type than wanted.
struct KeyNotFound : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct TypeMismatch : std::runtime_error {
    using std::runtime_error::runtime_error;
};
} // namespace chart

// One series of a line chart: a name, a line colour and points (x, y) in the order appended.
// Series are shared: the chart, a list row and the study window may all hold the same one, and a
// change made through one is seen by all at the chart's next repaint.
class DataSet {
public:
    DataSet(const QString &name, Rgb colour);
    // From a dictionary made by dictValue; throws chart::KeyNotFound or chart::TypeMismatch.
    explicit DataSet(const QVariantMap &dict);

    void addValue(double x, double y);
    qint64 count() const { return xvalues.size(); }

    // Reads outside the points give 0; writes and removals outside them change nothing.
    double xvalue(qint64 index) const;
    void setXvalue(qint64 index, double value);
    double yvalue(qint64 index) const;
    void setYvalue(qint64 index, double value);
    void removeRow(qint64 index);

    Rgb getColor() const { return lineCol; }
    void setColor(Rgb colour) { lineCol = colour; }
    QString name() const { return _name; }
    void setName(const QString &name) { _name = name; }

    // The extremes; a series without points throws std::out_of_range.
    double minx() const;
    double maxx() const;
    double miny() const;
    double maxy() const;

    QVariantMap dictValue() const;

protected:
    // Appends every element of the source to the destination, which is not emptied first.
    static void dupArray(const QList<double> &source, QList<double> &destination);

    Rgb lineCol = 0;
    QList<double> xvalues;
    QList<double> yvalues;
    QString _name;

private:
    static QList<double> sorted(const QList<double> &values);
};

namespace chart {
// Dictionary reads that throw KeyNotFound or TypeMismatch instead of giving a default.
QVariant valueAt(const QVariantMap &dict, const QString &key);
QVariantMap dictionaryAt(const QVariantMap &dict, const QString &key);
double doubleAt(const QVariantMap &dict, const QString &key);
Rgb colourAt(const QVariantMap &dict, const QString &key);
} // namespace chart
