/*
 * Asks for the two sides of a stock split in one shared modal dialog. ask centres and runs it,
 * then reads the stored texts from whatever instance is current afterwards. OK stores the field
 * texts and leaves the instance in place; Cancel or a system close drops it from the shared
 * pointer, so the next instance() call builds an empty one. The fields are reformatted when they
 * lose the focus or take a Return key.
 */
#include "dialogs/SplitWindow.h"

#include "controls/ControlEvents.h"
#include "dialogs/FormFonts.h"
#include "dialogs/NumberFields.h"
#include "study/DataCommands.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>

namespace {

// A QPointer turns null by itself when the dialog is deleted, so instance() never hands out a dead
// one.
QPointer<SplitWindow> shared;

bool isReturn(const QString &key)
{
    // Accepts a carriage return (13) or the character with code 3 as the key that ends an entry.
    return key == QString(QChar(13)) || key == QString(QChar(3));
}

void formatField(QLineEdit *field)
{
    field->setText(study::splitFieldText(field->text()));
}

} // namespace

SplitWindow &SplitWindow::instance()
{
    if (!shared)
        shared = new SplitWindow;
    return *shared;
}

std::pair<QString, QString> SplitWindow::ask(QWidget *over)
{
    SplitWindow &dialog = instance();
    if (over) {
        const QRect frame = over->window()->frameGeometry();
        // Half the dialog's size is taken from the centre of the parent's frame: for a centre at
        // (500, 400) and a 300 by 200 dialog, the top left corner lands at (350, 300).
        dialog.move(frame.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    }
    dialog.exec();
    // After Cancel a fresh dialog answers, with nothing stored.
    const SplitWindow &answering = instance();
    return {answering.Newshares, answering.Oldshares};
}

SplitWindow::SplitWindow()
{
    setupUi(this);
    fitFormFonts(this);
    // Only the two buttons end the dialog: it has no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);

    ControlEvents::of(efNewShares).keyDown = [this](const QString &key) { return efNewShares_KeyDown(key); };
    ControlEvents::of(efNewShares).lostFocus = [this] { efNewShares_LostFocus(); };
    ControlEvents::of(efOldShares).keyDown = [this](const QString &key) { return efOldShares_KeyDown(key); };
    ControlEvents::of(efOldShares).lostFocus = [this] { efOldShares_LostFocus(); };
    numberfields::takeNumbers(efNewShares, this);
    numberfields::takeNumbers(efOldShares, this);
    connect(PushButton1, &QPushButton::clicked, this, &SplitWindow::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &SplitWindow::PushButton2_Action);
    // Runs after setupUi, which creates the field it fills.
    efOldShares_Open();
}

SplitWindow::~SplitWindow()
{
    // The focused field loses the focus as the dialog goes; nothing is left to format then.
    ControlEvents::windowGoing(this);
}

bool SplitWindow::efNewShares_KeyDown(const QString &key)
{
    if (isReturn(key))
        formatField(efNewShares);
    return false;
}

void SplitWindow::efNewShares_LostFocus()
{
    formatField(efNewShares);
}

bool SplitWindow::efOldShares_KeyDown(const QString &key)
{
    if (isReturn(key))
        formatField(efOldShares);
    return false;
}

void SplitWindow::efOldShares_LostFocus()
{
    formatField(efOldShares);
}

void SplitWindow::efOldShares_Open()
{
    efOldShares->setText(QStringLiteral("1.0"));
}

void SplitWindow::PushButton1_Action()
{
    // The shared pointer is cleared before the dialog ends, because ask calls instance() again as
    // soon as exec returns and must get a new, empty dialog rather than texts from an earlier OK.
    // Deletion is deferred since this handler, and exec beneath it, are still running on the
    // object.
    if (shared == this)
        shared.clear();
    reject();
    deleteLater();
}

void SplitWindow::PushButton2_Action()
{
    // Copied before accept ends exec, since ask reads these members straight afterwards.
    Newshares = efNewShares->text();
    Oldshares = efOldShares->text();
    accept();
}

void SplitWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape does not cancel, and Return presses no button.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void SplitWindow::closeEvent(QCloseEvent *event)
{
    // Closed by the system rather than by a button: as Cancel.
    if (shared == this) {
        shared.clear();
        deleteLater();
    }
    QDialog::closeEvent(event);
}
