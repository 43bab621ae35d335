/*
 * Gives an elastic window its scaling percentage, its answer on which control kinds carry scalable
 * text, and its error wording. The two failure functions each rethrow the same exception pointer,
 * so one caught failure can be asked for its type text and its message in turn, and errorText
 * joins the two strings.
 */
#include "elastic/ElasticLayout.h"

#include <new>
#include <stdexcept>
#include <typeinfo>

namespace elastic {

bool hasTextSize(qint64 controlType)
{
    switch (controlType) {
    case BevelButton:
    case CheckBox:
    case ComboBox:
    case TextField:
    case TextArea:
    case GroupBox:
    case ListBox:
    case PopupMenu:
    case PushButton:
    case RadioButton:
    case Label:
    case TabPanel:
        return true;
    default:
        return false;
    }
}

qint64 percent(qint64 current, qint64 initial)
{
    // Multiplying before dividing keeps the fraction: 450 against 300 gives 45000 / 300 = 150,
    // where dividing first would give 100.
    return initial == 0 ? 0 : current * 100 / initial;
}

QString errorText(const QString &typeText, const QString &message)
{
    return QStringLiteral("An Elastic Window error occurred.\n\nType: ") + typeText + QStringLiteral("\nMessage: ") +
           message + u'\n';
}

QString failureTypeText(std::exception_ptr failure)
{
    try {
        // The pointer must hold an exception, since rethrowing a null one is undefined. The
        // specific handlers stand before std::exception, their base, which would otherwise catch
        // them all.
        std::rethrow_exception(failure);
    } catch (const std::bad_cast &) {
        return QStringLiteral("Illegal Cast Exception");
    } catch (const std::out_of_range &) {
        return QStringLiteral("Out Of Bounds Exception");
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Out Of Memory Exception");
    } catch (const std::exception &) {
        return QStringLiteral("Runtime Exception");
    } catch (...) {
        return QStringLiteral("Unknown Exception");
    }
}

QString failureMessage(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString();
    }
}

} // namespace elastic
