#pragma once

#include "graph/GraphFigures.h"
#include "graph/SemiLogPass.h"
#include "score/Score.h"
#include "study/DataCommands.h"
#include "study/StudyLines.h"
#include "worksheet/Analysis.h"
#include "worksheet/PreferredProcedure.h"
#include "worksheet/Section2.h"
#include "worksheet/Section3.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace study {

// One open study, without widgets: its lines and the figures typed into it, whether it has
// changes not yet saved, the file and library rows it belongs to, the years left out of its
// graph, and the figures its graph and worksheet found. The worksheet's sections 2 to 5 and the
// score follow the lines and the figures typed into them: core computes them again after any
// change, when they are next asked for.
// Views show the document and write what the user types into it; `changed` says what moved.
class StudyDocument : public QObject {
    Q_OBJECT

public:
    enum class Change {
        Lines = 0x1,        // a line, and with it the worksheet and the score
        Modified = 0x2,     // the unsaved-changes mark
        Links = 0x4,        // the file, the library rows, the projection in use
        YearsLeftOut = 0x8, // a year left out of the graph or taken back in
        Row = 0x10,         // the library row's own columns: the quote date, description, notes
        Analysis = 0x20,    // what the user typed on the Analysis page, and with it sections 4 and 5
        Quarters = 0x40,    // the quarters reported after the last fiscal year, and their EPS
        Marks = 0x80        // the Analysis page's marks: figures typed over, weighted averages, zoning line
    };
    Q_DECLARE_FLAGS(Changes, Change)

    explicit StudyDocument(QObject *parent = nullptr);

    // --- The study ---
    const StudyLines &lines() const { return m_lines; }
    const QString &line(int n) const { return m_lines[n]; }
    // Another study in place of this one (loading, an undo): no unsaved change of its own.
    void setLines(const StudyLines &lines);
    // One line typed or computed; says so when it changed.
    void setLine(int n, const QString &text);
    // Many lines at once (grids into lines, a split, a refill): `change` writes them, and the
    // document says so once, when a line changed.
    void edit(const std::function<void(StudyLines &)> &change);

    // --- What the user does: each changes the lines, and the window's following of that change
    // runs the study's one work-out once (a P/E click, which the page alone answers, runs it here) ---
    // A stock split: the prices and per-share figures divided, the shares multiplied; the
    // projected EPS in use is the split one until the work-out that follows.
    void split(const SplitRatio &ratio);
    // A P/E value of section 3 left out of its average or taken back in: that side's average is
    // worked out anew and in use, and lines 111, 112 and 132 hold the averages as a save stores them.
    void flipPeValue(int row, bool high);
    // Fiscal year `year` (1 to 10) left out of the graph, its trends and the P/E history, or taken
    // back in: lines 114-123 and 252 flag it, and the averages worked out anew are in use.
    void flipYearLeftOut(int year);

    // Whether the study has changes not yet saved.
    bool isModified() const { return m_modified; }
    void setModified(bool modified);
    // While a user's edit lasts, a line it changes marks the study changed; what is worked out
    // elsewhere, loaded or saved does not. Edits nest.
    class UserEdit {
    public:
        explicit UserEdit(StudyDocument &document) : m_document(&document) { ++document.m_userEdits; }
        UserEdit(const UserEdit &) = delete;
        UserEdit &operator=(const UserEdit &) = delete;
        ~UserEdit() { --m_document->m_userEdits; }

    private:
        StudyDocument *m_document;
    };
    bool inUserEdit() const { return m_userEdits > 0; }

    // --- What the study belongs to ---
    // The study file it came from or was last written to; empty until then, with the digest
    // (`contentDigest`) of the bytes the study was read from or written as. Without a digest, the
    // file as it is now.
    const QString &file() const { return m_file; }
    void setFile(const QString &path, const QByteArray &digest = {});
    // Another program or window has written the file since: writing it without asking would lose
    // that. A file gone since is no change, as writing it again loses nothing.
    bool fileChangedSince() const;
    // The library rows it was opened from or saved to (Stocks.ID, Investments.ID); empty for none.
    const QString &stockRowId() const { return m_stockRowId; }
    const QString &holdingRowId() const { return m_holdingRowId; }
    void setStockRowId(const QString &id);
    void setHoldingRowId(const QString &id);
    bool openedFromLibrary() const { return m_openedFromLibrary; }
    void setOpenedFromLibrary(bool opened) { m_openedFromLibrary = opened; }
    // The graph's projection in use (0 EPS trend ... 3), stored in the library row.
    int projectionType() const { return m_projectionType; }
    void setProjectionType(int type);

