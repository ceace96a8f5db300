#pragma once

#include "core/platform/connectivity_monitor.h"

namespace brindle {

// Connectivity from QNetworkInformation (NetworkManager on Linux). With no backend the kind is
// Unknown, which is not None.
class NetworkInformationConnectivity final : public ConnectivityMonitor {
    Q_OBJECT
public:
    explicit NetworkInformationConnectivity(QObject *parent = nullptr);
    QList<ConnectionKind> currentKinds() const override;

private:
    bool m_hasBackend = false;
};

} // namespace brindle
