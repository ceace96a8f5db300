#pragma once

#include "core/util/row_list_model.h"
#include "features/sites/presentation/site_bloc.h"

#include <QObject>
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
    // One row per site: id, name, address (empty when none), hasGeofence.
    Q_PROPERTY(brindle::RowListModel *sites READ sites CONSTANT)
    Q_PROPERTY(QString message READ message NOTIFY changed)
public:
    using CheckInOpener = std::function<QObject *(const Site &)>;
    SiteListFacade(std::shared_ptr<SiteBloc> bloc, CheckInOpener opener, QObject *parent = nullptr);

    QString kind() const { return kindOf(m_bloc->state()); }
    RowListModel *sites() const { return m_sites; }
    QString message() const;

    Q_INVOKABLE void load();
    Q_INVOKABLE void refresh();
    // The check-in screen's controller for a listed site; null for an unknown id.
    Q_INVOKABLE QObject *openCheckIn(const QString &siteId);

signals:
    void changed();

private:
    void onState();

    std::shared_ptr<SiteBloc> m_bloc;
    CheckInOpener m_opener;
    RowListModel *m_sites;
};

} // namespace brindle
