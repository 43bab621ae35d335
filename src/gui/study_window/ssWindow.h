#pragma once

#include "app/QuitQuestions.h"
#include "controls/ElasticWindow.h"
#include "controls/FormControls.h"
#include "controls/FormList.h"
#include "graph/DataSet.h"
#include "graph/GraphPreparation.h"
#include "graph/SSGgraph.h"
#include "library/StudyRecords.h"
#include "menus/MenuHandler.h"
#include "menus/Toolbar.h"
#include "performance/PerformancePlot.h"
#include "printing/PrintLayout.h"
#include "services/AustralianShares.h"
#include "services/HttpChannel.h"
#include "services/PriceHistory.h"
#include "services/StudyQuote.h"
#include "study/DataCommands.h"
#include "study/DataEntry.h"
#include "study/StudyDocument.h"
#include "study/StudyGrids.h"
#include "study/StudyLines.h"
#include "study_window/CompanyDataPageView.h"

#include "ui_ssWindow.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QScopeGuard>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QNetworkAccessManager;
class PageSurface;
class QPainter;
class QCloseEvent;
class QEvent;
class QTimer;
class AnalysisPageView;
class DataGraphsPageView;
class ExtendedDataPageView;
class GraphPageView;
class PerformancePageView;
class PositionPageView;
class ReportsPageView;
class ScorePageView;
namespace studydata {
struct ReplyJudgement;
}

// The window of one stock study: the tab panel with its nine pages, the hidden lists, the
// sockets and timers it owns, and the handlers of its controls' events. Each page is a view of
// the document (CompanyDataPageView, AnalysisPageView ...) holding its own form; the window's own
// form is inherited privately: every control is a member named as the form names it. The window is
// made hidden, titled "Untitled"; the code that opens a study fills it, titles it and shows it.
class ssWindow : public ElasticWindow, private Ui::ssWindowForm, public MenuHandler, public QuitQuestion {
    Q_OBJECT

public:
    // The window's size as its form is drawn, and its smallest size.
    static constexpr int DesignWidth = 795;
    static constexpr int DesignHeight = 600;
    // The tab panel's pages, in order.
    enum Page {
        PageCompanyData,
        PageGraph,
        PageAnalysis,
        PagePerformance,
        PageDataGraphs,
        PageReports,
        PagePosition,
        PageExtendedData,
        PageScore
    };

    // Loads the study text, when there is one, as it is made.
    explicit ssWindow(const QString &studyText = QString(), QWidget *parent = nullptr);
    ~ssWindow() override;

    // The study window most recently brought to the front that is still open, or nullptr.
    static ssWindow *frontmost();
    // The open study window showing row `stockId` of the library in use, or nullptr.
    static ssWindow *showingLibraryRow(qint64 stockId);

    // A study the library opens: its text, the library's description and notes for it, and, when
    // the window is to show the stored row itself, the row and what it holds.
    struct LibraryStudy {
        QString text;
        QString holdingId; // the Investments row it was opened from; empty for none
        QString description;
        QString notes;
        bool asStored = false;
        int projectionType = 0;
        QString quoteDate;
        qint64 stockId = 0;
        library::StoredStudy held;
    };
    // Shows the window with the library's study, as the library opens it.
    void showLibraryStudy(const LibraryStudy &study);
    // Shows another study in place of the one shown.
    void Loaddata(const QString &studyText);
    // Writes the study to a study file; false when nothing was written.
    bool SaveFile(bool saveAs);
    // With unsaved changes, asks whether to save them to the library first; false when the study
    // is to stay (Cancel, or the save failed).
    bool AskToSaveChanges();
    // Quitting asks about the changes before any window closes.
    bool askBeforeQuitting() override;
    void quitCancelled() override { m_quitAnswered = false; }
    // Another study was loaded: it belongs to no library row.
    void unlinkLibraryRow();
    // The row was deleted from the library: the next save asks before storing the study anew.
    void libraryRowDeleted();

    // Loads a study file dropped on the window in place of the study shown.
    void Event_DropObject(const QString &path) override;
    void Event_EnableMenuItems(MenuBar &bar) override;

