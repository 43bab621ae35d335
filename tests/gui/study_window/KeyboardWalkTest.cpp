// The keyboard alone reaches every field, cell and button of the Company Data page: Tab walks forward,
// Shift+Tab back, each grid's cells in its walk, and the ends of a grid lead on to the next control.
#include "ShownStudyWindow.h"

#include "Controls.h"
#include "KeyPresses.h"
#include "XDisplay.h"
#include "controls/TabPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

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
    // The page's order: its fields, then both grids' figures cell by cell, then the fields after them.
    QStringList pageOrder() const
    {
        QStringList order = {"efTickerSymbol", "efPreparer", "btpreparer", "efCompanyName", "efSourceDate",
                             "efTotCap",       "efDebt",     "efCapital",  "efIndustry",    "efCurrentPrice",
                             "efQuoteDate",    "efYearHigh", "efYearLow",  "efFiscalYear",  "efQtrEnds"};
        order += cells(QStringLiteral("lbQTRdata"), 5, 1, 3);
        order += cells(QStringLiteral("lbAnnualData"), 10, 1, 9);
        order += QStringList{"pmExchange", "pmDataSource"};
        if (control<QPushButton>(w, "pbFetchSSG")->isVisible())
            order += QStringLiteral("pbFetchSSG");
        order += QStringList{"efSector", "efDividend", "efACEestimate", "efInsider",    "efInst",
                             "efBeta",   "efSIC",      "efNotes",       "efDescription"};
        order += QStringList{"efPrefAuth", "efCommonAuth", "efPrefIssued", "efCommonIssued", "efPrefDiv", "efDiluted"};
        return order;
    }

    // Where the keyboard can be when a page key comes: each takes the focus there and answers the
    // control that has it.
    struct FocusPlace {
        const char *name;
        std::function<QWidget *()> take;
    };
    std::vector<FocusPlace> focusPlaces()
    {
        auto *annual = control<FormList>(w, "lbAnnualData");
        const auto focus = [this](const char *name) -> QWidget * {
            control(w, name)->setFocus(Qt::OtherFocusReason);
            return QApplication::focusWidget();
        };
        return {
            {"the tabs",
             [this]() -> QWidget * {
                 QWidget *tabs = control<TabPanel>(w, "TabPanel1")->tabBar();
                 tabs->setFocus(Qt::OtherFocusReason);
                 return tabs;
             }},
            {"a popup", [=] { return focus("pmExchange"); }},
            {"a number field", [=] { return focus("efCurrentPrice"); }},
            {"the notes",
             [=] {
                 QWidget *notes = focus("efNotes");
                 QTest::keyClicks(notes, "Met the CFO");
                 return notes;
             }},
            {"the ticker field", [=] { return focus("efTickerSymbol"); }},
            {"an open grid cell",
             [=]() -> QWidget * {
                 startEditing(annual, 0, 3);
                 editor()->selectAll();
                 QTest::keyClicks(editor(), "2.5");
                 return editor();
             }},
            {"a grid",
             [=]() -> QWidget * {
                 const QRect cell = annual->visualRect(annual->model()->index(2, 2));
                 QTest::mouseClick(annual->viewport(), Qt::LeftButton, {}, cell.center());
                 return annual;
             }},
        };
    }

    // Presses Tab (or Shift+Tab) on the focused control until the walk has made `steps` moves.
    QStringList walk(int steps, bool forward)
    {
        QStringList seen{focusPlace()};
        for (int step = 0; step < steps; ++step) {
            QWidget *focus = QApplication::focusWidget();
            if (!focus)
                break;
            QTest::keyClick(focus, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                            forward ? Qt::NoModifier : Qt::ShiftModifier);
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
    EXPECT_EQ(control<QPlainTextEdit>(w, "efNotes")->toPlainText(), "") << "Tab types no tab into the notes";
    EXPECT_EQ(control<QPlainTextEdit>(w, "efDescription")->toPlainText(), "");
}

TEST_F(KeyboardWalk, ShiftTabWalksTheSameWayBack)
{
    QStringList order = pageOrder();
    control<QLineEdit>(w, "efDiluted")->setFocus(Qt::TabFocusReason);
    std::reverse(order.begin(), order.end());
    EXPECT_EQ(walk(int(order.size()) - 1, false), order);
}

// A grid entered by Tab opens its first figure, by Shift+Tab its last, with the text selected.
TEST_F(KeyboardWalk, GridsAreEnteredAtTheirEnds)
{
    const struct {
        const char *grid;
        const char *enteredFrom; // the control before the grid
        const char *after;       // the control after it
        const char *first;
        const char *last;
    } grids[] = {
        {"lbQTRdata", "efQtrEnds", "lbAnnualData 0,1", "lbQTRdata 0,1", "lbQTRdata 4,3"},
        {"lbAnnualData", "lbQTRdata", "pmExchange", "lbAnnualData 0,1", "lbAnnualData 9,9"},
    };
    for (const auto &g : grids) {
        SCOPED_TRACE(g.grid);
        control(w, g.enteredFrom)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focusPlace(), QLatin1String(g.first));
        ASSERT_TRUE(editor());
        EXPECT_EQ(editor()->selectedText(), editor()->text());

        QWidget *after = control(w, QByteArray(g.after).split(' ').first().constData());
        if (auto *list = qobject_cast<FormList *>(after))
            startEditing(list, 0, 1);
        else
            after->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(focusPlace(), QLatin1String(g.after));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focusPlace(), QLatin1String(g.last));
        ASSERT_TRUE(editor());
    }
}

