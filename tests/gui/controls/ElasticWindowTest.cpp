/*
 * Exercises a window that records the geometry and text size of its controls when it opens and, at
 * later resizes, places each one from that record by whole percentages. Most tests place controls
 * with known numbers, open the window at a base size, resize it and compare the results. Controls
 * have to be in place before the window opens, since the record is taken then; ResetSize takes it
 * anew. Other tests cover the hooks around a pass, ignored names, failures during a pass and
 * painting while controls move.
 */
#include "controls/ElasticWindow.h"
#include "ScriptedPrompts.h"
#include "controls/ElasticCanvas.h"
#include "controls/LineControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// Gives the tests a view into the window: it counts the calls of the Open and Resized hooks and
// lets a test put its own code into Open and into the ignore check.
class TestWindow : public ElasticWindow {
public:
    int opened = 0;
    int resized = 0;
    // Runs inside the Open hook, before the window fits its controls to a size set there.
    std::function<void()> onOpen;
    std::function<bool(const QString &)> ignoring; // replaces the ignore map when set

    // As the program's windows do, it tells the user of a failed pass.
    TestWindow()
    {
        connect(this, &ElasticWindow::resizeFailed, this,
                [this](const QString &text) { prompts().message(this, text); });
    }

    QWidget *content() const { return centralWidget(); }

    template <class T>
    T *place(const QString &name, int left, int top, int width, int height, int points = 13, QWidget *parent = nullptr)
    {
        // The parent owns the control, so tests never delete it, and the geometry below is in that
        // parent's coordinates.
        auto *w = new T(parent ? parent : content());
        w->setObjectName(name);
        w->setGeometry(left, top, width, height);
        // Only the point size of the font is changed; family and style stay those the control came
        // with.
        QFont f = w->font();
        f.setPointSize(points);
        w->setFont(f);
        return w;
    }

    bool IsBeingIgnored(const QString &name) override
    {
        // The ignore check runs in the middle of a pass, so a function set here can also throw
        // from there.
        return ignoring ? ignoring(name) : ElasticWindow::IsBeingIgnored(name);
    }

protected:
    void Open() override
    {
        ++opened;
        if (onOpen)
            onOpen();
    }
    void Resized() override { ++resized; }
};

// Sets the size before showing, so that the record is made at exactly this size and the
// percentages in a test follow from its own numbers. It returns void because ASSERT_EQ leaves the
// function with a bare return.
void open(TestWindow &w, int width, int height)
{
    w.resize(width, height);
    w.show();
    ASSERT_EQ(w.contentSize(), QSize(width, height));
}

} // namespace

TEST(ElasticWindow, ScalesPositionSizeAndTextSizeFromTheCapture)
{
    TestWindow w;
    auto *button = w.place<QPushButton>(QStringLiteral("pbOK"), 10, 20, 75, 24);
    open(w, 800, 600);
    EXPECT_EQ(w.opened, 1);

    w.resize(1000, 750);
    // 1000 of 800 is 125 %: 10 gives 12.5 and 75 gives 93.75, both cut to 12 and 93, while 20 and
    // 24 come out even at 25 and 30.
    EXPECT_EQ(button->geometry(), QRect(12, 25, 93, 30));
    // 13 points at 125 % are 16.25, cut to 16.
    EXPECT_EQ(button->font().pointSize(), 16);

    // Back at 100 % every control is where the form put it: passes accumulate no error.
    w.resize(800, 600);
    EXPECT_EQ(button->geometry(), QRect(10, 20, 75, 24));
    EXPECT_EQ(button->font().pointSize(), 13);
}

TEST(ElasticWindow, PercentagesAreWholeNumbers)
{
    TestWindow w;
    auto *label = w.place<QLabel>(QStringLiteral("stName"), 10, 10, 100, 20);
    open(w, 795, 600);
    // 800 of 795 is 100.6 %, too little to move a control at x 10.
    w.resize(800, 600);
    EXPECT_EQ(label->x(), 10);
    // 790 of 795 is 99.4 %, taken as 99: x 10 becomes 9.9 and is cut to 9, and the width 100
    // becomes 99.
    w.resize(790, 600);
    EXPECT_EQ(label->x(), 9);
    EXPECT_EQ(label->width(), 99);
}

