// A screen reader names every control a user types into, ticks or reads, on every page of every
// window, as Qt's accessibility tree offers them to it.
#include "LibraryWindowFixture.h"
#include "SourceListClicks.h"

#include "comparison/CARwindow.h"
#include "dialogs/PreferredScreen.h"
#include "dialogs/PrefsWindow.h"
#include "dialogs/SplitWindow.h"
#include "library_window/LibraryWindow.h"
#include "library_window/PortfolioListWindow.h"
#include "review/PARwindow.h"
#include "study_window/ssWindow.h"

#include <QAccessible>
#include <QApplication>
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

// The controls on show under an interface that a screen reader could only call by their kind.
void collectAnonymous(QAccessibleInterface *node, QStringList &anonymous)
{
    if (!node || node->state().invisible)
        return;
    if (needsName(node->role()) && !named(node)) {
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
