#pragma once

#include <QDialog>
#include <QPointer>
#include <QWebEnginePage>

class WebWindow;

// The web window's page: reports each main-frame navigation before it happens, keeps a link that
// asks for a new window in this one, which has no tabs, and shows the page's own alert, confirm
// and prompt boxes over its window only, so the other windows stay usable while one waits. The
// user may stop the page's further boxes until another page is chosen.
class WebPage : public QWebEnginePage {
public:
    WebPage(QWebEngineProfile *profile, WebWindow *window, QObject *parent);

    // The window goes: a box of the page still waiting closes, and the page, still inside the
    // call that shows it, stays until that call has returned.
    void windowGoing();

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType) override { return this; }
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;

private:
    enum class Kind { Alert, Confirm, Prompt };
    // Shows the box window-modal and waits for its answer while the other windows go on; whether
    // it was accepted. `value` takes a prompt's answer.
    bool ask(Kind kind, const QUrl &origin, const QString &text, const QString &defaultValue, QString *value);

    QPointer<WebWindow> m_window;
    QPointer<QDialog> m_box;
    bool m_silenced = false;
    bool m_orphaned = false;
};
