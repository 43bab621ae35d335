// The keyboard alone reaches every field and cell of the Company Data page: Tab walks forward,
// Shift+Tab back, each grid's cells in its walk, and the ends of a grid lead on to the next control.
#include "ShownStudyWindow.h"

#include "Controls.h"
#include "controls/TabPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Where the keyboard is: a control's name, or a grid's name and the cell its editor has open.
QString focusPlace()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("(none)");
    for (QWidget *up = focus->parentWidget(); up; up = up->parentWidget()) {
        if (auto *list = qobject_cast<FormList *>(up)) {
            return QStringLiteral("%1 %2,%3")
                .arg(list->objectName())
                .arg(focus->property("row").toInt())
                .arg(focus->property("column").toInt());
        }
    }
    return focus->objectName();
}

QStringList cells(const QString &grid, int rows, int firstColumn, int lastColumn)
{
    QStringList places;
    for (int row = 0; row < rows; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column)
            places.append(QStringLiteral("%1 %2,%3").arg(grid).arg(row).arg(column));
    }
    return places;
}

struct KeyboardWalk : ShownStudyWindow {
    // The page's order: its fields, then both grids cell by cell, then the fields after them. The
    // notes take Tab as a character, so the walk leaves them with Ctrl+Tab.
    QStringList pageOrder() const
    {
        QStringList order = {"efTickerSymbol", "efPreparer", "efCompanyName", "efSourceDate",   "efTotCap",
                             "efDebt",         "efCapital",  "efIndustry",    "efCurrentPrice", "efQuoteDate",
                             "efYearHigh",     "efYearLow",  "efFiscalYear",  "efQtrEnds"};
        order += cells(QStringLiteral("lbQTRdata"), 5, 1, 3);
        order += cells(QStringLiteral("lbAnnualData"), 10, 0, 9);
        order += QStringList{"pmExchange", "pmDataSource"};
        if (control<QPushButton>(w, "pbFetchSSG")->isVisible())
            order += QStringLiteral("pbFetchSSG");
        order += QStringList{"efSector", "efDividend", "efACEestimate", "efInsider",    "efInst",
                             "efBeta",   "efSIC",      "efNotes",       "efDescription"};
        order += QStringList{"efPrefAuth", "efCommonAuth", "efPrefIssued", "efCommonIssued", "efPrefDiv", "efDiluted"};
        return order;
    }

    // Presses Tab (or Shift+Tab) on the focused control until the walk has made `steps` moves.
    QStringList walk(int steps, bool forward)
    {
        QStringList seen{focusPlace()};
        for (int step = 0; step < steps; ++step) {
            QWidget *focus = QApplication::focusWidget();
            if (!focus)
                break;
            Qt::KeyboardModifiers modifiers = forward ? Qt::NoModifier : Qt::ShiftModifier;
            if (qobject_cast<QPlainTextEdit *>(focus) && focus->objectName() == QLatin1String("efNotes"))
                modifiers |= Qt::ControlModifier;
            QTest::keyClick(focus, forward ? Qt::Key_Tab : Qt::Key_Backtab, modifiers);
            QApplication::processEvents();
            seen.append(focusPlace());
        }
        return seen;
    }
};

} // namespace

TEST_F(KeyboardWalk, TabReachesEveryFieldAndCellOfTheCompanyDataPageInTheFormsOrder)
{
    const QStringList order = pageOrder();
    control<QLineEdit>(w, "efTickerSymbol")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(walk(int(order.size()) - 1, true), order);
    EXPECT_EQ(control<QPlainTextEdit>(w, "efNotes")->toPlainText(), "") << "Ctrl+Tab types no tab into the notes";
}

TEST_F(KeyboardWalk, ShiftTabWalksTheSameWayBack)
{
    QStringList order = pageOrder();
    control<QLineEdit>(w, "efDiluted")->setFocus(Qt::TabFocusReason);
    std::reverse(order.begin(), order.end());
    EXPECT_EQ(walk(int(order.size()) - 1, false), order);
}

// A grid entered by Tab opens its first cell, by Shift+Tab its last, with the text selected;
// Ctrl+Tab and Ctrl+Shift+Tab leave it from any cell, whether its editor is open or not.
TEST_F(KeyboardWalk, GridsAreEnteredAtTheirEndsAndLeftWithCtrlTab)
{
    const struct {
        const char *grid;
        const char *enteredFrom; // the control before the grid
        const char *before;      // where Ctrl+Shift+Tab goes
        const char *after;       // where Ctrl+Tab goes
        const char *first;
        const char *last;
    } grids[] = {
        {"lbQTRdata", "efQtrEnds", "efQtrEnds", "lbAnnualData 0,0", "lbQTRdata 0,1", "lbQTRdata 4,3"},
        {"lbAnnualData", "lbQTRdata", "lbQTRdata 4,3", "pmExchange", "lbAnnualData 0,0", "lbAnnualData 9,9"},
    };
    for (const auto &g : grids) {
        SCOPED_TRACE(g.grid);
        auto *grid = control<FormList>(w, g.grid);

        // In by Tab, out by Ctrl+Tab with the editor open.
        control(w, g.enteredFrom)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focusPlace(), QLatin1String(g.first));
        ASSERT_TRUE(editor());
        EXPECT_EQ(editor()->selectedText(), editor()->text());
        QTest::keyClick(editor(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(focusPlace(), QLatin1String(g.after));

        // In by Shift+Tab from the control after it, out the other way.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focusPlace(), QLatin1String(g.last));
        ASSERT_TRUE(editor());
        QTest::keyClick(editor(), Qt::Key_Backtab, Qt::ShiftModifier | Qt::ControlModifier);
        EXPECT_EQ(focusPlace(), QLatin1String(g.before));

        // Clicked into, no editor open: Ctrl+Tab still leaves for the next control, not the next page.
        const QRect cell = grid->visualRect(grid->model()->index(2, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_EQ(QApplication::focusWidget(), grid);
        QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(focusPlace(), QLatin1String(g.after));
        EXPECT_EQ(control<TabPanel>(w, "TabPanel1")->currentIndex(), 0);
    }
}

// A grid that has the focus frames its current cell, selected or not.
TEST_F(KeyboardWalk, TheCurrentCellShowsWhileTheGridHasTheFocus)
{
    auto *grid = control<FormList>(w, "lbAnnualData");
    grid->setFocus(Qt::OtherFocusReason);
    grid->setCurrentIndex(grid->model()->index(3, 4));
    grid->clearSelection();
    const QRect cell = grid->visualRect(grid->currentIndex());
    const QImage shown = grid->viewport()->grab().toImage();
    const QColor frame = grid->palette().color(QPalette::Highlight);
    EXPECT_EQ(shown.pixelColor(cell.center().x(), cell.top() + 1), frame);
    EXPECT_EQ(shown.pixelColor(cell.left() + 1, cell.center().y()), frame);

    const QRect other = grid->visualRect(grid->model()->index(5, 4));
    EXPECT_NE(shown.pixelColor(other.center().x(), other.top() + 1), frame);
}
