/*
 * Checks that a printer set-up survives the trip through text, that printPages reports how its
 * dialog and output turned out, and that a page surface wraps text at words. The printing tests
 * queue an answer in ScriptedPrompts before calling printPages, then look at the return value, the
 * caller's settings text, the messages and the recorded pages. The cancelled case queues nothing.
 */
#include "dialogs/Printing.h"
#include "ScriptedPrompts.h"
#include "TempHome.h"
#include "printing/PageSurface.h"
#include "printing/PrinterSetup.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// The four margins differ so that a mixed-up side would show. Left and right take 10 + 30 = 40
// points off the 792 of a landscape letter page, top and bottom 20 + 40 = 60 off its 612, which
// leaves 752 by 552.
PrinterSetup landscapeLetter()
{
    PrinterSetup setup;
    setup.printerName = QStringLiteral("Office Printer");
    setup.layout.setOrientation(QPageLayout::Landscape);
    setup.layout.setMargins(QMarginsF(10, 20, 30, 40));
    return setup;
}

TEST(PrinterSetupTest, TextKeepsPrinterPageOrientationAndMargins)
{
    const PrinterSetup read = PrinterSetup::fromText(landscapeLetter().toText());
    EXPECT_EQ(read.printerName, QStringLiteral("Office Printer"));
    EXPECT_EQ(read.layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(read.layout.pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(read.layout.margins(QPageLayout::Point), QMarginsF(10, 20, 30, 40));
    EXPECT_EQ(read.layout.paintRect(QPageLayout::Point).size(), QSizeF(792 - 40, 612 - 60));
}

TEST(PrinterSetupTest, DamagedTextKeepsDefaults)
{
    // Three kinds of damage: no text at all, a text without keys, and keys whose values are
    // malformed, too few or absent.
    for (const QString &text :
         {QString(), QStringLiteral("garbage"), QStringLiteral("size=x y\nmargins=1 2\norientation=")}) {
        const PrinterSetup read = PrinterSetup::fromText(text);
        EXPECT_EQ(read.layout.pageSize().id(), QPageSize::Letter) << text.toStdString();
        EXPECT_EQ(read.layout.orientation(), QPageLayout::Portrait) << text.toStdString();
    }
}

// Callers pass it through std::ref, so the count lands in the test's own object and not in a copy.
// The one nextPage call gives the two pages the first test expects.
struct Drawn {
    int calls = 0;
    void operator()(PageSurface &page)
    {
        ++calls;
        page.textSize = 10;
        page.drawText(QStringLiteral("Stock Comparison"), 12, 40);
        page.nextPage();
        page.drawLine(12, 94, page.width() - 5, 94);
    }
};

TEST(PrintPagesTest, FirstPrintStoresTheSetUpItStartedFrom)
{
    ScriptedPrompts answers;
    answers.printTo.enqueue(QString());
    QString settings;
    Drawn drawn;
    EXPECT_TRUE(printPages(nullptr, settings, std::ref(drawn)));
    EXPECT_FALSE(settings.isEmpty());
    ASSERT_EQ(answers.printSettings.size(), 1);
    EXPECT_EQ(answers.printSettings.first(), settings);
    ASSERT_EQ(answers.recordings.size(), 1);
    EXPECT_EQ(answers.recordings.first()->pages, 2);
    EXPECT_EQ(answers.recordings.first()->find(QStringLiteral("Stock Comparison"))->y, 40);
}

TEST(PrintPagesTest, CancelledDialogDrawsAndSaysNothing)
{
    ScriptedPrompts answers;
    QString settings = landscapeLetter().toText();
    Drawn drawn;
    EXPECT_FALSE(printPages(nullptr, settings, std::ref(drawn)));
    EXPECT_EQ(drawn.calls, 0);
    EXPECT_TRUE(answers.messages.isEmpty());
    EXPECT_EQ(settings, landscapeLetter().toText());
}

TEST(PrintPagesTest, PdfPageHasTheSetUpsPrintableSizeInPoints)
{
    TempHome home;
    ScriptedPrompts answers;
    const QString path = home.path() + QStringLiteral("/pages.pdf");
    answers.printTo.enqueue(path);
    QString settings = landscapeLetter().toText();
    double width = 0;
    double height = 0;
    EXPECT_TRUE(printPages(nullptr, settings, [&](PageSurface &page) {
        width = page.width();
        height = page.height();
        page.drawText(QStringLiteral("PAR"), 12, 40);
    }));
    // Half a point of tolerance leaves room for rounding.
    EXPECT_NEAR(width, 752, 0.5);
    EXPECT_NEAR(height, 552, 0.5);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

TEST(PrintPagesTest, UnwritableOutputIsReported)
{
    ScriptedPrompts answers;
    answers.printTo.enqueue(QStringLiteral("/nonexistent-folder/pages.pdf"));
    QString settings;
    Drawn drawn;
    EXPECT_FALSE(printPages(nullptr, settings, std::ref(drawn)));
    // The failure has to be noticed before the drawing function runs, so no part of a job is
    // drawn.
    EXPECT_EQ(drawn.calls, 0);
    EXPECT_EQ(answers.messages, QStringList{QStringLiteral("The printer could not print these pages.")});
}

TEST(PageSurfaceTest, WrapsAtWordsWithinTheWidth)
{
    RecordingSurface page;
    page.textFont = QStringLiteral("Arial");
    page.textSize = 10;
    const QString text = QStringLiteral("Gray Entries Indicate Incomplete Analysis");
    // The limit is the measured width of the first three words plus one, so the break must fall
    // before "Incomplete" whatever the font's metrics are.
    const QStringList lines = page.wrapLines(text, page.textWidth(QStringLiteral("Gray Entries Indicate")) + 1);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Gray Entries Indicate"), QStringLiteral("Incomplete Analysis")}));
    const double regular = page.textWidth(text);
    page.bold = true;
    EXPECT_GT(page.textWidth(text), regular);
}

} // namespace
