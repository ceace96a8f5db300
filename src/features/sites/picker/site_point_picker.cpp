/*
 * Keeps a choice of site and check-in point valid while the lists behind it reload. Sites are read
 * live from their state machine, whereas points are copied into m_points by onPoints(), which
 * takes only answers for the chosen site. Choosing a site resets everything about points and then
 * asks for the new ones. Indexes are worked out from the stored ids on each read, and changed()
 * tells the screen to read again.
 */
#include "features/sites/picker/site_point_picker.h"

#include "core/platform/connectivity_monitor.h"
#include "features/sites/presentation/site_bloc.h"

namespace brindle {

namespace {

// Gives the first match, or -1. An empty id means nothing is chosen, so it matches no item, even
// one whose own id is empty.
template<typename T>
qsizetype indexOfId(const QList<T> &items, const QString &id)
{
    if (id.isEmpty())
        return -1;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).id == id)
            return i;
    return -1;
}

// A loaded but empty list gets its own kind, so the screen can tell it from one still loading.
// States other than loaded and error count as progress.
SitePointPicker::PointsKind pointsKindOf(const CheckInPointState &state)
{
    if (const auto *loaded = std::get_if<CheckInPointLoaded>(&state))
        return loaded->points.isEmpty() ? SitePointPicker::PointsEmpty : SitePointPicker::PointsList;
    if (std::holds_alternative<CheckInPointError>(state))
        return SitePointPicker::PointsError;
    return SitePointPicker::PointsProgress;
}

} // namespace

SitePointPicker::SitePointPicker(std::shared_ptr<SiteBloc> sites, std::shared_ptr<CheckInPointBloc> points,
                                 std::shared_ptr<ConnectivityMonitor> network, QObject *parent)
    : QObject(parent), m_sitesBloc(std::move(sites)), m_pointsBloc(std::move(points)), m_network(std::move(network))
{
    if (m_sitesBloc)
        connect(m_sitesBloc.get(), &BlocBase::stateChanged, this, &SitePointPicker::onSites);
    // Unlike the sites and the network, the points state machine is required.
    connect(m_pointsBloc.get(), &BlocBase::stateChanged, this, &SitePointPicker::onPoints);
    if (m_network)
        connect(m_network.get(), &ConnectivityMonitor::changed, this, [this](const QList<ConnectionKind> &kinds) {
            if (hasConnection(kinds))
                retryFailed();
        });
}

SitePointPicker::~SitePointPicker() = default;

// Call it before start(), which looks at m_fixed once to decide what to ask for.
void SitePointPicker::fixSite(const Site &site)
{
    m_fixed = site;
    m_siteId = site.id;
}

void SitePointPicker::start()
{
    if (m_started)
        return;
    // Set before asking, since onPoints() drops answers while it is false.
    m_started = true;
    if (m_fixed)
        askForPoints(m_fixed->id);
    else if (m_sitesBloc)
        m_sitesBloc->add(SiteLoadRequested{});
}

void SitePointPicker::stop()
{
    m_started = false;
}

QList<Site> SitePointPicker::sites() const
{
    if (!m_sitesBloc)
        return {};
    const auto *loaded = std::get_if<SiteLoaded>(&m_sitesBloc->state());
    return loaded ? loaded->sites : QList<Site>();
}

// A fixed site is returned without looking at any list. Otherwise the stored id must be in the
// loaded list, so during a reload there may be no site although its id is kept.
std::optional<Site> SitePointPicker::site() const
{
    if (m_fixed)
        return m_fixed;
    const QList<Site> all = sites();
    const qsizetype i = indexOfId(all, m_siteId);
    return i < 0 ? std::nullopt : std::optional<Site>(all.at(i));
}

std::optional<CheckInPoint> SitePointPicker::point() const
{
    // A point counts only while its site can be resolved, even if its id is still stored.
    if (!site())
        return std::nullopt;
    const qsizetype i = indexOfId(m_points, m_pointId);
    return i < 0 ? std::nullopt : std::optional<CheckInPoint>(m_points.at(i));
}

SitePointPicker::SitesKind SitePointPicker::sitesKind() const
{
    if (!m_sitesBloc)
        return SitesProgress;
    const SiteState &state = m_sitesBloc->state();
    if (std::holds_alternative<SiteLoaded>(state))
        return SitesList;
    if (std::holds_alternative<SiteError>(state))
        return SitesError;
    return SitesProgress;
}

