#pragma once

#include "dialogs/Prompts.h"

#include <QQueue>
#include <QStringList>

// Answers message boxes and dialogs from queues and records what was shown; installed for the
// life of the object.
class ScriptedPrompts : public Prompts {
public:
    ScriptedPrompts() { setPrompts(this); }
    ~ScriptedPrompts() override { setPrompts(nullptr); }

    QStringList messages;
    QStringList questions;
    QQueue<QMessageBox::StandardButton> answers; // an empty queue answers No (or Cancel)
    QQueue<QString> files;                        // an empty queue cancels the dialog
    QStringList proposedPaths;                    // what each save dialog proposed
    QQueue<std::optional<QColor>> colours;        // an empty queue cancels the picker
    QList<QColor> colourStarts;                   // the colour each picker opened at

    void message(QWidget *, const QString &text) override { messages.append(text); }
    QMessageBox::StandardButton question(QWidget *, const QString &text, QMessageBox::StandardButtons buttons) override
    {
        questions.append(text);
        if (!answers.isEmpty())
            return answers.dequeue();
        return buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Cancel;
    }
    QString openFile(QWidget *, const QString &, const QString &, const QString &) override { return next(); }
    QString saveFile(QWidget *, const QString &, const QString &proposedPath, const QString &) override
    {
        proposedPaths.append(proposedPath);
        return next();
    }
    QString chooseFolder(QWidget *, const QString &, const QString &) override { return next(); }
    std::optional<QColor> chooseColour(QWidget *, const QString &, const QColor &start) override
    {
        colourStarts.append(start);
        return colours.isEmpty() ? std::nullopt : colours.dequeue();
    }

private:
    QString next() { return files.isEmpty() ? QString() : files.dequeue(); }
};
