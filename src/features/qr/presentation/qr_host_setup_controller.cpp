/*
 * Lets a check-in point be hosted only once the device's position proves to be within its radius.
 * activate() starts runActivate(), which awaits one position, measures it through
 * presenceProblem() and, on success, sends the activation to the host state machine and passes on
 * the screen made by `openHost`. The picker holds the choice and starts and stops with this
 * screen.
 */
#include "features/qr/presentation/qr_host_setup_controller.h"

#include "core/async/detached.h"
#include "core/location/geofence.h"

#include <QCoreApplication>
#include <QPointer>

#include <cmath>

namespace brindle {

QrHostSetupController::QrHostSetupController(Deps deps, QObject *parent) : ScreenController(parent), m_deps(std::move(deps))
{
    // The picker becomes a child, so this controller deletes it; it must not be null.
    m_deps.picker->setParent(this);
    connect(m_deps.picker, &SitePointPicker::changed, this, &QrHostSetupController::changed);
}

std::optional<QString> QrHostSetupController::presenceProblem(double distance, int radiusMeters)
{
    if (distance <= radiusMeters)
        return std::nullopt;
    // 50.2 m against a radius of 50 shows 51; rounding to nearest would show 50 and contradict the
    // refusal.
    const auto shown = qint64(std::ceil(distance));
    return QCoreApplication::translate("QrHostSetup", "Estás a %1m del punto. Acércate a menos de %2m").arg(shown).arg(radiusMeters);
}

void QrHostSetupController::onStart()
{
    m_deps.picker->start();
}

void QrHostSetupController::onClose()
{
    m_deps.picker->stop();
}

void QrHostSetupController::activate()
{
    const std::optional<CheckInPoint> point = m_deps.picker->point();
    if (m_validating || !point)
        return;
    runDetached(runActivate(*point), this, m_deps.errors);
}

QCoro::Task<> QrHostSetupController::runActivate(CheckInPoint point)
{
    QPointer<QrHostSetupController> self(this);
    m_validating = true;
    Q_EMIT changed();
    // Copied into the coroutine because the controller may be destroyed during the wait, after
    // which `self` reads null and m_deps is gone.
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
    if (self && !error && !problem && self->isShown()) {
        self->m_deps.host->add(QrHostActivateRequested{point.id});
        if (QObject *host = self->m_deps.openHost ? self->m_deps.openHost(point) : nullptr)
            Q_EMIT self->hostOpened(host);
    }
    if (problem && notify)
        notify(Notice::outcome(*problem, true));
    if (self && self->isShown()) {
        self->m_validating = false;
        Q_EMIT self->changed();
    }
    // Rethrown last, so the notice and the flag are dealt with before the failure leaves the
    // coroutine.
    if (error)
        std::rethrow_exception(error);
}

} // namespace brindle
