#pragma once

#include "ui_StockQuote.h"

#include "services/HttpChannel.h"

#include <QTimer>
#include <QWidget>

// The quick quote: the delayed price and 52-week range of any ticker typed, from a quote page.
// One instance, made on first use and not modal; closing it ends it.
class StockQuote : public QWidget, private Ui::StockQuote {
    Q_OBJECT

public:
    static StockQuote &instance();
    // Shows the instance, bringing it to the front when it is already shown.
    static void showWindow();
    // The instance when there is one.
    static StockQuote *existing();

    void PushButton1_Action();
    void TCPSocket1_PageReceived(const QUrl &url, int status, const QByteArray &content);
    void Timer1_Action();

    HttpChannel *TCPSocket1 = nullptr;
    QTimer *Timer1 = nullptr;

private:
    StockQuote();
    void failed(const RequestFailure &failure);
};
