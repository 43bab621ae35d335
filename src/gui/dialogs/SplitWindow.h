#pragma once

#include "ui_SplitWindow.h"

#include <QDialog>
#include <QString>

#include <utility>

// The stock split dialog: how many new shares are given for how many old ones. One instance,
// made on first use; OK keeps it (hidden) with its texts, Cancel ends it.
class SplitWindow : public QDialog, private Ui::SplitWindow {
    Q_OBJECT

public:
    static SplitWindow &instance();

    // Shows the dialog modally, centred over `over`, and returns the texts OK stored: empty
    // after Cancel.
    static std::pair<QString, QString> ask(QWidget *over);
    ~SplitWindow() override;

    // The fields' texts when OK was pressed, as they stood.
    QString Newshares;
    QString Oldshares;

    bool efNewShares_KeyDown(const QString &key);
    void efNewShares_LostFocus();
    bool efOldShares_KeyDown(const QString &key);
    void efOldShares_LostFocus();
    void efOldShares_Open();
    void PushButton1_Action();
    void PushButton2_Action();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    SplitWindow();
};
