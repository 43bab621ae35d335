// The study window's own events (opening, activation, resizing, closing, a dropped file), its
// menus, its tab changes and the controls outside the pages.
#include "study_window/ssWindow.h"

#include "study_window/AnalysisPageView.h"
#include "study_window/GraphPageView.h"
#include "study_window/PageControls.h"
#include "study_window/PerformancePageView.h"
#include "study_window/ScorePageView.h"

#include "app/FileTypes.h"
#include "app/GuiApplication.h"
#include "app/Paths.h"
#include "app/SupportMail.h"
#include "app/TextFile.h"
#include "app/UrlOpener.h"
#include "app/WebWindows.h"
#include "controls/ControlEvents.h"
#include "controls/FixedColours.h"
#include "controls/WindowPlacement.h"
#include "dialogs/Prompts.h"
#include "dialogs/StockQuote.h"
#include "help/HelpWindow.h"
#include "menus/MenuBar.h"
#include "settings/Settings.h"
#include "study/AnalysisCommands.h"
#include "study/CompanyFields.h"
#include "study/StudyGrids.h"
#include "study/StudyText.h"
#include "text/NumberText.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>

#include <cmath>
#include <utility>

using wiring::on;

using text::toNumber;

namespace {

QPointer<ssWindow> lastActivated;

} // namespace

ssWindow *ssWindow::frontmost()
{
    return lastActivated && lastActivated->isVisible() ? lastActivated.data() : nullptr;
}

// ---- Opening

// The window's open event: it runs as the window is made, so that the study text it is made with
// is loaded before the opener goes on.
void ssWindow::openWindow(const QString &studyText)
{
    if (!guiApp()->settings().MyHelpTag)
        clearHelpTags();
    setMenuBar(new MenuBar(menus::Menu(), this));
    MRVtoolbar1 = new MRVtoolbar(this);
    MRVtoolbar1->setObjectName(QStringLiteral("MRVtoolbar1"));
    addToolBar(MRVtoolbar1);
    connect(MRVtoolbar1, &QToolBar::actionTriggered, this, &ssWindow::MRVtoolbar1_Action);
    showFetchButton();
    applyYieldSetting();
    if (!studyText.isEmpty())
        loadStudyText(studyText);
    applyZoning();
    m_document.setModified(false);
    m_newStudyLines = m_document.lines();
    if (QAction *weighted = MenuBar::of(this)->item(QStringLiteral("WeightedEPS")))
        weighted->setText(QStringLiteral("Weighted Average EPS"));

    // Study files dropped anywhere on the window, also on a field that would take them as text.
    setAcceptDrops(true);
    for (QWidget *control : centralWidget()->findChildren<QWidget *>())
        control->installEventFilter(this);
}

void ssWindow::clearHelpTags()
{
    for (QWidget *control : centralWidget()->findChildren<QWidget *>()) {
        if (!control->toolTip().isEmpty())
            control->setToolTip(QString());
    }
}

// Unlike the opening, it clears the tags while they are switched on.
void ssWindow::HideHelpTags()
{
    if (guiApp()->settings().MyHelpTag)
        clearHelpTags();
}

// At the first showing, once the controls are recorded at their design size.
void ssWindow::Open()
{
    applyRememberedSize();
    fitToScreen(this, centralWidget(), QSize(DesignWidth, DesignHeight));
    centreOnOpener(this);
    // Typing starts in the first field of the tab order, not on the page tabs.
    m_companyPage->takeFocus();
}

void ssWindow::applyRememberedSize()
{
    // The remembered size is the content's; the menu bar comes on top of it.
    const QSize frame = size() - contentSize();
    const QSize content = settings::fittedWindowSize(guiApp()->rememberedWindowSize(), QSize(DesignWidth, DesignHeight),
                                                     screen()->availableGeometry().size() - frame);
    if (content.isValid())
        resize(content + frame);
}

void ssWindow::showFetchButton()
{
    m_companyPage->showFetchButton(guiApp()->settings().FreeData);
}

