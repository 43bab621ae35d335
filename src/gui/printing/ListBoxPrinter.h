#pragma once

#include <QHash>
#include <QString>

class FormList;
class PageSurface;
class QAbstractItemModel;

// What the list printer reads of a multi-column list.
class PrintedList {
public:
    enum class Align { Default, Centre, Right };
    virtual ~PrintedList() = default;

    virtual int columnCount() const = 0;
    virtual int rowCount() const = 0;
    virtual QString heading(int column) const = 0;
    virtual QString cell(int row, int column) const = 0;
    // The cell's tag read as true: a marked cell.
    virtual bool marked(int row, int column) const = 0;
    // The cell or its column is of the check-box kind, and whether it is ticked.
    virtual bool isCheckBox(int row, int column) const = 0;
    virtual bool ticked(int row, int column) const = 0;
    virtual Align alignment(int column) const = 0;
    virtual QString fontName() const = 0;
    // In the form's points.
    virtual double fontSize() const = 0;
    virtual QString columnWidthText() const = 0;
};

// A form's list as printed: its own texts, tags, alignments and width text.
class FormListPrint : public PrintedList {
public:
    FormListPrint(const FormList &list, const QString &fontName, double fontSize);
    int columnCount() const override;
    int rowCount() const override;
    QString heading(int column) const override;
    QString cell(int row, int column) const override;
    bool marked(int row, int column) const override;
    bool isCheckBox(int, int) const override { return false; }
    bool ticked(int, int) const override { return false; }
    Align alignment(int column) const override;
    QString fontName() const override { return m_fontName; }
    double fontSize() const override { return m_fontSize; }
    QString columnWidthText() const override;

private:
    const FormList &m_list;
    QString m_fontName;
    double m_fontSize;
};

// One of the library window's lists as printed: column 0 ticks its rows; the alignments and the
// width text are those the list is laid out with.
class TreeListPrint : public PrintedList {
public:
    TreeListPrint(const QAbstractItemModel &list, const QString &widthText, const QHash<int, Align> &alignments);
    int columnCount() const override;
    int rowCount() const override;
    QString heading(int column) const override;
    QString cell(int row, int column) const override;
    bool marked(int, int) const override { return false; }
    bool isCheckBox(int, int column) const override { return column == 0; }
    bool ticked(int row, int column) const override;
    Align alignment(int column) const override { return m_alignments.value(column, Align::Default); }
    QString fontName() const override { return QStringLiteral("Arial"); }
    double fontSize() const override { return 12; }
    QString columnWidthText() const override { return m_widthText; }

private:
    const QAbstractItemModel &m_list;
    QString m_widthText;
    QHash<int, Align> m_alignments;
};

// The list-table printer: a list as a ruled table on printer pages. Its state (positions, widths,
// headings) is shared by its two entries; one printout runs to its end before another starts.
namespace ListBoxPrinter {

// The title and the total text of a library printout; the caller sets them before it prints.
inline QString PortfolioTitle;
inline QString PortfolioTotal;

// The comparison table on one page: title, date, headings and rows first to end - 1 (a negative
// end stands for the list's last row), marked cells filled in the comparison colour.
void PrintListBox(PageSurface &surface, const PrintedList &list, int top, bool wrap, const QString &widthText,
                  int firstRow, int endRow);

// A library list over as many pages as it needs: title, count and date, headings repeated on
// every page, banded rows first to last (negative: the list's last row), the total under them.
void PrintLibraryList(PageSurface &surface, const PrintedList &list, int top, bool wrap, const QString &widthText,
                      int firstRow, int lastRow);

// Where a continuation page's heading row ends.
constexpr int kContinuationTop = 30;

} // namespace ListBoxPrinter
