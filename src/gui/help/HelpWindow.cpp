#include "help/HelpWindow.h"

#include "app/GuiApplication.h"
#include "app/Paths.h"
#include "app/UrlOpener.h"
#include "controls/ElasticWindow.h"
#include "dialogs/Printing.h"
#include "dialogs/Prompts.h"
#include "menus/MenuBar.h"
#include "printing/DocumentPages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QTreeWidget>

namespace help {

// The splitter between the topic list and the page: dragged, it takes its left edge to the
// pointer, never nearer the window's left than 100 nor its right than 300.
class MoveBar : public QWidget {
public:
    MoveBar(HelpWindow *window, QWidget *parent) : QWidget(parent), m_window(window)
    {
        setObjectName(QStringLiteral("moveBar"));
        setCursor(Qt::SplitHCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        int x = this->x() + int(event->position().x());
        x = std::max(x, 100);
        // Applied last, so it wins in a window too narrow for both.
        x = std::min(x, m_window->width() - 300);
        m_window->helpAdjustColumns(x);
    }
    void mouseReleaseEvent(QMouseEvent *) override { m_window->helpAdjustColumns(m_window->helpOldColumn); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        const int m = height() / 2;
        for (int i = 1; i <= 3; ++i) {
            g.setPen(palette().color(QPalette::Light));
            g.drawLine(2 * i, m - 10, 2 * i, m + 10);
            g.setPen(palette().color(QPalette::Dark));
            g.drawLine(2 * i + 1, m - 10, 2 * i + 1, m + 10);
        }
    }

private:
    HelpWindow *m_window;
};

} // namespace help

namespace {

QPointer<HelpWindow> theHelpWindow;

constexpr int kPositionRole = Qt::UserRole;

// A topic its row would cut is drawn smaller first, down to three quarters of the list's size.
class TopicDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem fitted = option;
        initStyleOption(&fitted, index);
        const QWidget *view = option.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        // The style keeps this margin on either side of the text.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &fitted, view);
        fitted.font = fittedFont(fitted.font, fitted.text, room.width() - 2 * margin);
        fitted.fontMetrics = QFontMetrics(fitted.font);
        style->drawControl(QStyle::CE_ItemViewItem, &fitted, painter, view);
    }
};

QPushButton *heading(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("text-align: left; padding-left: 5px;"));
    return button;
}

} // namespace

HelpWindow &HelpWindow::instance()
{
    if (!theHelpWindow)
        theHelpWindow = new HelpWindow;
    return *theHelpWindow;
}

HelpWindow *HelpWindow::existing()
{
    return theHelpWindow;
}

QString HelpWindow::helpFolder()
{
    return paths::resourcesFolder() + QStringLiteral("/helpfiles");
}

