/*
 * Shows the studies of a portfolio review as a table that is sorted from its headings, with a
 * strip of column keys above it that can be hidden. FillTable hands the rows to ReviewModel, which
 * owns them; the delegate reads them back through the window and paints text, colours and
 * highlight itself. Selection belongs to the view, while RowToggle only decides whether it is
 * painted. Resizing, the toolbar and the menu lead to placeKey, which sets the list and the strip
 * by the layout last chosen; applyColumnWidths keeps their columns in line.
 */
#include "review/PARwindow.h"

#include "app/GuiApplication.h"
#include "app/SupportMail.h"
#include "app/UrlOpener.h"
#include "controls/WindowPlacement.h"
#include "dialogs/FormFonts.h"
#include "dialogs/PrefsWindow.h"
#include "dialogs/Prompts.h"
#include "help/HelpWindow.h"
#include "menus/MenuBar.h"
#include "menus/Toolbar.h"
#include "resources/ProjectPictures.h"
#include "settings/Settings.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>

#include <array>

using review::Mark;

namespace {

// Indexed by column number, as ColumnPercent is: a column moved in one table has to move in the
// other and in review's numbering.
const std::array<const char *, review::ShownColumns> Headings = {
    "Div",   "Name", "Yld",        "Est EPS",  "EPS",  "Sales", "Ptax Profit", "12mo EPS", "Curr. PE",
    "Price", "RV",   "5Yr Ave PE", "EPS Rate", "PE %", "US/DS", "% Rtn",       "Low Pr",   "High Pr",
};

// Percent of the list's width; the key strip's columns lie under the same widths.
constexpr std::array<double, review::ShownColumns> ColumnPercent = {
    3.8, 8, 3.3, 5.4, 8.3, 6.2, 9.2, 6.6, 5.7, 4.5, 3.6, 7.2, 6.4, 4.4, 4.4, 4.4, 4.4, 5,
};

const QColor Highlight(0xF7, 0xFD, 0x95);
const QColor OutsideColour(0xFF, 0x00, 0x00);
const QColor NormalColour(0x00, 0x00, 0x00);
const QColor IncompleteColour(0x55, 0x55, 0x55);

// Where a cell's text starts, from the cell's left edge.
constexpr int TextX = 3;
// A pointer this near a heading's edge is over the grip that resizes the column.
constexpr int GripWidth = 4;
// The key strip's height: its headings only, above the list's at a fixed place.
constexpr int KeyHeight = 18;

QColor colourOf(Mark mark)
{
    switch (mark) {
    case Mark::Outside:
        return OutsideColour;
    case Mark::Incomplete:
        return IncompleteColour;
    case Mark::Normal:
        break;
    }
    return NormalColour;
}

} // namespace

// The rows as the list shows them; a sort moves the selection with its rows.
class ReviewModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Read directly by the window and the delegate. Changes go through replace or sortBy, which
    // tell the view; a change made past them would leave its selection and layout stale.
    QVector<review::Row> rows;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    // Columns from ShownColumns on belong to the model too, but have no heading and are hidden by
    // applyColumnWidths.
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : review::ColumnCount;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // Text is all the model gives out; fonts and colours come from ReviewCellDelegate, which
        // reads the row itself.
        return rows[index.row()].cell(index.column()).toString();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= review::ShownColumns)
            return {};
        return QString::fromLatin1(Headings[section]);
    }

    void replace(QVector<review::Row> fresh)
    {
        // A reset makes the view drop its selection and its indexes into the old rows.
        beginResetModel();
        rows = std::move(fresh);
        endResetModel();
    }

    // Sorts the rows in place and moves the view's persistent indexes along, matching rows by
    // their study number. That number has to be unique, which FillTable sees to. If study 4 stood
    // in row 0 and lands in row 2, an index at row 0 becomes one at row 2 in the same column.
    void sortBy(int column, bool descending)
    {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = persistentIndexList();
        // Taken before the sort, since the old indexes name rows by their old places.
        QVector<int> studyAt(rows.size());
        for (qsizetype r = 0; r < rows.size(); ++r)
            studyAt[r] = rows[r].study;
        review::sortRows(rows, column, descending);
        QHash<int, int> rowOf;
        for (qsizetype r = 0; r < rows.size(); ++r)
            rowOf.insert(rows[r].study, int(r));
        QModelIndexList after;
        for (const QModelIndex &index : before)
            after.append(this->index(rowOf.value(studyAt[index.row()]), index.column()));
        // Has to come between the two layout signals: the view looks up its selection again when
        // layoutChanged arrives.
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
};

