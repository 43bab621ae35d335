#include "dialogs/FormFonts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

// The test screen has 96 dots to the inch, so a form's 72-to-the-inch points shrink by a quarter,
// rounded to the nearest whole point and never below 1.
TEST(FormFonts, FormPointsBecomeScreenPointsInArial)
{
    QWidget form;
    auto *plain = new QLabel(QStringLiteral("Plain"), &form);
    auto *heading = new QLabel(QStringLiteral("Heading"), &form);
    heading->setFont([] {
        QFont f(QStringLiteral("Helvetica"), 12);
        f.setBold(true);
        return f;
    }());
    auto *field = new QLineEdit(&form);
    field->setFont([] {
        QFont f;
        f.setPointSize(14);
        f.setItalic(true);
        return f;
    }());
    auto *tiny = new QLabel(QStringLiteral("Tiny"), &form);
    tiny->setFont([] {
        QFont f;
        f.setPointSize(1);
        return f;
    }());
    // A control that sizes its font in pixels (the source list's rename field) keeps it.
    auto *pixels = new QLineEdit(&form);
    pixels->setFont([] {
        QFont f;
        f.setPixelSize(11);
        return f;
    }());
    auto *group = new QGroupBox(QStringLiteral("Group"), &form);
    QFont groupFont;
    groupFont.setPointSize(9);
    group->setFont(groupFont);
    auto *inGroup = new QLabel(QStringLiteral("Inside"), group);

    fitFormFonts(&form);

    struct Case {
        const char *what;
        QWidget *control;
        int points;
        bool bold;
        bool italic;
    };
    const Case cases[] = {
        {"the system's 10 points", plain, 7, false, false},
        {"12 bold", heading, 9, true, false},
        {"14 italic", field, 10, false, true},
        {"1 point stays 1", tiny, 1, false, false},
        {"9 points", group, 7, false, false},
        {"a control inside one with its own size inherits it", inGroup, 7, false, false},
    };
    EXPECT_EQ(pixels->font().pixelSize(), 11) << "never turned into 1 point";
    for (const Case &c : cases) {
        const QFont font = c.control->font();
        EXPECT_EQ(font.family(), u"Arial") << c.what;
        EXPECT_EQ(font.pointSize(), c.points) << c.what;
        EXPECT_EQ(font.bold(), c.bold) << c.what;
        EXPECT_EQ(font.italic(), c.italic) << c.what;
    }
}
