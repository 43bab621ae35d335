#pragma once

#include "elastic/ElasticLayout.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <exception>

namespace ElasticWindowModule {
// 1 updates the controls while the window stays on screen; 2 keeps the window from painting
// during the pass; any other value behaves like 1.
enum ElasticWindowResizeMode : qint64 { ResizeLive = 1, ResizeHidden = 2 };
} // namespace ElasticWindowModule

// The font at which a one-line text fits `room`: the font itself, else half a point smaller at a
// time down to three quarters of its size, where the text may still not fit.
QFont fittedFont(QFont font, const QString &text, qreal room);

// A window whose controls keep their proportions as the window's size changes. When the window is
// first shown it records every control of its central widget (the form's design geometry and text
// size), and from then on every change of the central widget's size places, sizes and gives a text
// size to each control from its record, scaled by the window's size against its size at capture.
//
// Controls are placed with absolute geometry (no layouts). The capture walks into plain widgets,
// frames, group boxes, the pages of tab and stacked widgets and a scroll area's widget; it does not
// walk into a container that has a layout, whose children that layout places.
//
// Subclasses implement the hooks Open, Opened, Resized and Resizing, never the show and resize events.
class ElasticWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit ElasticWindow(QWidget *parent = nullptr);
    ~ElasticWindow() override;

    // The window's notifications. Event_Open runs at the window's first showing, Event_Resized at
    // every change of the central widget's size; Qt raises no separate notification while the
    // user drags, so Event_Resizing is only run when called.
    void Event_Open();
    void Event_Resized();
    void Event_Resizing();

    virtual void Ignore(const QString &name, bool flag);
    virtual bool IsBeingIgnored(const QString &name);
    // The current layout becomes the new 100 %.
    virtual void ResetSize();
    virtual void ResizeFonts(bool resizeFonts, bool resizeNow);
    virtual void ResizeMode(ElasticWindowModule::ElasticWindowResizeMode mode);
    virtual QString Version();

    // The record of a control, or none when it has none.
    const ElasticWindowControl *record(const QObject *control) const;
    qsizetype recordCount() const { return m_aControls.size(); }
    // The size the scaling works with: the central widget's.
    QSize contentSize() const;
    // The factor the last pass gave the text sizes (1 at the form's size, or with fonts kept):
    // what a control that paints its own texts scales its drawing by.
    double textScale() const { return double(m_textPercent) / 100; }
    // The text scale of the elastic window `control` is shown in; 1 in any other window.
    static double textScaleOf(const QWidget *control);

    // A study file dropped on a window that accepts drops; a window that opens studies takes it.
    virtual void Event_DropObject(const QString &path);

signals:
    // Placing or scaling the controls failed; the text says why, for the window to tell the user.
    void resizeFailed(const QString &message);

protected:
    virtual void Open() {}
    // After the first placing of the controls that follows Open.
    virtual void Opened() {}
    virtual void Resized() {}
    virtual void Resizing() {}

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // A drag or drop of a study file on one of the window's controls, taken as one on the window;
    // false, leaving the event alone, for any other event or file.
    bool takeStudyFileDrop(QEvent *event);

private:
    struct Entry {
        QPointer<QObject> control;
        ElasticWindowControl record;
    };

    void AddBlankControl(QObject *entry);
    void AddControl(QWidget *control);
    void GrabAllWindowControls();
    void grabChildren(QWidget *container);
    void InitWin();
    void RemoveAllControls();
    void ResizeHandleError(std::exception_ptr failure);
    void ResizeWindow(bool force);
    void scaleControl(const Entry &entry, qint64 widthPercent, qint64 heightPercent, qint64 fontPercent);
    void watchContent();

    // Records are kept with their control, so a control that could not be recorded shifts no other.
    QList<Entry> m_aControls;
    bool m_bResizeFonts = true;
    bool m_bVisible = false;
    QHash<QString, bool> m_dictIgnore;
    qint64 m_iInitialHeight = 0;
    qint64 m_iInitialLeft = 0;
    qint64 m_iInitialTop = 0;
    qint64 m_iInitialWidth = 0;
    qint64 m_Mode = 0;
    qint64 m_textPercent = 100;
    qint64 rs_WindowHeight = 0;
    qint64 rs_WindowWidth = 0;

    bool m_opened = false;
    QPointer<QWidget> m_watched;
};