    // The quote date, the company's description and the user's notes, kept in the library row
    // beside the study. The notes keep their line breaks, which the study's notes line does not.
    const QString &quoteDate() const { return m_quoteDate; }
    void setQuoteDate(const QString &date);
    const QString &description() const { return m_description; }
    void setDescription(const QString &text);
    const QString &notes() const { return m_notes; }
    void setNotes(const QString &text);
    // What the library row the study belongs to holds, its lines and those columns: taken as the
    // study is read from that row or saved into it, none while it belongs to no row. What sets the
    // columns outside a user's edit (a load, a reply) is taken as held too.
    void keepRowContents();
    void forgetRowContents();
    // The study has a change not saved that the row lacks: in the row's own columns, which a study
    // file has no place for (the quote date, the description, the projection in use, the notes with
    // their line breaks), or, while it belongs to a row, in any line. An export then leaves the
    // study unsaved.
    bool rowLacksChanges() const;

    // --- The graph ---
    // Fiscal year n (1 = oldest, 10 = last) left out of the graph, its trends and the section-3
    // averages; element 0 and those past 10 are unused.
    const QList<bool> &yearsLeftOut() const { return m_yearsLeftOut; }
    bool yearLeftOut(int year) const { return year >= 0 && year < m_yearsLeftOut.size() && m_yearsLeftOut[year]; }
    void setYearLeftOut(int year, bool leftOut);
    void setYearsLeftOut(const QList<bool> &leftOut);
    // The years left out as the worksheet reads them.
    worksheet::YearFlags yearFlags() const;
    // What the last drawing of the graph projected: the sales five years out, the EPS the
    // projection starts from and its fiscal year, and the projected EPS.
    struct Projection {
        double sales = 0;
        double lastEps = 0;
        float lastYear = 0;
        float eps = 0;
    };
    const Projection &projection() const { return m_projection; }
    void setProjection(const Projection &projection) { m_projection = projection; }
    // The preferred-procedure EPS last defined, and the fiscal year (1 to 10) it was found for.
    struct PreferredEps {
        float eps = 0;
        int year = 0;
    };
    const PreferredEps &preferredEps() const { return m_preferredEps; }
    // The quarters reported after the last fiscal year, and whether they are taken to exist.
    int extraQuarters() const { return m_extraQuarters; }
    bool quartersReported() const { return m_quartersReported; }
    void setExtraQuarters(int count);
    void setQuartersReported(bool reported);

    // --- The graph's settings and what core finds from them ---
    // The series' scale factors (0: the graph's own default) and the value axis's extra cycles.
    struct GraphScales {
        qint64 sales = 0;
        qint64 pretax = 0;
        qint64 cashFlow = 0;
        qint64 extraCycles = 0;
        bool operator==(const GraphScales &) const = default;
    };
    const GraphScales &graphScales() const { return m_graphScales; }
    void setGraphScales(const GraphScales &scales);
    // The EPS of the quarters reported after the last fiscal year, element n for n quarters.
    const std::array<double, 5> &quarterlyEps() const { return m_quarterlyEps; }
    void setQuarterlyEps(const std::array<double, 5> &eps);
    // What the graph is drawn from: the study's series, years, prices, quarters, estimates and
    // scales. A drawing adds its surface's size, colours and the fields it shows.
    semilog::PassInput graphInput() const;
    // The graph's record of the series, element k (1 to 10) fiscal year k.
    const SSGgraph &graphSeries() const;
    // The graph's EPS by year (element 0 unused), as the worksheet reads it.
    std::array<double, 11> graphEps() const;
    // The trends and projections the graph finds, computed when first asked for after a change.
    const semilog::GraphFigures &graphFigures() const;
    // Puts what the graph finds into the study, as each drawing of it does: the scale factors'
    // defaults, line 95 while it is empty, the historical growth and R^2 lines and the projection;
    // the projected EPS in use follows only through `takeNewProjection`. Not an edit: the study is
    // not marked changed.
    void takeGraphFigures();

