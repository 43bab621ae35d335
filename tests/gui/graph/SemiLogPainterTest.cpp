/*
 * Checks drawing pixel by pixel: the tests record calls on a Graphics into a display list, paint
 * that list onto a small white picture and look at which pixels changed. Text measures zero
 * throughout, so the results come from lines, rectangles and ovals alone.
 */
#include "graph/SemiLogPainter.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace semilog;

namespace {

// Graphics takes a TextMetrics when it is built. Nothing here draws text, so zero sizes are
// enough.
class NoText : public TextMetrics {
public:
    double width(const QString &, int, bool) const override { return 0; }
    int height(int, bool) const override { return 0; }
};

// The inked pixels of a picture as rows of '#' and '.'.
QStringList inked(const QImage &picture)
{
    QStringList rows;
    for (int y = 0; y < picture.height(); ++y) {
        QString row;
        for (int x = 0; x < picture.width(); ++x)
            row += picture.pixelColor(x, y) == Qt::white ? u'.' : u'#';
        rows.append(row);
    }
    return rows;
}

QImage painted(int width, int height, const std::function<void(Graphics &)> &draw)
{
    DisplayList list;
    NoText metrics;
    Graphics g(list, metrics);
    // Drawing only fills the list, which is why the picture can be made afterwards; paint() does
    // the inking.
    draw(g);
    QImage picture = newPicture(width, height);
    paint(picture, list);
    return picture;
}

} // namespace

TEST(SemiLogPainter, DottedLineInksItsPattern)
{
    const QImage picture =
        painted(101, 1, [](Graphics &g) { DottedLine(g, 0, 0, 100, 0, QStringLiteral("1111000000")); });
    QString expected(101, u'.');
    // Four pixels on and six off, starting one pixel after the line does: run 0 inks x 1 to 4, run
    // 9 inks 91 to 94, and 0 and 95 to 100 stay white.
    for (int run = 0; run < 10; ++run)
        for (int x = 1 + 10 * run; x <= 4 + 10 * run; ++x)
            expected[x] = u'#';
    EXPECT_EQ(inked(picture).first(), expected);
}

TEST(SemiLogPainter, PensSweepTheirRectangleAlongTheLine)
{
    struct Case {
        const char *name;
        int penWidth, penHeight;
        int x1, y1, x2, y2;
        QStringList expected;
    } cases[] = {
        {"3 x 4 across", 3, 4, 1, 1, 3, 1, {".......", ".#####.", ".#####.", ".#####.", ".#####.", "......."}},
        {"2 x 1 down", 2, 1, 1, 1, 1, 3, {"....", ".##.", ".##.", ".##.", "...."}},
        {"1 x 1 diagonal", 1, 1, 0, 0, 3, 3, {"#...", ".#..", "..#.", "...#"}},
        {"1 x 3 rising", 1, 3, 0, 3, 2, 1, {"...", "..#", ".##", "###", "##.", "#.."}},
    };
    // The pen hangs right and down from each point of the line: 3 x 4 from (1, 1) to (3, 1) inks x
    // 1 to 5 and y 1 to 4.
    for (const Case &c : cases) {
        const int height = int(c.expected.size()), width = int(c.expected.first().size());
        const QImage picture = painted(width, height, [&](Graphics &g) {
            g.PenWidth = c.penWidth;
            g.PenHeight = c.penHeight;
            g.DrawLine(c.x1, c.y1, c.x2, c.y2);
        });
        EXPECT_EQ(inked(picture), c.expected) << c.name;
    }
}

TEST(SemiLogPainter, RectanglesAndOvals)
{
    const QImage picture = painted(8, 6, [](Graphics &g) {
        g.DrawRect(1, 1, 5, 4);
        g.FillRect(3, 2, 1, 2);
    });
    EXPECT_EQ(inked(picture), (QStringList{"........", ".#####..", ".#.#.#..", ".#.#.#..", ".#####..", "........"}));

    const QImage dot = painted(8, 8, [](Graphics &g) {
        g.ForeColor = 0xFF0000;
        g.FillOval(1, 1, 6, 6);
    });
    EXPECT_EQ(dot.pixelColor(4, 4), QColor(255, 0, 0));
    EXPECT_EQ(dot.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(dot.pixelColor(7, 7), QColor(Qt::white)) << "6 x 6 from its corner";
}