void ssWindow::applyYieldSetting()
{
    const AppSettings &settings = guiApp()->settings();
    m_document.setYieldAsPercent(text::sameWord(settings.AAII, u"AAII") &&
                                 text::sameWord(settings.DataService, u"Folder"));
}

void ssWindow::applyZoning()
{
    const study::ZoningChoice zoning = study::zoningFromSetting(guiApp()->settings().ZoningPref);
    m_document.setZoning(zoning.type);
    MenuBar::of(this)->item(QStringLiteral("DataZoning"))->setText(zoning.menuText);
    if (zoning.type == QLatin1String("Normal"))
        m_document.clearZoningLine();
    // A note left from the other zoning would contradict the zones shown.
    m_analysisPage->showZoningNote(zoning.note);
}

// ---- Activation, resizing, closing

void ssWindow::Event_Activate()
{
    lastActivated = this;
    m_analysisPage->windowActivated();
    guiApp()->studyWindowActivated();
    showFetchButton();
    applyYieldSetting();
}

void ssWindow::changeEvent(QEvent *event)
{
    ElasticWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

void ssWindow::afterResize()
{
    if (TabPanel1->currentIndex() == PageGraph) {
        // Whole units only: a column of values below 1 adds up to nothing.
        const study::AnnualCells cells = study::annualCellsShown(m_document.lines());
        double total = 0;
        for (int row = 0; row < study::kYears; ++row)
            total = std::trunc(total + toNumber(cells[size_t(row)][3]));
        if (total != 0 && !cells[study::kYears - 1][3].isEmpty()) {
            DataToGraphListBox();
            GraphData();
        }
    }
    // The section-3 band's figures stay where the window put them: the P/E history's decimal points
    // scale with its text (FormList::columnAlignmentOffset), so the band keeps under its columns.
}

void ssWindow::commitEditing()
{
    for (FormList *list : m_lists)
        list->commitEdit();
    auto *field = qobject_cast<QLineEdit *>(focusWidget());
    if (!field)
        return;
    // The payout pop-over takes a typed value as its Return does; elsewhere leaving decides (the
    // handlers of fields that store on leaving act only on typing).
    if (m_analysisPage->commitPayout(field))
        return;
    if (ControlEvents *events = ControlEvents::find(field); events && events->lostFocus)
        events->lostFocus();
}

bool ssWindow::editPending() const
{
    for (const FormList *list : m_lists) {
        if (list->isEditing())
            return true;
    }
    const auto *field = qobject_cast<const QLineEdit *>(focusWidget());
    return field && field->isModified();
}

bool ssWindow::AskToSaveChanges()
{
    commitEditing();
    if (!m_document.isModified())
        return true;
    switch (prompts().question(this, QStringLiteral("Do you want to save changes to the Library?"),
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        switch (saveToLibrary()) {
        case LibrarySave::Saved:
            m_document.setModified(false);
            return true;
        case LibrarySave::Failed:
            prompts().message(this, QStringLiteral("The study could not be saved to the Library, so it stays open."));
            return false;
        case LibrarySave::Declined:
            return false; // the user's own answer: nothing more to say
        }
        return false;
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

bool ssWindow::askBeforeQuitting()
{
    if (!AskToSaveChanges())
        return false;
    // Changes the user chose not to save are not asked about again; any made after a save or
    // while other windows ask are.
    m_quitAnswered = m_document.isModified();
    return true;
}

bool ssWindow::Event_CancelClose(bool)
{
    commitEditing();
    const bool answered = std::exchange(m_quitAnswered, false);
    if (m_document.isModified()) {
        if (!answered && !AskToSaveChanges())
            return true;
    } else {
        QDir().mkpath(paths::preferencesFolder());
        const QSize content = contentSize();
        // A size that cannot be written is not worth keeping the window open for, but is told.
        QString error;
        if (!textfile::writeAll(paths::windowSizeFile(),
                                settings::windowSizeText(content.width(), content.height()).toUtf8(), &error))
            prompts().message(this, error);
    }
    guiApp()->studyWindowClosed();
    return false;
}

void ssWindow::closeEvent(QCloseEvent *event)
{
    if (Event_CancelClose(guiApp()->quitting()))
        event->ignore();
    else
        event->accept();
}

// ---- A dropped study file

bool ssWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (takeStudyFileDrop(event))
        return true;
    return ElasticWindow::eventFilter(watched, event);
}

void ssWindow::Event_DropObject(const QString &path)
{
    commitEditing();
    const auto read = study::readStudyFile(path);
    if (!read.ok) {
        QApplication::beep();
        // What is wrong with a file that is there is worth saying.
        prompts().message(this, QFileInfo::exists(path)
                                    ? read.error
                                    : QStringLiteral("Import Error\n\nThere was an error when opening the  file."));
        return;
    }
    if (!AskToSaveChanges())
        return;
    // The dropped study is another study: it must not overwrite the library row or the file of the
    // one it replaces.
    unlinkLibraryRow();
    m_document.setFile(path, read.digest);
    // Also what was typed into a window that had no study loaded yet.
    clearStudyFields();
    loadStudyText(read.text);
}

// ---- Menus

bool ssWindow::answerMenuItem(const QString &itemName, MenuRequest request)
{
    if (request == MenuRequest::CarryOut)
        commitEditing();
    static const MenuAction<ssWindow> actions[] = {
        {"DataAdd1Quarter", &ssWindow::_DataAdd1Quarter_Action},
        {"DataAdd1Year", &ssWindow::_DataAdd1Year_Action},
        {"DataStockSplit", &ssWindow::_DataStockSplit_Action},
        {"DataUndoAdd1Qtr", &ssWindow::_DataUndoAdd1Qtr_Action},
        {"DataUndoAdd1Yr", &ssWindow::_DataUndoAdd1Yr_Action},
        {"DataZoning", &ssWindow::_DataZoning_Action},
        {"EditCopy", &ssWindow::_EditCopy_Action},
        {"FileClose", &ssWindow::_FileClose_Action},
        {"FileExportSSG", &ssWindow::_FileExportSSG_Action},
        {"FileImportSSG", &ssWindow::_FileImportSSG_Action},
        {"FilePageSetup", &ssWindow::_FilePageSetup_Action},
        {"FilePrintBack", &ssWindow::_FilePrintBack_Action},
        {"FilePrintBoth", &ssWindow::_FilePrintBoth_Action},
        {"FilePrintFront", &ssWindow::_FilePrintFront_Action},
        {"FilePrintPage", &ssWindow::_FilePrintPage_Action},
        {"FileSaveAs", &ssWindow::_FileSaveAs_Action},
        {"HelpQuolmWebsite", &ssWindow::_HelpQuolmWebsite_Action},
        {"HelpEmailQuolmSoftware", &ssWindow::_HelpEmailQuolmSoftware_Action},
        {"HelpMRVHelp", &ssWindow::_HelpMRVHelp_Action},
        {"HelpStockQuote", &ssWindow::_HelpStockQuote_Action},
        {"ProjectionEPS", &ssWindow::_ProjectionEPS_Action},
        {"ProjectionQTR", &ssWindow::_ProjectionQTR_Action},
        {"ProjectionTrend", &ssWindow::_ProjectionTrend_Action},
        {"SaveToLibrary", &ssWindow::_SaveToLibrary_Action},
        {"ViewContractChart", &ssWindow::_ViewContractChart_Action},
        {"ViewExpandChart", &ssWindow::_ViewExpandChart_Action},
        {"ViewScaleCashFlowDown", &ssWindow::_ViewScaleCashFlowDown_Action},
        {"ViewScaleCashFlowUp", &ssWindow::_ViewScaleCashFlowUp_Action},
        {"ViewScalePretaxDown", &ssWindow::_ViewScalePretaxDown_Action},
        {"ViewScalePretaxUp", &ssWindow::_ViewScalePretaxUp_Action},
        {"ViewScaleSalesDown", &ssWindow::_ViewScaleSalesDown_Action},
        {"ViewScaleSalesUp", &ssWindow::_ViewScaleSalesUp_Action},
        {"WeightedEPS", &ssWindow::_WeightedEPS_Action},
    };
    return answerMenu(this, actions, itemName, request);
}

void ssWindow::Event_EnableMenuItems(MenuBar &bar)
{
    const int page = TabPanel1->currentIndex();
    const auto enable = [&bar](const char *name, bool enabled = true) { bar.enable(QLatin1String(name), enabled); };
    const bool graph = page == PageGraph;

    // The library window's commands, which neither this window nor the application answers.
    for (const char *name : {"NewPortfolio", "FileExportDatabase", "EditReorder"})
        enable(name, false);
    if (m_document.isModified() || editPending())
        enable("FileExportSSG");
    enable("FileSaveAs");
    for (const char *name : {"FileNew", "FilePageSetup", "SaveToLibrary"})
        enable(name);
    enable("FilePrintPage", shownPagePrints());
    if (page == PageGraph || page == PageAnalysis)
        enable("FilePrintBoth");
    const GraphScales &scales = graphScale();
    if (graph && scales.extraCycles < 1)
        enable("ViewExpandChart");
    if (graph && scales.extraCycles >= -1 && m_graphPage->canContractChart())
        enable("ViewContractChart");
    if (graph && scales.pretax > 1)
        enable("ViewScalePretaxUp");
    if (graph && scales.pretax < 100)
        enable("ViewScalePretaxDown");
    if (graph && scales.sales >= 100)
        enable("ViewScaleSalesUp");
    if (graph && scales.sales < 1000)
        enable("ViewScaleSalesDown");
    if (graph && guiApp()->settings().PlotCashFlow && scales.cashFlow <= 100)
        enable("ViewScaleCashFlowUp");
    if (graph && guiApp()->settings().PlotCashFlow && scales.cashFlow > 1)
        enable("ViewScaleCashFlowDown");
    enable("ProjectionQTR", m_document.extraQuarters() > 0 && graph);
    if (graph) {
        enable("ProjectionEPS");
        enable("ProjectionTrend");
    }
    if (page == PageCompanyData) {
        if (!YearAdded)
            enable("DataAdd1Year");
        if (!QuarterAdded)
            enable("DataAdd1Quarter");
        enable("DataUndoAdd1Qtr", QuarterAdded);
        enable("DataUndoAdd1Yr", YearAdded);
    }
    if (page == PageAnalysis) {
        enable("DataZoning");
        enable("WeightedEPS");
        // It offers the other weighting than the study's; a load puts the plain averages back.
        if (QAction *weighted = bar.item(QStringLiteral("WeightedEPS")))
            weighted->setText(m_document.weightedPE().inForce ? QStringLiteral("Standard EPS Weights")
                                                              : QStringLiteral("Weighted Average EPS"));
    }
    if (page == PageCompanyData && !m_companyPage->fieldText(CompanyDataPageView::Field::FiscalYear).isEmpty())
        enable("DataStockSplit");
}

bool ssWindow::_FileClose_Action()
{
    close();
    guiApp()->studyWindowClosed();
    return false;
}

bool ssWindow::_FileExportSSG_Action()
{
    SaveFile(false);
    return false;
}

bool ssWindow::_FileSaveAs_Action()
{
    SaveFile(true);
    return false;
}

void ssWindow::MRVtoolbar1_Action(QAction *item)
{
    commitEditing();
    const QString name = item->objectName();
    if (name == QLatin1String("QuoteButton"))
        requestCompanyPage(OnFailure::Tell);
    else if (name == QLatin1String("WebButton"))
        guiApp()->openWebWindow(this, {m_companyPage->ticker(), size()});
    else if (name == QLatin1String("PrintButton"))
        printShownPage();
}

bool ssWindow::_FileImportSSG_Action()
{
    // The application opens the file, into this window unless a study window was closed last.
    return false;
}

bool ssWindow::_HelpQuolmWebsite_Action()
{
    return guiApp()->applicationMenus().handleMenu(QStringLiteral("HelpQuolmWebsite"));
}

// The one quick quote window, made on first use; chosen again, it comes to the front.
bool ssWindow::_HelpStockQuote_Action()
{
    StockQuote::showWindow();
    return false;
}

bool ssWindow::_SaveToLibrary_Action()
{
    SaveSSGtoLibrary();
    return true;
}

// ---- Tab switching

// The next or previous page that can be shown, round from the last to the first.
void ssWindow::turnPage(int step)
{
    commitEditing();
    const int pages = TabPanel1->count();
    int page = TabPanel1->currentIndex();
    for (int pass = 1; pass < pages; ++pass) {
        page = (page + step + pages) % pages;
        if (TabPanel1->isTabEnabled(page) && TabPanel1->isTabVisible(page)) {
            TabPanel1->setCurrentIndex(page);
            return;
        }
    }
}

// What the Graph and Analysis pages work out from the study follows each change of it at once, so
// that a page shown later finds the study's figures current and writes none. While one of those
// two pages is in front, its own fields follow what the user types there, and the rest follows
// when the page is left.
void ssWindow::followStudy(study::StudyDocument::Changes what)
{
    using Change = study::StudyDocument::Change;
    if (m_following || !(what & (Change::Lines | Change::YearsLeftOut | Change::Quarters | Change::Links)))
        return;
    // What the user types on the Graph and Analysis pages is worked out by those pages' fields.
    if (!(what & Change::YearsLeftOut) && m_document.worksheetInputs() == m_followedInputs)
        return;
    const int page = TabPanel1->currentIndex();
    if (page == PageGraph || page == PageAnalysis) {
        m_followPending = true;
        return;
    }
    followNow();
}

QScopeGuard<std::function<void()>> ssWindow::followOnce()
{
    const bool held = std::exchange(m_following, true);
    return QScopeGuard<std::function<void()>>([this, held] {
        m_following = held;
        if (held)
            return;
        // A command's or a reply's changes come from no field of the page in front, which follows
        // them at once as any other page does; unless the user is typing there, whose text stays.
        const int page = TabPanel1->currentIndex();
        if ((page == PageGraph || page == PageAnalysis) && editPending()) {
            followStudy(study::StudyDocument::Change::Lines);
            m_followWhenTyped = m_followPending;
        } else if (m_followPending || m_document.worksheetInputs() != m_followedInputs)
            followNow();
    });
}

void ssWindow::followNow()
{
    m_followPending = false;
    m_followWhenTyped = false;
    const QScopedValueRollback following(m_following, true);
    workOutFigures();
    // Worked out before a save with the Graph page in front: the graph shows what is stored.
    if (TabPanel1->currentIndex() == PageGraph && m_graphPage->hasEps())
        GraphData();
}

void ssWindow::workOutFigures()
{
    namespace line = study::line;
    m_followedInputs = m_document.worksheetInputs();
    if (m_document.line(line::LastFiscalYear).isEmpty())
        return;
    // The series scales stay for the Graph page to choose when it draws.
    const GraphScales scales = graphScale();
    workOutAnalysis();
    if (!m_document.line(line::EstimatedSalesGrowth).isEmpty()) {
        PreferredProcedure();
        showPreferredGrowthRate();
    }
    m_document.setGraphScales(scales);
}

void ssWindow::TabPanel1_Change()
{
    namespace line = study::line;
    const int page = TabPanel1->currentIndex();
    if (m_followPending)
        followNow();

    if (page == PageGraph) {
        if (m_graphPage->hasEps()) {
            // Every edit of the grid is in the lines already; an added year waits in the grid.
            keepAddedYear();
            m_document.derivePretaxProfit();
        }
        m_graphPage->showStudy();
        m_graphPage->showLegend();
        m_graphPage->takeFocus();
        if (!m_document.line(line::EstimatedSalesGrowth).isEmpty()) {
            m_graphPage->showSalesEstimate();
            PreferredProcedure();
            showPreferredGrowthRate();
        }
    }
    if (page != PageGraph)
        m_companyPage->hideTickerMatches();
    if (page == PageAnalysis && !m_document.line(line::LastFiscalYear).isEmpty())
        m_analysisPage->takeFocus();
    m_analysisPage->repaintHistory();
    if (page == PageScore)
        m_scorePage->takeFocus();
    if (MRVtoolbar1)
        MRVtoolbar1->item(QStringLiteral("PrintButton"))->setEnabled(shownPagePrints());
}

// ---- The controls outside the pages: the hidden latest-quarter list, the free-data button

void ssWindow::lbLastQuarter_Open()
{
    const study::QuarterValues quarters = study::quarterValues(m_document.lines());
    lbLastQuarter->setCell(0, 0, quarters[4][1]);
    lbLastQuarter->setCell(1, 0, quarters[0][1]);
    lbLastQuarter->setCell(0, 1, quarters[4][0]);
    lbLastQuarter->setCell(1, 1, quarters[0][0]);
    for (int column = 0; column < 2; ++column) {
        lbLastQuarter->setColumnEditable(column, false);
        lbLastQuarter->setColumnAlignment(column, FormList::AlignDefault);
    }
}

bool ssWindow::lbLastQuarter_SortColumn(int)
{
    return true; // the comparison keeps its rows in order
}

void ssWindow::pbFreeData_Open() {}

// The tabs and the controls outside the pages: each event goes to the handler named after its control and the event.
void ssWindow::connectShell()
{
    connect(TabPanel1, &QTabWidget::currentChanged, this, &ssWindow::TabPanel1_Change);
    connect(&m_document, &study::StudyDocument::changed, this, &ssWindow::followStudy);
    // What the user was typing when a command or a reply changed the study is entered as the focus
    // leaves it: then the page in front follows the change.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old) {
        if (m_followWhenTyped && old && isAncestorOf(old) && !editPending())
            followNow();
    });
    // The title shows the study's mark, also over a title set since.
    connect(&m_document, &study::StudyDocument::changed, this, [this](study::StudyDocument::Changes what) {
        if (what & (study::StudyDocument::Change::Modified | study::StudyDocument::Change::Lines))
            showChangeMark();
    });
    // The pages turn from every control, as the tabs of a tab panel do: the window takes these keys
    // before a popup, a grid or a text area could take them for its own. One shortcut for each key:
    // X offers Ctrl+Shift+Tab both as itself and as Ctrl+Backtab, and two shortcuts that match one
    // key leave it ambiguous, so that neither acts. Qt tries Shift+Backtab as Shift+Tab itself.
    const std::pair<QKeyCombination, int> pageKeys[] = {
        {Qt::CTRL | Qt::Key_Tab, 1},
        {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
        {Qt::CTRL | Qt::Key_PageUp, -1},
    };
    for (const auto &[keys, step] : pageKeys) {
        auto *shortcut = new QShortcut(QKeySequence(keys), this);
        connect(shortcut, &QShortcut::activated, this, [this, step] { turnPage(step); });
    }
    lbLastQuarter->sortColumn = [this](int column) { return lbLastQuarter_SortColumn(column); };
    on(SmallGraph).paint = [this](QPainter &g) { SmallGraph_Paint(g); };
    on(SmallGraph).mouseDown = [this](int x, int y) { return SmallGraph_MouseDown(x, y); };
    on(SmallGraph).mouseMove = [this](int x, int y) { SmallGraph_MouseMove(x, y); };
    on(SmallGraph).mouseExit = [this] { SmallGraph_MouseExit(); };
}

bool ssWindow::_HelpEmailQuolmSoftware_Action()
{
    // The same support e-mail as the library window's, every part encoded.
    urlOpener().open(support::mailUrl());
    return false;
}

bool ssWindow::_HelpMRVHelp_Action()
{
    HelpWindow::instance().helpShow(HelpWindow::helpFolder());
    return true;
}
