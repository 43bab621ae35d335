#include "review/OpenPARdata.h"

#include "app/GuiApplication.h"
#include "dialogs/Prompts.h"
#include "library/StudyRecords.h"
#include "library_window/LibraryWindow.h"
#include "review/PARwindow.h"

#include <optional>
#include <vector>

PARwindow *OpenPARdata(LibraryWindow &library)
{
    // The stock's ID, or in the holdings list the ID of the holding's study, of each ticked row.
    const QVector<qint64> ids = library.tickedRowIds();
    // Each study becomes its row at once, from the few lines the row shows: the review keeps no
    // study's lines, and one query reads them all.
    std::vector<std::optional<review::Row>> read(size_t(ids.size()));
    library::readStudyLines(
        guiApp()->libraryDb(), ids, review::kLinesRead,
        [&read](qsizetype place, const study::StudyLines &lines) { read[size_t(place)] = review::reviewRow(lines); });
    QVector<review::Row> rows;
    rows.reserve(ids.size());
    for (std::optional<review::Row> &row : read) {
        if (row)
            rows.append(std::move(*row));
        else
            prompts().message(&library, QStringLiteral("SSG data file not found in the Stock Library. You may need "
                                                       "to fetch the data again"));
    }
    auto *window = new PARwindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Portfolio Analysis Review"));
    window->show();
    window->FillTable(std::move(rows));
    return window;
}
