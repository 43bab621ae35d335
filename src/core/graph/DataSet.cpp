/*
 * Holds the points of one chart series as two parallel lists, x and y, and converts the series to
 * and from a dictionary. Points enter and leave both lists together, so one index addresses one
 * point and the x list alone gives the count. The extremes are worked out from the current values
 * at each call, so an edit shows in the next one without any refresh. The dictionary readers at
 * the end serve the constructor and turn a missing or unsuitable entry into an exception.
 */
#include "graph/DataSet.h"

#include <algorithm>

DataSet::DataSet(const QString &name, Rgb colour)
{
    setName(name);
    lineCol = colour;
}

DataSet::DataSet(const QVariantMap &dict)
{
    lineCol = chart::colourAt(dict, QStringLiteral("lineCol"));
    setName(chart::valueAt(dict, QStringLiteral("name")).toString());
    const QVariantMap xs = chart::dictionaryAt(dict, QStringLiteral("xvalues"));
    const QVariantMap ys = chart::dictionaryAt(dict, QStringLiteral("yvalues"));
    xvalues.clear();
    yvalues.clear();
    // The number of points comes from the x values alone.
    for (qsizetype i = 0; i < xs.size(); ++i) {
        // Points are looked up by number, not by walking the map, because QVariantMap sorts its
        // keys as text and puts "10" before "2". A gap in the numbering or a missing y value
        // throws; surplus y entries are ignored.
        const QString key = QString::number(i);
        xvalues.append(chart::doubleAt(xs, key));
        yvalues.append(chart::doubleAt(ys, key));
    }
}

void DataSet::addValue(double x, double y)
{
    xvalues.append(x);
    yvalues.append(y);
}

double DataSet::xvalue(qint64 index) const
{
    return index >= 0 && index < xvalues.size() ? xvalues[index] : 0.0;
}

void DataSet::setXvalue(qint64 index, double value)
{
    if (index >= 0 && index < xvalues.size())
        xvalues[index] = value;
}

double DataSet::yvalue(qint64 index) const
{
    return index >= 0 && index < yvalues.size() ? yvalues[index] : 0.0;
}

void DataSet::setYvalue(qint64 index, double value)
{
    if (index >= 0 && index < yvalues.size())
        yvalues[index] = value;
}

void DataSet::removeRow(qint64 index)
{
    // The x bounds cover both lists, which have equal length.
    if (index < 0 || index >= xvalues.size())
        return;
    xvalues.removeAt(index);
    yvalues.removeAt(index);
}

void DataSet::dupArray(const QList<double> &source, QList<double> &destination)
{
    destination.append(source);
}

QList<double> DataSet::sorted(const QList<double> &values)
{
    // Callers take the first or last element of the result, which an empty list does not have.
    if (values.isEmpty())
        throw std::out_of_range("the series has no points");
    QList<double> copy;
    // Sorting works on a copy, since sorting the member lists would change the drawing order and
    // part each x from its y.
    dupArray(values, copy);
    std::sort(copy.begin(), copy.end());
    return copy;
}

double DataSet::minx() const
{
    return sorted(xvalues).constFirst();
}
double DataSet::maxx() const
{
    return sorted(xvalues).constLast();
}
double DataSet::miny() const
{
    return sorted(yvalues).constFirst();
}
double DataSet::maxy() const
{
    return sorted(yvalues).constLast();
}

QVariantMap DataSet::dictValue() const
{
    QVariantMap dict;
    dict.insert(QStringLiteral("lineCol"), QVariant::fromValue(lineCol));
    dict.insert(QStringLiteral("name"), name());
    QVariantMap xs;
    QVariantMap ys;
    for (qint64 i = 0; i < count(); ++i) {
        // The keys run from "0" without gaps, which is what the dictionary constructor relies on.
        xs.insert(QString::number(i), xvalue(i));
        ys.insert(QString::number(i), yvalue(i));
    }
    dict.insert(QStringLiteral("xvalues"), xs);
    dict.insert(QStringLiteral("yvalues"), ys);
    return dict;
}

namespace chart {

QVariant valueAt(const QVariantMap &dict, const QString &key)
{
    const auto it = dict.constFind(key);
    // The explicit search tells an absent key from an entry that holds an invalid value; a plain
    // value() call would return the same for both.
    if (it == dict.constEnd())
        throw KeyNotFound("no entry " + key.toStdString());
    return *it;
}

QVariantMap dictionaryAt(const QVariantMap &dict, const QString &key)
{
    const QVariant value = valueAt(dict, key);
    // The type must match exactly, because toMap would turn an unrelated value into an empty map
    // without complaint.
    if (value.typeId() != QMetaType::QVariantMap)
        throw TypeMismatch("entry " + key.toStdString() + " is not a dictionary");
    return value.toMap();
}

double doubleAt(const QVariantMap &dict, const QString &key)
{
    const QVariant value = valueAt(dict, key);
    bool ok = false;
    // QVariant also converts numeric text, so an entry "12.5" is accepted as 12.5.
    const double number = value.toDouble(&ok);
    if (!ok)
        throw TypeMismatch("entry " + key.toStdString() + " is not a number");
    return number;
}

Rgb colourAt(const QVariantMap &dict, const QString &key)
{
    const QVariant value = valueAt(dict, key);
    bool ok = false;
    const uint colour = value.toUInt(&ok);
    if (!ok)
        throw TypeMismatch("entry " + key.toStdString() + " is not a colour");
    // Keeps the low 24 bits: 0xFF102030 becomes 0x102030.
    return colour & 0xFFFFFF;
}

} // namespace chart