    // The members of the two control arrays, by index (RadioButton1 1 to 5, rbprojection 0 to 3);
    // nullptr for an index without a member. The members share their array's name.
    ArrayRadioButton *RadioButton1(int index) const;
    ArrayRadioButton *rbprojection(int index) const;

    // --- What tests read of the window's state ---
    // The study shown: its lines, unsaved changes, file and library rows, years left out and
    // what core computes from it. Tests change it only where no control of the window can.
    study::StudyDocument &document() { return m_document; }
    const study::StudyDocument &document() const { return m_document; }
    const study::StudyLines &studyLines() const { return m_document.lines(); }
    bool hasUnsavedChanges() const { return m_document.isModified(); }
    const QString &studyFile() const { return m_document.file(); }
    const QString &stockRowId() const { return m_document.stockRowId(); }
    const QString &holdingRowId() const { return m_document.holdingRowId(); }
    bool openedFromLibrary() const { return m_document.openedFromLibrary(); }
    // "Normal" for thirds, otherwise 25/50/25.
    const QString &zoning() const { return m_document.zoning(); }
    // The page set-up last confirmed with Page Setup; empty until then.
    const QString &pageSetup() const { return PrinterSettings; }
    // The semi-log graph: its last drawing, the canvas's backdrop, the years left out, the
    // year-label zones, the value range, the extra cycles, the series scales and the projection.
    const SSGgraph &graph() const;
    const QImage &graphPicture() const;
    const QList<bool> &yearsLeftOut() const { return m_document.yearsLeftOut(); }
    const semilog::ClickZones &yearLabelZones() const;
    const semilog::Scales &graphRange() const;
    qint64 extraCycles() const { return m_document.graphScales().extraCycles; }
    struct SeriesScales {
        qint64 sales = 0;
        qint64 pretax = 0;
        qint64 cashFlow = 0;
    };
    SeriesScales seriesScales() const
    {
        const study::StudyDocument::GraphScales &s = m_document.graphScales();
        return {s.sales, s.pretax, s.cashFlow};
    }
    int projection() const { return m_document.projectionType(); }
    // The figures the worksheet computed that no field shows as they are.
    struct WorksheetFigures {
        double buyZone = 0;
        double holdZone = 0;
        double fiveYearYield = 0;
        QString relativeValue;
        QString pegRatio;
        double trends[3] = {0, 0, 0}; // five-year averages of section 2
        QString trendWords[3];        // sales, capital, debt
    };
    WorksheetFigures worksheetFigures() const;
    // The month and the year of the quarter after the latest one in the Extended Data page's history.
    const QString &nextQuarterMonth() const { return NextQTR; }
    const QString &nextQuarterYear() const { return NextQTRyy; }
    // An Add 1 Quarter or Add 1 Year that can still be taken back.
    bool quarterAdded() const { return QuarterAdded; }
    bool yearAdded() const { return YearAdded; }

protected:
    bool answerMenuItem(const QString &itemName, MenuRequest request) override;
    void Open() override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void Resized() override;

private:
    // The tests of what no event reaches: the look-ups, printouts, help-tag clearing, history fill
    // and wheel timer nothing calls or starts.
    friend struct StudyWindowUnreached;

    // --- The study, its flags and the worksheet's figures ---
    // The study shown; every line is written through it, so that what follows it hears of each change.
    study::StudyDocument m_document;
    bool YearAdded = false;
    bool QuarterAdded = false;
    MRVtoolbar *MRVtoolbar1 = nullptr;
    // The month and the year of the quarter that follows the latest one in the Extended Data page's
    // history, as text; set by findNextQuarter.
    QString NextQTR;
    QString NextQTRyy;
    // The page set-up last confirmed with Page Setup in this window; empty until then, never saved.
    QString PrinterSettings;

