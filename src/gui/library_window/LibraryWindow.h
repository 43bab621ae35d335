#pragma once

#include "controls/ElasticWindow.h"
#include "library/LibraryLists.h"
#include "library/StudyRecords.h"
#include "library_window/HoldingsList.h"
#include "library_window/StockList.h"
#include "menus/MenuHandler.h"
#include "services/HttpChannel.h"
#include "study/StudyLines.h"
#include "ui_LibraryWindow.h"

#include <QPointer>
#include <QUrl>
#include <QVector>

class QAction;
class QActionGroup;
class BatchUpdate;
class QMimeData;
class QPushButton;
class QTimer;
class ssWindow;

class LibraryFetch;
class LibraryToolbar;

// The main window: the library's source list (the library, portfolios and investment portfolios)
// and the studies or holdings of the chosen source row. Its form keeps its proportions as the
// window's size changes. The form is inherited privately: only the window's own files reach its
// controls by name; its parts are handed the controls they drive. The application and the other
// windows use the few public functions; its handlers answer its own events only.
class LibraryWindow : public ElasticWindow, public MenuHandler, private Ui::LibraryWindowForm {
    Q_OBJECT

public:
    // The form's size, and the least the window's content may have.
    static constexpr int DesignWidth = 900;
    static constexpr int DesignHeight = 675;
    static constexpr int MinimumWidth = 795;
    static constexpr int MinimumHeight = 580;

    explicit LibraryWindow(QWidget *parent = nullptr);
    ~LibraryWindow() override;

    bool answerMenuItem(const QString &itemName, MenuRequest request) override;
    void Event_EnableMenuItems(MenuBar &bar) override;
    void Event_DropObject(const QString &path) override;

    // --- What the application and the other windows ask of it ---
    // Fills the stock list from the chosen source; `libraryRows`, when given, are the whole
    // library's rows already read, used when the source is the library. The stock list holds every
    // row of its source and shows those the search matches, so that typing filters them in place.
    void UpdateLibraryList(const QVector<library::StockRow> *libraryRows = nullptr);
    // After a study window saved Stocks row `stockId`: the stock list's row shows what was stored,
    // and the list keeps its ticks, selection and scroll position. A new row, the holdings or a
    // row the list does not show (or no longer would) refresh the whole list instead. `listed`,
    // when the save knows it, is the row as a read would give it, and saves the read.
    void showSavedStudy(qint64 stockId, const library::StockRow *listed = nullptr);
    // Refills the source list from the library; the selection stays on its portfolio.
    void UpdatePortfolioList();
    // Another library is about to open: a batch running on this one stops first.
    void libraryClosing();
    // The imports, which a study window's menu bar hands to the library window.
    bool _ImportSSG_Action();
    bool _FileImportDatabase_Action();

    // A new study window showing the stored study; `asStored` also gives it the row's quote
    // date, projection and ID, so its saves go back to that row. None when the study cannot open.
    ssWindow *openStoredStudy(const QString &stockId, const QString &holdingId, const QString &quoteDate,
                              bool asStored);

    // --- Read only: the rows chosen, and the batch running ---
    // The source list's selected row's tag, and the Stocks IDs of the ticked and the selected
    // rows of the stock list (none while it shows holdings).
    QString selectedSourceTag() const;
    QVector<qint64> tickedStocks() const;
    QVector<qint64> selectedStocks() const;
    // The ID column 0 carries for each ticked row of the list shown, in its order: the stock's, or
    // in the holdings list the holding's study's.
    QVector<qint64> tickedRowIds() const;

    // Update Data's batch while one runs, else none.
    BatchUpdate *runningBatch() const;

protected:
    // The open step, at the first showing: help tags, the remembered size, the fetch button.
    void Open() override;
    void Opened() override;
    void Resized() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The window's fetch, a part of it, reaches its source list and toolbar.
    friend class LibraryFetch;
    // The tests of what no event reaches: the look-ups, idle saves and timers nothing starts, the
    // batch quotes nothing asks for, the review's columns and the portfolio list nothing fills.
    friend struct LibraryWindowUnreached;

