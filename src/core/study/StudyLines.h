#pragma once

#include <QString>

#include <array>

namespace study {

// Line numbers of the study text. A name that covers several lines is its first line: line k
// (from 1) of a block is Name + k - 1. Ten-year blocks run oldest year first, their tenth line
// being LastFiscalYear; eight-quarter blocks run oldest first, their eighth line the latest
// quarter (ending on QuarterEndDate); the older-quarter blocks hold quarters 20 to 9 back.
// Provider lines are carried as a data service sends them; spare lines are read and written
// back untouched.
namespace line {

constexpr int AnnualHighPrice = 1;     // 10 years: high share price
constexpr int AnnualLowPrice = 11;     // 10 years: low share price
constexpr int AnnualSales = 21;        // 10 years: sales, $ millions; "NA" flags a year
constexpr int AnnualTaxRate = 31;      // 10 years: income tax rate, percent
constexpr int AnnualPretaxProfit = 41; // 10 years: net profit / (1 - tax rate / 100), $ millions
constexpr int AnnualNetProfit = 51;    // 10 years: net profit, $ millions; "NA" flags a year
constexpr int AnnualBookValue = 61;    // 10 years: book value per share
constexpr int AnnualEPS = 71;          // 10 years: earnings per share; "NA" flags a year
constexpr int AnnualDividend = 81;     // 10 years: dividend per share
constexpr int CurrentPrice = 91;
constexpr int ProjectedPERatio = 92;
constexpr int CurrentDividend = 93;  // annual dividend per share
constexpr int LastFiscalYear = 94;   // four digits
constexpr int LastEPSYearIndex = 95; // -1 to 9
constexpr int FiftyTwoWeekHigh = 96;
constexpr int FiftyTwoWeekLow = 97;
constexpr int CommonSharesIssued = 98;         // millions
constexpr int CommonSharesAuthorized = 99;     // millions
constexpr int PreferredSharesIssued = 100;     // millions
constexpr int PreferredSharesAuthorized = 101; // millions
constexpr int Debt = 102;                      // $ millions
constexpr int PotentialDilution = 103;         // shares in millions
constexpr int ProviderLines104To105 = 104;
constexpr int SplitScaledLines106To107 = 106; // per-share values only a stock split touches
constexpr int ProviderLine108 = 108;
constexpr int SplitScaledLine109 = 109;
constexpr int SelectedLowPrice = 110; // low price of the buy/hold/sell zones
constexpr int AverageHighPE = 111;
constexpr int AverageLowPE = 112;
constexpr int SpareLine113 = 113;
constexpr int YearExcludedFlag = 114; // 10 years: "1" = year left out
constexpr int LowEPS = 124;
constexpr int QuarterEPSChange = 125;     // percent, or "NMF", "NMF (P)", "NMF (L)"
constexpr int EstimatedEPSGrowth = 126;   // fraction
constexpr int QuarterSalesChange = 127;   // percent, or "NMF"
constexpr int EstimatedSalesGrowth = 128; // fraction
constexpr int ProviderLines129To130 = 129;
constexpr int HistoricalEPSGrowth = 131; // percent
constexpr int AveragePERatio = 132;
constexpr int UpDownRatio = 133; // or "99.9+"
constexpr int ProviderLines134To136 = 134;
constexpr int PreferredDividend = 137;
constexpr int ProviderLines138To139 = 138;
constexpr int PreferredProcedureEPS = 140;
constexpr int ProjectedEPS = 141; // five years out
constexpr int ProviderLine142 = 142;
constexpr int HistoricalSalesGrowth = 143; // percent
constexpr int ProviderLine144 = 144;
constexpr int CalculatedLowPrice = 145;
constexpr int ProviderLines146To147 = 146;
constexpr int AveragePayout = 148; // percent
constexpr int ProviderLine149 = 149;
constexpr int ProjectedEPSShown = 150; // the projected-EPS field's text
constexpr int ProjectedHighPrice = 151;
constexpr int PositionCurrent = 152;         // 6 items: cash, receivables, inventories,
                                             // current assets, short-term debt, current liabilities
constexpr int PositionYearAgo = 158;         // the same 6 items a year ago
constexpr int TotalCapitalization = 164;     // $ millions
constexpr int AnnualLongTermDebt = 165;      // 10 years, $ millions
constexpr int AnnualSharesOutstanding = 175; // 10 years, millions
constexpr int AnnualCashFlow = 185;          // 10 years: cash flow per share
constexpr int TotalAssets = 195;             // with "," thousands separators
constexpr int InterestCoverage = 196;        // with "," thousands separators
constexpr int ProjectedAnnualReturn = 197;   // percent
constexpr int SpareLines198To201 = 198;
constexpr int QuarterSales = 202;        // 8 quarters, $ millions
constexpr int QuarterEPS = 210;          // 8 quarters
constexpr int QuarterDividend = 218;     // 8 quarters, per share
constexpr int InsiderOwnership = 226;    // percent
constexpr int InstitutionalShares = 227; // thousands
constexpr int ProviderLine228 = 228;
constexpr int AnalystEPSGrowth = 229; // fraction
constexpr int ProviderLines230To231 = 230;
constexpr int FiscalYearEnd = 232;     // m/d/yyyy, a month number or a month name
constexpr int SustainableGrowth = 233; // fraction
constexpr int ProviderLines234To235 = 234;
constexpr int StudyCompanyName = 236;
constexpr int TickerSymbol = 237; // optionally with an exchange prefix, as in "AU:"
constexpr int ExchangeCode = 238;
constexpr int DataSourceCode = 239;
constexpr int DataDate = 240; // m/d/yyyy
constexpr int ProviderLine241 = 241;
constexpr int PreparedBy = 242;
constexpr int VersionStamp = 243; // "MRV 4.5.7"
constexpr int StudyIndustry = 244;
constexpr int SpareLines245To249 = 245;
constexpr int PreferredGrowthRate = 250; // fraction
constexpr int StudyNotes = 251;
constexpr int PEExclusionList = 252; // ten items "1," or "0,"
constexpr int SpareLines253To254 = 253;
constexpr int QuarterEndDate = 255; // m/d/yyyy, two-digit years occur
constexpr int SpareLines256To269 = 256;
constexpr int QuarterlyProjectionMonth = 270;
constexpr int ProviderLine271 = 271;
constexpr int SpareLines272To277 = 272;
constexpr int ProviderLine278 = 278;
constexpr int SICCode = 279;
constexpr int StrengthRating = 280;
constexpr int ProviderLines281To282 = 281;
constexpr int SpareLines283To284 = 283;
constexpr int TotalScore = 285;
constexpr int Beta = 286;
constexpr int SpareLines287To314 = 287;
constexpr int QuarterPretaxProfit = 315; // 8 quarters, $ millions
constexpr int ProviderLines323To331 = 323;
constexpr int SpareLines332To353 = 332;
constexpr int CurrentYield = 354; // fraction
constexpr int ProviderLines355To356 = 355;
constexpr int EPSGrowthRSquared = 357;
constexpr int ProviderLine358 = 358;
constexpr int SpareLines359To364 = 359;
constexpr int SalesGrowthRSquared = 365;
constexpr int SpareLines366To400 = 366;
constexpr int StudySector = 401;
constexpr int OlderQuarterSales = 402;        // 12 quarters, 20 to 9 back
constexpr int OlderQuarterEPS = 414;          // 12 quarters, 20 to 9 back
constexpr int OlderQuarterPretaxProfit = 426; // 12 quarters, 20 to 9 back
constexpr int ProviderLines438To477 = 438;
constexpr int MonthlyClosePrice = 478; // 60 months, oldest first; 537 the latest
constexpr int SpareLine538 = 538;      // array element past the text, never written

} // namespace line

constexpr int kYears = 10;
constexpr int kQuarters = 8;
constexpr int kOlderQuarters = 12;
constexpr int kMonths = 60;
constexpr int kPositionItems = 6;

// Lines written to a study text; element 538 only catches a 538th line when one is read.
constexpr int kLineCount = 537;
constexpr int kLastElement = 538;

// A study as its line array: element n is line n. Element 0 is never used.
class StudyLines {
public:
    QString &operator[](int n)
    {
        Q_ASSERT(n >= 0 && n <= kLastElement);
        return m_lines[size_t(n)];
    }
    const QString &operator[](int n) const
    {
        Q_ASSERT(n >= 0 && n <= kLastElement);
        return m_lines[size_t(n)];
    }

    // Every element empty, as before a new study is read in.
    void clear() { m_lines.fill(QString()); }

    bool operator==(const StudyLines &other) const = default;

private:
    std::array<QString, kLastElement + 1> m_lines;
};

} // namespace study