    // Commits the open cell editor and the field being edited, as leaving them would, before a
    // command reads, writes, shifts or closes the study.
    void commitEditing();
    void Event_Activate();
    bool Event_CancelClose(bool appQuitting);
    // The user chose, as the program quits, not to save the changes: closing asks no more.
    bool m_quitAnswered = false;
    void pbFetchSSG_Action();
    bool StaticText2_MouseDown(int x, int y);
    bool _DataAdd1Quarter_Action();
    bool _DataAdd1Year_Action();
    bool _DataStockSplit_Action();
    bool _DataUndoAdd1Qtr_Action();
    bool _DataUndoAdd1Yr_Action();
    bool _DataZoning_Action();
    bool _FileClose_Action();
    bool _FileExportSSG_Action();
    bool _FileImportSSG_Action();
    bool _FilePageSetup_Action();
    bool _FilePrintPage_Action();
    bool _FileSaveAs_Action();
    bool _HelpQuolmWebsite_Action();
    bool _HelpEmailQuolmSoftware_Action();
    bool _HelpMRVHelp_Action();
    bool _WeightedEPS_Action();
    void TabPanel1_Change();
    // The title's "*" follows whether the study has changes not yet saved.
    void showChangeMark();
    // The figures the Graph and Analysis pages work out follow a change of the study (followStudy).
    void followStudy(study::StudyDocument::Changes what);
    void followNow();
    void workOutFigures();
    // Lines written in several steps, with what the steps set beside them (the quarters, the
    // grids, the fields), are one change: what the Graph and Analysis pages work out follows once,
    // when the guard goes, also with one of those pages in front.
    [[nodiscard]] QScopeGuard<std::function<void()>> followOnce();
    bool m_following = false;       // a load or the figures being worked out: no change to follow
    bool m_followPending = false;   // a change made while the Graph or Analysis page is in front
    bool m_followWhenTyped = false; // a command's change came while the user typed on that page
    QStringList m_followedInputs;   // the figures last worked out from
    void turnPage(int step);

    // --- The window's side of the Analysis page and the preferred procedure (ssWindowAnalysis.cpp,
    // ssWindowWorksheet.cpp) ---
    AnalysisPageView *m_analysisPage = nullptr;
    // What the Analysis page shows, from the graph to section 5, worked out in the study.
    void workOutAnalysis();
    // Sections 4 and 5 from the figures in use, with the EPS growth estimate the Graph page shows.
    void completeAnalysis();
    // The preferred procedure's EPS from the projected sales, into the study, the Graph page and the
    // shared dialog.
    void PreferredProcedure();
    // The growth rate from the EPS in use to the preferred EPS, percent; empty when it has no
    // meaning (a start or ratio that is not positive).
    std::optional<float> GetPrefRate();

    // --- end of the worksheet block ---

    // --- Opening, showing and saving a study (ssWindowStudy.cpp, ssWindowShell.cpp) ---

    // A cell editor is open or the focused field has been typed into.
    bool editPending() const;

    // The study text into the lines; then what the window and the Graph and Analysis pages read
    // from them (the other pages follow the lines by themselves).
    void ParseSSGdata(const QString &text);
    void LoadSSG();
    // The dates tidied, the notes for the library row, the Graph page's estimate labels.
    void readCompanyLines();
    // The years left out and the P/E values left out as the lines store them.
    void readAnnualLines();
    // The quarters reported after the fiscal year, from the quarter end and the fiscal year.
    void countQuarters();
    PositionPageView *m_positionPage = nullptr;
    void SSGdataToLastQuarter();

    bool _EditCopy_Action();
    bool _FilePrintBack_Action();
    bool _FilePrintBoth_Action();
    bool _FilePrintFront_Action();
    bool _HelpStockQuote_Action();
    bool _ProjectionEPS_Action();
    bool _ProjectionQTR_Action();
    bool _ProjectionTrend_Action();
    bool _SaveToLibrary_Action();
    bool _ViewContractChart_Action();
    bool _ViewExpandChart_Action();
    bool _ViewScaleCashFlowDown_Action();
    bool _ViewScaleCashFlowUp_Action();
    bool _ViewScalePretaxDown_Action();
    bool _ViewScalePretaxUp_Action();
    bool _ViewScaleSalesDown_Action();
    bool _ViewScaleSalesUp_Action();
    void MRVtoolbar1_Action(QAction *item);