// Draws each cell itself: the highlight of the selected rows, the colours of the marks, and the
// cell's lines from a baseline that rises with their number.
class ReviewCellDelegate : public QStyledItemDelegate {
public:
    explicit ReviewCellDelegate(PARwindow *window) : QStyledItemDelegate(window), m_window(window) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVector<review::Row> &rows = m_window->rows();
        // A row past the end is left unpainted, not read out of range.
        if (index.row() >= rows.size())
            return;
        const review::Row &row = rows[index.row()];
        const int column = index.column();
        const QRect r = option.rect;
        // A selected row can be painted plain: RowToggle hides the highlight and leaves the
        // selection as it is.
        const bool highlighted = option.state.testFlag(QStyle::State_Selected) && !m_window->RowToggle;

        p->save();
        // The text rectangle below is taller than the cell, so without the clip long text would
        // run into the next rows.
        p->setClipRect(r);
        p->fillRect(r, highlighted ? Highlight : QColor(Qt::white));
        const Mark mark = review::cellMark(row, column);
        QFont font = option.font;
        font.setBold(column == review::Name && row.nameEmphasised);
        font.setItalic(mark == Mark::Outside);
        p->setFont(font);
        p->setPen(colourOf(mark));
        // Measured with the bold or italic already set, so that the lines break here as they do
        // when drawn.
        const QFontMetrics fm(font);
        // At least 1, so a column narrower than the text's offset still gives a usable wrap width.
        const int width = std::max(1, r.width() - TextX);
        const QString text = row.cell(column).toString();
        // The box is far taller than any cell's text, so only the width breaks the lines and the
        // height comes out in full.
        const int block = fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height();
        // The first baseline lies a quarter of the text's height above the middle. In a row 40
        // high, text 16 high gets 20 - 4 = 16, and text 32 high gets 20 - 8 = 12.
        const int baseline = int(r.height() / 2.0 - block / 4);
        // Top alignment puts the first baseline one ascent below the rectangle's top, so the
        // ascent is taken off to land on the computed baseline.
        p->drawText(QRect(r.left() + TextX, r.top() + baseline - fm.ascent(), width, r.height() + block),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        p->restore();
    }

private:
    PARwindow *m_window;
};

PARwindow::PARwindow(QWidget *parent) : ElasticWindow(parent)
{
    connect(this, &ElasticWindow::resizeFailed, this,
            [this](const QString &message) { prompts().message(this, message); });
    setWindowTitle(QStringLiteral("Portfolio Analysis Review"));
    QWidget *content = centralWidget();
    setupUi(content);
    fitFormFonts(content);
    content->setMinimumSize(DesignWidth, DesignHeight);
    content->setMaximumSize(3075, 3075);
    resize(DesignWidth, DesignHeight);

    setMenuBar(new MenuBar(menus::MenuPAR(), this));
    PARtoolbar1 = new PARtoolbar(this);
    PARtoolbar1->setObjectName(QStringLiteral("PARtoolbar1"));
    addToolBar(PARtoolbar1);
    connect(PARtoolbar1, &QToolBar::actionTriggered, this, &PARwindow::PARtoolbar1_Action);

    m_model = new ReviewModel(this);
    lbPAR->setModel(m_model);
    lbPAR->setItemDelegate(new ReviewCellDelegate(this));
    // Sorting stays with lbPAR_HeaderPressed, which knows the headings that do not sort; the
    // view's own sorting would act on every heading.
    lbPAR->setSortingEnabled(false);
    QHeaderView *header = lbPAR->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // The style's minimum would widen narrow columns and push them out of line with the key strip.
    header->setMinimumSectionSize(1);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Without tracking, moves arrive only while a button is held, and pointerOverHeading would
    // miss a hovering pointer.
    header->viewport()->setMouseTracking(true);
    header->viewport()->installEventFilter(this);
    lbPAR->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lbPAR->verticalHeader()->setMinimumSectionSize(1);
    // Mouse events go to a scroll area's viewport, not to the view, so the filter sits there.
    lbPAR->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionClicked, this, &PARwindow::lbPAR_HeaderPressed);

    // Neither clicks nor drags change the strip; its widths come from applyColumnWidths alone.
    lbKey->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lbKey->horizontalHeader()->setSectionsClickable(false);
    lbKey->horizontalHeader()->setMinimumSectionSize(1);
    lbKey->horizontalHeader()->setStretchLastSection(false);
    lbKey->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbPAR->horizontalHeader()->setFont(lbPAR->font());
    lbKey->horizontalHeader()->setFont(lbKey->font());
}

