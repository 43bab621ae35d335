/*
 * Rescales a window's controls as its content area changes size. At the first show, Event_Open
 * records the place and text size of the controls under the central widget; later each resize of
 * that widget, seen by the event filter, leads to ResizeWindow. A pass works out percentages
 * against the recorded size, places the controls from their records, then shrinks captions that do
 * not fit. Since the records are the source, not the current places, rounding does not build up
 * between passes. The window also takes dropped study files and passes their path to
 * Event_DropObject.
 */
#include "controls/ElasticWindow.h"

#include "app/FileTypes.h"
#include "controls/ElasticCanvas.h"
#include "controls/LineControl.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>

using namespace elastic;

namespace {

// A one-line caption wider than the room it shows in (its box, up to a control over its end) at
// the form's size, where the desktop's font is wider than the form's, takes a smaller size, down
// to three quarters of it, rather than losing its end.
void fitCaption(QLabel *label)
{
    const QString text = label->text();
    if (text.isEmpty() || label->wordWrap() || text.contains(u'\n') ||
        (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(text)))
        return;
    QRect shown = label->geometry();
    bool above = false;
    for (const QObject *child : label->parentWidget()->children()) {
        // The children are listed from the bottom of the stack to the top, so this turns true at
        // the label itself and only later siblings can cover it.
        above = above || child == label;
        const auto *sibling = qobject_cast<const QWidget *>(child);
        // Over its end: from within it to beyond it, across most of its height.
        if (above && sibling && sibling != label && !sibling->isHidden() && sibling->x() > shown.x() &&
            sibling->x() <= shown.right() && sibling->geometry().right() >= shown.right() &&
            sibling->geometry().intersected(shown).height() * 2 >= shown.height())
            shown.setRight(sibling->x() - 1);
    }
    // The room is what remains after the frame, the margin on both sides and the indent; a
    // negative indent means Qt's default and counts as 0. A label at x 10 and 120 wide, covered
    // from x 100, shows 10 to 99, so it starts from 90.
    const int frame = label->width() - label->contentsRect().width();
    const qreal room = shown.width() - frame - 2 * label->margin() - std::max(label->indent(), 0);
    const QFont font = fittedFont(label->font(), text, room);
    if (font != label->font())
        label->setFont(font);
}

// The kind code of a control; an editable combo box counts before a popup menu.
qint64 kindOf(const QWidget *w)
{
    // The first match wins, so a class must be tested before its base: QTextBrowser derives from
    // QTextEdit and would otherwise count as a text area.
    if (qobject_cast<const QToolButton *>(w))
        return BevelButton;
    if (qobject_cast<const QCheckBox *>(w))
        return CheckBox;
    if (auto *combo = qobject_cast<const QComboBox *>(w); combo && combo->isEditable())
        return ComboBox;
    if (qobject_cast<const QLineEdit *>(w))
        return TextField;
    // An HTML view shows its document at the document's own sizes.
    if (qobject_cast<const QTextBrowser *>(w))
        return OtherControl;
    if (qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w))
        return TextArea;
    if (qobject_cast<const QGroupBox *>(w))
        return GroupBox;
    if (qobject_cast<const QAbstractItemView *>(w))
        return ListBox;
    if (qobject_cast<const QComboBox *>(w))
        return PopupMenu;
    if (qobject_cast<const QPushButton *>(w))
        return PushButton;
    if (qobject_cast<const QRadioButton *>(w))
        return RadioButton;
    if (qobject_cast<const QLabel *>(w))
        return Label;
    if (qobject_cast<const QTabWidget *>(w))
        return TabPanel;
    if (qobject_cast<const LineControl *>(w))
        return Line;
    if (qobject_cast<const ElasticCanvas *>(w))
        return ScaledCanvas;
    return OtherControl;
}

// Plain widgets, frames and group boxes hold controls; other controls' children are their own parts.
bool holdsControls(const QWidget *w)
{
    // Compared exactly and not by a cast, because QLabel and the item views derive from QFrame too
    // and would pass as containers.
    const QMetaObject *meta = w->metaObject();
    return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject ||
           qobject_cast<const QGroupBox *>(w);
}

// The first dropped file when it is a study file, else an empty text.
QString droppedStudyFile(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return {};
    const QUrl url = data->urls().constFirst();
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    // Only the part after the last dot counts, in lower case: a.b.TXT gives txt.
    const QString extension = QFileInfo(path).suffix().toLower();
    return FileTypes::extensions(QStringLiteral("application/text;application/ssg")).contains(extension) ? path
                                                                                                         : QString();
}

} // namespace

