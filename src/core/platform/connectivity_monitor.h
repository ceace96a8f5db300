#pragma once

#include <QList>
#include <QObject>

namespace brindle {

// Kinds of connection the device has. Only None means "no network"; Unknown (no way to tell)
// is treated as possibly connected.
enum class ConnectionKind { None, Wifi, Ethernet, Mobile, Bluetooth, Vpn, Other, Unknown };

QString connectionKindName(ConnectionKind kind);
// True when any kind in the list is an actual (or possible) connection.
bool hasConnection(const QList<ConnectionKind> &kinds);

class ConnectivityMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QList<ConnectionKind> currentKinds() const = 0;

signals:
    void changed(const QList<ConnectionKind> &kinds);
};

} // namespace brindle
