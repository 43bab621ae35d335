/*
 * Shows a portfolio review of generated studies and saves it as it opens, then enlarged after
 * ColumnKey is pressed, and last as a printed PDF.
 */
#include "AppState.h"
#include "PortfolioReviews.h"
#include "Screenshots.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

// The window and a 27-study printout.
TEST(PortfolioReviewScreenshots, WindowAndPrintout)
{
    FreshApp app;
    const QString folder = screenshotFolder();
    QDir().mkpath(folder);
    QVector<review::Row> rows = rowsOfStudies(27);
    study::StudyLines longName = reviewStudy(4);
    longName[236] = QStringLiteral("Fictional Consolidated Widget Holdings");
    // Swaps in a row with a long company name, to show how the name column copes with it.
    rows[4] = review::reviewRow(longName);
    auto review = shownReview(rows);
    clickRow(*review, 2);
    EXPECT_TRUE(review->grab().save(folder + QStringLiteral("/portfolio-review.png")));
    pressToolbar(*review, "ColumnKey");
    review->resize(review->size() + QSize(300, 330));
    QApplication::processEvents();
    EXPECT_TRUE(review->grab().save(folder + QStringLiteral("/portfolio-review-key-large.png")));
    // The path has to be queued before Print is pressed, as the test prompts answer from this
    // queue.
    app.prompts.printTo.enqueue(folder + QStringLiteral("/portfolio-review.pdf"));
    pressToolbar(*review, "Print");
}