PARwindow::~PARwindow() = default;

const QVector<review::Row> &PARwindow::rows() const
{
    // A reference into the model: a sort reorders what it shows and FillTable replaces it, so
    // callers should not keep row numbers across either.
    return m_model->rows;
}

// ---- Opening and filling

void PARwindow::Open()
{
    // The size the last closed library or study window had, when one was kept.
    const QSize frame = size() - contentSize();
    const QSize content = settings::fittedWindowSize(guiApp()->rememberedWindowSize(), QSize(DesignWidth, DesignHeight),
                                                     screen()->availableGeometry().size() - frame);
    // The fitted size is that of the content, so the menu and toolbar space is added back: content
    // 1000 by 600 under 60 of bars needs a window 660 high. An invalid size keeps the
    // constructor's.
    if (content.isValid())
        resize(content + frame);
    // Centring follows once the size is settled, as the place depends on it.
    fitToScreen(this, centralWidget(), QSize(DesignWidth, DesignHeight));
    centreOnOpener(this);
}

void PARwindow::FillTable(QVector<review::Row> rows)
{
    // Everything needed from the rows is read before they are moved into the model below.
    Filecount = int(rows.size());
    numpages = review::pageCount(Filecount);
    bool incomplete = false;
    for (qsizetype k = 0; k < rows.size(); ++k) {
        // Numbers the studies 0 to n - 1 in opening order; sortBy finds a row again by this
        // number.
        rows[k].study = int(k);
        incomplete = incomplete || !review::isComplete(rows[k]);
    }
    m_model->replace(std::move(rows));
    // A new model content lays the headings out anew.
    applyColumnWidths();
    // One incomplete study is enough to show the warning.
    if (incomplete)
        stwarning->setVisible(true);
}

// ---- Sizes

void PARwindow::Resized()
{
    lbPAR->verticalHeader()->setDefaultSectionSize(review::rowHeight(contentSize().height()));
    // The platform gives headings a font of their own; these take the lists' as it scales.
    lbPAR->horizontalHeader()->setFont(lbPAR->font());
    lbKey->horizontalHeader()->setFont(lbKey->font());
    // The widths are shares of the list's viewport, so the lists get their places first.
    placeKey();
    applyColumnWidths();
}

void PARwindow::applyColumnWidths()
{
    // Both lists share the table's width, so each key letter stands over its column.
    const int total = lbPAR->viewport()->width();
    for (int column = 0; column < review::ShownColumns; ++column) {
        // Cut to whole pixels once and given to both lists, so rounding cannot part them: in a
        // list 900 wide, 3.3 percent is 29.7 and gives 29.
        const int width = int(ColumnPercent[column] * total / 100);
        lbPAR->setColumnWidth(column, width);
        lbKey->setColumnWidth(column, width);
    }
    for (int column = review::ShownColumns; column < review::ColumnCount; ++column)
        lbPAR->setColumnHidden(column, true);
}

// ---- Column key