HelpWindow::HelpWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("helpWindowWeb"));
    setWindowTitle(QStringLiteral("Help Window"));
    setMenuBar(new MenuBar(menus::Menu(), this));
    auto *content = new QWidget(this);
    setCentralWidget(content);
    setMinimumSize(400, 300);

    LabelTopics = heading(QStringLiteral("Topics"), content);
    LabelText = heading(QStringLiteral("Help Text"), content);
    topicsList = new QTreeWidget(content);
    topicsList->setObjectName(QStringLiteral("topicsList"));
    topicsList->setHeaderHidden(true);
    topicsList->setColumnCount(1);
    topicsList->setSelectionMode(QAbstractItemView::SingleSelection);
    topicsList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    topicsList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    topicsList->setDragEnabled(false);
    topicsList->setItemDelegate(new TopicDelegate(topicsList));
    // A double-click opens or closes a folder row once, here.
    topicsList->setExpandsOnDoubleClick(false);
    topicsList->installEventFilter(this);
    moveBar = new help::MoveBar(this, content);
    hViewer = new QTextBrowser(content);
    hViewer->setObjectName(QStringLiteral("hViewer"));
    // Links are followed here: a help page's own, or http and https outside; nothing else.
    hViewer->setOpenLinks(false);
    status = new QLabel(content);
    status->setObjectName(QStringLiteral("status"));
    status->setAutoFillBackground(true);
    QFont small = status->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    status->setFont(small);
    ProgressBar1 = new QProgressBar(content);
    ProgressBar1->setMaximum(100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    GroupBox1 = new QGroupBox(QStringLiteral("Search Help"), content);
    QFont bold = GroupBox1->font();
    bold.setBold(true);
    GroupBox1->setFont(bold);
    // Only the box's caption is bold.
    QFont plain = bold;
    plain.setBold(false);
    findEdit = new QLineEdit(GroupBox1);
    findEdit->setObjectName(QStringLiteral("findEdit"));
    findEdit->setFont(plain);
    findButton = new QPushButton(QStringLiteral("Find"), GroupBox1);
    findButton->setObjectName(QStringLiteral("findButton"));
    findButton->setFont(plain);
    // An empty search finds nothing worth showing.
    findButton->setEnabled(false);

    connect(topicsList, &QTreeWidget::itemSelectionChanged, this, [this] { topicsList_Change(); });
    connect(topicsList, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem *row) {
        if (row->childCount() > 0)
            row->setExpanded(!row->isExpanded());
    });
    connect(hViewer, &QTextBrowser::sourceChanged, this, [this](const QUrl &url) { hViewer_SourceChanged(url); });
    connect(hViewer, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) { hViewer_AnchorClicked(url); });
    connect(hViewer, qOverload<const QUrl &>(&QTextBrowser::highlighted), this,
            [this](const QUrl &url) { status->setText(url.isLocalFile() ? QString() : url.toDisplayString()); });
    connect(findEdit, &QLineEdit::textChanged, this, [this] { findEdit_TextChange(); });
    connect(findEdit, &QLineEdit::returnPressed, findButton, &QPushButton::click);
    connect(findButton, &QPushButton::clicked, this, [this] { findButton_Action(); });

    // 800 x 600 of content; the menu bar comes on top.
    resize(800, 600 + menuBar()->sizeHint().height());
    placeControls();
}

// ---- Showing the help

void HelpWindow::helpShow(const QString &folder)
{
    if (!helpInited && QFileInfo(folder).isDir())
        helpInit(folder);
    if (!helpInited) {
        // Said in the page, where the user looks for the help.
        hViewer->setPlainText(QStringLiteral("The help pages were not found in ") + folder + u'.');
    }
    show();
    raise();
    activateWindow();
}

void HelpWindow::helpInit(const QString &folder)
{
    m_folder = QFileInfo(folder).absoluteFilePath();
    m_index = help::TopicIndex::build(folder);
    findEdit->clear();
    helpDisplayTopics();
    helpInited = true;
    if (topicsList->topLevelItemCount() > 0)
        topicsList->setCurrentItem(topicsList->topLevelItem(0));
}

void HelpWindow::helpDisplayTopics()
{
    topicsList->clear();
    QTreeWidgetItem *folderRow = nullptr;
    for (int p = 0; p < m_index.topics().size(); ++p) {
        const help::Topic &topic = m_index.topics()[p];
        QTreeWidgetItem *row = nullptr;
        if (topic.child && folderRow) {
            row = new QTreeWidgetItem(folderRow);
        } else {
            row = new QTreeWidgetItem(topicsList);
            folderRow = row;
        }
        row->setText(0, topic.title);
        row->setData(0, kPositionRole, p);
    }
}

int HelpWindow::selectedTopic() const
{
    const QTreeWidgetItem *row = topicsList->currentItem();
    return row && row->isSelected() ? row->data(0, kPositionRole).toInt() : -1;
}

QString HelpWindow::shownFile() const
{
    return hViewer->source().toLocalFile();
}

void HelpWindow::helpShowTopic(int position)
{
    if (position < 0 || position >= m_index.topics().size())
        return;
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    hViewer->setSource(QUrl::fromLocalFile(m_index.topics()[position].file));
    ProgressBar1->setValue(100);
    ProgressBar1->hide();
}

