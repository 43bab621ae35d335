/*
 * Answers the program's prompts with real Qt dialogs, behind an interface whose implementation can
 * be swapped. Callers reach the one in use through prompts(), which reads a pointer that
 * setPrompts changes. A call blocks until the user is done, and where there is an answer hands it
 * back as a plain value. Printer set-ups travel in and out as text, so no QPrinter outlives the
 * call that made it.
 */
#include "dialogs/Prompts.h"

#include "app/FileTypes.h"

#include "printing/PainterSurface.h"
#include "printing/PrinterSetup.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>

namespace {

class DialogPrompts : public Prompts {
public:
    void message(QWidget *parent, const QString &text) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(QStringLiteral("Merivane 4"));
        // Messages quote outside text (a ticker, a file name, a reply): shown as text, never as markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    }

    QMessageBox::StandardButton question(QWidget *parent, const QString &text,
                                         QMessageBox::StandardButtons buttons) override
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Merivane 4"), text, buttons, parent);
        box.setTextFormat(Qt::PlainText);
        // The cast holds because the box has standard buttons only, and for those exec returns the
        // button's own value.
        return QMessageBox::StandardButton(box.exec());
    }

    int choose(QWidget *parent, const QString &text, const QStringList &answers) override
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Merivane 4"), text, QMessageBox::NoButton, parent);
        box.setTextFormat(Qt::PlainText);
        QList<QAbstractButton *> buttons;
        // The last answer alone gets the reject role: with three answers, i + 1 == 3 holds only at
        // index 2. The platform may lay the buttons out in another order, so the list keeps them
        // in the order of the answers.
        for (qsizetype i = 0; i < answers.size(); ++i)
            buttons.append(
                box.addButton(answers[i], i + 1 == answers.size() ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
        if (!buttons.isEmpty()) {
            // Return and Escape both take the answer that changes nothing.
            box.setDefaultButton(static_cast<QPushButton *>(buttons.constLast()));
            box.setEscapeButton(buttons.constLast());
        }
        box.exec();
        // The clicked button is looked up by its place in the list, not by exec's result, which
        // means little for custom buttons. A button not in the list gives -1, which becomes the
        // last index; with no answers at all the result is -1.
        const qsizetype chosen = buttons.indexOf(box.clickedButton());
        return int(chosen < 0 ? answers.size() - 1 : chosen);
    }

    int offer(QWidget *parent, const QString &title, const QString &text, const QString &explanation,
              const QStringList &answers) override
    {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
        box.setTextFormat(Qt::PlainText);
        // The explanation may come from outside: shown as text, never as markup.
        if (!explanation.isEmpty())
            box.setInformativeText(Qt::convertFromPlainText(explanation));
        QList<QAbstractButton *> buttons;
        for (qsizetype i = 0; i < answers.size(); ++i)
            buttons.append(
                box.addButton(answers[i], i + 1 == answers.size() ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
        if (!buttons.isEmpty()) {
            // Unlike choose, Return takes the first answer here, while Escape still takes the
            // last, the one that cancels. A caller must therefore put an answer first that is fit
            // to be taken by a bare Return.
            box.setDefaultButton(static_cast<QPushButton *>(buttons.constFirst()));
            box.setEscapeButton(buttons.constLast());
        }
        box.exec();
        const qsizetype chosen = buttons.indexOf(box.clickedButton());
        return int(chosen < 0 ? answers.size() - 1 : chosen);
    }

    QString openFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, title, folder, FileTypes::dialogFilter(filter));
    }

    QString saveFile(QWidget *parent, const QString &title, const QString &proposedPath, const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, title, proposedPath, FileTypes::dialogFilter(filter));
    }

    QString chooseFolder(QWidget *parent, const QString &title, const QString &folder) override
    {
        return QFileDialog::getExistingDirectory(parent, title, folder);
    }

    std::optional<QColor> chooseColour(QWidget *parent, const QString &prompt, const QColor &initial) override
    {
        const QColor chosen = QColorDialog::getColor(initial, parent, prompt);
        // The colour picker reports a cancel as an invalid colour; turning it into nullopt keeps
        // it from being used as a choice.
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    }

    std::optional<QString> pageSetup(QWidget *parent, const QString &settings) override
    {
        QPrinter printer(QPrinter::HighResolution);
        // An empty text leaves the printer as Qt set it up, with the platform's defaults.
        if (!settings.isEmpty())
            PrinterSetup::fromText(settings).applyTo(printer);
        QPageSetupDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // The accepted dialog has written its choices into the printer, so the new text is read
        // back from there.
        return PrinterSetup::of(printer).toText();
    }

    PrintResult print(QWidget *parent, QString &settings, const std::function<void(PageSurface &)> &draw) override
    {
        QPrinter printer(QPrinter::HighResolution);
        if (!settings.isEmpty())
            PrinterSetup::fromText(settings).applyTo(printer);
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return PrintResult::Cancelled;
        // Stored as soon as the user confirms and before anything is drawn, so the choice is kept
        // even when the job then fails. A cancel has returned earlier and leaves the caller's text
        // alone.
        settings = PrinterSetup::of(printer).toText();
        PainterSurface surface(&printer);
        // An inactive surface means painting could not start on the printer, so draw is never
        // called on it.
        if (!surface.isActive())
            return PrintResult::Failed;
        draw(surface);
        // The job counts as printed only once the surface has finished without an error; drawing
        // alone does not prove it.
        return surface.finish() ? PrintResult::Printed : PrintResult::Failed;
    }
};

DialogPrompts realPrompts;
// Points at the real dialogs from the start, so prompts() has something to return without any
// set-up call.
Prompts *current = &realPrompts;

} // namespace

Prompts &prompts()
{
    return *current;
}

// The pointer is kept but not owned: the replacement must live until another call puts something
// else in its place.
void setPrompts(Prompts *replacement)
{
    current = replacement ? replacement : &realPrompts;
}