TEST(ElasticWindow, WidthAloneLeavesHeightsAndTextSizesAlone)
{
    TestWindow w;
    auto *field = w.place<QLineEdit>(QStringLiteral("efName"), 10, 30, 100, 22, 11);
    auto *line = new LineControl(w.content());
    line->setPoints(5, 40, 105, 60);
    open(w, 400, 300);

    w.resize(800, 300);
    // The width is at 200 % and the height at 100 %, so only x and width double. The text size
    // does not follow the width alone.
    EXPECT_EQ(field->geometry(), QRect(20, 30, 200, 22));
    EXPECT_EQ(field->font().pointSize(), 11);
    // A line is scaled by its end points: x 5 and 105 become 10 and 210, and both y values stay.
    EXPECT_EQ(line->X1(), 10);
    EXPECT_EQ(line->X2(), 210);
    EXPECT_EQ(line->Y1(), 40);
    EXPECT_EQ(line->Y2(), 60);
}

TEST(ElasticWindow, RecordsEachControlWithItsKind)
{
    TestWindow w;
    auto *combo = w.place<QComboBox>(QStringLiteral("cbEditable"), 0, 0, 80, 20);
    // Being editable is what makes it a ComboBox in the record; the plain one below is recorded as
    // a PopupMenu. It also gives the box an inner line edit, which is checked at the end.
    combo->setEditable(true);
    auto *tabs = w.place<QTabWidget>(QStringLiteral("tabs"), 0, 100, 300, 200);
    auto *page = new QWidget;
    tabs->addTab(page, QStringLiteral("Page"));
    auto *group = w.place<QGroupBox>(QStringLiteral("group"), 300, 0, 100, 100);
    auto *line = new LineControl(w.content());
    line->setPoints(1, 2, 30, 4);
    auto *timer = new QTimer(w.content());

    // Several classes may share a kind: the table and the list are both a ListBox, and the
    // progress bar and the text browser both fall to OtherControl.
    const struct {
        QWidget *control;
        qint64 kind;
    } cases[] = {
        {w.place<QToolButton>(QStringLiteral("bevel"), 0, 0, 20, 20), elastic::BevelButton},
        {w.place<QCheckBox>(QStringLiteral("check"), 0, 0, 20, 20), elastic::CheckBox},
        {combo, elastic::ComboBox},
        {w.place<QLineEdit>(QStringLiteral("field"), 0, 0, 20, 20), elastic::TextField},
        {w.place<QPlainTextEdit>(QStringLiteral("area"), 0, 0, 20, 20), elastic::TextArea},
        {group, elastic::GroupBox},
        {w.place<QTableWidget>(QStringLiteral("grid"), 0, 0, 20, 20), elastic::ListBox},
        {w.place<QListWidget>(QStringLiteral("list"), 0, 0, 20, 20), elastic::ListBox},
        {w.place<QComboBox>(QStringLiteral("popup"), 0, 0, 20, 20), elastic::PopupMenu},
        {w.place<QPushButton>(QStringLiteral("push"), 0, 0, 20, 20), elastic::PushButton},
        {w.place<QRadioButton>(QStringLiteral("radio"), 0, 0, 20, 20), elastic::RadioButton},
        {w.place<QLabel>(QStringLiteral("label"), 0, 0, 20, 20), elastic::Label},
        {tabs, elastic::TabPanel},
        {line, elastic::Line},
        {w.place<ElasticCanvas>(QStringLiteral("canvas"), 0, 0, 20, 20), elastic::ScaledCanvas},
        {w.place<QProgressBar>(QStringLiteral("progress"), 0, 0, 20, 20), elastic::OtherControl},
        {w.place<QTextBrowser>(QStringLiteral("html"), 0, 0, 20, 20), elastic::OtherControl},
        // Controls inside a tab page and a group box are recorded too, in their parent's coordinates.
        {w.place<QLabel>(QStringLiteral("onPage"), 5, 6, 20, 20, 13, page), elastic::Label},
        {w.place<QLabel>(QStringLiteral("inGroup"), 5, 6, 20, 20, 13, group), elastic::Label},
    };
    open(w, 400, 300);

    for (const auto &c : cases) {
        const ElasticWindowControl *rec = w.record(c.control);
        // Has to stop the test on a missing record, as the next lines dereference it.
        ASSERT_TRUE(rec) << c.control->objectName().toStdString();
        EXPECT_EQ(rec->ControlType(), c.kind) << c.control->objectName().toStdString();
        EXPECT_FALSE(rec->NotARec());
    }
    const ElasticWindowControl *lineRec = w.record(line);
    EXPECT_EQ(lineRec->Left(), 1);
    EXPECT_EQ(lineRec->Top(), 2);
    // For a line, Width and Height hold the second end point as given, (30, 4), not the distances
    // 29 and 2.
    EXPECT_EQ(lineRec->Width(), 30);
    EXPECT_EQ(lineRec->Height(), 4);
    // An object that is no widget gets a record too, but one marked NotARec, with a text size of
    // 13.
    ASSERT_TRUE(w.record(timer));
    EXPECT_TRUE(w.record(timer)->NotARec());
    EXPECT_EQ(w.record(timer)->TextSize(), 13);
    // The tab widget's own parts and page are placed by the tab widget, not recorded.
    EXPECT_FALSE(w.record(page));
    EXPECT_FALSE(w.record(combo->lineEdit()));
}

