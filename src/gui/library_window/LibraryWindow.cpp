/*
 * Runs the library window: the row selected in the source list decides which list stands beside
 * it, stocks or holdings, and which records the commands act on. The row's tag carries that
 * decision: empty for the whole library, a number for a portfolio, a number ending in "i" for an
 * investment portfolio. Handlers read the tag and the ticked or selected rows, write through the
 * library functions and then refresh the lists. Quotes arrive later, through QuoteUpdateSocket,
 * and go to the list shown by then. PortListGotFocus tells whether the commands that delete a
 * source row may act.
 */
#include "library_window/LibraryWindow.h"

#include "app/GuiApplication.h"
#include "app/Paths.h"
#include "app/QuitQuestions.h"
#include "app/SupportMail.h"
#include "app/TextFile.h"
#include "app/UrlOpener.h"
#include "app/WebWindows.h"
#include "controls/ButtonKeys.h"
#include "controls/ControlEvents.h"
#include "controls/LibraryListbox.h"
#include "controls/WindowPlacement.h"
#include "dialogs/FormFonts.h"
#include "dialogs/Prompts.h"
#include "dialogs/RequestFailureMessage.h"
#include "dialogs/StockQuote.h"
#include "feeds/ReaderWindow.h"
#include "help/HelpWindow.h"
#include "library/LibraryLists.h"
#include "library/ListFigures.h"
#include "library/PortfolioRecords.h"
#include "library/QuoteRecords.h"
#include "library/StudyRecords.h"
#include "library_window/BatchUpdate.h"
#include "library_window/HoldingsList.h"
#include "library_window/LibraryFetch.h"
#include "library_window/PortfolioListWindow.h"
#include "library_window/StockList.h"
#include "menus/MenuBar.h"
#include "menus/Toolbar.h"
#include "resources/ProjectPictures.h"
#include "review/OpenPARdata.h"
#include "services/Endpoints.h"
#include "services/QuoteReply.h"
#include "services/QuoteRequest.h"
#include "settings/Settings.h"
#include "text/NameList.h"
#include "text/NumberText.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

// The form comes first, since the connections below name its controls. The source list is filled
// last, when the timer, the socket and the fetch that its handlers or the user may call on exist.
LibraryWindow::LibraryWindow(QWidget *parent) : ElasticWindow(parent)
{
    connect(this, &ElasticWindow::resizeFailed, this,
            [this](const QString &message) { prompts().message(this, message); });
    setWindowTitle(QStringLiteral("Stock Analysis Library"));
    buildForm();

    connect(libraryList, &LibraryListbox::Change, this, &LibraryWindow::libraryList_Change);
    connect(libraryList, &LibraryListbox::RowTextChanged, this, &LibraryWindow::libraryList_RowTextChanged);
    connect(libraryList, &LibraryListbox::Resized, this, &LibraryWindow::libraryList_Resized);
    // The clear button's picture is looked up in the icon theme, which costs the window's start
    // more than the rest of the field: the button is made when there is first something to clear.
    connect(DWsearchfield1, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!text.isEmpty() && !DWsearchfield1->isClearButtonEnabled())
            DWsearchfield1->setClearButtonEnabled(true);
    });
    connect(DWsearchfield1, &QLineEdit::textChanged, this, &LibraryWindow::DWsearchfield1_TextChanged);
    connect(CheckButton, &QToolButton::clicked, this, &LibraryWindow::CheckButton_Action);
    buttonkeys::reachByTab(CheckButton);
    buttonkeys::reachByTab(pbFetchSSG);
    // Completes a focus change that passed through the toolbar. eventFilter notes the list that
    // was left and holds back its loss of focus; once the focus lands on a control of this window
    // outside the toolbar, the loss is reported here, unless that control is the same list.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!m_listLeftForToolbar || !now || now->window() != this || LibraryToolbar1->isAncestorOf(now))
            return;
        QObject *list = std::exchange(m_listLeftForToolbar, nullptr);
        if (now != list)
            listFocusChanged(list, false);
    });
    connect(StockLibrary->rows(), &StockListModel::tickChanged, this, &LibraryWindow::StockLibrary_CellAction);
    // A row's study opens on a double-click and on Return or Enter, as the platform activates a row.
    connect(StockLibrary, &QAbstractItemView::activated, this, &LibraryWindow::StockLibrary_DoubleClick);
    connect(lbInvestments, &QAbstractItemView::activated, this, &LibraryWindow::lbInvestments_DoubleClick);
    connect(lbInvestments, &HoldingsList::CellAction, this, &LibraryWindow::lbInvestments_CellAction);
    // The total shows only beside the holdings list and only when there is text for it.
    // isVisibleTo answers for the list within this window, so the result is right even while the
    // window itself is not yet on the screen.
    connect(lbInvestments, &HoldingsList::TotalChanged, this, [this] {
        stPortTotal->setText(lbInvestments->totalText());
        stPortTotal->setVisible(lbInvestments->isVisibleTo(this) && !lbInvestments->totalText().isEmpty());
    });
    libraryList->setAcceptDrops(true);
    // Both the list box and the list inside it are watched: eventFilter takes drags and drops from
    // the first and key presses from the second.
    libraryList->installEventFilter(this);
    libraryList->LibraryList->installEventFilter(this);
    StockLibrary->installEventFilter(this);
    // An item view receives its mouse events on the viewport, so the button release is watched
    // there, while focus and keys come to the view itself.
    StockLibrary->viewport()->installEventFilter(this);
    lbInvestments->installEventFilter(this);
    QuoteUpdateSocket = new HttpChannel(new QNetworkAccessManager(this), this);
    QuoteUpdateSocket->setObjectName(QStringLiteral("QuoteUpdateSocket"));
    connect(QuoteUpdateSocket, &HttpChannel::pageReceived, this, &LibraryWindow::QuoteUpdateSocket_PageReceived);
    connect(QuoteUpdateSocket, &HttpChannel::requestFailed, this,
            [this](const RequestFailure &failure) { quotesFailed(failure); });
    // The refresh of "Delete Stock" runs after the click or tick that asked for it is handled.
    TimerToolbar = new QTimer(this);
    TimerToolbar->setSingleShot(true);
    // Starting the timer again before it has fired only restarts it, so several ticks changed in
    // one go lead to a single refresh.
    TimerToolbar->setInterval(0);
    connect(TimerToolbar, &QTimer::timeout, this, &LibraryWindow::TimerToolbar_Action);
    TimerToolbar->start();
    placeLookups();
    libraryList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(libraryList, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Reorder Portfolios"), this, &LibraryWindow::libraryList_ContextualMenuAction);
        menu.exec(libraryList->mapToGlobal(at));
    });
    setAcceptDrops(true);
    connect(LibraryToolbar1, &QToolBar::actionTriggered, this, &LibraryWindow::LibraryToolbar1_Action);
    // Needs buildForm to have run, because it is handed pointers to four of the form's controls.
    Fetch = new LibraryFetch(*this, {efTickerSymbol, Matchlist, pbFetchSSG, ProgressWheel1});
    connect(Fetch, &LibraryFetch::studyFiled, this, &LibraryWindow::showFiledStudy);
    LibraryToolbar1_Open();
    libraryList_Open();
}