QStringList SitePointPicker::siteNames() const
{
    QStringList names;
    for (const Site &s : sites())
        names << s.name;
    return names;
}

QString SitePointPicker::sitesError() const
{
    const auto *error = m_sitesBloc ? std::get_if<SiteError>(&m_sitesBloc->state()) : nullptr;
    return error ? error->message : QString();
}

// With B chosen from [A, B] this is 1; after a reload to [A, C, B] it is 2, still B. It is -1
// while the list is not loaded.
int SitePointPicker::selectedSite() const
{
    return int(indexOfId(sites(), m_siteId));
}

QStringList SitePointPicker::pointNames() const
{
    QStringList names;
    for (const CheckInPoint &p : m_points)
        names << p.name;
    return names;
}

int SitePointPicker::selectedPoint() const
{
    return site() ? int(indexOfId(m_points, m_pointId)) : -1;
}

void SitePointPicker::selectSite(int index)
{
    if (m_fixed)
        return;
    const QList<Site> all = sites();
    // An index outside the list clears the choice: with three sites, both -1 and 3 give an empty
    // id.
    const QString id = index >= 0 && index < all.size() ? all.at(index).id : QString();
    // Choosing the same site again neither reloads its points nor loses the chosen one.
    if (id == m_siteId)
        return;
    m_siteId = id;
    m_pointId.clear();
    m_points.clear();
    m_pointsError.clear();
    // The reset comes before askForPoints(), which moves the kind on to progress; the other way
    // round, the request would show as none.
    m_pointsKind = PointsNone;
    if (!id.isEmpty())
        askForPoints(id);
    Q_EMIT changed();
}

void SitePointPicker::selectPoint(int index)
{
    const QString id = index >= 0 && index < m_points.size() ? m_points.at(index).id : QString();
    if (id == m_pointId)
        return;
    m_pointId = id;
    Q_EMIT changed();
}

// Does not emit changed(), so callers that need the progress shown at once emit it themselves.
void SitePointPicker::askForPoints(const QString &siteId)
{
    m_pointsKind = PointsProgress;
    m_pointsBloc->add(CheckInPointLoadRequested{siteId});
}

void SitePointPicker::retryFailed()
{
    if (!m_started)
        return;
    if (m_sitesBloc && !m_fixed && std::holds_alternative<SiteError>(m_sitesBloc->state()))
        m_sitesBloc->add(SiteLoadRequested{});
    // Points are asked for again only after an error, so a list that is loaded or on its way is
    // left alone when the network returns.
    const QString siteId = chosenSiteId();
    if (m_pointsKind == PointsError && !siteId.isEmpty()) {
        askForPoints(siteId);
        Q_EMIT changed();
    }
}

// Only a loaded list can cancel the choice. While sites load or have failed, sites() is empty, and
// treating that as a removal would lose the choice on every reload.
void SitePointPicker::onSites()
{
    // A chosen site that a reload no longer lists takes its point with it.
    if (!m_fixed && !m_siteId.isEmpty() && std::holds_alternative<SiteLoaded>(m_sitesBloc->state())
        && indexOfId(sites(), m_siteId) < 0) {
        m_siteId.clear();
        m_pointId.clear();
        m_points.clear();
        m_pointsError.clear();
        m_pointsKind = PointsNone;
    }
    Q_EMIT changed();
}

void SitePointPicker::onPoints()
{
    const CheckInPointState &state = m_pointsBloc->state();
    const QString siteId = chosenSiteId();
    if (!m_started || siteId.isEmpty() || siteOf(state) != siteId)
        return; // another screen's or an earlier site's answer
    // Kind, points and error are all taken from the same state, so they cannot disagree when
    // changed() is emitted.
    m_pointsKind = pointsKindOf(state);
    m_points = loadedPointsOf(state);
    m_pointsError = pointsErrorOf(state);
    // A reload keeps the chosen point while it loads; a list without it drops it.
    if (std::holds_alternative<CheckInPointLoaded>(state) && indexOfId(m_points, m_pointId) < 0)
        m_pointId.clear();
    Q_EMIT changed();
}

} // namespace brindle
