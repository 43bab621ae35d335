#pragma once

#include <QDialog>

class QLineEdit;

// The preferred-procedure dialog: the steps from projected sales to the preferred-method EPS. One
// instance, made hidden the first time it is asked for and kept; the study window fills it.
class PreferredScreen : public QDialog {
    Q_OBJECT

public:
    static PreferredScreen &instance();

    QLineEdit *efsales;
    QLineEdit *efexpenses;
    QLineEdit *eftaxes;
    QLineEdit *efprefdiv;
    QLineEdit *efnumshares;
    QLineEdit *eftaxrate;
    QLineEdit *efEarnings;
    QLineEdit *eftotal;

    // The projected pretax profit.
    double Income = 0;

private:
    PreferredScreen();
    void eftotal_TextChange();
};