TEST(ElasticWindow, TextSizesOnlyForControlsWithText)
{
    TestWindow w;
    auto *popup = w.place<QComboBox>(QStringLiteral("pmChoice"), 10, 10, 80, 20, 10);
    auto *other = w.place<QProgressBar>(QStringLiteral("progress"), 10, 40, 80, 20, 10);
    auto *canvas = w.place<ElasticCanvas>(QStringLiteral("canvas"), 10, 70, 80, 20, 10);
    open(w, 400, 300);
    w.resize(800, 600);
    // Everything is at 200 %. The popup's text doubles from 10 to 20, while the progress bar and
    // the canvas double in place and size but keep their 10 points.
    EXPECT_EQ(popup->font().pointSize(), 20);
    EXPECT_EQ(other->font().pointSize(), 10);
    EXPECT_EQ(other->geometry(), QRect(20, 80, 160, 40));
    EXPECT_EQ(canvas->font().pointSize(), 10);
    EXPECT_EQ(canvas->geometry(), QRect(20, 140, 160, 40));
}

TEST(ElasticWindow, IgnoredControlsKeepTheirPlaceButLinesAreScaled)
{
    TestWindow w;
    auto *kept = w.place<QLabel>(QStringLiteral("stKept"), 10, 10, 50, 20);
    auto *moved = w.place<QLabel>(QStringLiteral("stMoved"), 10, 40, 50, 20);
    auto *line = new LineControl(w.content());
    // Shares the ignored label's name on purpose, to show that the name does not hold a line back.
    line->setObjectName(QStringLiteral("stKept"));
    line->setPoints(0, 0, 100, 0);
    open(w, 400, 300);
    w.Ignore(QStringLiteral("stKept"), true);
    EXPECT_TRUE(w.IsBeingIgnored(QStringLiteral("stKept")));
    EXPECT_FALSE(w.IsBeingIgnored(QStringLiteral("stMoved")));

    w.resize(800, 600);
    EXPECT_EQ(kept->geometry(), QRect(10, 10, 50, 20));
    EXPECT_EQ(kept->font().pointSize(), 13);
    EXPECT_EQ(moved->geometry(), QRect(20, 80, 100, 40));
    EXPECT_EQ(line->X2(), 200);

    w.Ignore(QStringLiteral("stKept"), false);
    // The size is now 50 % of the base, and the label takes 5, 5, 25, 10 from its record, not from
    // where it stood while ignored.
    w.resize(200, 150);
    EXPECT_EQ(kept->geometry(), QRect(5, 5, 25, 10));
}

TEST(ElasticWindow, SizeGivenInTheOpenHookIsFittedAfterwards)
{
    TestWindow w;
    auto *label = w.place<QLabel>(QStringLiteral("stName"), 100, 100, 100, 20);
    w.onOpen = [&] {
        w.resize(800, 600);
        // Still closed: the resize does not move the control yet.
        EXPECT_EQ(label->x(), 100);
    };
    w.resize(400, 300);
    w.show();
    // The base stays the 400 by 300 from before the hook, so the pass after it works at 200 %: 100
    // becomes 200 and the height 20 becomes 40.
    EXPECT_EQ(w.contentSize(), QSize(800, 600));
    EXPECT_EQ(label->geometry(), QRect(200, 200, 200, 40));
}

TEST(ElasticWindow, ResizedHookRunsAlsoWhenTheSizeIsUnchanged)
{
    TestWindow w;
    auto *label = w.place<QLabel>(QStringLiteral("stName"), 10, 10, 100, 20);
    open(w, 400, 300);
    w.resize(800, 600);
    // Read after the real resize, so that only the event sent by hand is counted.
    const int before = w.resized;
    label->move(1, 1); // a hook's own placement lasts until the next pass at a new size
    // Old and new size are equal. Qt sends no such event for an unchanged size, so the test makes
    // one and sends it to the content widget.
    QResizeEvent same(w.centralWidget()->size(), w.centralWidget()->size());
    QApplication::sendEvent(w.centralWidget(), &same);
    EXPECT_EQ(w.resized, before + 1);
    EXPECT_EQ(label->pos(), QPoint(1, 1));
    // Nothing in Qt raises this one; a window's own code may.
    w.Event_Resizing();
    EXPECT_EQ(label->pos(), QPoint(1, 1));
}