    // --- What core computes from the study ---
    // Worksheet section 2: the management ratios, their averages, trends and sustainable growth.
    const worksheet::Section2 &section2() const;
    // The figures of sections 3 and 5 the score and the library row read: the last year's payout,
    // the projected PEG ratio and relative value, the five-year yield.
    struct Valuation {
        QString latestPayout;
        QString pegRatio;
        QString relativeValue;
        std::optional<double> fiveYearYield; // none where section 5 shows none
        bool operator==(const Valuation &) const = default;
    };
    Valuation valuation() const;
    // The score of the study as it stands.
    const score::Result &score() const;
    // Line 285 from the score, written past setLine: rating the study marks no change, so a page
    // shown writes none. No figure is computed from that line.
    void keepScoreLine();

    // --- Worksheet sections 3 to 5 ---
    // Section 3: the P/E history of the five latest years, from the lines and the years left out.
    const worksheet::PeHistory &section3() const;
    // What the user typed or chose on the Analysis page.
    const worksheet::AnalysisEntries &analysisEntries() const { return m_analysisEntries; }
    void setAnalysisEntries(const worksheet::AnalysisEntries &entries);
    // Which section-4 figures the user typed over the computed ones: they show and print red.
    struct TypedOver {
        bool highPE = false;
        bool lowPE = false;
        bool projectedEps = false;
        bool lowEps = false;
        bool operator==(const TypedOver &) const = default;
    };
    const TypedOver &typedOver() const { return m_typedOver; }
    void setTypedOver(const TypedOver &typed);
    // Whether the weighted P/E averages are in force in place of the plain ones, and the weighted
    // averages taken; an average is empty where a refill of section 3 put the plain one back.
    struct WeightedPE {
        bool inForce = false;
        QString high;
        QString low;
        bool operator==(const WeightedPE &) const = default;
    };
    const WeightedPE &weightedPE() const { return m_weightedPE; }
    void setWeightedPE(const WeightedPE &weighted);
    // The P/E values of section 3 left out of their averages (line 252): element r is the high P/E
    // of row r (fiscal year 6 + r), element 5 + r the low P/E of that row.
    std::array<bool, 10> peValuesLeftOut() const;
    void setPeValueLeftOut(int row, bool high, bool leftOut);
    // The P/E values the Analysis page marks left out. They start as the stored list; the values
    // without a meaningful figure and the years left out since are marked on top, and line 252
    // takes the marks only when a value or a year is clicked.
    bool peValueMarked(int row, bool high) const;
    void markPeValuesAsStored();
    void markNmfPeValues(const worksheet::PeHistory &history);
    void markPeYear(int year, bool leftOut);
    void flipPeValueMark(int row, bool high);
    QString peMarkList() const;
    void storePeMarks();
    // The averages of section 3's high and low P/E over the values left in, and the average P/E
    // from them; nothing to average leaves them empty.
    worksheet::PeAverage averagePE(bool high) const;
    QString averagePERatio() const;
    // The latest four quarters' EPS as the quarterly grid shows them, oldest first.
    std::array<QString, 4> latestQuarterEps() const;
    // The last fiscal year's EPS as the low EPS field shows it, "#.00"; empty without one.
    QString lastYearEps() const;
    // The data service stores the current yield as a percentage.
    bool yieldAsPercent() const { return m_yieldAsPercent; }
    void setYieldAsPercent(bool percent);
    // The zoning of the buy, hold and sell zones: "Normal" for three equal zones, otherwise a
    // quarter, a half and a quarter of the range.
    const QString &zoning() const { return m_zoning; }
    void setZoning(const QString &type);
    // The low price the zones are drawn from, as its field shows it: line 110 to one decimal, or
    // while that is empty the one typed.
    QString selectedLowPrice() const;
    // Sections 4 and 5 as the study stands.
    const worksheet::Analysis &analysis() const;
    // The zones and the figures they came from, as last worked out: without a selected low price
    // nothing is zoned anew and these stay. Before any, and without a forecast high price, the
    // worksheet's blanks.
    struct ZonesShown {
        worksheet::Zones zones;
        QString highPrice;
        QString currentPrice;
        QString lowPrice;
        // Nothing zoned yet: the prices are the form's captions, not figures.
        bool unzoned() const;
    };
    const ZonesShown &zonesShown() const;
    // The zoning line goes blank until the zones are next worked out.
    void clearZoningLine();
    // The lines sections 4 and 5 store: the forecast high and calculated low prices, the up/down
    // ratio, the current yield, the annual return and the projected P/E.
    void storeAnalysisLines(const worksheet::Analysis &a);
    // The preferred procedure from the projected sales, the shares and preferred dividend, the
    // latest tax rate in use and section 2's average pretax margin; nothing without projected sales.
    std::optional<worksheet::Preferred> preferred() const;
    // The preferred procedure worked out into the study: the EPS it defines and the fiscal year it
    // is found for, and line 140; nothing when the study lacks what it needs.
    std::optional<worksheet::Preferred> workOutPreferredEps();
    // The growth rate from where the graph's projection starts to the preferred EPS, percent, with
    // that start kept in the projection; empty when it has no meaning.
    std::optional<float> workOutPreferredRate();
    // The projected EPS in use (line 141) follows the graph's only when the graph projects another
    // figure than the one it last took: a projected EPS the user typed stays until then.
    void setProjectionTaken(const QString &projected) { m_projectionTaken = projected; }
    const QString &projectionTaken() const { return m_projectionTaken; }
    // Whether the graph projects another figure; if so the projected EPS in use (line 141) becomes it.
    bool takeNewProjection();
    // The projected EPS in use (line 141) stays until the graph projects another figure than it
    // projects now: after a load, or an EPS chosen in place of the graph's. An empty one takes the
    // graph's.
    void keepProjectedEps();
    // The projected EPS a study arrives with is in use until the graph projects another. One
    // without its EPS growth estimate brings the growth it implies (line 126); one the graph has
    // no EPS to project from is none.
    void takeStoredProjection();
    // The projected EPS emptied: no projection, nor the EPS growth estimate that would give one.
    void clearProjection();
    // Another study arrives: what the graph and the worksheet found for the one before goes, and
    // with it the Analysis page's marks and zones.
    void startStudy();

