#include "dialogs/AboutWindow.h"

#include "app/Version.h"
#include "dialogs/FormFonts.h"
#include "services/UpdateFeed.h"

#include <QApplication>
#include <QPointer>

namespace {
QPointer<AboutWindow> shared;
}

AboutWindow &AboutWindow::instance()
{
    if (!shared)
        shared = new AboutWindow;
    return *shared;
}

AboutWindow *AboutWindow::existing()
{
    return shared.data();
}

void AboutWindow::showModal()
{
    AboutWindow &window = instance();
    window.show();
    window.raise();
    window.activateWindow();
}

AboutWindow::AboutWindow()
{
    setupUi(this);
    // The platform shows the program's name in place of an empty title; a blank one shows nothing.
    setWindowTitle(QStringLiteral(" "));
    fitFormFonts(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    // The program's own picture, drawn as it is: a disabled label would grey it, so the picture
    // only lets clicks pass instead.
    Canvas1->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    Canvas1->setAttribute(Qt::WA_TransparentForMouseEvents);
    versionText_Open();
    Event_Open();
}

void AboutWindow::versionText_Open()
{
    versionText->setText(updates::versionLabel(version::major, version::minor, version::patch));
}

void AboutWindow::Event_Open()
{
    versionText->setText(updates::versionLabel(version::major, version::minor, version::patch));
}