// The toolbar is made before the tab order is laid, since the order includes the bar's buttons,
// and the design size is set as a minimum last of all.
void LibraryWindow::buildForm()
{
    setMenuBar(new MenuBar(menus::Menu(), this));
    LibraryToolbar1 = new LibraryToolbar(this);
    LibraryToolbar1->setObjectName(QStringLiteral("LibraryToolbar1"));
    addToolBar(LibraryToolbar1);

    QWidget *content = centralWidget();
    Ui::LibraryWindowForm::setupUi(content);
    fitFormFonts(content);
    QPalette working = STworking->palette();
    working.setColor(QPalette::WindowText, QColor(0x2A, 0x2A, 0x2A));
    STworking->setPalette(working);

    libraryList->setHeaderHeight(15);
    libraryList->setHeaderText(QStringLiteral("Source"));
    libraryList->setResizeable(true);
    libraryList->setRowHeight(18);
    libraryList->setSelectedIndex(0);

    // Tab reads the window as it lies, from the toolbar to the list shown, and comes round from the
    // list to the toolbar, whose commands act on the list's rows.
    QList<QWidget *> order = {DWsearchfield1, lbInvestments, StockLibrary};
    // An action without a widget on the bar gives null here and is left out, as are the
    // separators, which have nothing to press.
    for (QAction *item : LibraryToolbar1->actions()) {
        if (QWidget *button = LibraryToolbar1->widgetForAction(item); button && !item->isSeparator())
            order.append(button);
    }
    if (QWidget *more = LibraryToolbar1->extensionButton())
        order.append(more);
    order += {libraryList->LibraryList, CheckButton, efTickerSymbol};
    // Each call places one control after its predecessor: for a, b, c the calls are (a, b) and (b,
    // c). The list therefore has to be complete before the loop starts.
    for (qsizetype place = 1; place < order.size(); ++place)
        setTabOrder(order[place - 1], order[place]);

    // The controls are recorded against the design size as the window first shows; only then
    // may it shrink to its minimum (Open).
    content->setMinimumSize(DesignWidth, DesignHeight);
    content->setMaximumSize(32000, 32000);
    layout()->activate();
}

void LibraryWindow::Open()
{
    // Without the application object there are no settings and no remembered size, so the window
    // keeps its design size and minimum.
    if (!guiApp())
        return;
    // The setting turns the tips off by emptying them control by control. Only the form's controls
    // are reached; the toolbar lies outside the central widget and keeps its own.
    if (!guiApp()->settings().MyHelpTag) {
        for (QWidget *control : centralWidget()->findChildren<QWidget *>())
            control->setToolTip(QString());
    }
    centralWidget()->setMinimumSize(MinimumWidth, MinimumHeight);
    // Applies the smaller minimum at once. Left to the next pass of the event loop, the old one
    // could still hold back the resize below.
    layout()->activate();
    // The remembered size is the content's, as the study window's; the bars come on top of it.
    const QSize frame = size() - contentSize();
    // With a window of 1000 x 700 around a content of 1000 x 640, the frame is 0 x 60. A
    // remembered 900 x 600 that needs no fitting then gives a window of 900 x 660. The frame is
    // also taken off the screen's size, so that content and bars fit together.
    const QSize remembered =
        settings::fittedWindowSize(guiApp()->rememberedWindowSize(), QSize(MinimumWidth, MinimumHeight),
                                   screen()->availableGeometry().size() - frame);
    if (remembered.isValid())
        resize(remembered + frame);
    fitToScreen(this, centralWidget(), QSize(MinimumWidth, MinimumHeight));
    // setUpdatingData makes the same test when a batch ends, so a change to the rule belongs in
    // both places.
    pbFetchSSG->setEnabled(!text::sameWord(guiApp()->settings().DataService, QStringLiteral("Free")));
}

void LibraryWindow::Opened()
{
    Resized();
}

void LibraryWindow::Resized()
{
    // The rescaling's whole percentages leave a few pixels at the right; the pane and its lists
    // keep to the window's right edge.
    const int change = contentSize().width() - Canvas1->geometry().right() - 1;
    // QRect::right() is left + width - 1, hence the extra 1 in the line above. In a content 1000
    // wide, a pane starting at 200 and 797 wide has its right at 996; the change is 1000 - 996 - 1
    // = 3, and the pane becomes 800 wide.
    Canvas1->resize(Canvas1->width() + change, Canvas1->height());
    for (QWidget *list : std::initializer_list<QWidget *>{StockLibrary, lbInvestments})
        list->resize(Canvas1->width() - list->x(), list->height());
}

LibraryWindow::~LibraryWindow()
{
    // The lists go after the window's own part: their last signals must not reach it.
    ControlEvents::windowGoing(this);
}

// Only CarryOut stores the open cells; any other request goes to the table without touching the
// lists.
bool LibraryWindow::answerMenuItem(const QString &itemName, MenuRequest request)
{
    // A cell a menu opened from the keyboard left open is stored before any command reads it.
    if (request == MenuRequest::CarryOut) {
        libraryList->commitEditing();
        lbInvestments->commitEditing();
    }
    // Joins each menu item's name to the method that carries it out. A new menu command for this
    // window needs a row here, spelled as the menu bar names the item.
    static const MenuAction<LibraryWindow> actions[] = {
        {"ImportSSG", &LibraryWindow::_ImportSSG_Action},
        {"FileExportSSG", &LibraryWindow::_FileExportSSG_Action},
        {"FileSaveAs", &LibraryWindow::_FileSaveAs_Action},
        {"FileImportDatabase", &LibraryWindow::_FileImportDatabase_Action},
        {"FileExportDatabase", &LibraryWindow::_FileExportDatabase_Action},
        {"HelpEmailQuolmSoftware", &LibraryWindow::_HelpEmailQuolmSoftware_Action},
        {"HelpMRVHelp", &LibraryWindow::_HelpMRVHelp_Action},
        {"HelpStockQuote", &LibraryWindow::_HelpStockQuote_Action},
        {"NewPortfolio", &LibraryWindow::_NewPortfolio_Action},
        {"EditReorder", &LibraryWindow::_EditReorder_Action},
        {"FilePrintPage", &LibraryWindow::_FilePrintPage_Action},
    };
    return answerMenu(this, actions, itemName, request);
}

bool LibraryWindow::_HelpEmailQuolmSoftware_Action()
{
    urlOpener().open(support::mailUrl());
    return true;
}

bool LibraryWindow::_HelpMRVHelp_Action()
{
    HelpWindow::instance().helpShow(HelpWindow::helpFolder());
    return true;
}

// The Data menu's quote tool: the library's bar carries the item enabled, so it shows the same
// quote window the study window's does.
bool LibraryWindow::_HelpStockQuote_Action()
{
    StockQuote::showWindow();
    return true;
}

bool LibraryWindow::_NewPortfolio_Action()
{
    NewPortfolio();
    return true;
}

