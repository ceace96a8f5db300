#pragma once

#include "core/util/keyed_list_model.h"
#include "features/sites/presentation/site_bloc.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace brindle {

// A site as its card shows it; address: empty when none.
struct SiteRow {
    QString siteId;
    QString name;
    QString address;
    bool hasGeofence = false;

    bool operator==(const SiteRow &) const = default;
};

// The session's sites, keyed by id.
class SiteListModel : public KeyedListModel<SiteRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the site list")
public:
    enum Role {
        SiteIdRole = Qt::UserRole + 1,
        NameRole,
        AddressRole,
        HasGeofenceRole,
    };
    using KeyedListModel::KeyedListModel;

    void setSites(QList<SiteRow> rows) { replaceRows(std::move(rows)); }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const SiteRow &row) const override { return row.siteId; }
};

// What the site list sees of the session's site state machine; it also opens a site's check-in
// screen (the session root decides what that screen is given).
class SiteListFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the session root")
    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(brindle::SiteListModel *sites READ sites CONSTANT)
    Q_PROPERTY(QString message READ message NOTIFY changed)
public:
    // In the order of the state's alternatives.
    enum Kind { Initial, Loading, Loaded, Error };
    Q_ENUM(Kind)
    using CheckInOpener = std::function<QObject *(const Site &)>;
    SiteListFacade(std::shared_ptr<SiteBloc> bloc, CheckInOpener opener, QObject *parent = nullptr);

    Kind kind() const { return kindAs<Kind>(m_bloc->state()); }
    SiteListModel *sites() const { return m_sites; }
    QString message() const;

    Q_INVOKABLE void load();
    Q_INVOKABLE void refresh();
    // The check-in screen's controller for a listed site; null for an unknown id. That screen is
    // the attendance feature's, which this one does not see: a plain object.
    Q_INVOKABLE QObject *openCheckIn(const QString &siteId);

signals:
    void changed();

private:
    void onState();

    std::shared_ptr<SiteBloc> m_bloc;
    CheckInOpener m_opener;
    SiteListModel *m_sites;
};

} // namespace brindle