    bool _HelpEmailQuolmSoftware_Action();
    bool _HelpMRVHelp_Action();
    bool _HelpStockQuote_Action();
    bool _NewPortfolio_Action();
    bool _EditReorder_Action();
    void LibraryToolbar1_Open();
    // The toolbar's commands, chosen by the item's name; no item bears the names "Quotes" and "News".
    void LibraryToolbar1_Action(QAction *item);
    // A new feed reader, 20 pixels from the main screen's right edge.
    void openNewsReader();
    // Update Data: the ticked studies refreshed from the data service (BatchUpdate.cpp).
    void BatchUpdateSSGdata();
    // Update Data and the fetch are off while a batch runs, whatever the ticks say.
    void setUpdatingData(bool running);

    void libraryList_Open();
    void libraryList_Resized(int delta);
    void libraryList_Change();
    void libraryList_KeyDown(int key);
    void libraryList_ContextualMenuAction();
    void StockLibrary_KeyDown(int key);
    void lbInvestments_KeyDown(int key);
    // Stocks dropped on a portfolio or investment-portfolio row join it.
    void libraryList_DropObject(const QMimeData *mime, const QPoint &position);
    // After a fetch filed the study of Stocks row `stockId`: the refilled list scrolls to its row
    // (a holding's, in an investment portfolio) without selecting it, so the commands that act on
    // selected rows keep acting on the user's choice.
    void showFiledStudy(qint64 stockId);
    // The source list's selected row.
    int selectedSourceRow() const;
    void DWsearchfield1_TextChanged();
    void CheckButton_Action();
    void lbInvestments_CellAction(int row, int column);
    void StockLibrary_CellAction();

    // --- The comparison, the review and the list printout (LibraryWindowReports.cpp) ---
    // The first five ticked studies of the list shown, in a new comparison window.
    void OpenCARdata();
    bool _FilePrintPage_Action();
    void PrintLibrary();
    QString PrinterSettings;

    // --- Opening stored studies (LibraryWindowStudy.cpp) ---
    bool StockListRowSelected = false;
    void StockLibrary_DoubleClick();
    void lbInvestments_DoubleClick();
    // The toolbar's Analysis: the selected (else first ticked) study, or a blank window.
    void openAnalysis();

    // --- Stored studies, portfolios, holdings, files (LibraryWindowRecords.cpp) ---
    QString Description;
    QString Notes;
    library::StoredStudy StoredRow; // the whole row OpenSSGdata last found, as stored
    study::StudyLines ssgdata;      // the lines of the study file last imported
    QVector<study::StudyLines> CARdata = QVector<study::StudyLines>(7);
    // Columns 0 to 1000, made as they are first filled: all of them at once would cost the start-up
    // 13 MB of empty lines.
    QVector<study::StudyLines> PARdata;
    static constexpr int kPARcolumns = 1001;
    // The row's study text, or "Error" (after a message) when no row has that ID.
    QString OpenSSGdata(const QString &id);
    static study::StudyLines ParseSSGdata(const QString &text);
    void ParseCARdata(const QString &text, int column);
    void ParsePARdata(const QString &text, int column);
    QString FetchProjectionType(const QString &id);
    static QString EscapeSQLData(const QString &text);
    // An amount written as money, as a number; nothing calls it.
    static double MoneyToDouble(const QString &text);
    // The stock list filled with the studies of the portfolio of that ID, whatever the search
    // field holds; nothing calls it.
    void DisplayPortfolio(const QString &id);