void PARwindow::placeKey()
{
    // Heights follow the content, while tops are fixed distances; left edge and width stay as they
    // are. The toolbar and the menu each have their own set of places, so the result depends on
    // which of them last switched the strip.
    const int height = contentSize().height();
    const QRect list = lbPAR->geometry();
    const QRect key = lbKey->geometry();
    switch (m_keyLayout) {
    case KeyLayout::Form:
        return;
    case KeyLayout::Toolbar:
        if (lbKey->isVisible()) {
            // At a content height of 580 the list starts at 27 and is 530 high with the strip, and
            // starts at 7 and is 548 high without it, taking over the strip's place.
            lbPAR->setGeometry(list.x(), 27, list.width(), height - 50);
            lbKey->setGeometry(key.x(), 7, key.width(), KeyHeight);
        } else {
            lbPAR->setGeometry(list.x(), 7, list.width(), height - 32);
            lbKey->setGeometry(key.x(), -10, key.width(), KeyHeight);
        }
        return;
    case KeyLayout::Menu:
        // At the design height these are the list's 548 and 565 points.
        if (lbKey->isVisible()) {
            // Either way the list ends 7 above the content's bottom: at a height of 580, 25 + 548
            // and 8 + 565 are both 573.
            lbPAR->setGeometry(list.x(), 25, list.width(), height - 32);
            lbKey->setGeometry(key.x(), 8, key.width(), KeyHeight);
        } else {
            lbPAR->setGeometry(list.x(), 8, list.width(), height - 15);
            lbKey->setGeometry(key.x(), -8, key.width(), KeyHeight);
        }
        return;
    }
}

void PARwindow::PARtoolbar1_Action(QAction *item)
{
    const QString name = item->objectName();
    if (name == QLatin1String("ColumnKey")) {
        // A checkable action has already changed its state when it is triggered, so this is the
        // state wanted now.
        const bool pushed = PARtoolbar1->item(0)->isChecked();
        PARtoolbar1->item(0)->setIcon(projectIcon(pushed ? QStringLiteral("Keyicon_down") : QStringLiteral("keyicon")));
        // Visibility and m_keyLayout are set before placeKey, which reads both.
        lbKey->setVisible(pushed);
        m_keyLayout = KeyLayout::Toolbar;
        placeKey();
        // The menu text names what the item will do next, so it is the opposite of the present
        // state.
        MenuBar::of(this)
            ->item(QStringLiteral("ViewShowKey"))
            ->setText(pushed ? QStringLiteral("Hide Column Key") : QStringLiteral("Show Column Key"));
    } else if (name == QLatin1String("Print")) {
        printReview();
    }
}

bool PARwindow::_ViewShowKey_Action()
{
    // The strip's own visibility decides, so the item reverses whatever was done last, from the
    // toolbar or here.
    const bool show = !lbKey->isVisible();
    lbKey->setVisible(show);
    m_keyLayout = KeyLayout::Menu;
    placeKey();
    MenuBar::of(this)
        ->item(QStringLiteral("ViewShowKey"))
        ->setText(show ? QStringLiteral("Hide Column Key") : QStringLiteral("Show Column Key"));
    // True reports the item as answered.
    return true;
}

// ---- The list's events

