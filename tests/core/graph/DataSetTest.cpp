/*
 * Checks a named, coloured series of x and y points: editing it, its extremes, and its way into a
 * dictionary and back. Reads and writes outside the points are passed over, but the extremes of an
 * empty set and a dictionary with a missing or wrong part throw. dictValue and the constructor
 * from a dictionary must agree on the keys, with xvalues and yvalues each mapping a point's index,
 * as text, to its number.
 */
#include "graph/DataSet.h"

#include <gtest/gtest.h>

TEST(DataSet, PointsReadWriteAndRemove)
{
    DataSet set(QStringLiteral("ROE"), 0x007C00);
    EXPECT_EQ(set.count(), 0);
    EXPECT_EQ(set.name(), "ROE");
    EXPECT_EQ(set.getColor(), 0x007C00u);

    set.addValue(2010, 5.5);
    set.addValue(2011, 7);
    EXPECT_EQ(set.count(), 2);
    EXPECT_EQ(set.xvalue(1), 2011);
    EXPECT_EQ(set.yvalue(0), 5.5);

    // Outside the points: reads give 0, writes and removals change nothing.
    EXPECT_EQ(set.xvalue(-1), 0);
    EXPECT_EQ(set.yvalue(2), 0);
    set.setXvalue(2, 99);
    set.setYvalue(-1, 99);
    set.removeRow(2);
    EXPECT_EQ(set.count(), 2);
    EXPECT_EQ(set.xvalue(0), 2010);
    EXPECT_EQ(set.yvalue(1), 7);

    set.addValue(2012, 9);
    set.removeRow(0);
    ASSERT_EQ(set.count(), 2);
    EXPECT_EQ(set.xvalue(0), 2011);
    EXPECT_EQ(set.yvalue(1), 9);
}

TEST(DataSet, ExtremesSortACopy)
{
    DataSet set(QStringLiteral("x"), 0);
    set.addValue(3, 4);
    set.addValue(1, 4);
    set.addValue(2, 4);
    EXPECT_EQ(set.minx(), 1);
    EXPECT_EQ(set.maxx(), 3);
    // Still the first point added: finding the extremes must not reorder the points, or x and y
    // would no longer pair up.
    EXPECT_EQ(set.xvalue(0), 3);
    EXPECT_EQ(set.miny(), 4);
    EXPECT_EQ(set.maxy(), 4);

    DataSet empty(QStringLiteral("empty"), 0);
    EXPECT_THROW(empty.miny(), std::out_of_range);
    EXPECT_THROW(empty.maxx(), std::out_of_range);
}

TEST(DataSet, DictionaryRoundTrip)
{
    DataSet set(QStringLiteral("Sales"), 0x092BD5);
    // Eleven points bring in the key "10", which sorts before "2" in the map. Reading the values
    // in map order would mix up the points, so they have to be looked up by index.
    for (int i = 0; i < 11; ++i)
        set.addValue(2000 + i, i * 1.5);
    const QVariantMap dict = set.dictValue();
    const QVariantMap xs = dict.value(QStringLiteral("xvalues")).toMap();
    EXPECT_EQ(xs.size(), 11);
    EXPECT_TRUE(xs.contains(QStringLiteral("10")));

    DataSet copy(dict);
    EXPECT_EQ(copy.name(), "Sales");
    EXPECT_EQ(copy.getColor(), 0x092BD5u);
    ASSERT_EQ(copy.count(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(copy.xvalue(i), set.xvalue(i));
        EXPECT_EQ(copy.yvalue(i), set.yvalue(i));
    }
    // The copy owns its values; a change to it must not reach the set it came from.
    copy.setYvalue(0, 100);
    EXPECT_EQ(set.yvalue(0), 0);

    const DataSet none(DataSet(QStringLiteral("None"), 0xFF0000).dictValue());
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(none.name(), "None");
    EXPECT_EQ(none.getColor(), 0xFF0000u);
}

TEST(DataSet, DictionaryPointCountComesFromTheXValues)
{
    auto dictWith = [](int xCount, int yCount) {
        QVariantMap xs, ys;
        for (int i = 0; i < xCount; ++i)
            xs.insert(QString::number(i), double(i));
        for (int i = 0; i < yCount; ++i)
            ys.insert(QString::number(i), double(i * 2));
        return QVariantMap{{QStringLiteral("lineCol"), 0u},
                           {QStringLiteral("name"), QStringLiteral("n")},
                           {QStringLiteral("xvalues"), xs},
                           {QStringLiteral("yvalues"), ys}};
    };
    // A third y without an x is ignored, while a third x without its y is an error.
    EXPECT_EQ(DataSet(dictWith(2, 3)).count(), 2);
    EXPECT_THROW(DataSet(dictWith(3, 2)), chart::KeyNotFound);

    QVariantMap notADictionary = dictWith(1, 1);
    notADictionary.insert(QStringLiteral("xvalues"), QStringLiteral("1,2"));
    EXPECT_THROW(DataSet{notADictionary}, chart::TypeMismatch);
    QVariantMap noName = dictWith(1, 1);
    noName.remove(QStringLiteral("name"));
    EXPECT_THROW(DataSet{noName}, chart::KeyNotFound);
}