    // The figures the graph and the worksheet are worked out from that are typed, fetched or loaded
    // elsewhere than on the Graph and Analysis pages: the annual, quarterly and balance-sheet
    // figures, the price and dividend, the shares, the dates, the quarters reported since the
    // last fiscal year and the projection in use.
    QStringList worksheetInputs() const;

    // The pretax income the graph derives from net income and tax rates, into lines 41-50 (see
    // semilog::graphDataGrid), from the figures as the annual grid shows them; says so when it changed.
    void derivePretaxProfit();

    // --- The Analysis page's figures in use ---
    // Worked out here rather than in the page's fields, so the study, the page, a save and the
    // printouts read one set of figures.
    // The EPS growth estimate in use, percent, as line 126 holds it: the graph projects from it and
    // sections 4 and 5 read it, so a projected EPS typed over the graph's stays exact. Empty for none.
    QString epsGrowth() const;
    // The P/E average in use on one side: the weighted one while taken, else section 3's (the
    // average of nothing before any year is in it).
    QString computedAverage(bool high) const;
    // A section-4 figure typed over the computed one, or no longer.
    void markTypedOver(bool TypedOver::*figure, bool typed);
    // The figures the user typed or chose, as typed; sections 4 and 5 follow when next asked for.
    void enterAnalysis(const std::function<void(worksheet::AnalysisEntries &)> &change);
    // The whole work-out after a change of the study: the graph's projection in use, section 2's
    // sustainable growth, section 3 into the figures in use, the averages stored as the user's
    // own, and sections 4 and 5 into their lines.
    void workOutAnalysis();
    // From section 3 on, without the graph: what a split, a year left out or a load without a
    // last fiscal year work out.
    void workOutSections();
    // An average typed on the Analysis page: in use, and the user's own unless it is the computed one.
    void enterAverage(bool high, const QString &typed);
    // The averages' marks as the figures in use give them, once an average typed is entered.
    void markAveragesInUse();
    // Whether line 111 (`high`) or 112 holds an average of the user's own.
    bool ownAverage(bool high) const { return high ? m_ownAverages.high : m_ownAverages.low; }
    // An average of the user's own that differs from the computed one: it shows red.
    bool ownAverageDiffers(bool high) const;
    // The low price typed or chosen on the page, as its field holds it: the next work-out of
    // sections 4 and 5 zones from it, the ones after from line 110 as its field then shows it.
    void enterLowPrice(const QString &price);
    // The low price emptied: no low price, and no zones, as before one was chosen.
    void clearLowPrice();
    // The low price its field shows: as entered until sections 4 and 5 are next worked out, then
    // line 110 as `selectedLowPrice`.
    QString lowPriceShown() const { return m_lowPriceEntered ? m_analysisEntries.lowPrice : selectedLowPrice(); }
    // Sections 4 and 5 from the figures in use into their lines.
    void completeAnalysis();
    // The P/E values and years left out as the study's lines flag them, as a load takes them.
    void takeStoredPeMarks();
    // The weighted P/E averages taken in place of the plain ones, or the plain ones back.
    void takeWeightedAverages(bool weighted);

