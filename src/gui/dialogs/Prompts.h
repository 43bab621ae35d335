#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class PageSurface;

class QWidget;

// Every message box, file, colour and print dialog goes through here, so tests can answer them without a display.
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual void message(QWidget *parent, const QString &text) = 0;
    // A question with a question icon; returns the button chosen.
    virtual QMessageBox::StandardButton question(QWidget *parent, const QString &text,
                                                 QMessageBox::StandardButtons buttons) = 0;
    // A question answered by named buttons, the last of them the one that cancels; returns the
    // index of the answer chosen (the last when the box is closed without one).
    virtual int choose(QWidget *parent, const QString &text, const QStringList &answers) = 0;
    // An offer titled `title`, with a question icon, `explanation` under the text (both shown as
    // plain text) and named buttons, the first the default and the last the one that cancels;
    // returns the index chosen. Without its own form it is `choose` with the explanation after
    // the text.
    virtual int offer(QWidget *parent, const QString &title, const QString &text, const QString &explanation,
                      const QStringList &answers)
    {
        Q_UNUSED(title);
        return choose(parent, explanation.isEmpty() ? text : text + QStringLiteral("\n\n") + explanation, answers);
    }
    // An empty text when the user cancels. `filter` is a list of file type names ("application/ssg").
    virtual QString openFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter) = 0;
    virtual QString saveFile(QWidget *parent, const QString &title, const QString &proposedPath,
                             const QString &filter) = 0;
    virtual QString chooseFolder(QWidget *parent, const QString &title, const QString &folder) = 0;
    // The platform colour picker; nothing when the user cancels.
    virtual std::optional<QColor> chooseColour(QWidget *parent, const QString &prompt, const QColor &initial) = 0;
    // The page-setup dialog started from `settings` (a PrinterSetup text; empty for the platform's
    // defaults); the confirmed set-up's text, nothing when the user cancels.
    virtual std::optional<QString> pageSetup(QWidget *parent, const QString &settings) = 0;
    enum class PrintResult { Printed, Cancelled, Failed };
    // The print dialog started from `settings`; when the user confirms, `settings` takes the chosen
    // set-up and `draw` paints the job on its surface.
    virtual PrintResult print(QWidget *parent, QString &settings, const std::function<void(PageSurface &)> &draw) = 0;
};

// The prompts in use; tests replace them with their own.
Prompts &prompts();
void setPrompts(Prompts *replacement); // nullptr restores the real dialogs
