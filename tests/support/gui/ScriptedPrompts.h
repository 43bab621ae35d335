#pragma once

#include "RecordingSurface.h"
#include "dialogs/Prompts.h"
#include "printing/PainterSurface.h"
#include "printing/PrinterSetup.h"

#include <QPdfWriter>

#include <QQueue>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

// Answers message boxes and dialogs from queues and records what was shown; installed for the
// life of the object.
class ScriptedPrompts : public Prompts {
public:
    ScriptedPrompts() { setPrompts(this); }
    ~ScriptedPrompts() override { setPrompts(nullptr); }

    QStringList messages;
    QStringList questions;
    QQueue<QMessageBox::StandardButton> answers; // an empty queue answers No (or Cancel)
    QQueue<QString> choices;                     // each names the button of one choice; empty takes the last
    QList<QStringList> offered;                  // the buttons each choice offered
    std::function<void()> whileChoosing;         // what the user does while the next choice is open
    QQueue<QString> files;                       // an empty queue cancels the dialog
    QStringList proposedPaths;                   // what each save dialog proposed
    QQueue<QColor> colours;                      // an empty queue cancels the colour picker
    QList<QColor> startingColours;               // the colour each picker started at
    QQueue<QString> pageSetups;                  // each confirms a page set-up text; empty cancels
    // Each answers one print dialog: an empty text records the job in `recordings`, a path writes
    // it as a PDF file there. An empty queue cancels the dialog.
    QQueue<QString> printTo;
    QStringList printSettings; // the set-up each print or page-setup dialog started from
    QList<std::shared_ptr<RecordingSurface>> recordings;

    void message(QWidget *, const QString &text) override { messages.append(text); }
    QMessageBox::StandardButton question(QWidget *, const QString &text, QMessageBox::StandardButtons buttons) override
    {
        questions.append(text);
        if (!answers.isEmpty())
            return answers.dequeue();
        return buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Cancel;
    }
    int choose(QWidget *, const QString &text, const QStringList &buttons) override
    {
        questions.append(text);
        offered.append(buttons);
        if (whileChoosing)
            std::exchange(whileChoosing, nullptr)();
        if (choices.isEmpty())
            return int(buttons.size() - 1);
        const QString answer = choices.dequeue();
        const qsizetype index = buttons.indexOf(answer);
        if (index < 0)
            ADD_FAILURE() << "no button " << answer.toStdString() << " among " << buttons.join(u'|').toStdString();
        return int(index < 0 ? buttons.size() - 1 : index);
    }
    QStringList offerTitles; // the title of each offer; the offer itself is recorded as a choice
    int offer(QWidget *parent, const QString &title, const QString &text, const QString &explanation,
              const QStringList &buttons) override
    {
        offerTitles.append(title);
        return Prompts::offer(parent, title, text, explanation, buttons);
    }
    QString openFile(QWidget *, const QString &, const QString &, const QString &) override { return next(); }
    QString saveFile(QWidget *, const QString &, const QString &proposedPath, const QString &) override
    {
        proposedPaths.append(proposedPath);
        return next();
    }
    QString chooseFolder(QWidget *, const QString &, const QString &) override { return next(); }
    std::optional<QColor> chooseColour(QWidget *, const QString &prompt, const QColor &initial) override
    {
        questions.append(prompt);
        startingColours.append(initial);
        if (colours.isEmpty())
            return std::nullopt;
        return colours.dequeue();
    }

    std::optional<QString> pageSetup(QWidget *, const QString &settings) override
    {
        printSettings.append(settings);
        if (pageSetups.isEmpty())
            return std::nullopt;
        return pageSetups.dequeue();
    }
    PrintResult print(QWidget *, QString &settings, const std::function<void(PageSurface &)> &draw) override
    {
        printSettings.append(settings);
        if (printTo.isEmpty())
            return PrintResult::Cancelled;
        const QString path = printTo.dequeue();
        const PrinterSetup setup = PrinterSetup::fromText(settings);
        if (path.isEmpty()) {
            const QRectF page = setup.layout.paintRect(QPageLayout::Point);
            recordings.append(std::make_shared<RecordingSurface>(page.width(), page.height()));
            draw(*recordings.last());
            return PrintResult::Printed;
        }
        QPdfWriter writer(path);
        writer.setResolution(300);
        writer.setPageLayout(setup.layout);
        PainterSurface surface(&writer);
        if (!surface.isActive())
            return PrintResult::Failed;
        draw(surface);
        return surface.finish() ? PrintResult::Printed : PrintResult::Failed;
    }

private:
    QString next() { return files.isEmpty() ? QString() : files.dequeue(); }
};
