#pragma once

#include "ui_AboutWindow.h"

#include <QDialog>

// The About window: the icon, the name, the version and the copyright. One instance, made on
// first use and shown modally; closing it ends it.
class AboutWindow : public QDialog, private Ui::AboutWindow {
    Q_OBJECT

public:
    static AboutWindow &instance();
    // Shows the instance modally without waiting for it to close.
    static void showModal();
    // The instance when there is one.
    static AboutWindow *existing();

    void versionText_Open();
    void Event_Open();

private:
    AboutWindow();
};
