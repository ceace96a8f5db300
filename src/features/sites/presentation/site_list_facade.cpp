/*
 * Presents the site state machine to QML as a kind, a message and a list model. Requests from QML
 * become events on the shared bloc, and each state change comes back through onState, which
 * rebuilds the rows and then signals the change. Opening a check-in looks the site up in the
 * current state and passes it to the injected opener.
 */
#include "features/sites/presentation/site_list_facade.h"

#include <QQmlEngine>

namespace brindle {

SiteListFacade::SiteListFacade(std::shared_ptr<SiteBloc> bloc, CheckInOpener opener, QObject *parent)
    : QObject(parent), m_bloc(std::move(bloc)), m_opener(std::move(opener)),
      m_sites(new SiteListModel(this))
{
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &SiteListFacade::onState);
    // The shared bloc may have left its initial state before this facade existed, so the current
    // state is read once without waiting for a signal.
    onState();
}

void SiteListFacade::onState()
{
    // Stays empty in any state but SiteLoaded, so loading or an error clears the list.
    QList<SiteRow> rows;
    if (const auto *loaded = std::get_if<SiteLoaded>(&m_bloc->state()))
        for (const Site &s : loaded->sites)
            rows << SiteRow{s.id, s.name, s.address.value_or(QString()), s.geofence.kind != Geofence::Kind::None};
    // The rows go in before changed() is emitted, so a handler that reads the new kind also finds
    // the rows that belong to it.
    m_sites->setSites(std::move(rows));
    Q_EMIT changed();
}

QString SiteListFacade::message() const
{
    const auto *error = std::get_if<SiteError>(&m_bloc->state());
    return error ? error->message : QString();
}

void SiteListFacade::load()
{
    m_bloc->add(SiteLoadRequested{});
}

void SiteListFacade::refresh()
{
    m_bloc->add(SiteRefreshRequested{});
}

QObject *SiteListFacade::openCheckIn(const QString &siteId)
{
    const auto *loaded = std::get_if<SiteLoaded>(&m_bloc->state());
    // A site can be opened only while the list is loaded; during a reload even a known id gives
    // null.
    if (!loaded || !m_opener)
        return nullptr;
    for (const Site &s : loaded->sites)
        if (s.id == siteId) {
            QObject *controller = m_opener(s);
            // The QML engine may destroy the controller once no JavaScript reference to it is
            // left, so C++ code must not count on it staying alive.
            QQmlEngine::setObjectOwnership(controller, QQmlEngine::JavaScriptOwnership);
            return controller;
        }
    return nullptr;
}

QVariant SiteListModel::data(const QModelIndex &index, int role) const
{
    const SiteRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case SiteIdRole:
        return row->siteId;
    case NameRole:
        return row->name;
    case AddressRole:
        return row->address;
    case HasGeofenceRole:
        return row->hasGeofence;
    default:
        return {};
    }
}

QHash<int, QByteArray> SiteListModel::roleNames() const
{
    return {
        {SiteIdRole, "siteId"},
        {NameRole, "name"},
        {AddressRole, "address"},
        {HasGeofenceRole, "hasGeofence"},
    };
}

} // namespace brindle
