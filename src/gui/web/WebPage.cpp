#include "web/WebPage.h"

#include "web/WebWindow.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

WebPage::WebPage(QWebEngineProfile *profile, WebWindow *window, QObject *parent)
    : QWebEnginePage(profile, parent), m_window(window)
{
}

bool WebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (isMainFrame) {
        // A page the user goes to may show its boxes again; one its script goes to may not.
        if (type == NavigationTypeTyped || type == NavigationTypeLinkClicked)
            m_silenced = false;
        if (m_window)
            m_window->HTML_CancelLoad(url);
    }
    return true;
}

void WebPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    ask(Kind::Alert, securityOrigin, msg, QString(), nullptr);
}

bool WebPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    return ask(Kind::Confirm, securityOrigin, msg, QString(), nullptr);
}

bool WebPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                               QString *result)
{
    return ask(Kind::Prompt, securityOrigin, msg, defaultValue, result);
}

void WebPage::windowGoing()
{
    m_window.clear();
    if (!m_box)
        return;
    // The engine is still inside the call that shows the box: the page must outlive it.
    m_orphaned = true;
    setParent(nullptr);
    delete m_box;
}

bool WebPage::ask(Kind kind, const QUrl &origin, const QString &text, const QString &defaultValue, QString *value)
{
    // One box at a time: the page waits for it, and a stopped page shows none.
    if (m_silenced || m_orphaned || m_box || !m_window)
        return false;

    auto *box = new QDialog(m_window);
    box->setObjectName(QStringLiteral("pageDialog"));
    // Text from the page is shown as it is, never as markup.
    const QString site = origin.host().isEmpty() ? origin.toString() : origin.host();
    box->setWindowTitle(site.isEmpty() ? QStringLiteral("This page says") : QStringLiteral("%1 says").arg(site));
    auto *layout = new QVBoxLayout(box);
    auto *message = new QLabel(text, box);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(message);
    QLineEdit *answer = nullptr;
    if (kind == Kind::Prompt) {
        answer = new QLineEdit(defaultValue, box);
        answer->setObjectName(QStringLiteral("answer"));
        answer->selectAll();
        layout->addWidget(answer);
    }
    auto *stop = new QCheckBox(QStringLiteral("Stop this page from showing more dialogs"), box);
    stop->setObjectName(QStringLiteral("stopDialogs"));
    layout->addWidget(stop);
    auto *buttons = new QDialogButtonBox(
        kind == Kind::Alert ? QDialogButtonBox::Ok : QDialogButtonBox::Ok | QDialogButtonBox::Cancel, box);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, box, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, box, &QDialog::reject);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_box = box;
    QEventLoop waiting;
    connect(box, &QDialog::finished, &waiting, &QEventLoop::quit);
    connect(box, &QObject::destroyed, &waiting, &QEventLoop::quit);
    // Window-modal: only this page's window waits; the page itself waits for the answer.
    box->open();
    if (answer)
        answer->setFocus();
    waiting.exec();

    bool accepted = false;
    if (m_box) {
        accepted = box->result() == QDialog::Accepted;
        m_silenced = stop->isChecked();
        if (accepted && value && answer)
            *value = answer->text();
        delete box;
    }
    if (m_orphaned)
        deleteLater();
    return accepted;
}
