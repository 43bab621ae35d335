/*
 * Builds real toolbars, finds their items by position or object name, and sends hover events and
 * mouse clicks to the buttons Qt makes for them. The results are read back from the actions
 * themselves: caption, separator, enabled and checked. Tests that need a button show the toolbar
 * first and then ask it for the action's widget. Each test makes its own toolbars, so no pressed
 * state carries over.
 */
#include "menus/Toolbar.h"

#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Held through the base class so that one loop can run the same check on each kind. A new kind of
// toolbar has to be added here before those loops cover it.
std::vector<std::unique_ptr<Toolbar>> allToolbars()
{
    std::vector<std::unique_ptr<Toolbar>> toolbars;
    toolbars.push_back(std::make_unique<LibraryToolbar>());
    toolbars.push_back(std::make_unique<MRVtoolbar>());
    toolbars.push_back(std::make_unique<CARtoolbar>());
    toolbars.push_back(std::make_unique<PARtoolbar>());
    return toolbars;
}

} // namespace

TEST(LibraryToolbar, ItemsByPosition)
{
    struct Case {
        const char *name;
        const char *caption; // empty for a separator
        bool enabled;
    };
    const Case cases[] = {
        {"NewPortfolio", "New Portfolio", true},
        {"Investment", "New Invest", true},
        {"DeletePortfolio", "Delete Portfolio", false},
        {"DeleteInvestments", "Delete Invest", false},
        {"Separator1", "", true},
        {"DeleteStock", "Delete Stock", false},
        {"ToolItem4", "", true},
        {"Analysis", "Analysis", true},
        {"CAR", "Comparison", true},
        {"PAR", "PAR", true},
        {"ToolItem1", "", true},
        {"UpdateData", "Update Data", false},
        {"Web", "Web", true},
    };
    LibraryToolbar toolbar;
    // Stops the test on a mismatch, since the loop below indexes the table by the toolbar's count
    // and could read past its end.
    ASSERT_EQ(toolbar.count(), int(std::size(cases)));
    for (int position = 0; position < toolbar.count(); ++position) {
        const Case &c = cases[position];
        SCOPED_TRACE(position);
        QAction *item = toolbar.item(position);
        EXPECT_EQ(item->objectName(), c.name);
        EXPECT_EQ(item->isSeparator(), !*c.caption);
        // A separator's enabled value in the table is not compared.
        if (*c.caption) {
            EXPECT_EQ(item->text(), c.caption);
            EXPECT_EQ(item->isEnabled(), c.enabled);
        }
    }
    // The 13 items have positions 0 to 12, so 13 is the first past the end.
    EXPECT_EQ(toolbar.item(13), nullptr);
    EXPECT_EQ(toolbar.item(-1), nullptr);
}

TEST(Toolbars, NoQuotesOrNewsItem)
{
    for (const auto &toolbar : allToolbars()) {
        SCOPED_TRACE(toolbar->metaObject()->className());
        for (const char *name : {"Quotes", "News"})
            EXPECT_EQ(toolbar->item(QString::fromLatin1(name)), nullptr);
    }
}

TEST(Toolbars, EveryButtonShowsItsPictureAndNoTooltip)
{
    for (const auto &toolbar : allToolbars()) {
        SCOPED_TRACE(toolbar->metaObject()->className());
        toolbar->show();
        for (QAction *item : toolbar->actions()) {
            if (item->isSeparator())
                continue;
            SCOPED_TRACE(item->objectName().toStdString());
            EXPECT_FALSE(item->icon().isNull());
            QWidget *button = toolbar->widgetForAction(item);
            ASSERT_TRUE(button);
            QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
            // The event is handled before the call returns, so the next line needs no wait for a
            // hover delay.
            QCoreApplication::sendEvent(button, &hover);
            EXPECT_FALSE(QToolTip::isVisible());
        }
    }
}

TEST(Toolbars, TogglesFlipBeforeTheActionAndDisabledItemsStaySilent)
{
    struct Case {
        std::function<Toolbar *()> make;
        const char *item;
        QList<bool> pressedAtEachAction; // one click per entry
    };
    const Case cases[] = {
        {[] { return new CARtoolbar; }, "EditButton", {false, true}}, // starts pressed
        {[] { return new CARtoolbar; }, "PaintButton", {true, false}},
        {[] { return new PARtoolbar; }, "ColumnKey", {true, false}},
        {[] { return new MRVtoolbar; }, "PrintButton", {false}},
        {[] { return new LibraryToolbar; }, "DeletePortfolio", {}}, // disabled at creation
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        std::unique_ptr<Toolbar> toolbar(c.make());
        toolbar->show();
        QList<bool> pressed;
        QObject::connect(toolbar.get(), &QToolBar::actionTriggered, [&](QAction *item) {
            EXPECT_EQ(item->objectName(), c.item);
            // Read while the action is being delivered, so it shows whether the flip came first:
            // EditButton starts pressed, and its first click must already report false.
            pressed.append(item->isChecked());
        });
        QWidget *button = toolbar->widgetForAction(toolbar->item(QString::fromLatin1(c.item)));
        // An empty list still gets one click; without it the disabled item would pass untried.
        for (qsizetype click = 0; click < qMax<qsizetype>(1, c.pressedAtEachAction.size()); ++click)
            QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(pressed, c.pressedAtEachAction);
    }
}