bool LibraryWindow::_EditReorder_Action()
{
    libraryList_ContextualMenuAction();
    return true;
}

void LibraryWindow::Event_EnableMenuItems(MenuBar &bar)
{
    bar.enable(QStringLiteral("SaveToLibrary"), false);
    // Close is a study's or a report's: the library window answers it with nothing.
    bar.enable(QStringLiteral("FileClose"), false);
    bool anyChecked = false;
    // The loop ends at the first tick found. Only the stock list is asked, so a tick in the
    // holdings list does not turn on the three items below.
    for (int row = 0; row < StockLibrary->rows()->rowCount() && !anyChecked; ++row)
        anyChecked = StockLibrary->rows()->isTicked(row);
    for (const char *name : {"FileExportSSG", "FileSaveAs", "FileExportDatabase"})
        bar.enable(QLatin1String(name), anyChecked);
}

void LibraryWindow::LibraryToolbar1_Action(QAction *item)
{
    // Commands are told apart by the item's object name, whereas other methods enable the same
    // items by their position on the bar. A name that matches none of the words below does
    // nothing.
    const QString name = item->objectName();
    const auto is = [&name](const char *other) { return text::sameWord(name, QString::fromLatin1(other)); };
    if (is("NewPortfolio"))
        NewPortfolio();
    else if (is("DeletePortfolio"))
        deleteSelectedPortfolio();
    else if (is("DeleteInvestments"))
        deleteSelectedInvestments();
    else if (is("DeleteStock"))
        deleteMarkedStocks();
    else if (is("Investment"))
        NewInvestment();
    else if (is("Analysis"))
        openAnalysis();
    else if (is("Quotes"))
        requestQuotes();
    else if (is("UpdateData"))
        BatchUpdateSSGdata();
    else if (is("PAR"))
        OpenPARdata(this, tickedRowIds());
    else if (is("CAR"))
        OpenCARdata();
    else if (is("Web"))
        guiApp()->openWebWindow(this, {});
    else if (is("News"))
        openNewsReader();
}

void LibraryWindow::openNewsReader()
{
    auto *reader = new ReaderWindow;
    reader->moveToScreensRightEdge();
    reader->show();
}

// Sends one request for all the ticked tickers and returns at once. The answer comes later, to
// QuoteUpdateSocket_PageReceived or quotesFailed, and by then the user may have selected another
// source row.
void LibraryWindow::requestQuotes()
{
    // Row 0 is the library itself and is read as an empty tag, which leads to the stock list
    // below.
    const QString tag = selectedSourceRow() > 0 ? selectedSourceTag() : QString();
    // Only ticked rows, in the list's order; a selected row without a tick takes no part.
    QStringList tickers;
    if (tag.endsWith(u'i')) {
        for (int row = 0; row < lbInvestments->rowCount(); ++row) {
            if (lbInvestments->isTicked(row))
                tickers.append(lbInvestments->text(row, HoldingsList::Ticker));
        }
    } else {
        for (int row = 0; row < StockLibrary->rows()->rowCount(); ++row) {
            if (StockLibrary->rows()->isTicked(row))
                tickers.append(StockLibrary->rows()->text(row, StockList::Ticker));
        }
    }
    ProgressWheel1->show();
    QuoteUpdateSocket->send(quotes::batchQuoteUrl(endpoints::endpoint(endpoints::Service::Quotes).base(), tickers),
                            RequestLimits::quoteCsv());
}

void LibraryWindow::quotesFailed(const RequestFailure &failure)
{
    tellRequestFailed(this, ProgressWheel1, QStringLiteral("The quote service could not be used"), failure,
                      QStringLiteral("No price was changed."));
}

// Matches the reply to the ticked rows, writes all matches with one library call and only then
// changes the rows. In this order a price that the library refused never appears in the list.
void LibraryWindow::QuoteUpdateSocket_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &,
                                                   const QByteArray &content)
{
    if (status != 200) {
        quotesFailed(RequestFailure::ofStatus(url, status));
        return;
    }
    // Hidden before any of the messages below, so that it does not go on turning while a box waits
    // for an answer.
    ProgressWheel1->hide();
    // The list shown now takes the prices, whichever list the request was made from.
    const bool holdings = selectedSourceRow() > 0 && selectedSourceTag().endsWith(u'i');
    const auto tellGone = [this](const QStringList &gone) {
        if (!gone.isEmpty())
            prompts().message(
                this, QStringLiteral("These are no longer in the library, so their prices were not stored:\n\n") +
                          text::cappedList(gone));
    };
    // A price that is no number above 0 is refused as a typed one is, and said once the rest is stored.
    QStringList refused;
    const QVector<quotes::Quote> replied = quotes::parseReply(content, &refused);
    // The guard runs at each return below, so refused prices are named even when no row was
    // answered or the write failed. It holds a reference to the refused list, which is why that
    // list is declared before it.
    const auto told = qScopeGuard([this, &refused] {
        if (!refused.isEmpty())
            prompts().message(this, QStringLiteral("These prices from the quote service are not numbers above 0, so "
                                                   "they were not stored:\n\n") +
                                        text::cappedList(refused));
    });
    if (holdings) {
        // Each ticked row the request asked for, with the last quote given for it; the rows keep
        // their places until the figures are worked out at the end.
        QVector<QPair<int, quotes::Quote>> answered;
        // Each quote is tried against each ticked row, and a later quote for a row replaces an
        // earlier one. If the reply gives A at 10 and then A at 11, and A stands ticked in rows 0
        // and 3, the result is row 0 at 11 and row 3 at 11.
        for (const quotes::Quote &quote : replied) {
            for (int row = 0; row < lbInvestments->rowCount(); ++row) {
                if (!lbInvestments->isTicked(row) ||
                    !quotes::answers(quote.symbol, lbInvestments->text(row, HoldingsList::Ticker)))
                    continue;
                const auto same = std::find_if(answered.begin(), answered.end(),
                                               [row](const auto &pair) { return pair.first == row; });
                if (same != answered.end())
                    same->second = quote;
                else
                    answered.append({row, quote});
            }
        }
        if (answered.isEmpty())
            return;
        QVector<library::QuoteWrite> writes;
        for (const auto &[row, quote] : answered)
            writes.append({lbInvestments->holdingId(row), quote.price, quote.date});
        const library::QuoteWriteResult result = library::writeHoldingQuotes(guiApp()->libraryDb(), writes);
        // A failed write leaves the list as it was, still showing the earlier prices.
        if (!result.ok) {
            guiApp()->DisplayDatabaseError(result.error, false);
            return;
        }
        QStringList gone;
        for (const auto &[row, quote] : answered) {
            // Only holdings that the library reports as written take the price. One that was
            // deleted in the meantime is not among them, and its ticker goes into the message
            // instead.
            if (result.written.contains(lbInvestments->holdingId(row)))
                lbInvestments->setQuote(row, quote.price, quote.date);
            else
                gone.append(lbInvestments->text(row, HoldingsList::Ticker));
        }
        lbInvestments->CalculateInvestPort();
        tellGone(gone);
        return;
    }
    // Each ticked stock the request asked for, by its ID, with the last quote given for it.
    struct Answered {
        qint64 id = 0;
        QString ticker;
        quotes::Quote quote;
    };
    // Kept by stock ID and not by row as the holdings are, because the model's setQuote() takes an
    // ID. A change in the order of the rows between two prices therefore does no harm.
    QVector<Answered> answered;
    const StockListModel *stocks = StockLibrary->rows();
    for (const quotes::Quote &quote : replied) {
        for (int row = 0; row < stocks->rowCount(); ++row) {
            const QString ticker = stocks->text(row, StockList::Ticker);
            if (!stocks->isTicked(row) || !quotes::answers(quote.symbol, ticker))
                continue;
            const qint64 id = stocks->stockId(row);
            const auto same =
                std::find_if(answered.begin(), answered.end(), [id](const Answered &a) { return a.id == id; });
            if (same != answered.end())
                same->quote = quote;
            else
                answered.append({id, ticker, quote});
        }
    }
    if (answered.isEmpty())
        return;
    QVector<library::QuoteWrite> writes;
    for (const Answered &a : answered)
        writes.append({a.id, a.quote.price, a.quote.date});
    const library::QuoteWriteResult result = library::writeStockQuotes(guiApp()->libraryDb(), writes);
    if (!result.ok) {
        guiApp()->DisplayDatabaseError(result.error, false);
        return;
    }
    QStringList gone;
    for (const Answered &a : answered) {
        if (!result.written.contains(a.id)) {
            gone.append(a.ticker);
            continue;
        }
        // The row's other figures are filled from the study text that the write handed back, so
        // the stock need not be read from the library again.
        library::StockRow figures;
        library::fillStudyFigures(figures, result.study.value(a.id).toUtf8());
        StockLibrary->rows()->setQuote(a.id, a.quote.price, a.quote.date, figures);
    }
    tellGone(gone);
}