    // --- The semi-log graph (ssWindowGraph.cpp): the window's side of the Graph page ---
    GraphPageView *m_graphPage = nullptr;
    // Puts the pretax income derived from net income and tax rates into the study and shows the
    // graph's rows in the hidden graph-data grid.
    void DataToGraphListBox();
    // Refill, draw and show the graph, then check the projection option in use.
    void GraphData();
    using GraphScales = study::StudyDocument::GraphScales;
    const GraphScales &graphScale() const { return m_document.graphScales(); }
    void rescaleGraph(const std::function<void(GraphScales &)> &change);
    // Leaves fiscal year `year` (1 to 10) out of the graph, the trends and the P/E averages, or
    // takes it back in, and recomputes the worksheet; marks the study changed.
    void flipYearLeftOut(int year);
    // Lines 114-123 and 252 as the study was loaded: taking every year back in restores them.
    void rememberExclusionLines();
    void restoreExclusionLinesIfUnchanged();
    void keepLoadedExclusionLines(study::StudyLines &lines) const;
    std::array<QString, 10> loadedYearFlags;
    QString loadedPeExclusions;
    // Disables the projection command of the projection in use and enables the other two.
    void setProjectionItems(int current);
    // The projection the graph and the worksheet use (0 EPS trend ... 3), chosen on the Graph
    // page or from its menu: the graph drawn anew, whose projection is worked out once.
    void chooseProjection(int type);
    // --- end of the semi-log graph ---

    // The quarters reported after the fiscal year: the trailing EPS the graph projects from and
    // whether the quarterly projections can be chosen (ssWindowDataCommands.cpp).
    void ExtraQTRs();
    // The Performance page, and the Extended Data page's grids (ssWindowExtendedData.cpp).
    PerformancePageView *m_performancePage = nullptr;
    ExtendedDataPageView *m_extendedPage = nullptr;
    void findNextQuarter();
    // The history grid and the quarterly table's latest period as the variant fill writes them,
    // and the next quarter; nothing calls it.
    void FillQrtlyPRTtable2();
    // Add 1 Quarter on the Extended Data page.
    void addQuarterOnExtendedPage();
    ScorePageView *m_scorePage = nullptr;
    // After an edit of the quarterly history: the tables, charts and quarterly grid follow.
    void quartersChanged();
    // The quote request that loading sends when quotes are to be refreshed on opening
    // (ssWindowQuote.cpp); a quote still awaited for the study shown before is dropped first.
    void RequestQuoteOnLoad();
    // Stores the study in its library row, or in a new one that later saves then update
    // (ssWindowLibrary.cpp); false, with the study still marked, when nothing was saved. The
    // caller has committed the open editor (a menu command does).
    bool SaveSSGtoLibrary();
    // The window shows the study that row `stockId` of the library in `libraryFile` (the one in
    // use) holds as `held`; its saves write into that row only while it still holds that, and ask
    // otherwise.
    void linkLibraryRow(qint64 stockId, const library::StoredStudy &held, const QString &libraryFile);

    void openWindow(const QString &studyText);
    // Empties every help tag of the window's controls while help tags are switched on; nothing calls it.
    void HideHelpTags();
    void clearHelpTags();
    // Use in the preferred-procedure dialog: its total becomes the projected EPS.
    void usePreferredTotal(const QString &total);
    void afterResize();
    void clearStudyFields();
    // Fetch SSG, or Fetch Data in its place with the free data service.
    void showFetchButton();
    // How the data service in use stores the current yield.
    void applyYieldSetting();
    void applyZoning();
    void applyRememberedSize();
    void showPreferredGrowthRate();
    void loadStudyText(const QString &text);
    bool m_studyShown = false;
    // The lines a window opened without a study fills in by itself (the exchange and the like).
    study::StudyLines m_newStudyLines;
    enum class LibrarySave { Saved, Declined, Failed };
    // As SaveSSGtoLibrary, after the caller committed the open editor.
    LibrarySave saveToLibrary();
    library::SaveResult saveLinkedRow(const library::StudyColumns &columns, QString &inUse);
    QString m_libraryFile;                         // the library of the linked row
    std::optional<library::StoredStudy> m_rowHeld; // what the row held when last read or written
    bool m_rowDeleted = false;
    library::StudyRowWriter m_rowWriter;

