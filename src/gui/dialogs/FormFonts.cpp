#include "dialogs/FormFonts.h"

#include <QWidget>

#include <algorithm>

namespace {

constexpr int kSystemSize = 10;

int screenPoints(int formPoints, int dpi)
{
    return std::max(1, qRound(formPoints * 72.0 / dpi - 0.01));
}

} // namespace

void fitFormFonts(QWidget *form)
{
    const int dpi = form->logicalDpiY();
    // The sizes each control was given, read before the form's own font changes what they inherit.
    QList<std::pair<QWidget *, QFont>> own;
    for (QWidget *control : form->findChildren<QWidget *>()) {
        // A font sized in pixels (a control's own, such as the source list's rename field) is the
        // screen's already: it has no points to turn.
        if (control->testAttribute(Qt::WA_SetFont) && control->font().pointSize() > 0)
            own.append({control, control->font()});
    }
    QFont system(QStringLiteral("Arial"));
    system.setPointSize(screenPoints(kSystemSize, dpi));
    form->setFont(system);
    for (auto &[control, font] : own) {
        font.setFamily(system.family());
        font.setPointSize(screenPoints(font.pointSize(), dpi));
        control->setFont(font);
    }
}