// Ctrl+Tab and Ctrl+PgDn show the next page, Ctrl+Shift+Tab and Ctrl+PgUp the one before, from
// every kind of control: a popup keeps its choice, a text area its text, a grid its typed figure.
TEST_F(KeyboardWalk, CtrlTabAndCtrlPageKeysTurnThePageFromEveryControl)
{
    auto *pages = control<TabPanel>(w, "TabPanel1");
    auto *exchange = control<QComboBox>(w, "pmExchange");
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page; // from the first
    } keys[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 8},
        {Qt::Key_PageUp, Qt::ControlModifier, 8},
    };
    for (const auto &k : keys) {
        for (const FocusPlace &place : focusPlaces()) {
            SCOPED_TRACE(testing::Message() << "key " << k.key << ", from " << place.name);
            pages->setCurrentIndex(0);
            QWidget *from = place.take();
            ASSERT_TRUE(from);
            const int choice = exchange->currentIndex();
            QTest::keyClick(from, k.key, k.modifiers);
            EXPECT_EQ(pages->currentIndex(), k.page);
            EXPECT_EQ(exchange->currentIndex(), choice);
        }
        EXPECT_EQ(control<QPlainTextEdit>(w, "efNotes")->toPlainText().count(u'\t'), 0);
        EXPECT_EQ(w.studyLines()[study::line::AnnualEPS], "2.500") << "the open cell is kept";
    }
}

// X delivers Ctrl+Shift+Tab as Backtab with Shift and Control, which its key map also reads as
// Ctrl+Backtab: the page turns back all the same, wherever the focus is.
TEST_F(KeyboardWalk, CtrlTabTurnsThePageBothWaysAsXDeliversIt)
{
    if (!xdisplay::available())
        GTEST_SKIP() << "needs an X display";
    auto *pages = control<TabPanel>(w, "TabPanel1");
    const struct {
        quint16 state;
        int page; // from the first
    } keys[] = {
        {xdisplay::Control, 1},
        {xdisplay::Control | xdisplay::Shift, 8},
    };
    for (const auto &k : keys) {
        for (const FocusPlace &place : focusPlaces()) {
            SCOPED_TRACE(testing::Message() << "state " << k.state << ", from " << place.name);
            pages->setCurrentIndex(0);
            QWidget *from = place.take();
            ASSERT_TRUE(from);
            xdisplay::clickKey(from, xdisplay::Tab, k.state);
            EXPECT_EQ(pages->currentIndex(), k.page);
        }
        EXPECT_EQ(control<QPlainTextEdit>(w, "efNotes")->toPlainText().count(u'\t'), 0);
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