    void NewPortfolio();
    void AddStocktoPort(const QString &portfolioId, const QString &stockId);
    void DeleteSSGfromPortfolio(const QString &portfolioId, const QString &stockId);
    // Deletes the study with its ID in every portfolio; its holdings go too or stay without it,
    // as the user chooses. False when nothing was deleted.
    bool DeleteSSGRecord(const QString &stockId);
    // The same for several studies, asking once about their holdings; all go or none.
    bool DeleteSSGRecords(const QVector<qint64> &stockIds);
    // For a question about deleting studies: which of them a study window shows; empty for none.
    QString openWindowsNote(const QVector<qint64> &stockIds) const;
    void NewInvestment();
    void AddStocktoInvest(const QString &tag, const QString &stockId);
    void DeleteSSGfromInvest(const QString &portfolioId, const QString &holdingId);
    void DeleteInvestPort(const QString &tag);
    void libraryList_RowTextChanged(int row);

    bool _FileExportSSG_Action();
    bool _FileSaveAs_Action();
    void SaveSSGfile(const QString &id);
    bool _FileExportDatabase_Action();
    void ExportDatabase();
    void ImportDataBase();

    // The batch quote request for the ticked rows of the list shown, to the quote service of the
    // endpoints table.
    void requestQuotes();
    void QuoteUpdateSocket_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                        const QByteArray &content);
    void quotesFailed(const RequestFailure &failure);
    HttpChannel *QuoteUpdateSocket = nullptr;

    bool PortListGotFocus = false;
    LibraryToolbar *LibraryToolbar1 = nullptr;
    // The ticker field's fetch of a study and its match list (LibraryFetch.cpp).
    LibraryFetch *Fetch = nullptr;

    // --- The library's own look-ups and idle saves (LibraryWindowLookups.cpp): nothing sends their
    // requests or starts their timers; they are kept as the form places them.
    study::StudyLines ssgTemp;
    HttpChannel *HTTPquote = nullptr;
    HttpChannel *HistoricalQuotes = nullptr;
    QTimer *TimerSaveFile = nullptr;
    QTimer *TimerSaveFreeData = nullptr;
    QTimer *SaveTheSSG = nullptr;
    QTimer *TimerWindows = nullptr;
    QTimer *TimerProgressWheel1 = nullptr;
    void placeLookups();
    void UpdateQuote();
    // A fresh `ssgTemp` for `ticker`, its quote asked for; nothing for an empty ticker or when the
    // stored study of the ticker was filed under the selected portfolio instead.
    study::StudyLines *FetchData(const QString &ticker);
    void GetCompanyName();
    void HTTPquote_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                const QByteArray &content);
    void HistoricalQuotes_PageReceived(const QUrl &url, int status, const HttpChannel::Headers &headers,
                                       const QByteArray &content);
    // Stores the lines as a new study filed under the selected source row; false when nothing was.
    bool SaveDatatoDatabase(const study::StudyLines &lines);
    void TimerSaveFreeData_Action();
    void SaveTheSSG_Action();
    void TimerSaveFile_Action();
    // The list on the right refilled for the selected source row; the fetch's wheel hidden.
    void TimerWindows_Action();
    void TimerProgressWheel1_Action();

    void buildForm();
    void Event_CancelClose();
    void TimerToolbar_Action();
    void listFocusChanged(QObject *list, bool gained);
    // The list the focus left for the toolbar, which stays the list in use until the focus lands
    // on another control.
    QPointer<QObject> m_listLeftForToolbar;
    // A portfolio's averages under its stocks and the count along the bottom, for the rows shown.
    void showListTotals(int row, const QString &tag);
    QTimer *TimerToolbar = nullptr;
    QPointer<BatchUpdate> m_batch;
    // Holds Update Data: while it is disabled, no tick enables the item.
    QActionGroup *UpdateDataGroup = nullptr;
    library::StockRowReader m_savedRows; // the row of each study saved, for its place in the list
    void deleteSelectedPortfolio();
    void deleteSelectedInvestments();
    void deleteMarkedStocks();
    void importStudyFile(const QString &path);
};
