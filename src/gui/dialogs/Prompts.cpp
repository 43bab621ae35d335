#include "dialogs/Prompts.h"

#include "app/FileTypes.h"

#include <QColorDialog>
#include <QFileDialog>

namespace {

class DialogPrompts : public Prompts {
public:
    void message(QWidget *parent, const QString &text) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(QStringLiteral("Merivane 4"));
        box.setText(text);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    }

    QMessageBox::StandardButton question(QWidget *parent, const QString &text, QMessageBox::StandardButtons buttons) override
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Merivane 4"), text, buttons, parent);
        return QMessageBox::StandardButton(box.exec());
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

    std::optional<QColor> chooseColour(QWidget *parent, const QString &prompt, const QColor &start) override
    {
        const QColor chosen = QColorDialog::getColor(start, parent, prompt);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    }
};

DialogPrompts realPrompts;
Prompts *current = &realPrompts;

} // namespace

Prompts &prompts()
{
    return *current;
}

void setPrompts(Prompts *replacement)
{
    current = replacement ? replacement : &realPrompts;
}
