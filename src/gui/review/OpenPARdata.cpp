#include "review/OpenPARdata.h"

#include "app/GuiApplication.h"
#include "dialogs/Prompts.h"
#include "library/StudyRecords.h"
#include "review/PARwindow.h"

#include <vector>

PARwindow *OpenPARdata(QWidget *parent, const QVector<qint64> &ids)
{
    // Each study becomes its row at once, in its place, from the few lines the row shows: the review
    // keeps no study's lines, and one query reads them all.
    QVector<review::Row> rows(ids.size());
    std::vector<bool> read(size_t(ids.size()));
    library::readStudyLines(guiApp()->libraryDb(), ids, review::kLinesRead,
                            [&rows, &read](qsizetype place, const study::LineViews &lines) {
                                rows[place] = review::reviewRow(lines);
                                read[size_t(place)] = true;
                            });
    qsizetype kept = 0;
    for (qsizetype place = 0; place < rows.size(); ++place) {
        if (!read[size_t(place)]) {
            prompts().message(parent, QStringLiteral("SSG data file not found in the Stock Library. You may need "
                                                     "to fetch the data again"));
            continue;
        }
        if (kept != place)
            rows[kept] = std::move(rows[place]);
        ++kept;
    }
    rows.resize(kept);
    auto *window = new PARwindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Portfolio Analysis Review"));
    window->show();
    window->FillTable(std::move(rows));
    return window;
}
