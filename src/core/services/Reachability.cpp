#include "services/Reachability.h"

#include <QCoreApplication>
#include <QNetworkInformation>

namespace reachability {

namespace {

int g_set = -1; // -1: ask the platform; 0 offline; 1 online

} // namespace

bool online()
{
    if (g_set >= 0)
        return g_set == 1;
    if (!QCoreApplication::instance())
        return true;
    static const bool loaded = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    const QNetworkInformation *information = QNetworkInformation::instance();
    if (!loaded || !information)
        return true;
    // Only a platform sure of having no network at all holds a request back.
    return information->reachability() != QNetworkInformation::Reachability::Disconnected;
}

ScopedReachability::ScopedReachability(bool online) : m_previous(g_set)
{
    g_set = online ? 1 : 0;
}

ScopedReachability::~ScopedReachability()
{
    g_set = m_previous;
}

} // namespace reachability