void PARwindow::lbPAR_HeaderPressed(int column)
{
    QHeaderView *header = lbPAR->horizontalHeader();
    // A heading that does not sort leaves the rows in their order, forgets the sort column and
    // takes the highlight off the selected row. The next sorting heading therefore starts
    // ascending.
    if (!review::sorts(column)) {
        m_sortColumn = -1;
        header->setSortIndicator(-1, Qt::AscendingOrder);
        RowToggle = true;
        lbPAR->viewport()->update();
        return;
    }
    // The same heading again reverses the order; another starts ascending.
    m_descending = column == m_sortColumn && !m_descending;
    // Stored only after the comparison above, which needs the previous column. Three clicks on one
    // heading give ascending, descending, ascending.
    m_sortColumn = column;
    m_model->sortBy(column, m_descending);
    header->setSortIndicator(column, m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void PARwindow::lbPAR_CellClick(int row)
{
    // A second click on a highlighted row takes its highlight away, a third brings it back.
    const bool selected = lbPAR->selectionModel()->isRowSelected(row, {});
    // Runs before the view handles the press, so the selection is still the one before the click.
    // On a new row selected is false and RowToggle becomes false: highlighted. The second click
    // makes it true, the third false again.
    RowToggle = selected && !RowToggle;
    // A click on a row already selected changes no selection, so the repaint has to be asked for.
    lbPAR->viewport()->update();
}

void PARwindow::pointerOverHeading(int x)
{
    QHeaderView *header = lbPAR->horizontalHeader();
    const int column = header->logicalIndexAt(x);
    const int left = header->sectionViewportPosition(column);
    const int right = left + header->sectionSize(column);
    // For a heading from 100 to 160, positions 100 to 103 and 157 to 159 count as grip, and 104 to
    // 156 as heading.
    const bool onGrip = x - left < GripWidth || right - x < GripWidth;
    // Past the last heading the column is -1; testing that first keeps it from review::sorts and
    // makes the edges worked out above irrelevant.
    if (column >= 0 && review::sorts(column) && !onGrip)
        header->viewport()->setCursor(projectCursor(QStringLiteral("check"), 7, 15));
    else
        header->viewport()->unsetCursor();
}

bool PARwindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbPAR->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        const QModelIndex index = lbPAR->indexAt(press->position().toPoint());
        // Other buttons and the empty space below the last row leave RowToggle alone.
        if (press->button() == Qt::LeftButton && index.isValid())
            lbPAR_CellClick(index.row());
    } else if (watched == lbPAR->horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseMove)
            pointerOverHeading(static_cast<QMouseEvent *>(event)->position().toPoint().x());
        else if (event->type() == QEvent::Leave)
            lbPAR->horizontalHeader()->viewport()->unsetCursor();
    }
    // The press or move is not used up here: the list still selects and the heading still sorts
    // and resizes.
    return ElasticWindow::eventFilter(watched, event);
}

// ---- Menus

bool PARwindow::answerMenuItem(const QString &itemName, MenuRequest request)
{
    // Ties menu item names to their handlers. answerMenu gets this table with the request, so a
    // new item needs its entry here.
    static const MenuAction<PARwindow> actions[] = {
        {"FileClose", &PARwindow::_FileClose_Action},
        {"FilePageSetup", &PARwindow::_FilePageSetup_Action},
        {"FilePrintPage", &PARwindow::_FilePrintPage_Action},
        {"Preferences", &PARwindow::_Preferences_Action},
        {"ViewShowKey", &PARwindow::_ViewShowKey_Action},
        {"HelpEmailQuolmSoftware", &PARwindow::_HelpEmailQuolmSoftware_Action},
        {"HelpMRVHelp", &PARwindow::_HelpMRVHelp_Action},
    };
    return answerMenu(this, actions, itemName, request);
}

void PARwindow::Event_EnableMenuItems(MenuBar &bar)
{
    // Each of these names also has its entry in answerMenuItem's table.
    for (const char *name : {"FilePageSetup", "Preferences", "ViewShowKey"})
        bar.enable(QLatin1String(name));
}

bool PARwindow::_FileClose_Action()
{
    // Nothing here is the user's to keep: the window closes without a question.
    close();
    // A window from OpenPARdata is deleted on closing, but Qt defers that to the event loop, so
    // this return still runs on a live object.
    return true;
}

// The Help menu's two items as the library and study windows answer them.
bool PARwindow::_HelpEmailQuolmSoftware_Action()
{
    urlOpener().open(support::mailUrl());
    return true;
}

bool PARwindow::_HelpMRVHelp_Action()
{
    HelpWindow::instance().helpShow(HelpWindow::helpFolder());
    return true;
}

bool PARwindow::_Preferences_Action()
{
    auto *window = new PrefsWindow;
    window->show();
    // Answered here, so the application does not open a second one.
    return true;
}
