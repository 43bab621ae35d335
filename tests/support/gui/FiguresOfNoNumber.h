#pragma once

#include "Controls.h"
#include "StudyFixtures.h"
#include "study/StudyLines.h"
#include "study_window/ssWindow.h"

#include <QLabel>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

// Figures of the steady grower's study (years 2014 to 2023) that write no finite number, as a data
// service, a study folder or a file may hold them, and what the study shows without them: the
// growth its real figures give on the Graph page, and the points the score gives that growth.
struct FiguresOfNoNumber {
    struct Figure {
        int line;
        QString text;
        const char *name; // as a message names it
    };
    const char *what;
    std::vector<Figure> figures;
    const char *growthLabel; // the Graph page's label of the growth they would move
    QString growth;
    int scoreRow; // the score's row of that growth
    int points;
};

inline const std::vector<FiguresOfNoNumber> &figuresOfNoNumber()
{
    namespace line = study::line;
    const QString pastTheRange = QLatin1Char('1') + QString(401, QLatin1Char('0'));
    static const std::vector<FiguresOfNoNumber> cases = {
        {"EPS",
         {{line::AnnualEPS, QStringLiteral("inf"), "the EPS of 2014"},
          {line::AnnualEPS + 1, pastTheRange, "the EPS of 2015"},
          {line::AnnualEPS + 2, QStringLiteral("1e999"), "the EPS of 2016"}},
         "HistoricalEPS",
         QStringLiteral("(3) Historical EPS Growth = 11.98%"),
         3,
         2},
        {"sales",
         {{line::AnnualSales, QStringLiteral("1e999"), "the sales of 2014"},
          {line::AnnualSales + 1, QStringLiteral("inf"), "the sales of 2015"},
          {line::AnnualSales + 2, pastTheRange, "the sales of 2016"}},
         "HistoricalSales",
         QStringLiteral("(1) Historical Sales Growth = 9.00%"),
         1,
         1},
        {"book value",
         {{line::AnnualBookValue, QStringLiteral("nan"), "the book value per share of 2014"}},
         "HistoricalEPS",
         QStringLiteral("(3) Historical EPS Growth = 11.98%"),
         3,
         2},
    };
    return cases;
}

// The case's figures as a message lists them, each with the text it held (its first 39
// characters), and with the study's ticker where one is given.
inline QString named(const FiguresOfNoNumber &c, const QString &ticker = {})
{
    QStringList named;
    for (const FiguresOfNoNumber::Figure &f : c.figures) {
        const QString shown = f.text.size() > 40 ? f.text.left(39) + QStringLiteral("…") : f.text;
        named.append(QLatin1String(f.name) + (ticker.isEmpty() ? QString() : QStringLiteral(" of ") + ticker) +
                     QStringLiteral(" (\"") + shown + QStringLiteral("\")"));
    }
    return named.join(QStringLiteral(", "));
}

// The study's text with the case's figures in place of its own.
inline QString withFiguresOf(const QString &text, const FiguresOfNoNumber &c)
{
    return editedStudy(text, [&c](study::StudyLines &lines) {
        for (const FiguresOfNoNumber::Figure &f : c.figures)
            lines[f.line] = f.text;
    });
}

// The study's text with the case's lines empty: what is taken of it.
inline QString withoutFiguresOf(const QString &text, const FiguresOfNoNumber &c)
{
    return editedStudy(text, [&c](study::StudyLines &lines) {
        for (const FiguresOfNoNumber::Figure &f : c.figures)
            lines[f.line].clear();
    });
}

// A window showing the case's study reads each of its lines as no figure: the growth and the
// score are those of the real figures.
inline void expectNoFiguresShown(const ssWindow &w, const FiguresOfNoNumber &c)
{
    for (const FiguresOfNoNumber::Figure &f : c.figures)
        EXPECT_EQ(w.studyLines()[f.line], QString()) << c.what << ", line " << f.line;
    EXPECT_EQ(control<QLabel>(w, c.growthLabel)->text(), c.growth) << c.what;
    EXPECT_EQ(w.document().score().bands[size_t(c.scoreRow)].points, c.points) << c.what;
}
