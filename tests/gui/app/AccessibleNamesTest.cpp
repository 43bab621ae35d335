// A screen reader names every control a user types into, ticks or reads, on every page of every
// window, as Qt's accessibility tree offers them to it.
#include "Controls.h"
#include "LibraryWindowFixture.h"
#include "SourceListClicks.h"
#include "StudyFixtures.h"

#include "app/Application.h"
#include "comparison/CARwindow.h"
#include "controls/LibraryListboxList.h"
#include "dialogs/PreferredScreen.h"
#include "dialogs/PrefsWindow.h"
#include "dialogs/SplitWindow.h"
#include "library_window/LibraryWindow.h"
#include "library_window/PortfolioListWindow.h"
#include "review/PARwindow.h"
#include "study_window/ssWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

bool needsName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree:
        return true;
    default:
        return false;
    }
}

bool holdsItems(QAccessible::Role role)
{
    return role == QAccessible::Table || role == QAccessible::List || role == QAccessible::Tree;
}

// A control is named by its own name or by a label that says it labels the control (the
// labelled-by relation, through which a screen reader on Linux names a popup menu).
bool named(QAccessibleInterface *node)
{
    if (!node->text(QAccessible::Name).trimmed().isEmpty())
        return true;
    for (const auto &[label, relation] : node->relations(QAccessible::Labelled)) {
        if (label && !label->text(QAccessible::Name).trimmed().isEmpty())
            return true;
    }
    return false;
}

// The controls on show under an interface that a screen reader could only call by their kind, and
// those the focus reaches that it could not even say the kind of: Qt's bare client area.
void collectAnonymous(QAccessibleInterface *node, QStringList &anonymous)
{
    if (!node || node->state().invisible)
        return;
    const bool bare = node->role() == QAccessible::Client && node->state().focusable;
    if ((needsName(node->role()) && !named(node)) || bare) {
        const QObject *object = node->object();
        anonymous.append(object ? QStringLiteral("%1 (%2)").arg(object->objectName(),
                                                                QLatin1String(object->metaObject()->className()))
                                : QStringLiteral("(no object)"));
    }
    // A list's rows and cells speak with their own text.
    if (holdsItems(node->role()))
        return;
    for (int i = 0; i < node->childCount(); ++i)
        collectAnonymous(node->child(i), anonymous);
}

// The anonymous controls of a window, each page of its tab panels and stacks shown in turn.
QStringList anonymousControls(QWidget *window)
{
    QStringList anonymous;
    const auto walk = [&] { collectAnonymous(QAccessible::queryAccessibleInterface(window), anonymous); };
    walk();
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        const int was = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            walk();
        }
        tabs->setCurrentIndex(was);
    }
    for (QStackedWidget *stack : window->findChildren<QStackedWidget *>()) {
        if (qobject_cast<QTabWidget *>(stack->parentWidget()))
            continue;
        const int was = stack->currentIndex();
        for (int page = 0; page < stack->count(); ++page) {
            stack->setCurrentIndex(page);
            walk();
        }
        stack->setCurrentIndex(was);
    }
    anonymous.removeDuplicates();
    return anonymous;
}

struct AccessibleNames : LibraryWindowFixture {};

} // namespace

TEST_F(AccessibleNames, EveryControlOfEveryWindowAndPageHasAName)
{
    writeLibrary({"INSERT INTO PortfolioList VALUES (1, 'Growth', '')"});
    start();
    EXPECT_EQ(anonymousControls(window), QStringList()) << "library window";
    // The field that renames a portfolio in place is on show only while it is renamed.
    doubleClickSourceRow(sourceList(), 1);
    ASSERT_TRUE(sourceList()->rowEditField->isVisible());
    EXPECT_EQ(anonymousControls(window), QStringList()) << "library window, renaming";
    QTest::keyClick(sourceList()->rowEditField, Qt::Key_Escape);

    ssWindow study;
    study.show();
    EXPECT_EQ(anonymousControls(&study), QStringList()) << "study window";

    CARwindow comparison;
    comparison.show();
    EXPECT_EQ(anonymousControls(&comparison), QStringList()) << "comparison window";

    PARwindow review;
    review.show();
    EXPECT_EQ(anonymousControls(&review), QStringList()) << "portfolio review window";

    // The order window deletes itself on closing, as the library window opens it.
    auto *order = new PortfolioListWindow(window);
    order->show();
    EXPECT_EQ(anonymousControls(order), QStringList()) << "portfolio order window";
    order->close();

    auto *preferences = new PrefsWindow;
    preferences->show();
    EXPECT_EQ(anonymousControls(preferences), QStringList()) << "preferences";
    preferences->close();

    for (QWidget *dialog : std::initializer_list<QWidget *>{&PreferredScreen::instance(), &SplitWindow::instance()}) {
        dialog->show();
        EXPECT_EQ(anonymousControls(dialog), QStringList()) << dialog->objectName().toStdString();
        dialog->hide();
    }
    review.close();
    comparison.close();
    study.close();
    QApplication::processEvents();
}

