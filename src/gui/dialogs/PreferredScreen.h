#pragma once

#include "study/AnalysisCommands.h"
#include "ui_PreferredScreen.h"

#include <QDialog>

namespace worksheet {
struct PreferredSteps;
}

// The preferred-procedure dialog: the steps from projected sales to the preferred-method EPS,
// each open to change, and Use to hand the total back (`totalUsed`) for the study's projected EPS.
// One instance, made hidden the first time it is asked for and kept; a study window fills it,
// shows it and applies the total it hands back.
class PreferredScreen : public QDialog, private Ui::PreferredScreen {
    Q_OBJECT

public:
    static PreferredScreen &instance();
    ~PreferredScreen() override;

    // The projected pretax profit the taxes of a changed tax rate rest on.
    double Income = 0;

    // Empty fields, as the dialog first shows when nothing has filled it.
    void clearFigures();
    // The steps of a study's preferred procedure.
    void showSteps(const worksheet::PreferredSteps &steps);

    void PushButton1_Action();
    void PushButton2_Action();
    void efsales_LostFocus();
    void efexpenses_LostFocus();
    void eftaxes_LostFocus();
    void efprefdiv_LostFocus();
    void efnumshares_LostFocus();
    void eftotal_TextChange();
    bool eftotal_KeyDown(const QString &key);
    void efEarnings_Open();
    void eftaxrate_LostFocus();

private:
    // The total as last shown, put back when a typed key would make it no number.
    QString m_totalShown;

signals:
    // Use was pressed with this total; the dialog closes after.
    void totalUsed(const QString &total);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    PreferredScreen();
    study::PreferredFigures figures() const;
    void showEarnings();
    void showTotal();
};
