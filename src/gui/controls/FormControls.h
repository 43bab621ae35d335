#pragma once

#include <QRadioButton>
#include <QTimer>
#include <QWidget>

// One member of a control array: radio buttons that share a name and one handler, told apart by
// their index.
class ArrayRadioButton : public QRadioButton {
    Q_OBJECT
    Q_PROPERTY(int index READ index WRITE setIndex)

public:
    explicit ArrayRadioButton(QWidget *parent = nullptr) : QRadioButton(parent) {}
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

private:
    int m_index = 0;
};

// A button drawn from its backdrop picture, whose owner answers its clicks through its control
// events; a screen reader announces it as a button by its accessible name.
class PictureButton : public QWidget {
    Q_OBJECT

public:
    explicit PictureButton(QWidget *parent = nullptr);
};

// The small spinning wheel shown while a reply is awaited; it turns only while it is shown.
class ProgressWheel : public QWidget {
    Q_OBJECT

public:
    explicit ProgressWheel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer m_turn;
    int m_step = 0;
};
