#pragma once

#include "menus/MenuHandler.h"
#include "study/StudyLines.h"

#include <QVector>
#include <QWidget>

class LibraryListbox;
class LibraryToolbar;
class QTreeWidget;

// The main window: the library's source list (the library, portfolios and investment portfolios)
// and the studies or holdings of the chosen source row.
class LibraryWindow : public QWidget, public MenuHandler {
    Q_OBJECT

public:
    explicit LibraryWindow(QWidget *parent = nullptr);
    ~LibraryWindow() override;

    bool handleMenu(const QString &itemName) override;
    void Event_EnableMenuItems(MenuBar &bar) override;
    void LibraryToolbar1_Open();

    void UpdateLibraryList();
    void UpdatePortfolioList();
    void libraryList_Open();
    void libraryList_Resized(int delta);

    // The source list's selected row, its tag, and the Stocks IDs of the ticked and the selected
    // rows of the stock list (none while it shows holdings).
    int selectedSourceRow() const;
    QString selectedSourceTag() const;
    QVector<qint64> tickedStocks() const;
    QVector<qint64> selectedStocks() const;

    // --- Stored studies, portfolios, holdings, files (LibraryWindowRecords.cpp) ---
    QString Description;
    QString Notes;
    study::StudyLines ssgdata; // the lines of the study file last imported
    QVector<study::StudyLines> CARdata = QVector<study::StudyLines>(7);
    QVector<study::StudyLines> PARdata = QVector<study::StudyLines>(1001);
    // The row's study text, or "Error" (after a message) when no row has that ID.
    QString OpenSSGdata(const QString &id);
    static study::StudyLines ParseSSGdata(const QString &text);
    void ParseCARdata(const QString &text, int column);
    void ParsePARdata(const QString &text, int column);
    QString FetchProjectionType(const QString &id);
    static QString EscapeSQLData(const QString &text);

    void NewPortfolio();
    void AddStocktoPort(const QString &portfolioId, const QString &stockId);
    void DeleteSSGfromPortfolio(const QString &portfolioId, const QString &stockId);
    // Deletes the study with its ID in every portfolio; its holdings go too or stay without it,
    // as the user chooses. False when nothing was deleted.
    bool DeleteSSGRecord(const QString &stockId);
    void NewInvestment();
    void AddStocktoInvest(const QString &tag, const QString &stockId);
    void DeleteSSGfromInvest(const QString &portfolioId, const QString &holdingId);
    void DeleteInvestPort(const QString &tag);
    void libraryList_RowTextChanged(int row);

    bool _ImportSSG_Action();
    void Event_DropObject(const QString &path);
    bool _FileExportSSG_Action();
    bool _FileSaveAs_Action();
    void SaveSSGfile(const QString &id);
    bool _FileExportDatabase_Action();
    bool _FileImportDatabase_Action();
    void ExportDatabase();
    void ImportDataBase();

    LibraryToolbar *LibraryToolbar1 = nullptr;
    LibraryListbox *libraryList = nullptr;
    QTreeWidget *StockLibrary = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void Event_CancelClose();
    void importStudyFile(const QString &path);
};