QFont fittedFont(QFont font, const QString &text, qreal room)
{
    // Steps down by half a point while the text is too wide and the next size is not below three
    // quarters. From 12 points it stops at 9 at the latest, from 9 points at 7, as 6.5 would be
    // below 6.75. A font sized in pixels reports -1 and comes back unchanged.
    const qreal least = font.pointSizeF() * 0.75;
    while (QFontMetricsF(font).horizontalAdvance(text) > room && font.pointSizeF() - 0.5 >= least)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

ElasticWindow::ElasticWindow(QWidget *parent) : QMainWindow(parent)
{
    // Subclasses place their controls on the central widget, or replace it with their form's.
    setCentralWidget(new QWidget(this));
}

ElasticWindow::~ElasticWindow() = default;

QSize ElasticWindow::contentSize() const
{
    // The central widget leaves out menu and status bars, so scaling follows the area that the
    // controls stand in.
    return centralWidget() ? centralWidget()->size() : size();
}

double ElasticWindow::textScaleOf(const QWidget *control)
{
    // A control shown in another kind of window counts as unscaled.
    const auto *shownIn = qobject_cast<const ElasticWindow *>(control->window());
    return shownIn ? shownIn->textScale() : 1;
}

void ElasticWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Qt sends this event at each show, but the capture must happen once: a second one would take
    // scaled places for the form's own.
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

bool ElasticWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The event arrives after the widget has its new size, so contentSize() is already up to date.
    if (watched == m_watched && event->type() == QEvent::Resize)
        Event_Resized();
    return QMainWindow::eventFilter(watched, event);
}

void ElasticWindow::Event_DropObject(const QString &) {}

void ElasticWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedStudyFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ElasticWindow::dropEvent(QDropEvent *event)
{
    const QString path = droppedStudyFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    Event_DropObject(path);
}

// Takes a drag or drop event that reached another object. True means it was taken; false leaves it
// to the receiver, so text dragged into a field still works as usual.
bool ElasticWindow::takeStudyFileDrop(QEvent *event)
{
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop)
        return false;
    // The enter and move events derive from QDropEvent, so one cast serves the three types.
    auto *drop = static_cast<QDropEvent *>(event);
    const QString path = droppedStudyFile(drop->mimeData());
    if (path.isEmpty())
        return false;
    drop->acceptProposedAction();
    if (event->type() == QEvent::Drop)
        Event_DropObject(path);
    return true;
}

void ElasticWindow::watchContent()
{
    // Moves the filter when the central widget has been replaced. One put in later is not watched
    // until this runs again.
    QWidget *content = centralWidget();
    if (content == m_watched)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = content;
    if (content)
        content->installEventFilter(this);
}

void ElasticWindow::Event_Open()
{
    // The capture comes before Open(), so what Open() moves or resizes is measured against the
    // form as it was. Scaling is off until m_bVisible is set, and the pass after it is forced so
    // that the controls get their places even if the size has not changed.
    InitWin();
    Open();
    m_bVisible = true;
    ResizeWindow(true);
    Opened();
}

void ElasticWindow::Event_Resized()
{
    ResizeWindow(false);
    Resized();
}

void ElasticWindow::Event_Resizing()
{
    ResizeWindow(false);
    Resizing();
}

void ElasticWindow::InitWin()
{
    try {
        // The ignore list and the mode start afresh here, so calls to Ignore or ResizeMode made
        // before the first show are lost. Make them in Open() or later.
        m_dictIgnore.clear();
        m_Mode = ElasticWindowModule::ResizeLive;
        watchContent();
        const QSize content = contentSize();
        m_iInitialLeft = geometry().left();
        m_iInitialTop = geometry().top();
        m_iInitialHeight = content.height();
        m_iInitialWidth = content.width();
        GrabAllWindowControls();
    } catch (...) {
        ResizeHandleError(std::current_exception());
    }
}

void ElasticWindow::GrabAllWindowControls()
{
    try {
        m_aControls.clear();
        if (QWidget *content = centralWidget())
            grabChildren(content);
    } catch (...) {
        ResizeHandleError(std::current_exception());
    }
}