    // --- Saving ---
    // What a save stores beside the lines the work-out keeps current: the averages and projected
    // EPS in use as the Analysis page shows them, and the score. Nothing is worked out again, so a
    // save changes nothing shown.
    void storeFiguresInUse();

signals:
    void changed(study::StudyDocument::Changes what);
    // A work-out ended: sections 4 and 5 are in their lines.
    void workedOut();

private:
    // The steps of the work-out.
    // Section 2's sustainable growth into its line.
    void takeSustainableGrowth();
    // Section 3 into the figures in use: its averages (a weighted one taken is dropped), the
    // payout, the low EPS and the marks of figures without meaning.
    void takeSection3();
    // Lines 111 and 112 as the averages in use where they are the user's own: typed, or stored
    // other than the computed average as the study was opened. One equal to the computed average
    // follows the figures.
    void takeStoredAverages();
    // The averages worked out anew (a P/E value or year left out, the weighting switched) are in
    // use, whatever was typed over them before.
    void dropOwnAverages();
    void dropOwnAverage(bool high);
    // Fiscal year `year` went out of the worksheet or back in: its P/E values and both averages.
    void markYearLeftOut(int year, bool leftOut);

    void derivedStale();
    // The computed average in use when all five P/E values count shows black; any low P/E value
    // left out shows the low average red.
    void markAverages(TypedOver &typed) const;
    // The zones of the analysis as found, when it has any, as the ones shown.
    void keepZones() const;
    // An average as lines 111 and 112 store it: one of nothing stays empty.
    static QString storedAverage(const QString &shown);

    // A line changed: the study is marked changed when a user's edit changed it.
    void linesChanged(bool figuresStale);

    StudyLines m_lines;
    bool m_modified = false;
    int m_userEdits = 0;
    QString m_file;
    QByteArray m_fileDigest; // of the file's bytes when last read or written; empty when unreadable
    QString m_stockRowId;
    QString m_holdingRowId;
    bool m_openedFromLibrary = false;
    int m_projectionType = 0;
    QString m_quoteDate;
    QString m_description;
    QString m_notes;
    struct RowContents {
        QString quoteDate;
        QString description;
        QString notes;
        int projectionType = 0;
        std::optional<StudyLines> lines;
    };
    RowContents m_rowKept;
    QList<bool> m_yearsLeftOut = QList<bool>(16, false);
    Projection m_projection;
    PreferredEps m_preferredEps;
    int m_extraQuarters = 0;
    bool m_quartersReported = false;
    GraphScales m_graphScales;
    std::array<double, 5> m_quarterlyEps{};
    worksheet::AnalysisEntries m_analysisEntries;
    bool m_yieldAsPercent = false;
    QString m_projectionTaken;
    QString m_graphProjected; // the projected EPS as the graph last found it
    QString m_zoning;
    std::array<bool, 10> m_peMarks{};
    TypedOver m_typedOver;
    WeightedPE m_weightedPE;
    struct OwnAverages {
        bool high = false;
        bool low = false;
    };
    OwnAverages m_ownAverages;
    // Whether lines 111 and 112 were weighed against the computed averages since the study arrived.
    bool m_ownAveragesTaken = false;
    bool m_lowPriceEntered = false;
    // Computed when first asked for after a change.
    mutable worksheet::Section2 m_section2;
    mutable score::Result m_score;
    mutable bool m_section2Stale = true;
    mutable bool m_scoreStale = true;
    mutable SSGgraph m_graphSeries;
    mutable bool m_graphSeriesStale = true;
    mutable semilog::GraphFigures m_graphFigures;
    mutable bool m_graphFiguresStale = true;
    mutable worksheet::PeHistory m_section3;
    mutable worksheet::Analysis m_analysis;
    mutable bool m_section3Stale = true;
    mutable bool m_analysisStale = true;
    // Kept from the last analysis that had zones.
    mutable ZonesShown m_zonesShown;
};

} // namespace study

Q_DECLARE_OPERATORS_FOR_FLAGS(study::StudyDocument::Changes)
