#pragma once

#include "settings/Settings.h"
#include "ui_PrefsWindow.h"

#include <QDialog>

class ColourSample;
class QLabel;

// The preferences window: four pages of settings, loaded from the application's settings as it is
// made and written back by Save (the settings file first, then the library's move). A new window
// is made for every request and deletes itself when it closes.
class PrefsWindow : public QDialog, private Ui::PrefsWindow {
    Q_OBJECT

public:
    PrefsWindow();
    ~PrefsWindow() override;

    QString dbpath;
    bool iamopen = false;
    Rgb MyCARcolor = 0;
    Rgb myCcolor = 0;
    Rgb myEcolor = 0;
    Rgb myPcolor = 0;
    Rgb myScolor = 0;
    QString ssgpath;

    // The members of the radio-button arrays; nullptr for an index no member has.
    QRadioButton *rbDataService(int index) const;
    QRadioButton *rbDotted(int index) const;
    QRadioButton *rbZoning(int index) const;
    QRadioButton *rbDatabase(int index) const;

    // Ticks or clears Free Data as a click would, before the window is shown.
    void setFreeData(bool free);

    void Apply_Action();
    void Cancel_Action();
    void efPassword_TextChange();
    void cbshowtyping_Action();
    void efPassword2_TextChange();
    void cbshowtyping2_Action();
    void TabPanel1_Change();
    void cbFreeData_Action();
    void PushButton1_Action();
    void PushButton2_Action();
    void PushButton3_Action();
    void pbSSGdatafiles_Action();
    void PushButton4_Action();
    void rbDatabase_Action(int index);
    void rbDotted_Action(int index);
    void rbZoning_Action();
    void cbCashFlow_Action();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Event_Open();
    void loadSecrets();
    void showSecret(QLineEdit *field, QCheckBox *showTyping, const QString &value);
    void showKeyringNote();
    void pickColour(ColourSample *swatch, QLabel *label, Rgb &working);
    void setGraphColours(const Rgb (&colours)[4]);
    static void setSwatch(ColourSample *swatch, Rgb colour);
    static void setTextColour(QWidget *control, Rgb colour);
    QString chosenDataService() const;

    // A secret is written back only when it is known: answered by the keyring or typed here.
    bool m_passwordKnown = false;
    bool m_password2Known = false;
    bool m_quandlKnown = false;
};