    // --- end of opening, showing and saving ---

    // --- Data entry and the data commands (CompanyDataPageView, ssWindowCompanyData.cpp,
    // ssWindowDataCommands.cpp) ---
    CompanyDataPageView *m_companyPage = nullptr;
    void AddaQuarter();
    void AddaYear();
    // The study has no unsaved change, and no addition waits to be undone.
    bool unmarkedForAddition() const;
    // Loading another study, a fetch or a split: an addition can no longer be undone.
    void forgetDataUndo();

    // Writes the annual grid back while an added year waits there, so that a refill from the
    // lines shows the years the grid shows.
    void keepAddedYear();
    // Shows the study an undo gave back as loading shows a study, in the same document. It is
    // marked changed unless it is the study as it was and that had no unsaved change.
    void showUndoneStudy(const study::AdditionUndo::Undone &undone, bool unmarkedBefore);
    study::AdditionUndo m_quarterUndo;
    study::AdditionUndo m_yearUndo;
    // The study had no unsaved change before the additions waiting to be undone, and since them
    // nothing but its lines and quarters changed and it was not saved.
    bool m_unmarkedBeforeAddition = false;

    // --- end of data entry and the data commands ---

    // --- Data Graphs (ssWindowDataGraphs.cpp) ---
    DataGraphsPageView *m_dataGraphsPage = nullptr;
    void copyPicture(const QImage &picture);

    // --- Printouts (ssWindowPrinting.cpp and a file per page) ---
    void Printing();
    void Print2Pages();
    void PrintPerformanceReport();
    void PrintCompanyData();
    // Each draws one page on `page`; none shows a dialog, starts a page or reads `setup`.
    void PrintGraph(PageSurface &page, const QString &setup);
    void PrintBack(PageSurface &page, const QString &setup);
    void PrintPerformancePageImage(PageSurface &page, const QString &setup);
    void PrintDataGraph(PageSurface &page, const QString &setup);
    // The graph page once for each copy the surface is to print, all on the one page; nothing calls it.
    void DoPrinting(PageSurface &page, const QString &setup);
    // Its own print job: the company's name and ticker over the price chart picture, which nothing
    // draws, so the frame under the title stays blank. Nothing calls it.
    void PrintPriceChart();
    QImage bigchart;

    // The print dialog with the stored set-up, then `draw`; a cancelled dialog draws nothing.
    // Printing leaves the study as it was.
    void printJob(const std::function<void(PageSurface &)> &draw);
    // What Print and the toolbar's Print do on the page shown.
    void printShownPage();
    // Whether the page shown has a printout of its own; elsewhere both Prints are greyed.
    bool shownPagePrints() const;
    void printManagement(PageSurface &g, const printout::EvaluationFrame &frame);
    void printPriceHistory(PageSurface &g, const printout::EvaluationFrame &frame);
    void printBuyHoldSell(PageSurface &g, const printout::EvaluationFrame &frame);
    void printYield(PageSurface &g, const printout::EvaluationFrame &frame);
    ReportsPageView *m_reportsPage = nullptr;
    // A text of n blanks, for padding texts into columns.
    static QString SP(int n);

    // --- end of printouts ---

