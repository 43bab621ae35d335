/*
 * Saves pictures of the small windows in states that would otherwise pass quickly or need a real
 * download or quote. The states are set by hand: a reply that is held back, a direct progress call
 * and text put into fields. For the two update boxes the test prompts are taken out, the real
 * dialogs run, and the test prompts are put back afterwards.
 */
#include "AppState.h"
#include "Controls.h"
#include "FixtureHttpServer.h"
#include "Screenshots.h"
#include "dialogs/AboutWindow.h"
#include "dialogs/Prompts.h"
#include "dialogs/StockQuote.h"
#include "dialogs/updateWindow.h"
#include "services/Endpoints.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// The About window, the update window checking and downloading with its two boxes, and the quick
// quote with a price.
TEST(SmallWindowScreenshots, AboutUpdateAndQuickQuote)
{
    FreshApp app;
    FixtureHttpServer server;
    // Held back for a minute, so the update window is still checking when its picture is taken.
    server.serve("/updates/update3.xml", {200, "", {}, 60'000});
    const endpoints::ScopedEndpoints local(server.origin());
    const QString folder = screenshotFolder();
    QDir().mkpath(folder);

    AboutWindow::showModal();
    QApplication::processEvents();
    EXPECT_TRUE(AboutWindow::instance().grab().save(folder + "/about.png"));
    AboutWindow::instance().close();

    updateWindow::showModal();
    updateWindow &update = updateWindow::instance();
    QTest::qWait(100);
    EXPECT_TRUE(update.grab().save(folder + "/update-checking.png"));
    // Half of the total, 1,536,000 of 3,072,000 bytes, without any download running.
    update.hp_ReceiveProgress(1'536'000, 3'072'000);
    QApplication::processEvents();
    EXPECT_TRUE(update.grab().save(folder + "/update-downloading.png"));
    update.PushButton1_Action();

    // The offer and the completion box as the real dialogs draw them.
    setPrompts(nullptr);
    // Has to be called before the box is opened, because offer blocks until the box is closed. The
    // timer fires inside the dialog's own event loop, takes the picture and sends Escape, which
    // lets offer return.
    const auto grabBox = [&folder](const QString &name) {
        // Folder and name are captured by copy, as the name passed in is gone by the time the
        // timer fires.
        QTimer::singleShot(200, [folder, name] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                EXPECT_TRUE(box->grab().save(folder + u'/' + name));
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
    };
    grabBox(QStringLiteral("update-offer.png"));
    prompts().offer(nullptr, QStringLiteral("New version available!"),
                    QStringLiteral("Version 4.6.0 is now available. (You are using version 4.5.7.) This is a free "
                                   "upgrade. Would you like to automatically download this update?"),
                    QStringLiteral("Faster graphs <and> a new printout."),
                    {QStringLiteral("Download"), QStringLiteral("Go to Website"), QStringLiteral("Cancel")});
    grabBox(QStringLiteral("update-complete.png"));
    prompts().offer(nullptr, QStringLiteral("Download Complete!"),
                    QStringLiteral("The file 'MRV460.zip' is in your Downloads folder:\n/home/user/Downloads\n\nWould "
                                   "you like to see it in its folder?"),
                    QString(), {QStringLiteral("Show Folder"), QStringLiteral("No")});
    setPrompts(&app.prompts);

    StockQuote::showWindow();
    StockQuote &quote = StockQuote::instance();
    control<QLineEdit>(quote, "ticker")->setText("IBM");
    control<QLineEdit>(quote, "QuoteText")->setText("12.34");
    control<QLineEdit>(quote, "efYrRange")->setText("10.50 - 20.75");
    // No quote is being fetched, so the wheel is shown by hand to appear beside the figures.
    control<ProgressWheel>(quote, "progresswheel1")->show();
    QApplication::processEvents();
    EXPECT_TRUE(quote.grab().save(folder + "/quick-quote.png"));
    quote.close();
    // Deferred deletions are not carried out by processEvents here, so they are sent explicitly
    // before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