void ElasticWindow::grabChildren(QWidget *container)
{
    // A layout places these children itself and would undo a scaled geometry, so they are not
    // recorded.
    if (container->layout())
        return;
    for (QObject *child : container->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // Helpers that are not widgets, a ControlEvents for example, get an entry that the scaling
        // passes over.
        if (!w) {
            AddBlankControl(child);
            continue;
        }
        // A dialog or other window owned by the container has a place on the screen, not in the
        // form.
        if (w->isWindow())
            continue;
        AddControl(w);
        // The pages themselves are not recorded, as the tab widget sizes them; the controls on
        // them are, on hidden pages too. Stacks and scroll areas work the same way.
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                grabChildren(tabs->widget(i));
        } else if (auto *stack = qobject_cast<QStackedWidget *>(w)) {
            for (int i = 0; i < stack->count(); ++i)
                grabChildren(stack->widget(i));
        } else if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
            if (scroll->widget())
                grabChildren(scroll->widget());
        } else if (holdsControls(w)) {
            grabChildren(w);
        }
    }
}

void ElasticWindow::AddControl(QWidget *control)
{
    try {
        Entry entry{control, {}};
        ElasticWindowControl &rec = entry.record;
        // The place is relative to the parent, so a control in a group box scales within the box,
        // which is recorded and scaled before it.
        const QRect g = control->geometry();
        rec.setLeft(g.left());
        rec.setTop(g.top());
        rec.setHeight(g.height());
        rec.setWidth(g.width());
        // Tells whether the control itself was hidden, so one on a tab page not in front still
        // counts as visible.
        rec.setVisible(!control->isHidden());
        rec.setNotARec(false);
        const qint64 kind = kindOf(control);
        if (hasTextSize(kind)) {
            const double size = control->font().pointSizeF(); // −1 for a font sized in pixels
            // Kept in whole points: 9.75 is recorded as 9.
            rec.setTextSize(size > 0 ? qint64(size) : 0);
        } else if (kind == Line) {
            auto *line = static_cast<LineControl *>(control);
            // A line's record holds its two ends instead of a box: Left and Top are the first,
            // Width and Height the second. scaleControl reads them back in the same way.
            rec.setLeft(qint64(line->X1()));
            rec.setTop(qint64(line->Y1()));
            rec.setHeight(qint64(line->Y2()));
            rec.setWidth(qint64(line->X2()));
        } else {
            rec.setTextSize(0);
        }
        rec.setControlType(kind);
        m_aControls.append(entry);
    } catch (...) {
        ResizeHandleError(std::current_exception());
    }
}

void ElasticWindow::AddBlankControl(QObject *entry)
{
    try {
        Entry blank{entry, {}};
        blank.record.setLeft(0);
        blank.record.setTop(0);
        blank.record.setHeight(0);
        blank.record.setWidth(0);
        // This mark keeps the entry out of both the scaling and the caption fitting.
        blank.record.setNotARec(true);
        blank.record.setTextSize(0);
        m_aControls.append(blank);
    } catch (...) {
        ResizeHandleError(std::current_exception());
    }
}

void ElasticWindow::RemoveAllControls()
{
    try {
        m_aControls.clear();
    } catch (...) {
        ResizeHandleError(std::current_exception());
    }
}

const ElasticWindowControl *ElasticWindow::record(const QObject *control) const
{
    for (const Entry &entry : m_aControls) {
        // The result points into m_aControls, so it must not be kept past the next capture or
        // clearing. An object that was not captured gives nullptr.
        if (entry.control == control)
            return &entry.record;
    }
    return nullptr;
}

void ElasticWindow::Ignore(const QString &name, bool flag)
{
    // The flag goes by object name, so controls that share a name share it, and a later call
    // replaces an earlier one.
    m_dictIgnore.insert(name, flag);
}

bool ElasticWindow::IsBeingIgnored(const QString &name)
{
    return m_dictIgnore.value(name, false);
}

