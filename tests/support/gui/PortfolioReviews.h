#pragma once

#include "Controls.h"
#include "TempHome.h"
#include "menus/Toolbar.h"
#include "review/PARwindow.h"
#include "review/ReviewTable.h"
#include "study/StudyText.h"

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

// Fictional studies for the portfolio review (the sample grower under other names, its figures
// varied) and the review window driven as the user drives it.

inline const char *const CompanyNames[] = {
    "Northwind Instruments Inc",
    "Blue Ridge Materials Corp",
    "Kestrel Software Ltd",
    "Harbor Point Foods",
    "Copperfield Rail Systems",
    "Alder Creek Water Utilities Co",
    "Meridian Optics",
    "Sable Bay Shipping",
    "Quillon Medical Devices",
    "Tamarack Paper Products",
    "Ostrander Brewing",
    "Pellham Tools",
    "Vantor Aerospace Holdings Group",
    "Wexley Insurance",
    "Brightwater Semiconductors",
};

inline QString sampleText(const char *name)
{
    return QString::fromUtf8(readFile(QStringLiteral(MERIVANE_TEST_DATA "/") + QLatin1String(name)));
}

// The i-th fictional study: analysed (an up/down ratio) unless every seventh, its figures varied.
inline study::StudyLines reviewStudy(int i)
{
    study::StudyLines lines;
    study::splitText(sampleText("steady-grower.ssg"), lines);
    const auto set = [&lines](int n, double value) { lines[n] = QString::number(value, 'f', 2); };
    lines[study::line::StudyCompanyName] = QString::fromLatin1(CompanyNames[i % std::size(CompanyNames)]);
    if (i >= int(std::size(CompanyNames)))
        lines[study::line::StudyCompanyName] += QStringLiteral(" %1").arg(i);
    set(91, 20 + 7 * (i % 9));
    set(92, 12 + i % 11);
    set(93, i % 4 == 0 ? 0 : 0.4 + 0.1 * (i % 5));
    set(110, 10 + i % 9);
    set(111, 22 + i % 6);
    set(112, 11 + i % 5);
    lines[126] = QString::number(0.06 + 0.01 * (i % 10), 'f', 4);
    set(132, 15 + i % 6);
    if (i % 7 == 6)
        lines[133].clear();
    else
        set(133, 1.5 + 0.3 * (i % 8));
    set(151, 60 + 3 * (i % 13));
    set(197, 9 + 1.5 * (i % 8));
    set(217, 1.0 + 0.04 * (i % 6));
    set(209, 1250 + 20 * (i % 5));
    set(322, 140 + 6 * (i % 7));
    return lines;
}

inline QVector<review::Row> rowsOfStudies(int count)
{
    QVector<review::Row> rows;
    for (int i = 0; i < count; ++i)
        rows.append(review::reviewRow(reviewStudy(i)));
    return rows;
}

// The review's table of studies.
template <class Window>
QTableView *reviewTable(const Window &review)
{
    return control<QTableView>(review, "lbPAR");
}

inline void clickRow(PARwindow &review, int row)
{
    const QRect cell = reviewTable(review)->visualRect(reviewTable(review)->model()->index(row, review::Name));
    QTest::mouseClick(reviewTable(review)->viewport(), Qt::LeftButton, {}, cell.center());
}

inline void pressToolbar(PARwindow &review, const char *name)
{
    QWidget *button = review.PARtoolbar1->widgetForAction(review.PARtoolbar1->item(QLatin1String(name)));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// A review shown at the design size with the given rows, as the library window opens one.
inline std::unique_ptr<PARwindow> shownReview(QVector<review::Row> rows)
{
    auto review = std::make_unique<PARwindow>();
    review->show();
    review->FillTable(std::move(rows));
    QApplication::processEvents();
    return review;
}
