#pragma once

#include "features/sites/presentation/site_bloc.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace brindle {

// What the site list sees of the session's site state machine; it also opens a site's check-in
// screen (the session root decides what that screen is given).
class SiteListFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the session root")
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QVariantList sites READ sites NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
public:
    using CheckInOpener = std::function<QObject *(const Site &)>;
    SiteListFacade(std::shared_ptr<SiteBloc> bloc, CheckInOpener opener, QObject *parent = nullptr);

    QString kind() const { return kindOf(m_bloc->state()); }
    // One map per site: id, name, address (empty when none), hasGeofence.
    QVariantList sites() const;
    QString message() const;

    Q_INVOKABLE void load();
    Q_INVOKABLE void refresh();
    // The check-in screen's controller for a listed site; null for an unknown id.
    Q_INVOKABLE QObject *openCheckIn(const QString &siteId);

signals:
    void changed();

private:
    std::shared_ptr<SiteBloc> m_bloc;
    CheckInOpener m_opener;
};

} // namespace brindle
