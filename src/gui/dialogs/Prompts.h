#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>

#include <optional>

class QWidget;

// Every message box and file dialog goes through here, so tests can answer them without a display.
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual void message(QWidget *parent, const QString &text) = 0;
    // A question with a question icon; returns the button chosen.
    virtual QMessageBox::StandardButton question(QWidget *parent, const QString &text,
                                                 QMessageBox::StandardButtons buttons) = 0;
    // An empty text when the user cancels. `filter` is a list of file type names ("application/ssg").
    virtual QString openFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter) = 0;
    virtual QString saveFile(QWidget *parent, const QString &title, const QString &proposedPath, const QString &filter) = 0;
    virtual QString chooseFolder(QWidget *parent, const QString &title, const QString &folder) = 0;
    // The colour picker, opened at `start`; nothing when the user cancels.
    virtual std::optional<QColor> chooseColour(QWidget *parent, const QString &prompt, const QColor &start) = 0;
};

// The prompts in use; tests replace them with their own.
Prompts &prompts();
void setPrompts(Prompts *replacement); // nullptr restores the real dialogs