// The controls the program draws itself, as a screen reader announces them: what each is, and what
// it is called by what it does.
TEST_F(AccessibleNames, DrawnControlsSayWhatTheyAreAndDo)
{
    start();
    ssWindow study(sampleStudy("steady-grower"));
    study.show();
    auto *preferences = new PrefsWindow; // it deletes itself on closing
    const struct {
        QWidget *control;
        QAccessible::Role role;
        const char *name;
    } cases[] = {
        {libraryForm::checkButton(window), QAccessible::Button, "Tick or Clear All"},
        {control(study, "btpreparer"), QAccessible::Button, "Enter Preparer's Name"},
        {control(study, "bt5yrYield"), QAccessible::Button, "Enter Average Payout"},
        {control(study, "closewidgetcanvas"), QAccessible::Button, "Close Average Payout"},
        {control(study, "TabPanel1"), QAccessible::PropertyPage, "Company Data"},
        {control(*preferences, "eRectangle"), QAccessible::Button, "Earnings Per Share Color"},
        {control(*preferences, "CARrectangle"), QAccessible::Button, "Highlight Color"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(c.control);
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(c.control);
        ASSERT_TRUE(node) << c.name;
        EXPECT_EQ(node->role(), c.role) << c.name;
        EXPECT_EQ(node->text(QAccessible::Name), QLatin1String(c.name));
    }
    EXPECT_EQ(libraryForm::checkButton(window)->text(), "✓") << "what the eye sees stays";

    // The panel is named by the page it shows; the arrow's press does what its name says.
    auto *pages = control<TabPanel>(study, "TabPanel1");
    pages->setCurrentIndex(ssWindow::PageAnalysis);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(pages)->text(QAccessible::Name), "Analysis");
    QAccessibleActionInterface *arrow =
        QAccessible::queryAccessibleInterface(control(study, "bt5yrYield"))->actionInterface();
    ASSERT_TRUE(arrow);
    arrow->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(control(study, "efAvePayout")->isVisible()) << "the average payout is asked for";
    study.document().setModified(false);
    study.close();
    preferences->close();
}

// The source list is a list named by its header whose rows speak with their own text, and whose
// selected row a screen reader follows as the arrow keys move it.
TEST_F(AccessibleNames, TheSourceListOffersItsRows)
{
    writeLibrary(
        {"INSERT INTO PortfolioList VALUES (1, 'Growth', '')", "INSERT INTO PortfolioList VALUES (2, 'Income', '')"});
    start();
    LibraryListboxList *rows = sourceList()->LibraryList;
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(rows);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "Source");
    ASSERT_GE(rows->ListCount(), 3);
    QStringList spoken;
    for (int row = 0; row < rows->ListCount(); ++row) {
        QAccessibleInterface *item = list->child(row);
        ASSERT_TRUE(item) << row;
        EXPECT_EQ(item->role(), QAccessible::ListItem) << row;
        EXPECT_EQ(item->text(QAccessible::Name), rows->List(row)) << row;
        EXPECT_EQ(list->indexOfChild(item), row);
        EXPECT_EQ(item->parent(), list);
        EXPECT_EQ(list->childAt(item->rect().center().x(), item->rect().center().y()), item) << row;
        spoken.append(item->text(QAccessible::Name));
    }
    EXPECT_TRUE(spoken.contains("Growth")) << spoken.join(u',').toStdString();
    EXPECT_TRUE(spoken.contains("Income")) << spoken.join(u',').toStdString();

    clickSourceRow(sourceList(), 0);
    ASSERT_TRUE(rows->hasFocus());
    EXPECT_EQ(list->focusChild(), list->child(0));
    EXPECT_TRUE(list->child(0)->state().selected);
    QTest::keyClick(rows, Qt::Key_Down);
    EXPECT_EQ(list->focusChild(), list->child(1));
    EXPECT_TRUE(list->child(1)->state().selected);
    EXPECT_TRUE(list->child(1)->state().focused);
    EXPECT_FALSE(list->child(0)->state().selected);
}
