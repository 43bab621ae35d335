/*
 * Checks a small picture button by comparing what it paints with its own face pictures and by
 * counting the Action signals that clicks, drags and keys give. The expected picture is built with
 * the size, pixel ratio and format of the grabbed one, because images of different size or format
 * never compare equal. Mouse and key events go through the widget's normal event handling, and
 * `value` is read as the pressed state between them.
 */
#include "controls/ButtonCanvas.h"

#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Face = ButtonCanvas::Face;

// What the button shows on screen.
QImage shown(ButtonCanvas &button)
{
    return button.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage pictureOf(Face face, const ButtonCanvas &button)
{
    // The size is in device pixels: at a ratio of 2, a 28 by 24 button needs a 56 by 48 image.
    QImage image(button.size() * button.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(button.devicePixelRatio());
    // A new QImage holds undefined pixels, so it is cleared before the face is drawn over it.
    image.fill(Qt::transparent);
    QPainter g(&image);
    g.drawPixmap(0, 0, ButtonCanvas::picture(face));
    return image;
}

void moveTo(ButtonCanvas &button, QPoint at)
{
    // A move has no button of its own, hence NoButton first; the held left button goes in the
    // second argument.
    QMouseEvent move(QEvent::MouseMove, at, button.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &move);
}

} // namespace

TEST(ButtonCanvas, FacesFollowThePressAndTheIndex)
{
    ButtonCanvas button;
    button.resize(28, 24);
    // Were these pictures equal, the comparisons below could not tell one face from another.
    EXPECT_NE(pictureOf(Face::Off, button), pictureOf(Face::On, button));
    EXPECT_NE(pictureOf(Face::Down, button), pictureOf(Face::On, button));
    const struct {
        int index;
        Face idle;
    } cases[] = {{0, Face::Off}, {1, Face::Off}, {2, Face::On}, {7, Face::On}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        button.myURLindex = c.index;
        EXPECT_EQ(shown(button), pictureOf(c.idle, button));
        // Pressed, it shows its pressed face whatever the index.
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(button.value);
        EXPECT_EQ(shown(button), pictureOf(Face::Down, button));
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(button.value);
        EXPECT_EQ(shown(button), pictureOf(c.idle, button));
    }
}

TEST(ButtonCanvas, ActionOnlyForAReleaseInside)
{
    ButtonCanvas button;
    button.resize(28, 24);
    QSignalSpy action(&button, &ButtonCanvas::Action);
    bool pressedDuringAction = false;
    QObject::connect(&button, &ButtonCanvas::Action, [&] { pressedDuringAction = button.value; });

    // A width of 28 covers x 0 to 27 and a height of 24 covers y 0 to 23, so (27, 23) is the last
    // point that acts.
    const struct {
        const char *what;
        QList<QPoint> moves; // with the button held, after a press at (5, 5)
        bool acts;
    } cases[] = {
        {"released where pressed", {}, true},
        {"dragged out and released", {QPoint(40, 5)}, false},
        {"dragged out and back in", {QPoint(40, 5), QPoint(10, 10)}, true},
        {"the right edge is outside", {QPoint(28, 5)}, false},
        {"the bottom edge is outside", {QPoint(5, 24)}, false},
        {"the last pixel is inside", {QPoint(27, 23)}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The button and the spy serve all cases, so the count starts again for each.
        action.clear();
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QPoint at(5, 5);
        for (const QPoint &move : c.moves) {
            moveTo(button, move);
            at = move;
        }
        QTest::mouseRelease(&button, Qt::LeftButton, {}, at);
        EXPECT_EQ(action.size(), c.acts ? 1 : 0);
        if (c.acts) {
            EXPECT_TRUE(pressedDuringAction) << "the handler runs while the button is still pressed";
        }
        EXPECT_FALSE(button.value);
    }
}

// The back button of the web window: Tab brings it the focus, which it shows, and Space, Return
// and keypad Enter then act as a click does; other keys do nothing.
TEST(ButtonCanvas, TabBringsTheFocusAndItsKeysAct)
{
    QWidget window;
    auto *before = new QLineEdit(&window);
    auto *button = new ButtonCanvas(&window);
    button->setGeometry(100, 0, 28, 24);
    window.show();
    QApplication::setActiveWindow(&window);
    // Keyboard focus needs an active window; without one the focus checks below would mean
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy action(button, &ButtonCanvas::Action);
    before->setFocus(Qt::TabFocusReason);
    // Taken while the line edit has the focus, as the reference for the focused look.
    const QImage unfocused = shown(*button);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());
    EXPECT_NE(shown(*button), unfocused) << "the focus shows";
    QTest::keyClick(button, Qt::Key_A);
    EXPECT_EQ(action.size(), 0);
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(action.size(), 3);
    // Shift+Tab reaches Qt as Key_Backtab, not as Key_Tab with a modifier.
    QTest::keyClick(button, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(before->hasFocus());
}
