#include "AppState.h"
#include "Controls.h"
#include "controls/FormList.h"
#include "controls/TabPanel.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A dark desktop theme as Fusion draws it: light text on dark grounds.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

// The contrast ratio of two colours as the accessibility guidelines measure it: 1 for the same
// colour, 21 for black on white.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](int value) {
            const double v = value / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a text with its ground, read off a picture: the ground is the commonest
// colour of the rectangle, the text the pixel that stands out most from it.
double textContrast(const QImage &picture, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb ground = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(ground))
            ground = it.key();
    double most = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        most = std::max(most, contrast(QColor(ground), QColor(it.key())));
    return most;
}

struct DarkTheme : ::testing::Test {
    FreshApp app;
    QPalette before = QApplication::palette();
    QString style = QApplication::style()->name();

    void SetUp() override
    {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(darkPalette());
    }
    void TearDown() override
    {
        QApplication::setPalette(before);
        QApplication::setStyle(style);
    }
};

QString sample(const char *name)
{
    QFile file(QStringLiteral(MERIVANE_TEST_DATA "/%1.ssg").arg(QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

} // namespace

TEST_F(DarkTheme, GridFiguresStandOutFromTheirFixedRows)
{
    ssWindow w(sample("steady-grower"));
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    struct Case {
        ssWindow::Page page;
        const char *list;
        int row, column;
    } cases[] = {
        {ssWindow::PageCompanyData, "lbAnnualData", 0, 1}, // a light-blue row
        {ssWindow::PageCompanyData, "lbAnnualData", 1, 1}, // a white row
        {ssWindow::PageCompanyData, "lbQTRdata", 0, 1},    {ssWindow::PageAnalysis, "ssGrid", 4, 1},
        {ssWindow::PageAnalysis, "lbSection2", 0, 9},      {ssWindow::PagePerformance, "lbYrPRT", 0, 1},
        {ssWindow::PageExtendedData, "lbPRTdata", 0, 1},
    };
    auto *pages = control<TabPanel>(w, "TabPanel1");
    for (const Case &c : cases) {
        pages->setCurrentIndex(c.page);
        QApplication::processEvents();
        auto *list = control<FormList>(w, c.list);
        ASSERT_FALSE(list->cell(c.row, c.column).trimmed().isEmpty()) << c.list;
        const QImage picture = list->viewport()->grab().toImage();
        const QRect cell = list->visualRect(list->model()->index(c.row, c.column)).adjusted(1, 1, -2, -2);
        EXPECT_GE(textContrast(picture, cell), 4.5) << c.list << " row " << c.row;
    }

    // The cell editor that typing opens on a row keeps the row's light ground and dark text.
    pages->setCurrentIndex(ssWindow::PageCompanyData);
    QApplication::processEvents();
    auto *annual = control<FormList>(w, "lbAnnualData");
    const QModelIndex cell = annual->model()->index(1, 2);
    QTest::mouseClick(annual->viewport(), Qt::LeftButton, {}, annual->visualRect(cell).center());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->text(), QStringLiteral("5"));
    EXPECT_GE(textContrast(editor->grab().toImage(), editor->rect().adjusted(1, 1, -2, -2)), 4.5);
    QTest::keyClick(editor, Qt::Key_Escape);
    w.hide();
}

// The debt's share of the capital, black or red as the form fixes it, stands on the form's white.
TEST_F(DarkTheme, DebtShareStandsOutInBothItsColours)
{
    ssWindow w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *total = control<QLineEdit>(w, "efTotCap");
    auto *debt = control<QLineEdit>(w, "efDebt");
    auto *share = control<QLineEdit>(w, "efCapital");
    QTest::mouseClick(total, Qt::LeftButton);
    QTest::keyClicks(total, QStringLiteral("1000"));
    for (const char *typed : {"400", "200"}) {
        QTest::mouseClick(debt, Qt::LeftButton);
        debt->selectAll();
        QTest::keyClicks(debt, QLatin1String(typed));
        QTest::mouseClick(total, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_FALSE(share->text().isEmpty()) << typed;
        // Red on white reaches 4:1; the palette's light text on white would not reach 1.5.
        EXPECT_GE(textContrast(share->grab().toImage(), share->rect().adjusted(2, 2, -3, -3)), 3.8)
            << share->text().toStdString();
    }
    w.hide();
}

// Captions in the form's own colours (the Analysis page's blue headings, the growth texts' green,
// the legend in the user's graph colours) stand on the palette's dark ground and must still read.
TEST_F(DarkTheme, EveryCaptionStandsOutFromWhatItStandsOn)
{
    ssWindow w(sample("steady-grower"));
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *pages = control<TabPanel>(w, "TabPanel1");
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        const QImage picture = w.grab().toImage();
        for (const QLabel *label : pages->widget(page)->findChildren<QLabel *>()) {
            if (!label->isVisible() || label->text().trimmed().isEmpty() || label->width() < 4 || label->height() < 4)
                continue;
            const QRect area = QRect(label->mapTo(&w, QPoint()), label->size()).intersected(picture.rect());
            EXPECT_GE(textContrast(picture, area.adjusted(1, 1, -1, -1)), 3.0)
                << pages->tabText(page).toStdString() << ": " << label->objectName().toStdString() << " \""
                << label->text().left(30).toStdString() << "\"";
        }
    }
    w.hide();
}
