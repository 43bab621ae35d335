/*
 * Checks the real message boxes, which block until someone answers them. For each kind of box, a
 * timer running inside the box's own event loop reads the text and format of its label and then
 * dismisses it, so control returns to the test for the comparison.
 */
#include "dialogs/Prompts.h"
#include "AppState.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

// The real boxes, not the scripted ones: a message quoting outside text, such as a ticker read
// from a service's reply, shows it as text, never as markup.
TEST(Prompts, TheBoxesShowOutsideTextAsText)
{
    FreshApp app;
    setPrompts(nullptr);
    // Runs on every way out of the test. Declared after app, it puts the scripted prompts back
    // before app is destroyed.
    const auto scriptedAgain = qScopeGuard([&] { setPrompts(&app.prompts); });
    const QString text = QStringLiteral("The data service's reply for QQB is a study of <b>Z</b>, not of QQB.");
    const struct {
        const char *what;
        std::function<void()> ask;
    } boxes[] = {
        {"a message", [&] { prompts().message(nullptr, text); }},
        {"a question", [&] { prompts().question(nullptr, text, QMessageBox::Yes | QMessageBox::No); }},
        {"a choice",
         [&] {
             prompts().choose(nullptr, text, {QStringLiteral("Go"), QStringLiteral("Stop")});
         }},
    };
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.what);
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            answer.stop();
            // This is the name Qt gives the label holding a message box's text. If it is not
            // found, the empty text and automatic format make both checks below fail.
            const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            shown = label ? label->text() : QString();
            format = label ? label->textFormat() : Qt::AutoText;
            QTest::keyClick(box, Qt::Key_Escape);
        });
        answer.start(20);
        b.ask();
        EXPECT_EQ(shown, text);
        EXPECT_EQ(format, Qt::PlainText);
    }
}