void ElasticWindow::ResizeWindow(bool force)
{
    try {
        // Resizes before or during Open() end here.
        if (!m_bVisible)
            return;
        const QSize content = contentSize();
        // Force is for when the size is the same but something else has changed, such as the font
        // setting.
        if (!force && content.width() == rs_WindowWidth && content.height() == rs_WindowHeight)
            return;
        rs_WindowWidth = content.width();
        rs_WindowHeight = content.height();
        // Nothing to scale against when the window had no size at capture.
        if (m_iInitialWidth <= 0 || m_iInitialHeight <= 0)
            return;
        // Width and height scale apart, so the form may change its proportions. Text takes the
        // smaller of the two: at 150 percent across and 120 down it grows to 120, so it does not
        // outgrow the lower boxes.
        const qint64 widthPercent = percent(rs_WindowWidth, m_iInitialWidth);
        const qint64 heightPercent = percent(rs_WindowHeight, m_iInitialHeight);
        // Without font scaling every control keeps its recorded text size.
        const qint64 fontPercent = m_bResizeFonts ? std::min(widthPercent, heightPercent) : 100;
        m_textPercent = std::max<qint64>(1, fontPercent);

        // Shown again however the pass ends.
        struct Painting {
            QWidget *window;
            // True only if this pass turned the updates off, so a window whose owner had already
            // stopped them stays that way. The destructor also runs when a control throws.
            bool held;
            ~Painting()
            {
                if (held)
                    window->setUpdatesEnabled(true);
            }
        } painting{this, m_Mode == ElasticWindowModule::ResizeHidden && updatesEnabled()};
        if (painting.held)
            setUpdatesEnabled(false);

        // A copy, because placing a control can run handlers that call ResetSize, which rebuilds
        // m_aControls during the loop.
        const QList<Entry> entries = m_aControls;
        for (const Entry &entry : entries)
            scaleControl(entry, widthPercent, heightPercent, fontPercent);
        // Once every control has its place, as one may stand over a caption's end.
        for (const Entry &entry : entries) {
            // Null for a control deleted meanwhile. The fitting starts from the text size that
            // scaleControl has just set, so a caption shrunk in a narrow window gets its size back
            // in a wider one.
            auto *label = qobject_cast<QLabel *>(entry.control.data());
            if (label && !entry.record.NotARec() && hasTextSize(entry.record.ControlType()) &&
                !IsBeingIgnored(label->objectName()))
                fitCaption(label);
        }
    } catch (...) {
        ResizeHandleError(std::current_exception());
    }
}

void ElasticWindow::scaleControl(const Entry &entry, qint64 widthPercent, qint64 heightPercent, qint64 fontPercent)
{
    const ElasticWindowControl &rec = entry.record;
    // A control deleted since the capture has nothing left to place.
    if (rec.NotARec() || !entry.control)
        return;
    if (rec.ControlType() == Line) {
        // The recorded kind came from a checked cast in kindOf, so this unchecked one holds.
        auto *line = static_cast<LineControl *>(entry.control.data());
        line->setPoints(double(scaled(widthPercent, rec.Left())), double(scaled(heightPercent, rec.Top())),
                        double(scaled(widthPercent, rec.Width())), double(scaled(heightPercent, rec.Height())));
        return;
    }
    auto *control = static_cast<QWidget *>(entry.control.data());
    if (IsBeingIgnored(control->objectName()))
        return;
    // A box recorded at 40, 20 and 200 by 100 goes to 60, 40 and 300 by 200 at 150 percent across
    // and 200 down.
    control->setGeometry(int(scaled(widthPercent, rec.Left())), int(scaled(heightPercent, rec.Top())),
                         int(scaled(widthPercent, rec.Width())), int(scaled(heightPercent, rec.Height())));
    if (hasTextSize(rec.ControlType())) {
        // Qt refuses a text size below 1 point.
        const qint64 size = std::max<qint64>(1, scaled(fontPercent, rec.TextSize()));
        // Starts from the control's present font, so a typeface or weight set since the capture is
        // kept and only the size is replaced.
        QFont font = control->font();
        font.setPointSizeF(float(size));
        control->setFont(font);
    }
}

void ElasticWindow::ResetSize()
{
    try {
        // Makes the present size and places the new base for scaling. Nothing moves now; later
        // passes measure from here. Unlike InitWin, it keeps the ignore list and the mode.
        const QSize content = contentSize();
        m_iInitialLeft = geometry().left();
        m_iInitialTop = geometry().top();
        m_iInitialHeight = content.height();
        m_iInitialWidth = content.width();
        RemoveAllControls();
        GrabAllWindowControls();
    } catch (...) {
        ResizeHandleError(std::current_exception());
    }
}

void ElasticWindow::ResizeFonts(bool resizeFonts, bool resizeNow)
{
    try {
        m_bResizeFonts = resizeFonts;
        // Forced, since the window's size has not changed. Without resizeNow the setting waits for
        // the next pass, which, when it is off, puts the recorded text sizes back.
        if (resizeNow)
            ResizeWindow(true);
    } catch (...) {
        ResizeHandleError(std::current_exception());
    }
}

void ElasticWindow::ResizeMode(ElasticWindowModule::ElasticWindowResizeMode mode)
{
    // Read at the start of each pass: ResizeHidden holds back painting until the controls are in
    // place.
    m_Mode = mode;
}

QString ElasticWindow::Version()
{
    return QStringLiteral("2.0");
}

void ElasticWindow::ResizeHandleError(std::exception_ptr failure)
{
    // The failure ends here as a signal and is not thrown on, since Qt does not support exceptions
    // passing through its event handling. What the failed step had already changed stays as it is.
    emit resizeFailed(errorText(failureTypeText(failure), failureMessage(failure)));
}
