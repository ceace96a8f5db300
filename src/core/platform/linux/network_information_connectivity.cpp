/*
 * Reports the connection kind by asking Qt's network information object afresh on each query,
 * keeping no copy of the state. Changes in reachability or medium both emit the same signal with a
 * newly read list.
 */
#include "core/platform/linux/network_information_connectivity.h"

#include <QNetworkInformation>

namespace brindle {

NetworkInformationConnectivity::NetworkInformationConnectivity(QObject *parent) : ConnectivityMonitor(parent)
{
    m_hasBackend = QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance();
    if (!m_hasBackend)
        return;
    auto *info = QNetworkInformation::instance();
    auto notify = [this] { Q_EMIT changed(currentKinds()); };
    connect(info, &QNetworkInformation::reachabilityChanged, this, notify);
    connect(info, &QNetworkInformation::transportMediumChanged, this, notify);
}

// Reachability is judged before the medium, so a disconnected device gives None even if a medium
// is still reported. Other reachable states, local ones included, fall through to the medium, and
// one without its own case becomes Other. The list always holds exactly one kind.
QList<ConnectionKind> NetworkInformationConnectivity::currentKinds() const
{
    auto *info = m_hasBackend ? QNetworkInformation::instance() : nullptr;
    if (!info)
        return {ConnectionKind::Unknown};
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected: return {ConnectionKind::None};
    case QNetworkInformation::Reachability::Unknown: return {ConnectionKind::Unknown};
    default: break;
    }
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet: return {ConnectionKind::Ethernet};
    case QNetworkInformation::TransportMedium::WiFi: return {ConnectionKind::Wifi};
    case QNetworkInformation::TransportMedium::Cellular: return {ConnectionKind::Mobile};
    case QNetworkInformation::TransportMedium::Bluetooth: return {ConnectionKind::Bluetooth};
    default: return {ConnectionKind::Other};
    }
}

} // namespace brindle
