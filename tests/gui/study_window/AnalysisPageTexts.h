#pragma once

#include "Controls.h"
#include "graph/SemiLogDrawing.h"
#include "study_window/ssWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

constexpr int kAnalysisPage = 2;

// Every text the Analysis page shows: its fields, labels and the cells and headings of its grids.
inline QStringList sectionsShown(ssWindow &w)
{
    QStringList shown;
    QWidget *page = control<TabPanel>(w, "TabPanel1")->widget(kAnalysisPage);
    for (QWidget *control : page->findChildren<QWidget *>()) {
        const QString name = control->objectName();
        if (auto *label = qobject_cast<QLabel *>(control))
            shown.append(name + u'=' + label->text());
        else if (auto *field = qobject_cast<QLineEdit *>(control); field && !name.startsWith(u"qt_"))
            shown.append(name + u'=' + field->text());
        else if (auto *list = qobject_cast<FormList *>(control)) {
            for (int c = 0; c < list->columnCount(); ++c) {
                if (const QTableWidgetItem *heading = list->horizontalHeaderItem(c))
                    shown.append(name + QStringLiteral("[heading %1]=").arg(c) + heading->text());
                for (int r = 0; r < list->rowCount(); ++r)
                    shown.append(name + QStringLiteral("[%1,%2]=").arg(r).arg(c) + list->cell(r, c));
            }
        }
    }
    return shown;
}

// The texts of `shown` that differ from those of `expected`, each as "name: expected -> shown", so
// that a failure names only what moved.
inline QStringList textsMoved(const QStringList &expected, const QStringList &shown)
{
    QStringList moved;
    for (qsizetype i = 0; i < std::max(expected.size(), shown.size()); ++i) {
        const QString was = expected.value(i);
        const QString now = shown.value(i);
        if (was != now)
            moved.append(was + QStringLiteral(" -> ") + now.mid(now.indexOf(u'=') + 1));
    }
    return moved;
}

// The projected EPS the Graph page draws beside its projection: the red label with two places
// (the sales label has one, a year left out is in parentheses). Empty without an EPS projection.
inline QString graphEpsLabel(const ssWindow &w)
{
    static const QRegularExpression twoPlaces(QStringLiteral("^-?\\d*\\.\\d\\d$"));
    for (const semilog::Primitive &p : w.graph().offScrGraph) {
        if (p.kind == semilog::Primitive::Kind::Text && p.colour == semilog::rgb(255, 0, 0) &&
            twoPlaces.match(p.text.trimmed()).hasMatch())
            return p.text.trimmed();
    }
    return {};
}