    // The window's hidden latest-quarter list and small graph, and Fetch Data.
    void lbLastQuarter_Open();
    bool lbLastQuarter_SortColumn(int column);
    void SmallGraph_Paint(QPainter &g);
    bool SmallGraph_MouseDown(int x, int y);
    void SmallGraph_MouseMove(int x, int y);
    void SmallGraph_MouseExit();
    void pbFreeData_Open();
    void pbFreeData_Action();
    void HTTPquote_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                const QByteArray &content);
    void HTTPannounce_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                   const QByteArray &content);
    void HTTPSocket4_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                  const QByteArray &content);
    void HTTPDATA_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                               const QByteArray &content);
    void HistoricalQuotes_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                       const QByteArray &content);
    void HTTPDescription_ContentReceived(const QUrl &url, int status, const QByteArray &content);
    void HTTPAnalyst_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                  const QByteArray &content);
    void HttpStockData_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                    const QByteArray &content);
    void HttpStockData_Failed(const RequestFailure &failure);
    // The quote refresh (ssWindowQuote.cpp). Each request carries what it asked for: which reply
    // reads it, the ticker, and the fields as they stood, so a reply fills only fields nobody has
    // changed since and nothing once another study or ticker is shown; and whether the user asked
    // for it, since only then is a failure told.
    enum class OnFailure { Tell, Quiet };
    struct QuoteAsked {
        studyquote::Asked asked = studyquote::Asked::CsvQuote;
        QString ticker;
        QStringList fields;
        OnFailure onFailure = OnFailure::Tell;
    };
    QString CompanyDescription, CompanySector; // as the sector page last gave them
    std::optional<QuoteAsked> m_quoteAsked;    // on HTTPquote
    std::optional<QuoteAsked> m_companyAsked;  // on HTTPDescription
    // The quote page, asked for only as a follow-up of opening or fetching a study.
    void UpdateQuote();
    // The company record service's description, chief executive and web site, into the
    // description; and the symbols list's name of the ticker, into the company name. Nothing
    // calls them.
    void GetDescription();
    void GetCompanyName();
    void requestCompanyPage(OnFailure onFailure, bool lowerCase = false);
    void sendQuoteRequest(studyquote::Asked asked, const QUrl &url, OnFailure onFailure);
    QStringList quoteFieldTexts() const;
    // What the quote entered, as a message names it ("the current price").
    QStringList applyQuote(const QuoteAsked &asked, const studyquote::Values &quote);
    std::optional<RequestFailure> takeQuoteReply(std::optional<QuoteAsked> &awaited, const QUrl &url, int status,
                                                 const QByteArray &content);
    void forgetQuoteRequests();
    void HTTPquote_Failed(const RequestFailure &failure);
    void HTTPDescription_Failed(const RequestFailure &failure);
    void quoteFailed(std::optional<QuoteAsked> &awaited, const QString &what, const RequestFailure &failure,
                     const QString &consequence);
    // Fetch SSG (ssWindowFetch.cpp): the ticker the feed was asked for; a folder file read now.
    QString m_fetchTicker;
    void fetchFromFolder(const QString &path, const QString &ticker);
    // With unsaved changes, asks before a fetched study takes the window; false: keep the study.
    bool mayReplaceStudy();
    // Keeps the library row and the file only for a study of the same ticker.
    void keepLinksOfSameStudy(const QString &ticker);
    // The fetched study's text, once the links are judged: a price it came with that is none gives
    // way to the open study's when a link kept says that is the same company's. `told` gets what
    // the user is told of the price not taken (`study` names what was read), else stays empty.
    QString withKeptPrice(const studydata::ReplyJudgement &judged, const QString &study, QString &told) const;
    // Tells the price not taken (`priceTold`), then the figures of `study` not taken.
    void tellNotTaken(const studydata::ReplyJudgement &judged, const QString &study, const QString &priceTold);
    void HTTPauSocket_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                   const QByteArray &content);
    void HTTPDATABal_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                  const QByteArray &content);
    void HTTPDATAdiv_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                  const QByteArray &content);
    void HTTPDATAcurrent_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                      const QByteArray &content);
    void HTTPguru_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                               const QByteArray &content);
    void HTTPQUANDL_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                 const QByteArray &content);
    void HTTPQUANDLlow_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                    const QByteArray &content);
    void HTTPQUANDLGOOGHigh_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                         const QByteArray &content);
    void HTTPQUANDLGOOGlow_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                        const QByteArray &content);
    // The Australian share data (ssWindowAustralia.cpp): the chain carries the ticker it asked
    // for and, once the share page is in, the year-end its price history is cut by.
    struct AustralianFetch {
        QString ticker;
        australia::YearEnd yearEnd;
        study::StudyLines lines; // the study as the chain found it
        QString description;     // and its description
    };
    std::optional<AustralianFetch> m_australianFetch;
    void requestAustralianShareData();
    void forgetAustralianFetch();
    bool australianReplyWanted();
    bool australianPageTaken(const QUrl &url, int status);
    void applySharePage(const australia::SharePage &page, const AustralianFetch &asked);
    void annualGridFetched();
    void australianFetchFailed(const RequestFailure &failure);
    void AUstocks_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                               const QByteArray &content);
    void AUstocksProcess_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                      const QByteArray &content);
    void AUstockPrices_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                    const QByteArray &content);
    void TimerForWindow_Action();
    void TimerProgressWheel_Action();
    void GetDescription_Action();
    void TimerProgressWheel2_Action();
    void TimerProgressWheelAU_Action();

    void buildForm();
    void prepareControls();
    void connectHandlers();
    void connectCompanyDataPage();
    void connectGraphPage();
    void connectAnalysisPage();
    void connectPerformancePage();
    void connectDataGraphsPage();
    void connectReportsPage();
    void connectExtendedDataPage();
    void connectShell();
    void connectServices();
    void openControls();
    void placeLabelRules();

    // The outside services' sockets (each request on one aborts the one in flight) and the timers,
    // single-shot and stopped until code starts one. Each is made the first time it is asked for,
    // its replies or time-out going to the handler named after it.
    enum class Socket {
        HTTPquote,
        HTTPannounce,
        HTTPSocket4,
        HTTPDATA,
        HistoricalQuotes,
        HTTPDescription,
        HTTPAnalyst,
        HttpStockData,
        HTTPauSocket,
        HTTPDATABal,
        HTTPDATAdiv,
        HTTPDATAcurrent,
        HTTPguru,
        HTTPQUANDL,
        HTTPQUANDLlow,
        HTTPQUANDLGOOGHigh,
        HTTPQUANDLGOOGlow,
        AUstocks,
        AUstocksProcess,
        AUstockPrices,
        Count
    };
    enum class Timer {
        TimerForWindow,
        TimerProgressWheel,
        GetDescription,
        TimerProgressWheel2,
        TimerProgressWheelAU,
        Count
    };
    HttpChannel *socket(Socket which);
    QTimer *timer(Timer which);
    // The wheel shows while any request of the window is out; every ending hides it through this,
    // so the first of several replies leaves it turning for the others.
    void stopWheelUnlessAwaited();
    QNetworkAccessManager *m_network = nullptr;
    std::array<HttpChannel *, size_t(Socket::Count)> m_sockets{};
    std::array<QTimer *, size_t(Timer::Count)> m_timers{};
    QList<std::pair<QWidget *, QRect>> m_labelRules;
    // The form's lists, all made with the form: a commit before each command looks into every one.
    QList<FormList *> m_lists;

    // The free-data fetch (ssWindowFreeData.cpp). Each request keeps the ticker it was sent for
    // and the fiscal year-end its reply is sliced by, so another window's fetch cannot change it.
    struct FreeDataAsked {
        QString ticker;
        statementpage::YearEnd yearEnd;
        study::StudyLines lines; // the study as Fetch Data found it
    };
    std::optional<FreeDataAsked> m_statementAsked;             // on HTTPguru
    std::array<std::optional<FreeDataAsked>, 4> m_pricesAsked; // by pricehistory::Series
    bool m_priceFailureTold = false;                           // one message for a pair of replies
    QString m_cashFlowShares;                                  // the balance sheet's, for its cash flow
    // Fetch Data's quote, asked with its statement page: what it entered once answered, and a failure
    // of the page waiting until then, so that its message names everything the fetch entered.
    struct FetchQuote {
        bool answered = false;
        QStringList entered;
        std::function<void()> pageFailure;
    };
    std::optional<FetchQuote> m_fetchQuote;
    // The quote on HTTPquote is no longer awaited: answered, failed or replaced by another request.
    void fetchQuoteAnswered(const QStringList &entered);
    void tellStatementFailure(std::function<void()> tell);
    QString statementNotTaken() const;
    void freeDataSocketMade(Socket which, HttpChannel *made);
    void freeDataRefused(const QString &what, const QUrl &url, int status, const QString &outcome = {});
    void applyStatementPage(const statementpage::Figures &figures, const FreeDataAsked &asked);
    void sendPriceRequests(const FreeDataAsked &asked, bool fallback);
    void takePriceReply(pricehistory::Series prices, const QUrl &url, int status, const QByteArray &content);
};