void LibraryWindow::deleteSelectedPortfolio()
{
    // False once the stock or holdings list has taken the focus. The command then does nothing, so
    // a portfolio is not deleted while the user is working among its stocks.
    if (!PortListGotFocus)
        return;
    // The tag is read before the question, so the question and the deletion concern the row shown.
    const QString tag = selectedSourceTag();
    // Row 0 cannot be deleted, and a tag ending in "i" belongs to deleteSelectedInvestments.
    if (selectedSourceRow() <= 0 || tag.endsWith(u'i'))
        return;
    if (prompts().question(this,
                           QStringLiteral("Are you sure you want to delete the selected portfolio from the list?\n\n") +
                               library::portfolioName(guiApp()->libraryDb(), tag),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const auto result = library::deletePortfolio(guiApp()->libraryDb(), tag.toLongLong());
    if (!result.ok)
        guiApp()->DisplayDatabaseError(result.error, false);
    // Done after a failure as well, so that the source list shows what the library really holds.
    UpdatePortfolioList();
}

// The counterpart of deleteSelectedPortfolio, with the test on the tag reversed: only a tag that
// ends in "i" passes.
void LibraryWindow::deleteSelectedInvestments()
{
    if (!PortListGotFocus)
        return;
    const QString tag = selectedSourceTag();
    if (selectedSourceRow() <= 0 || !tag.endsWith(u'i'))
        return;
    if (prompts().question(this,
                           QStringLiteral("Do you want to delete this investment portfolio?\n\n") +
                               library::portfolioName(guiApp()->libraryDb(), tag),
                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        DeleteInvestPort(tag);
}

// One command with three effects. From the library row the studies themselves are deleted, from a
// portfolio only their place in it is removed, and from an investment portfolio the holdings are
// removed. The wording of each question follows the same three cases.
void LibraryWindow::deleteMarkedStocks()
{
    const int source = selectedSourceRow();
    const QString tag = source > 0 ? selectedSourceTag() : QString();
    const bool invest = tag.endsWith(u'i');
    // From the bottom up, each marked row once, whether selected, ticked or both.
    QVector<qint64> ids;
    QStringList tickers;
    if (invest) {
        const int selected = lbInvestments->selectedRow();
        // With rows 1, 3 and 4 marked, the IDs are gathered in the order 4, 3, 1, while prepending
        // puts the tickers in the order 1, 3, 4, as the user reads them in the list.
        for (int row = lbInvestments->rowCount() - 1; row >= 0; --row) {
            if (row == selected || lbInvestments->isTicked(row)) {
                // The ID of the holding, not of the study behind it, because removeHoldings works
                // on holdings.
                ids.append(lbInvestments->holdingId(row));
                tickers.prepend(lbInvestments->text(row, HoldingsList::Ticker));
            }
        }
    } else {
        for (int row = StockLibrary->rows()->rowCount() - 1; row >= 0; --row) {
            if (StockLibrary->isRowSelected(row) || StockLibrary->rows()->isTicked(row)) {
                ids.append(StockLibrary->stockId(row));
                tickers.prepend(StockLibrary->rows()->text(row, StockList::Ticker));
            }
        }
    }
    // Tested before the question, so the user is never asked to confirm the deletion of nothing.
    if (ids.isEmpty()) {
        prompts().message(this, source <= 0
                                    ? QStringLiteral("No stock is ticked or selected, so there is nothing to delete.")
                                    : QStringLiteral("No stock is ticked or selected, so there is nothing to remove."));
        return;
    }
    QString question;
    if (source <= 0)
        question =
            QStringLiteral("Are you sure you want to delete the selected %1 stocks from your library?").arg(ids.size());
    else if (!invest)
        question = QStringLiteral("Are you sure you want to remove the selected stocks from your portfolio?");
    else
        question =
            QStringLiteral("Are you sure you want to remove the selected %1 stocks from your investment portfolio?")
                .arg(ids.size());
    question += QStringLiteral("\n\n") + text::cappedList(tickers);
    if (source <= 0)
        question += openWindowsNote(ids);
    if (prompts().question(this, question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (source <= 0) {
        DeleteSSGRecords(ids);
        return;
    }
    // The final "i" has to be cut off before the number is read: "12i" becomes 12, whereas
    // toLongLong on the whole tag would fail and give 0.
    const auto result = invest ? library::removeHoldings(guiApp()->libraryDb(), tag.chopped(1).toLongLong(), ids)
                               : library::removeStocksFromPortfolio(guiApp()->libraryDb(), tag.toLongLong(), ids);
    if (!result.ok)
        guiApp()->DisplayDatabaseError(result.error, false);
    // Refilled whether or not the removal succeeded, so the rows shown are those still stored.
    UpdateLibraryList();
}

void LibraryWindow::LibraryToolbar1_Open()
{
    // "Update Data" and "Web" wait until the lists give them something to act on.
    for (int position : {11, 12})
        LibraryToolbar1->item(position)->setEnabled(false);
    // The group lets a batch hold item 11 off with a switch separate from the item's own enabled
    // state; setUpdatingData works that switch. The policy None keeps the group from imposing an
    // exclusive choice.
    UpdateDataGroup = new QActionGroup(this);
    UpdateDataGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    UpdateDataGroup->addAction(LibraryToolbar1->item(11));
}

void LibraryWindow::setUpdatingData(bool running)
{
    // While the group is disabled Qt refuses to enable its action, so a row ticked during a batch
    // cannot turn item 11 back on. When the group is enabled again, an item that was explicitly
    // disabled in the meantime stays off.
    UpdateDataGroup->setEnabled(!running);
    // The end of a batch must not switch on a button that the "Free" service keeps off, so the
    // setting is tested again here.
    pbFetchSSG->setEnabled(!running && !text::sameWord(guiApp()->settings().DataService, QStringLiteral("Free")));
    efTickerSymbol->setEnabled(!running);
}

void LibraryWindow::libraryList_Open()
{
    UpdatePortfolioList();
    libraryList->setSelectedIndex(0);
}

void LibraryWindow::libraryList_Resized(int delta)
{
    // The right-hand pane keeps its right edge and stays beside the column, which is never
    // narrower than 120 pixels.
    QRect pane = Canvas1->geometry();
    const int before = pane.width();
    if (libraryList->width() >= 120) {
        // setLeft moves that edge alone. A pane from 200 to 999 with a delta of 30 then runs from
        // 230 to 999, its width goes from 800 to 770, and the change worked out below is -30: the
        // lists become 30 narrower and the search field moves by the same amount within the pane.
        pane.setLeft(pane.left() + delta);
    } else {
        // Once the column is forced back to 120, delta no longer says how far the edge moved, so
        // both edges of the pane are set anew. The right one is the content's width less 1, as
        // QRect counts its last pixel.
        libraryList->resize(120, libraryList->height());
        pane.setLeft(120);
        pane.setRight(contentSize().width() - 1);
    }
    Canvas1->setGeometry(pane);
    // The lists span the pane; the search field and its label keep their place at its right.
    const int change = pane.width() - before;
    for (QWidget *list : std::initializer_list<QWidget *>{StockLibrary, lbInvestments})
        list->resize(list->width() + change, list->height());
    for (QWidget *search : std::initializer_list<QWidget *>{DWsearchfield1, SearchStatus})
        search->move(search->x() + change, search->y());
}

// Rebuilds the source list from the library and selects the same portfolio again by its tag. If
// that portfolio is gone the library row is selected, and only then is the list beside it refilled
// from here.
void LibraryWindow::UpdatePortfolioList()
{
    // The selection follows its portfolio, never its index: rows above it may have come or gone.
    const int before = libraryList->SelectedIndex();
    const QString selectedTag = before > 0 ? selectedSourceTag() : QString();
    // 0 is the library row, which remains the choice unless the old tag turns up again among the
    // new rows.
    int keep = 0;
    // A name still being typed is stored first: the refill below hears no edits.
    libraryList->commitEditing();
    {
        // Without the blocker, deleting the rows and setting the selection could call
        // libraryList_Change halfway through the rebuilding, and the lists would be filled for a
        // row about to disappear.
        const QSignalBlocker blocker(libraryList);
        libraryList->deleteAllRows();
        for (const auto &row : library::sourceRows(guiApp()->libraryForReading())) {
            libraryList->addRow(row.text);
            const int added = libraryList->LastIndex();
            if (!row.tag.isEmpty())
                libraryList->setRowTag(added, row.tag);
            if (!selectedTag.isEmpty() && row.tag == selectedTag)
                keep = added;
            const char *picture = row.tag.isEmpty()        ? "LibraryRowIcon"
                                  : row.tag.endsWith(u'i') ? "InvestRowIcon"
                                                           : "PortfolioRowIcon";
            libraryList->setRowPicture(added, sourceListPicture(QLatin1String(picture)));
        }
        libraryList->setSelectedIndex(keep);
    }
    // The row shown selected changed (its portfolio is gone): the lists follow it.
    if (before > 0 && keep == 0)
        libraryList_Change();
}

// Follows a new choice in the source list: sets which delete command applies, empties the search
// and refills the list beside it.
void LibraryWindow::libraryList_Change()
{
    const int row = libraryList->SelectedIndex();
    // "Stock Library" is no portfolio and cannot be renamed.
    libraryList->InlineEditable = row > 0;
    // With no row selected the toolbar keeps its state. Otherwise items 2 and 3 exclude each
    // other: the first is for an ordinary portfolio, the second for an investment portfolio, and
    // the library row turns both off.
    if (row >= 0) {
        const bool invest = row > 0 && selectedSourceTag().endsWith(u'i');
        LibraryToolbar1->item(2)->setEnabled(row > 0 && !invest);
        LibraryToolbar1->item(3)->setEnabled(invest);
        // Choosing a portfolio hands the delete commands to the source list. Choosing the library
        // row leaves the flag as it was, since those commands refuse row 0 themselves.
        if (row > 0)
            PortListGotFocus = true;
    }
    {
        // Emptying the field would otherwise run DWsearchfield1_TextChanged and filter a list that
        // is about to be refilled. It has to be emptied before UpdateLibraryList, which reads the
        // search text from it.
        const QSignalBlocker blocker(DWsearchfield1);
        DWsearchfield1->clear();
    }
    UpdateLibraryList();
    libraryList->LibraryList->setFocus();
}

void LibraryWindow::libraryList_ContextualMenuAction()
{
    auto *window = new PortfolioListWindow;
    window->show();
    window->CallingWindow = this;
}

// Delete and Backspace mean different things by source row: with a portfolio selected the stock
// only leaves that portfolio, while in the library the study itself is deleted.
void LibraryWindow::StockLibrary_KeyDown(int key)
{
    const QVector<int> selected = StockLibrary->selectedRows();
    if ((key != Qt::Key_Delete && key != Qt::Key_Backspace) || selected.isEmpty())
        return;
    // Only the first selected row is taken, however many are selected; deleteMarkedStocks is the
    // way for several at once.
    const QString stock = QString::number(StockLibrary->stockId(selected.constFirst()));
    // The source row is read now: the question names what the user sees.
    const QString named = QStringLiteral("\n\n") + StockLibrary->rows()->text(selected.constFirst(), StockList::Ticker);
    const int row = libraryList->SelectedIndex();
    if (row > 0) {
        const QString portfolio = selectedSourceTag();
        if (prompts().question(
                this, QStringLiteral("Are you sure you want to remove the selected stock from your portfolio?") + named,
                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            DeleteSSGfromPortfolio(portfolio, stock);
        return;
    }
    if (prompts().question(this,
                           QStringLiteral("Are you sure you want to delete the selected stock from your library?") +
                               named + openWindowsNote({stock.toLongLong()}),
                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        DeleteSSGRecord(stock);
}

void LibraryWindow::lbInvestments_KeyDown(int key)
{
    const int selected = lbInvestments->selectedRow();
    const QString tag = selectedSourceTag();
    // The selected row is -1 when there is none. The tag is tested too, since holdings exist only
    // under an investment portfolio.
    if ((key != Qt::Key_Delete && key != Qt::Key_Backspace) || selected < 0 || !tag.endsWith(u'i'))
        return;
    // The holding is named by its own ID. The call below passes the portfolio's number without its
    // "i", unlike DeleteInvestPort, which is given the whole tag.
    const QString holding = QString::number(lbInvestments->holdingId(selected));
    if (prompts().question(
            this,
            QStringLiteral("Are you sure you want to remove the selected stock from your investment portfolio?\n\n") +
                lbInvestments->text(selected, HoldingsList::Ticker),
            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        DeleteSSGfromInvest(tag.chopped(1), holding);
}

// Fills the list that belongs to the selected source row, under the current search text. A caller
// that already has the whole library's rows can pass them to save a read; they are used only when
// no portfolio is selected.
void LibraryWindow::UpdateLibraryList(const QVector<library::StockRow> *libraryRows)
{
    const QString search = DWsearchfield1->text();
    const int row = selectedSourceRow();
    const QString tag = row > 0 ? selectedSourceTag() : QString();
    // Hidden until the new list is known. showListTotals brings it back for an ordinary portfolio,
    // and the TotalChanged handler for an investment portfolio.
    stPortTotal->hide();
    if (tag.endsWith(u'i', Qt::CaseInsensitive)) {
        StockLibrary->hide();
        // Shown before it is filled, because the TotalChanged handler displays the total only
        // while this list is visible.
        lbInvestments->show();
        // A cell still being typed is stored first: the refill below hears no edits.
        lbInvestments->commitEditing();
        lbInvestments->fill(library::holdingRows(guiApp()->libraryForReading(), tag.chopped(1).toLongLong(), QString()),
                            search);
    } else {
        lbInvestments->hide();
        StockLibrary->show();
        if (tag.isEmpty())
            StockLibrary->fill(
                libraryRows ? *libraryRows : library::stockRows(guiApp()->libraryForReading(), QString()), search);
        else
            StockLibrary->fill(library::portfolioStockRows(guiApp()->libraryForReading(), tag.toLongLong(), QString()),
                               search);
    }
    showListTotals(row, tag);
}

// Shows the stocks of a portfolio given by its number, without touching the selection in the
// source list.
void LibraryWindow::DisplayPortfolio(const QString &id)
{
    stPortTotal->hide();
    lbInvestments->hide();
    StockLibrary->show();
    // No search text is passed, so the portfolio is not narrowed by what the search field holds,
    // as it would be in UpdateLibraryList.
    StockLibrary->fill(library::portfolioStockRows(guiApp()->libraryForReading(), id.toLongLong(), QString()));
    const int row = selectedSourceRow();
    // The averages and the count follow the selected source row, whichever portfolio is shown.
    showListTotals(row, row == 0 ? QString() : id);
}

void LibraryWindow::showListTotals(int row, const QString &tag)
{
    // Averages are for ordinary portfolios only; an investment portfolio has a total of its own,
    // set by the TotalChanged handler.
    if (!tag.isEmpty() && !tag.endsWith(u'i', Qt::CaseInsensitive)) {
        stPortTotal->setText(library::portfolioAverages(StockLibrary->figureColumns()));
        stPortTotal->show();
    }
    // Counts the rows now in the list, so a search lowers the number given for a portfolio. The
    // text for the library row uses the stock count of the whole library and does not change with
    // the search.
    const int shown = lbInvestments->isVisibleTo(this) ? lbInvestments->rowCount() : StockLibrary->rows()->rowCount();
    stBottomStatus->show();
    stBottomStatus->setText(row == 0
                                ? QString::number(guiApp()->stockCount()) + QStringLiteral(" stocks in the library")
                                : QStringLiteral("Displaying %1 stocks in portfolio").arg(shown));
}

void LibraryWindow::showFiledStudy(qint64 stockId)
{
    UpdateLibraryList();
    if (lbInvestments->isVisibleTo(this)) {
        // Read from the bottom up, so that if several holdings are of the same study, the lowest
        // of them is scrolled to.
        for (int row = lbInvestments->rowCount() - 1; row >= 0; --row) {
            if (lbInvestments->studyId(row) == stockId) {
                lbInvestments->scrollTo(lbInvestments->model()->index(row, 0));
                return;
            }
        }
        return;
    }
    // A study that the search leaves out has no row here, and the list then stays where it is.
    if (const int row = StockLibrary->rows()->rowOfStock(stockId); row >= 0)
        StockLibrary->scrollTo(StockLibrary->rows()->index(row, StockList::Ticker));
}

// Tries to replace a single row, which spares refilling the list after a save. The full refill is
// the fallback when holdings are shown, when the search leaves the study out, or when updateRow
// finds it cannot place the row. The listed row may be null; the study is then read from the
// library.
void LibraryWindow::showSavedStudy(qint64 stockId, const library::StockRow *listed)
{
    const QString tag = selectedSourceRow() > 0 ? selectedSourceTag() : QString();
    std::optional<library::StockRow> saved;
    if (!tag.endsWith(u'i', Qt::CaseInsensitive) && StockLibrary->isVisibleTo(this)) {
        // The search decides as the read's would.
        if (!listed)
            saved = m_savedRows.read(guiApp()->libraryDb(), stockId, DWsearchfield1->text());
        else if (library::RowSearch(DWsearchfield1->text()).matches(listed->ticker, listed->name))
            saved = *listed;
    }
    if (!saved || !StockLibrary->updateRow(*saved)) {
        UpdateLibraryList();
        return;
    }
    // One changed row can shift the averages, but the number of rows stays the same, so the count
    // at the bottom needs no new text.
    if (!tag.isEmpty())
        stPortTotal->setText(library::portfolioAverages(StockLibrary->figureColumns()));
}

void LibraryWindow::DWsearchfield1_TextChanged()
{
    // Each list filters the rows it holds.
    const int row = selectedSourceRow();
    const QString tag = row > 0 ? selectedSourceTag() : QString();
    const bool holdings = tag.endsWith(u'i', Qt::CaseInsensitive);
    // Filtering works on rows already loaded, so typing in the search field does not read the list
    // from the library again.
    if (!holdings)
        StockLibrary->setSearch(DWsearchfield1->text());
    else
        lbInvestments->setSearch(DWsearchfield1->text());
    showListTotals(row, tag);
    // Either list drops every tick at a search, and the commands for ticked rows go with them.
    for (int position : {11, 12})
        LibraryToolbar1->item(position)->setEnabled(false);
    if (holdings)
        LibraryToolbar1->item(5)->setEnabled(false);
    if (DWsearchfield1->text().isEmpty()) {
        SearchStatus->setText(QStringLiteral("Search"));
        return;
    }
    // The first number is the rows left by the search, the second the stocks of the whole library,
    // even with a portfolio selected: 3 rows left in a portfolio of 20 from a library of 340 read
    // as "3 of 340 Stocks".
    const int shown = lbInvestments->isVisibleTo(this) ? lbInvestments->rowCount() : StockLibrary->rows()->rowCount();
    SearchStatus->setText(QStringLiteral("%1 of %2 Stocks").arg(shown).arg(guiApp()->stockCount()));
}

// One button both ticks and clears. If even one row of five is ticked, the first click clears it
// and the next ticks all five.
void LibraryWindow::CheckButton_Action()
{
    bool anyTicked = false;
    if (selectedSourceTag().endsWith(u'i') && selectedSourceRow() > 0) {
        for (int row = 0; row < lbInvestments->rowCount() && !anyTicked; ++row)
            anyTicked = lbInvestments->isTicked(row);
        lbInvestments->setAllTicked(!anyTicked);
    } else {
        StockListModel *stocks = StockLibrary->rows();
        for (int row = 0; row < stocks->rowCount() && !anyTicked; ++row)
            anyTicked = stocks->isTicked(row);
        stocks->tickAll(!anyTicked);
    }
    // The flag tells how the rows stood before the click, so its opposite is what has just been
    // asked of them.
    for (int position : {11, 12, 5})
        LibraryToolbar1->item(position)->setEnabled(!anyTicked);
}

void LibraryWindow::StockLibrary_CellAction()
{
    // Item 5 is left to the timer, which counts the ticks again once this change has been fully
    // handled.
    TimerToolbar->start();
    bool anyTicked = false;
    for (int row = 0; row < StockLibrary->rows()->rowCount() && !anyTicked; ++row)
        anyTicked = StockLibrary->rows()->isTicked(row);
    if (anyTicked) {
        // Ticked rows take the toolbar over from the source list, so the two commands that delete
        // a portfolio go off. Clearing the last tick does not bring them back; libraryList_Change
        // sets them at the next choice of a source row.
        LibraryToolbar1->item(2)->setEnabled(false);
        LibraryToolbar1->item(3)->setEnabled(false);
        LibraryToolbar1->item(11)->setEnabled(true);
        // Item 12 stays as it is under the "Free" service, even with rows ticked.
        if (!text::sameWord(guiApp()->settings().DataService, QStringLiteral("Free")))
            LibraryToolbar1->item(12)->setEnabled(true);
    } else {
        LibraryToolbar1->item(11)->setEnabled(false);
        LibraryToolbar1->item(12)->setEnabled(false);
    }
}

// The signal covers two cases. In the ticker column it tells of a tick, which is not stored; in
// another column it tells of an edited cell, and the row's stored fields are written to the
// library.
void LibraryWindow::lbInvestments_CellAction(int row, int column)
{
    if (column == HoldingsList::Ticker) {
        bool anyTicked = false;
        for (int i = 0; i < lbInvestments->rowCount() && !anyTicked; ++i)
            anyTicked = lbInvestments->isTicked(i);
        if (anyTicked) {
            LibraryToolbar1->item(2)->setEnabled(false);
            LibraryToolbar1->item(3)->setEnabled(false);
            // Set directly, because TimerToolbar_Action counts only the ticks of the stock list.
            LibraryToolbar1->item(5)->setEnabled(true);
            LibraryToolbar1->item(11)->setEnabled(true);
        } else {
            for (int position : {5, 11, 12})
                LibraryToolbar1->item(position)->setEnabled(false);
        }
        return;
    }
    // There are two ways to fail: the write reports an error, or it succeeds but finds no such
    // holding to change. The second is not a database error and gets a message of its own.
    const auto result =
        library::updateHolding(guiApp()->libraryDb(), lbInvestments->holdingId(row), lbInvestments->storedFields(row));
    if (!result.ok)
        guiApp()->DisplayDatabaseError(result.error, false);
    else if (!result.changed)
        prompts().message(this, QStringLiteral("This holding is no longer in the library; the change was not stored."));
}

void LibraryWindow::libraryList_DropObject(const QMimeData *mime, const QPoint &position)
{
    // The drop's position is measured from the list box, while rowAtPoint expects one measured
    // from the list inside it, so the point is mapped first.
    const int row = libraryList->LibraryList->rowAtPoint(libraryList->LibraryList->mapFrom(libraryList, position));
    // Row 0 is the library, which has no tag to file under, and a drop outside the rows gives no
    // row either.
    if (row < 1 || !mime || !mime->hasFormat(QLatin1String(kStockIdsMimeType)))
        return;
    const QString tag = libraryList->rowTag(row).toString();
    // The data holds one ID to a line. "12\n15\n" splits into "12", "15" and an empty field; the
    // empty one does not read as a number and is passed over.
    for (const QByteArray &field : mime->data(QLatin1String(kStockIdsMimeType)).split('\n')) {
        bool ok = false;
        const qint64 id = field.trimmed().toLongLong(&ok);
        // Only stocks that are still in the library join.
        if (!ok || !library::readStudy(guiApp()->libraryDb(), id))
            continue;
        if (tag.endsWith(u'i'))
            AddStocktoInvest(tag, QString::number(id));
        else
            AddStocktoPort(tag, QString::number(id));
    }
}

void LibraryWindow::libraryList_KeyDown(int key)
{
    const int row = libraryList->SelectedIndex();
    // Only Backspace deletes a source row. Delete does nothing here, although it works in the
    // stock and holdings lists.
    if (key != Qt::Key_Backspace || !PortListGotFocus || row <= 0)
        return;
    // The row's tag is read now, so the question and the deletion concern the row shown selected.
    const QString tag = libraryList->rowTag(row).toString();
    if (tag.endsWith(u'i')) {
        if (prompts().question(
                this, QStringLiteral("Do you want to delete this investment portfolio?\n\n") + libraryList->List(row),
                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            DeleteInvestPort(tag);
        return;
    }
    if (prompts().question(this, QStringLiteral("Do you want to delete this portfolio?\n\n") + libraryList->List(row),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const auto result = library::deletePortfolio(guiApp()->libraryDb(), tag.toLongLong());
    if (!result.ok)
        guiApp()->DisplayDatabaseError(result.error, false);
    // Refilled even if the deletion failed, so that a portfolio still stored stays in view.
    UpdatePortfolioList();
}

void LibraryWindow::TimerToolbar_Action()
{
    bool anyTicked = false;
    // Counted when the timer fires, so a tick changed by the very click that started it is already
    // included.
    for (int row = 0; row < StockLibrary->rows()->rowCount() && !anyTicked; ++row)
        anyTicked = StockLibrary->rows()->isTicked(row);
    LibraryToolbar1->item(5)->setEnabled(anyTicked);
}

// Decides which delete commands apply as the focus moves. A list that gains the focus takes them
// from the source list, by the flag as well as by items 2 and 3; a list that loses it gives up its
// own items 5 and 11.
void LibraryWindow::listFocusChanged(QObject *list, bool gained)
{
    if (gained) {
        LibraryToolbar1->item(2)->setEnabled(false);
        LibraryToolbar1->item(3)->setEnabled(false);
        PortListGotFocus = false;
        return;
    }
    LibraryToolbar1->item(5)->setEnabled(false);
    LibraryToolbar1->item(11)->setEnabled(false);
    // Only the stock list hands the source list back its commands.
    if (list == StockLibrary)
        PortListGotFocus = true;
}

// Watches the lists for focus, keys, clicks and drops. Only drags and drops of stock IDs on the
// source list are consumed; other events go on to the base class, so a key handled here still
// reaches its list afterwards.
bool LibraryWindow::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        (watched == StockLibrary || watched == lbInvestments)) {
        // A question box or menu taking the focus for a while is no move to another list, nor is
        // the toolbar's, whose commands act on the list in use.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // By the time FocusOut is delivered, focusWidget() already names the control that gains
        // the focus, and that tells whether it belongs to the toolbar.
        const bool toToolbar =
            event->type() == QEvent::FocusOut && LibraryToolbar1->isAncestorOf(QApplication::focusWidget());
        // Each focus event of the two lists renews this note. A list that gets the focus back from
        // the toolbar therefore leaves no loss waiting to be reported.
        m_listLeftForToolbar = toToolbar ? watched : nullptr;
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !toToolbar)
            listFocusChanged(watched, event->type() == QEvent::FocusIn);
    }
    // A click can change ticks or selection, so item 5 is checked again after the list has dealt
    // with the release.
    if (watched == StockLibrary->viewport() && event->type() == QEvent::MouseButtonRelease)
        TimerToolbar->start();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Tab into a list frames a row and selects none; Return or Enter opens the selected row,
        // so the framed one is selected first, as the user sees it.
        if ((watched == StockLibrary || watched == lbInvestments) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            auto *list = static_cast<QAbstractItemView *>(watched);
            if (list->currentIndex().isValid() && !list->selectionModel()->hasSelection())
                list->selectionModel()->select(list->currentIndex(),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        if (watched == libraryList->LibraryList)
            libraryList_KeyDown(key);
        else if (watched == StockLibrary)
            StockLibrary_KeyDown(key);
        else if (watched == lbInvestments)
            lbInvestments_KeyDown(key);
    }
    if (watched == libraryList) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (drag->mimeData()->hasFormat(QLatin1String(kStockIdsMimeType))) {
                // Accepting the enter event is what lets Qt deliver the moves and the drop that
                // follow. Data in another format is left to the base class.
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            if (drop->mimeData()->hasFormat(QLatin1String(kStockIdsMimeType))) {
                libraryList_DropObject(drop->mimeData(), drop->position().toPoint());
                drop->acceptProposedAction();
                return true;
            }
        }
    }
    return ElasticWindow::eventFilter(watched, event);
}

int LibraryWindow::selectedSourceRow() const
{
    return libraryList->SelectedIndex();
}

// Empty for the library row, to which UpdatePortfolioList gives no tag; callers rely on that to
// tell it from a portfolio.
QString LibraryWindow::selectedSourceTag() const
{
    return libraryList->rowTag(libraryList->SelectedIndex()).toString();
}

QVector<qint64> LibraryWindow::tickedStocks() const
{
    QVector<qint64> ids;
    // Under an investment portfolio the stock list is hidden, and ticks left in it are not what
    // the user sees, so none are reported.
    if (selectedSourceTag().endsWith(u'i'))
        return ids;
    for (int row = 0; row < StockLibrary->rows()->rowCount(); ++row) {
        if (StockLibrary->rows()->isTicked(row))
            ids.append(StockLibrary->stockId(row));
    }
    return ids;
}

// Gives study IDs whichever list is shown. For holdings that is the study behind the row, not the
// holding's own ID, so a study held in two ticked rows is listed twice.
QVector<qint64> LibraryWindow::tickedRowIds() const
{
    const QString tag = selectedSourceRow() > 0 ? selectedSourceTag() : QString();
    if (!tag.endsWith(u'i'))
        return tickedStocks();
    QVector<qint64> ids;
    for (int row = 0; row < lbInvestments->rowCount(); ++row)
        if (lbInvestments->isTicked(row))
            ids.append(lbInvestments->studyId(row));
    return ids;
}

// Goes by the selection and not the ticks, and like tickedStocks gives nothing under an investment
// portfolio.
QVector<qint64> LibraryWindow::selectedStocks() const
{
    QVector<qint64> ids;
    if (selectedSourceTag().endsWith(u'i'))
        return ids;
    for (int row : StockLibrary->selectedRows())
        ids.append(StockLibrary->stockId(row));
    return ids;
}

void LibraryWindow::closeEvent(QCloseEvent *event)
{
    // Names and cells still being typed are stored first, while the library is certain to be open.
    libraryList->commitEditing();
    lbInvestments->commitEditing();
    // Its close ends the program, so every other window closes first, those with changes asked
    // about them before any closes, as Quit does; one that stays keeps the program running.
    if (!closeWindowsForQuit(this)) {
        event->ignore();
        return;
    }
    // Called only when nothing can stop the close any more, because it ends by quitting the
    // program.
    Event_CancelClose();
    event->accept();
}

void LibraryWindow::Event_CancelClose()
{
    // VACUUM makes the database rebuild itself and give back the space of deleted records. If it
    // fails the user is told, and the closing goes on.
    QSqlQuery vacuum(guiApp()->libraryDb());
    // A library opened for reading only is left as it is.
    if (guiApp()->libraryDb().isOpen() && !guiApp()->libraryReadOnly() && !vacuum.exec(QStringLiteral("VACUUM")))
        prompts().message(this, QStringLiteral("Could not Compress Stock Library ") + vacuum.lastError().text() +
                                    QStringLiteral("\nLibraryWindow.CancelClose"));
    // Makes the folder if it is not there yet, without which the size file could not be written; a
    // folder that exists is no error.
    QDir().mkpath(paths::preferencesFolder());
    QString error;
    // The size without the bars is stored, because Open() adds the frame to what it reads back.
    // Storing the whole window's size would make it grow by the frame at each start.
    const QSize content = contentSize();
    if (!textfile::writeAll(paths::windowSizeFile(),
                            settings::windowSizeText(content.width(), content.height()).toLatin1(), &error))
        prompts().message(this, error);
    guiApp()->quitProgram(0);
}

BatchUpdate *LibraryWindow::runningBatch() const
{
    return m_batch;
}

void LibraryWindow::libraryClosing()
{
    if (m_batch)
        m_batch->stopForLibrarySwitch();
}

// Update Data: the ticked studies refreshed from the data service by a batch of their own.
void LibraryWindow::BatchUpdateSSGdata()
{
    // Its item is off while a batch runs; this holds even so.
    if (m_batch)
        return;
    m_batch = BatchUpdate::start(*this, *StockLibrary);
    // Null means that no batch was started, so the wheel and the disabled controls below are left
    // out.
    if (!m_batch)
        return;
    // Undoes the three steps taken at the end of this method. A step added there needs its
    // counterpart here, or the window stays in its working state after the batch.
    connect(m_batch, &BatchUpdate::ended, this, [this] {
        ProgressWheel1->hide();
        STworking->hide();
        setUpdatingData(false);
    });
    // The batch does not say which rows changed, so the whole list is read again.
    connect(m_batch, &BatchUpdate::listStale, this, [this] { UpdateLibraryList(); });
    ProgressWheel1->show();
    // The extra notice appears only when the batch itself expects to take a while; the wheel turns
    // in either case.
    STworking->setVisible(m_batch->takesAWhile());
    setUpdatingData(true);
}