// Selects the topic's row, opening its folder row; the list's change shows the page.
void HelpWindow::helpSelectTopic(int position)
{
    if (position < 0 || position >= m_index.topics().size())
        return;
    const int parent = m_index.parentOf(position);
    QTreeWidgetItem *row = nullptr;
    for (int i = 0; i < topicsList->topLevelItemCount() && !row; ++i) {
        QTreeWidgetItem *top = topicsList->topLevelItem(i);
        if (top->data(0, kPositionRole).toInt() != parent)
            continue;
        if (parent == position) {
            row = top;
            break;
        }
        for (int c = 0; c < top->childCount(); ++c) {
            if (top->child(c)->data(0, kPositionRole).toInt() == position) {
                top->setExpanded(true);
                row = top->child(c);
                break;
            }
        }
    }
    if (row)
        topicsList->setCurrentItem(row);
}

// ---- The topic list and the viewer

void HelpWindow::topicsList_Change()
{
    if (helpDontChange) {
        helpDontChange = false;
        return;
    }
    helpShowTopic(selectedTopic());
    helpDontChange = false;
}

// A page reached by a link: its row is selected without loading the page again. A page that is
// no topic leaves the selection as it was.
void HelpWindow::hViewer_SourceChanged(const QUrl &url)
{
    const int position = m_index.positionOfFile(url.toLocalFile());
    if (position < 0 || position == selectedTopic())
        return;
    helpDontChange = true;
    helpSelectTopic(position);
    helpDontChange = false;
}