TEST(ElasticWindow, WindowCapturedWithoutSizeIsNotRescaled)
{
    TestWindow w;
    auto *label = w.place<QLabel>(QStringLiteral("stName"), 10, 10, 100, 20);
    w.setCentralWidget(new QWidget);
    label->setParent(w.centralWidget());
    // Holds the content at no height however tall the window is, so the record has a zero base
    // from which no percentage can be formed.
    w.centralWidget()->setFixedHeight(0);
    w.resize(400, 300);
    w.show();
    ASSERT_EQ(w.contentSize().height(), 0);
    w.centralWidget()->setFixedHeight(200);
    w.resize(500, 300);
    // The content has since grown in both directions, yet the label keeps its place, as there is
    // no usable base.
    EXPECT_EQ(label->geometry(), QRect(10, 10, 100, 20));
}

TEST(ElasticWindow, FailureEndsThePassAndShowsTheErrorBox)
{
    // Collects the messages shown to the user. It is declared before the window and so outlives
    // it.
    ScriptedPrompts prompts;
    TestWindow w;
    auto *first = w.place<QLabel>(QStringLiteral("first"), 10, 10, 50, 20);
    w.place<QLabel>(QStringLiteral("bad"), 10, 40, 50, 20);
    auto *last = w.place<QLabel>(QStringLiteral("last"), 10, 70, 50, 20);
    open(w, 400, 300);
    // Set only after opening, so the first pass has gone through and the failure falls in the
    // resize below.
    w.ignoring = [](const QString &name) -> bool {
        if (name == QStringLiteral("bad"))
            throw std::out_of_range("no such control");
        return false;
    };
    w.resize(800, 600);
    // Controls are handled in the order they were made: the first was already moved to 20 when the
    // second threw, and the last was never reached, so it stays at 10.
    EXPECT_EQ(first->x(), 20);
    EXPECT_EQ(last->x(), 10);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0], "An Elastic Window error occurred.\n\nType: Out Of Bounds Exception\n"
                                   "Message: no such control\n");
    EXPECT_GE(w.resized, 1);
}

TEST(ElasticWindow, ResetSizeMakesTheCurrentLayoutTheBase)
{
    TestWindow w;
    auto *label = w.place<QLabel>(QStringLiteral("stName"), 10, 10, 100, 20);
    open(w, 400, 300);
    w.resize(800, 600);
    label->setGeometry(30, 30, 60, 10);
    w.ResetSize();
    w.resize(400, 300);
    // The base is now 800 by 600 with the label at 30, 30, 60, 10, and 400 by 300 is half of it.
    // From the old record it would have gone back to 10, 10, 100, 20.
    EXPECT_EQ(label->geometry(), QRect(15, 15, 30, 5));
}

TEST(ElasticWindow, ModeFontsAndVersion)
{
    TestWindow w;
    auto *label = w.place<QLabel>(QStringLiteral("stName"), 10, 10, 100, 20);
    open(w, 400, 300);
    EXPECT_EQ(w.Version(), "2.0");

    w.ResizeMode(ElasticWindowModule::ResizeHidden);
    w.ResizeFonts(false, false);
    // Setting the mode and the font option moves nothing; they take effect at the next pass.
    EXPECT_EQ(label->geometry(), QRect(10, 10, 100, 20));

    // Hidden mode paints nothing while the controls move, and paints again afterwards.
    bool paintingDuringPass = true;
    // Samples the window's painting state at the moment the label moves, which is the only time
    // inside the pass that the test can look.
    struct Spy : QObject {
        QWidget *window;
        bool *seen;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Move)
                *seen = window->updatesEnabled();
            // Lets the event go on to the label; true would swallow it.
            return false;
        }
    } spy;
    spy.window = &w;
    // The flag starts as true, so the check also fails if no Move event ever comes.
    spy.seen = &paintingDuringPass;
    label->installEventFilter(&spy);
    w.resize(800, 600);
    EXPECT_FALSE(paintingDuringPass);
    EXPECT_TRUE(w.updatesEnabled());
    // Without font scaling text sizes stay as recorded.
    EXPECT_EQ(label->font().pointSize(), 13);
    EXPECT_EQ(label->geometry(), QRect(20, 20, 200, 40));
}
