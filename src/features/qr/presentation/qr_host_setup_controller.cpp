#include "features/qr/presentation/qr_host_setup_controller.h"

#include "core/async/detached.h"
#include "core/location/geofence.h"

#include <QPointer>

#include <cmath>

namespace brindle {

QrHostSetupController::QrHostSetupController(Deps deps, QObject *parent) : QObject(parent), m_deps(std::move(deps))
{
    connect(m_deps.sites.get(), &BlocBase::stateChanged, this, [this] {
        if (m_site >= loadedSites().size())
            m_site = -1;
        Q_EMIT changed();
    });
    connect(m_deps.points.get(), &BlocBase::stateChanged, this, &QrHostSetupController::onPointsState);
}

std::optional<QString> QrHostSetupController::presenceProblem(double distance, int radiusMeters)
{
    if (distance <= radiusMeters)
        return std::nullopt;
    const auto shown = qint64(std::ceil(distance));
    return QStringLiteral("Estás a %1m del punto. Acércate a menos de %2m").arg(shown).arg(radiusMeters);
}

QList<Site> QrHostSetupController::loadedSites() const
{
    const auto *loaded = std::get_if<SiteLoaded>(&m_deps.sites->state());
    return loaded ? loaded->sites : QList<Site>();
}

QString QrHostSetupController::sitesKind() const
{
    const SiteState &state = m_deps.sites->state();
    if (std::holds_alternative<SiteLoaded>(state))
        return QStringLiteral("list");
    if (std::holds_alternative<SiteError>(state))
        return QStringLiteral("error");
    return QStringLiteral("progress");
}

QStringList QrHostSetupController::siteNames() const
{
    QStringList names;
    for (const Site &site : loadedSites())
        names << site.name;
    return names;
}

QString QrHostSetupController::sitesError() const
{
    const auto *error = std::get_if<SiteError>(&m_deps.sites->state());
    return error ? error->message : QString();
}

QStringList QrHostSetupController::pointNames() const
{
    QStringList names;
    for (const CheckInPoint &p : loadedPointsOf(m_points))
        names << p.name;
    return names;
}

void QrHostSetupController::start()
{
    m_shown = true;
    m_deps.sites->add(SiteLoadRequested{});
}

void QrHostSetupController::close()
{
    m_shown = false;
}

void QrHostSetupController::selectSite(int index)
{
    const QList<Site> sites = loadedSites();
    const int next = index >= 0 && index < sites.size() ? index : -1;
    if (next == m_site)
        return;
    m_site = next;
    m_point = -1;
    m_points = CheckInPointInitial{};
    if (m_site >= 0)
        m_deps.points->add(CheckInPointLoadRequested{sites.at(m_site).id});
    Q_EMIT changed();
}

void QrHostSetupController::selectPoint(int index)
{
    const int next = index >= 0 && index < loadedPointsOf(m_points).size() ? index : -1;
    if (next == m_point)
        return;
    m_point = next;
    Q_EMIT changed();
}

void QrHostSetupController::onPointsState()
{
    const QList<Site> sites = loadedSites();
    const CheckInPointState &state = m_deps.points->state();
    if (m_site < 0 || m_site >= sites.size() || siteOf(state) != sites.at(m_site).id)
        return; // another screen's site
    m_points = state;
    if (m_point >= loadedPointsOf(m_points).size())
        m_point = -1;
    Q_EMIT changed();
}

void QrHostSetupController::activate()
{
    const QList<CheckInPoint> points = loadedPointsOf(m_points);
    if (m_validating || m_point < 0 || m_point >= points.size())
        return;
    runDetached(runActivate(points.at(m_point)), this, m_deps.errors);
}

QCoro::Task<> QrHostSetupController::runActivate(CheckInPoint point)
{
    QPointer<QrHostSetupController> self(this);
    m_validating = true;
    Q_EMIT changed();
    auto location = m_deps.location;
    const Notify notify = m_deps.notify;
    std::optional<QString> problem;
    std::exception_ptr error;
    try {
        const GeoPosition position = co_await location->currentPosition();
        problem = presenceProblem(distanceBetween(position.latitude, position.longitude, point.lat, point.lng), point.radiusMeters);
    } catch (const LocationException &e) {
        problem = e.message();
    } catch (...) {
        error = std::current_exception();
    }
    if (self && !error && !problem && self->m_shown) {
        self->m_deps.host->add(QrHostActivateRequested{point.id});
        if (QObject *host = self->m_deps.openHost ? self->m_deps.openHost(point) : nullptr)
            Q_EMIT self->hostOpened(host);
    }
    if (problem && notify)
        notify(Notice::outcome(*problem, true));
    if (self && self->m_shown) {
        self->m_validating = false;
        Q_EMIT self->changed();
    }
    if (error)
        std::rethrow_exception(error);
}

} // namespace brindle