void HelpWindow::hViewer_AnchorClicked(const QUrl &url)
{
    if (url.scheme() == u"http" || url.scheme() == u"https") {
        urlOpener().open(url);
        return;
    }
    const QUrl target = hViewer->source().resolved(url);
    if (!target.isLocalFile())
        return;
    // Only the help pages themselves: a link cannot show any other file of the disk.
    const QString file = QFileInfo(target.toLocalFile()).absoluteFilePath();
    if (!m_folder.isEmpty() && file.startsWith(m_folder + u'/') && QFileInfo(file).isFile())
        hViewer->setSource(target);
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == topicsList && event->type() == QEvent::KeyPress) {
        if (topicsList_KeyDown(static_cast<QKeyEvent *>(event)->key()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The keys the list is given: the arrows go round from one end to the other and open and close
// folder rows; with no row selected every key but Tab is taken and does nothing.
bool HelpWindow::topicsList_KeyDown(int key)
{
    if (findEdit->hasFocus())
        return false;
    QTreeWidgetItem *row = topicsList->currentItem();
    // Tab still leaves the list, so the keyboard can reach the search box.
    if (!row || !row->isSelected())
        return key != Qt::Key_Tab && key != Qt::Key_Backtab;
    switch (key) {
    case Qt::Key_Right:
        if (!row->isExpanded())
            row->setExpanded(true);
        return true;
    case Qt::Key_Left:
        if (row->isExpanded())
            row->setExpanded(false);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        QTreeWidgetItem *next = key == Qt::Key_Up ? topicsList->itemAbove(row) : topicsList->itemBelow(row);
        if (!next) {
            const int last = topicsList->topLevelItemCount() - 1;
            next = topicsList->topLevelItem(key == Qt::Key_Up ? last : 0);
            while (key == Qt::Key_Up && next && next->isExpanded() && next->childCount() > 0)
                next = next->child(next->childCount() - 1);
        }
        if (next)
            topicsList->setCurrentItem(next);
        return true;
    }
    default:
        return false;
    }
}

// ---- The search box

void HelpWindow::findEdit_TextChange()
{
    findButton->setText(QStringLiteral("Find"));
    findButton->setEnabled(!findEdit->text().isEmpty());
}

void HelpWindow::findButton_Action()
{
    const QString text = findEdit->text();
    if (text.isEmpty())
        return;
    findButton->setText(QStringLiteral("Find Next"));
    const int found = m_index.find(text, selectedTopic());
    if (found >= 0) {
        helpSelectTopic(found);
        return;
    }
    QApplication::beep();
    prompts().message(this, QStringLiteral("Sorry, I couldn't find \u2018") + text +
                                QStringLiteral("\u2019 anywhere in the help files."));
    findButton->setText(QStringLiteral("Find"));
}

// ---- Layout

void HelpWindow::helpAdjustColumns(int x)
{
    helpOldColumn = x;
    m_columnsAdjusted = true;
    placeControls();
    update();
}

// The form's places, each control following the window edges it is anchored to; the splitter
// moves the line between the two columns.
void HelpWindow::placeControls()
{
    const QSize size = centralWidget()->size();
    const int w = size.width();
    const int h = size.height();
    const int listWidth = m_columnsAdjusted ? helpOldColumn - 13 - 2 : 140;
    const int barLeft = m_columnsAdjusted ? helpOldColumn : 154;
    const int viewerLeft = m_columnsAdjusted ? helpOldColumn + 15 : 168;
    const int viewerWidth = w - viewerLeft - (m_columnsAdjusted ? 15 : 12);
    const int columnHeight = h - 115;
    LabelTopics->setGeometry(13, 4, listWidth, 22);
    LabelText->setGeometry(viewerLeft, 4, viewerWidth, 22);
    topicsList->setGeometry(13, 30, listWidth, columnHeight);
    moveBar->setGeometry(barLeft, 30, 12, columnHeight);
    hViewer->setGeometry(viewerLeft, 30, viewerWidth, columnHeight);
    status->setGeometry(viewerLeft, h - 80, viewerWidth, 16);
    ProgressBar1->setGeometry(w - 322, h - 78, 310, 10);
    GroupBox1->setGeometry(13, h - 67, w - 25, 55);
    findEdit->setGeometry(7, 23, w - 175, 22);
    findButton->setGeometry(w - 155, 23, 118, 20);
}

void HelpWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    placeControls();
}

// ---- Closing and the menus

void HelpWindow::closeEvent(QCloseEvent *event)
{
    if (guiApp() && guiApp()->quitting()) {
        event->accept();
        return;
    }
    // Kept as it is for the next help command.
    event->ignore();
    hide();
}

bool HelpWindow::answerMenuItem(const QString &itemName, MenuRequest request)
{
    static const MenuAction<HelpWindow> actions[] = {
        {"FileClose", &HelpWindow::_FileClose_Action},
        {"FilePageSetup", &HelpWindow::_FilePageSetup_Action},
        {"FilePrintPage", &HelpWindow::_FilePrintPage_Action},
    };
    return answerMenu(this, actions, itemName, request);
}

void HelpWindow::Event_EnableMenuItems(MenuBar &bar)
{
    bar.enable(QStringLiteral("FilePageSetup"));
    bar.enable(QStringLiteral("FilePrintPage"));
    // The library window's commands, which neither this window nor the application answers.
    for (const char *name :
         {"NewPortfolio", "FileExportDatabase", "EditReorder", "HelpStockQuote", "HelpEmailQuolmSoftware"})
        bar.enable(QLatin1String(name), false);
}

// The bar's Close, which nothing else answers here: it hides the window as its close box does.
bool HelpWindow::_FileClose_Action()
{
    close();
    return true;
}

bool HelpWindow::_FilePageSetup_Action()
{
    // The dialog starts from the platform's defaults; a cancelled one changes nothing.
    QString chosen;
    setUpPages(this, chosen);
    if (!chosen.isEmpty())
        PrinterSettings = chosen;
    return true;
}

// The page shown, laid out on the printer's pages.
bool HelpWindow::_FilePrintPage_Action()
{
    QString settings = PrinterSettings;
    printPages(this, settings, [this](PageSurface &page) { drawDocumentPages(page, *hViewer->document()); });
    return true;
}
