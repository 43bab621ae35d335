/*
 * Holds the rows of two menu bars as constant data and hands each set out as one shared MenuTable.
 * The rows are in building order, so a row's parent has to stand above it. Commands found in both
 * bars, such as FileClose, carry the same name in each, so a handler that matches by name can
 * answer either bar even though the menus around the command are named differently. A new command
 * starts as a row here, and what it does is decided by the handlers that match its name.
 */
#include "menus/MenuTables.h"

namespace menus {

namespace {

// Values for the autoEnabled column. An Auto item is enabled again at the start of each enabling
// pass, so FileClose can be chosen unless the application's or the window's pass turns it off.
constexpr bool Auto = true;
// A NotAuto item goes back to disabled at the start of each enabling pass, so FileNew stays grey
// until a pass calls enable() with its name. A new NotAuto row therefore needs a matching enable()
// call in one of the passes before it can be chosen.
constexpr bool NotAuto = false;

// Ctrl+I belongs to "Import .ssg" alone: a second item with the same shortcut would make Qt
// treat the key as ambiguous and carry out neither.
constexpr MenuItemRow kMenu[] = {
    {"Filemenu", "&File", "", "", NotAuto},
    {"FileAboutMerivane", "About MRV", "", "Filemenu", Auto, Role::About},
    {"UntitledSeparator3", "-", "", "Filemenu", Auto},
    {"FileNew", "New Analysis", "Ctrl+N", "Filemenu", NotAuto},
    {"NewPortfolio", "New Portfolio", "", "Filemenu", Auto},
    {"FileImportSSG", "Open...", "Ctrl+O", "Filemenu", NotAuto},
    {"UntitledSeparator4", "-", "", "Filemenu", Auto},
    {"FileClose", "Close", "Ctrl+W", "Filemenu", Auto},
    {"SaveToLibrary", "Save to Library", "Ctrl+S", "Filemenu", NotAuto},
    {"UntitledSeparator5", "-", "", "Filemenu", Auto},
    {"ImportSSG", "Import .ssg", "Ctrl+I", "Filemenu", Auto},
    {"FileExportSSG", "Export .ssg", "Ctrl+E", "Filemenu", NotAuto},
    {"FileSaveAs", "Export As...", "", "Filemenu", NotAuto},
    {"UntitledSeparator7", "-", "", "Filemenu", Auto},
    {"FileImportDatabase", "Import Database...", "", "Filemenu", Auto},
    {"FileExportDatabase", "Export Database...", "", "Filemenu", Auto},
    {"UntitledSeparator6", "-", "", "Filemenu", Auto},
    {"FilePageSetup", "Page Setup...", "", "Filemenu", Auto},
    {"FilePrintPage", "Print", "Ctrl+P", "Filemenu", Auto},
    {"FilePrintBoth", "Print Both", "Ctrl+B", "Filemenu", NotAuto},
    {"FileQuit", "&Quit", "Ctrl+Q", "Filemenu", Auto, Role::Quit},
    {"UntitledMenu16", "", "", "Filemenu", Auto},

    {"EditMenu", "&Edit", "", "", NotAuto},
    {"EditUndo", "Undo", "Ctrl+Z", "EditMenu", NotAuto},
    {"UntitledMenu1", "-", "", "EditMenu", NotAuto},
    {"EditCut", "Cut", "Ctrl+X", "EditMenu", Auto},
    {"EditCopy", "Copy", "Ctrl+C", "EditMenu", Auto},
    {"EditPaste", "Paste", "Ctrl+V", "EditMenu", Auto},
    {"EditClear", "Clear", "", "EditMenu", NotAuto},
    {"Preferences", "&MRV Preferences...", "Ctrl+,", "EditMenu", Auto, Role::Preferences},
    {"UntitledSeparator8", "-", "", "EditMenu", Auto},
    {"EditReorder", "Reorder Portfolios", "", "EditMenu", Auto},
    {"UntitledMenu14", "", "", "EditMenu", NotAuto},

    {"DataMenu", "&Data", "", "", Auto},
    {"DataAdd1Quarter", "Add 1 Quarter", "", "DataMenu", NotAuto},
    {"DataAdd1Year", "Add 1 Year", "", "DataMenu", NotAuto},
    {"UntitledSeparator1", "-", "", "DataMenu", Auto},
    {"DataUndoAdd1Qtr", "Undo Add 1 Qtr", "", "DataMenu", NotAuto},
    {"DataUndoAdd1Yr", "Undo Add 1 Yr", "", "DataMenu", NotAuto},
    {"UntitledSeparator2", "-", "", "DataMenu", Auto},
    {"DataStockSplit", "Stock Split", "", "DataMenu", NotAuto},
    {"HelpStockQuote", "Stock Quotes", "", "DataMenu", Auto},
    {"UntitledMenu12", "", "", "DataMenu", Auto},

    {"ViewMenu", "&Graph", "", "", NotAuto},
    {"ViewExpandChart", "Expand Graph", "Ctrl++", "ViewMenu", NotAuto},
    {"ViewContractChart", "Contract Graph", "Ctrl+-", "ViewMenu", NotAuto},
    {"UntitledSeparator", "-", "", "ViewMenu", Auto},
    {"ViewScalePretaxUp", "Scale Pretax Inc Up", "", "ViewMenu", NotAuto},
    {"ViewScalePretaxDown", "Scale Pretax Inc Down", "", "ViewMenu", NotAuto},
    {"ViewScaleSalesUp", "Scale Sales Up", "", "ViewMenu", NotAuto},
    {"ViewScaleSalesDown", "Scale Sales Down", "", "ViewMenu", NotAuto},
    {"ViewScaleCashFlowUp", "Scale Cash Flow Up", "", "ViewMenu", NotAuto},
    {"ViewScaleCashFlowDown", "Scale Cash Flow Down", "", "ViewMenu", NotAuto},
    {"UntitledSeparator0", "-", "", "ViewMenu", Auto},
    {"ProjectionEPS", "Proj From Last EPS", "", "ViewMenu", NotAuto},
    {"ProjectionQTR", "Proj From QTR Data", "", "ViewMenu", NotAuto},
    {"ProjectionTrend", "Proj From Trend Line", "", "ViewMenu", NotAuto},
    {"UntitledMenu10", "", "", "ViewMenu", Auto},

    {"AnalysisMenu", "&Analysis", "", "", Auto},
    {"DataZoning", "Use 25/50/25 Zoning", "", "AnalysisMenu", NotAuto},
    {"WeightedEPS", "Weighted Average EPS", "", "AnalysisMenu", NotAuto},

    {"HelpMenu", "&Help", "", "", Auto},
    {"HelpMRVHelp", "Merivane Help", "Ctrl+?", "HelpMenu", Auto, Role::None, QKeySequence::HelpContents},
    {"HelpQuolmWebsite", "Quolm Software Website", "", "HelpMenu", Auto},
    {"HelpEmailQuolmSoftware", "Email Quolm Software", "", "HelpMenu", Auto},
    {"HelpCheckforUpdates", "Check for Updates", "", "HelpMenu", Auto},
};

// Some menus have other names here than in kMenu: File is UntitledMenu2 and Edit is UntitledMenu0,
// so looking up "Filemenu" or "EditMenu" on this bar gives nullptr, while EditCopy is found on
// both. A row's caption, not its name, decides what it becomes: UntitledMenu1 is a separator
// because its caption is "-". Placeholders can hang from an item, as UntitledMenu13 does from
// FileAboutMerivane, or stand at the top level, as UntitledMenu3 does. The HelpMRVHelp row has to
// spell out Role::None, since the standard key after it is set by position.
constexpr MenuItemRow kMenuPAR[] = {
    {"UntitledMenu3", "", "", "", NotAuto},

    {"UntitledMenu2", "&File", "", "", NotAuto},
    {"FileAboutMerivane", "About MRV", "", "UntitledMenu2", Auto, Role::About},
    {"UntitledMenu13", "", "", "FileAboutMerivane", Auto},
    {"UntitledSeparator3", "-", "", "UntitledMenu2", Auto},
    {"FileClose", "Close", "Ctrl+W", "UntitledMenu2", Auto},
    {"UntitledSeparator5", "-", "", "UntitledMenu2", Auto},
    {"FilePageSetup", "Page Setup...", "", "UntitledMenu2", Auto},
    {"FilePrintPage", "Print", "Ctrl+P", "UntitledMenu2", Auto},
    {"FileQuit", "&Quit", "Ctrl+Q", "UntitledMenu2", Auto, Role::Quit},
    {"UntitledMenu12", "", "", "FileQuit", Auto},
    {"UntitledMenu11", "", "", "UntitledMenu2", Auto},

    {"UntitledMenu0", "&Edit", "", "", NotAuto},
    {"EditUndo", "Undo", "Ctrl+Z", "UntitledMenu0", NotAuto},
    {"UntitledMenu1", "-", "", "UntitledMenu0", NotAuto},
    {"EditCut", "Cut", "Ctrl+X", "UntitledMenu0", Auto},
    {"EditCopy", "Copy", "Ctrl+C", "UntitledMenu0", Auto},
    {"EditPaste", "Paste", "Ctrl+V", "UntitledMenu0", Auto},
    {"EditClear", "Clear", "", "UntitledMenu0", NotAuto},
    {"Preferences", "&MRV Preferences...", "Ctrl+,", "UntitledMenu0", Auto, Role::Preferences},
    {"UntitledMenu10", "", "", "Preferences", Auto},
    {"UntitledMenu9", "", "", "UntitledMenu0", NotAuto},

    {"ViewMenu", "&View", "", "", Auto},
    {"ViewShowKey", "Show Column Key", "Ctrl+K", "ViewMenu", NotAuto},
    {"UntitledMenu8", "", "", "ViewMenu", Auto},

    {"WindowMenu", "&Window", "", "", Auto},
    {"UntitledMenu7", "", "", "WindowMenu", Auto},

    {"HelpMenu", "&Help", "", "", Auto},
    {"HelpMRVHelp", "Merivane Help", "Ctrl+?", "HelpMenu", Auto, Role::None, QKeySequence::HelpContents},
    {"HelpQuolmWebsite", "Quolm Software Website", "", "HelpMenu", Auto},
    {"HelpEmailQuolmSoftware", "Email Quolm Software", "", "HelpMenu", Auto},
    {"HelpCheckforUpdates", "Check for Updates", "", "HelpMenu", Auto},
    {"UntitledMenu6", "", "", "HelpMenu", Auto},
    {"UntitledMenu5", "", "", "HelpMenu", Auto},

    {"UntitledMenu4", "", "", "", NotAuto},
};

} // namespace

// The same object comes back on each call. MenuBar keeps the table by reference, so the table has
// to outlive every bar built from it, which a local static does until the program ends.
const MenuTable &Menu()
{
    // The span only points at kMenu and takes its length from the array, so added rows are picked
    // up without a count to update. The array has static storage, so the span stays valid.
    static const MenuTable table{"Menu", kMenu};
    return table;
}

// Works as Menu() does, over the other row set; the two tables share no rows, so a change to a
// common command such as Preferences has to be made in both.
const MenuTable &MenuPAR()
{
    static const MenuTable table{"MenuPAR", kMenuPAR};
    return table;
}

} // namespace menus
