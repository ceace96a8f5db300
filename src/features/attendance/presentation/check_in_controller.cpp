/*
 * Turns the taps, scans and attendance states of one site into what the screen's properties show.
 * Actions go out as events to the attendance bloc and come back through onAttendanceState, whose
 * stored copy feeds the panel, the open record and the error text. A GPS check-in first waits for
 * a position in a detached coroutine, while a QR check-in and a check-out are sent at once. m_busy
 * spans the time from a tap to its answer; m_checkingGeofence and m_status drive the banner
 * independently of it.
 */
#include "features/attendance/presentation/check_in_controller.h"

#include "core/async/detached.h"
#include "core/qr/qr_check_in_payload.h"

#include <QCoreApplication>
#include <QPointer>

namespace brindle {

// The plan is built from m_site, not from the site parameter, which has been moved from by then.
// This relies on m_site being declared before m_plan in the class.
CheckInController::CheckInController(Deps deps, Site site, QString userId, QString tenantId, QObject *parent)
    : ScreenController(parent), m_deps(std::move(deps)), m_site(std::move(site)), m_userId(std::move(userId)),
      m_tenantId(std::move(tenantId)), m_plan(new SitePlan(m_site.name, m_site.geofence, this))
{
    connect(m_deps.attendance.get(), &BlocBase::stateChanged, this, &CheckInController::onAttendanceState);
    m_deps.picker->setParent(this);
    m_deps.picker->fixSite(m_site);
    connect(m_deps.picker, &SitePointPicker::changed, this, &CheckInController::changed);
    // An empty id tells the plan that no point is chosen.
    connect(m_deps.picker, &SitePointPicker::changed, this, [this] {
        const auto chosen = m_deps.picker->point();
        m_plan->setPoints(m_deps.picker->points(), chosen ? chosen->id : QString());
    });
    if (m_deps.network)
        connect(m_deps.network.get(), &ConnectivityMonitor::changed, this, &CheckInController::onNetwork);
}

// A status that says the site has no geofences still counts as an answer, so it stops further
// requests; only an empty m_status leads to another one.
void CheckInController::onNetwork(const QList<ConnectionKind> &kinds)
{
    // A status that could not be had offline is asked for once the network is back.
    if (!isShown() || !hasConnection(kinds) || m_checkingGeofence || m_status)
        return;
    // Set before the task starts, so a second network change during the wait stops at the guard
    // above instead of starting a parallel load.
    m_checkingGeofence = true;
    Q_EMIT changed();
    runDetached(loadGeofence(), this, m_deps.errors);
}

void CheckInController::onStart()
{
    m_deps.picker->start();
    m_deps.attendance->add(AttendanceActiveRecordRequested{m_site.id, m_userId});
    // m_checkingGeofence is already true from its initialiser, so the banner shows the check from
    // the start and onNetwork stays out until this load ends.
    runDetached(loadGeofence(), this, m_deps.errors);
}

void CheckInController::onClose()
{
    m_deps.picker->stop();
}

void CheckInController::onAttendanceState()
{
    const AttendanceState &state = m_deps.attendance->state();
    if (!isShown() || siteOf(state) != m_site.id)
        return; // another site's screen asked for it
    m_state = state;
    // Loading is only the halfway state of a request, so the buttons stay locked through it; any
    // other state for this site is taken as the answer and frees them.
    if (!std::holds_alternative<AttendanceLoading>(state))
        m_busy = false;
    // The text depends on the geofence status known at this moment: a check-in confirmed before
    // that status arrives gets the plain message.
    if (const auto message = checkInMessage(state, m_status); message && m_deps.notify)
        m_deps.notify(Notice::outcome(message->text, message->error));
    Q_EMIT changed();
}

// A success without a check-out time is a fresh check-in and counts as open; the success that
// follows a check-out yields nothing, which makes check-in possible again.
std::optional<AttendanceRecord> CheckInController::openRecord() const
{
    if (const auto *loaded = std::get_if<AttendanceLoaded>(&m_state))
        return loaded->activeRecord;
    if (const auto *success = std::get_if<AttendanceSuccess>(&m_state); success && !success->record.checkOutAt)
        return success->record;
    return std::nullopt;
}

// While checkIn waits for a position the state has not changed yet, so the panel stays up with
// busy set; the spinner comes with the bloc's Loading state.
CheckInController::Panel CheckInController::panel() const
{
    if (std::holds_alternative<AttendanceInitial>(m_state) || std::holds_alternative<AttendanceLoading>(m_state))
        return Spinner;
    if (std::holds_alternative<AttendanceError>(m_state))
        return ErrorPanel;
    return CheckInPanel;
}

QString CheckInController::errorText() const
{
    const auto *error = std::get_if<AttendanceError>(&m_state);
    return error ? error->message : QString();
}

QString CheckInController::since() const
{
    const auto record = openRecord();
    return record ? sinceText(record->checkInAt) : QString();
}

CheckInController::Banner CheckInController::bannerKind() const
{
    switch (geofenceBanner(m_checkingGeofence, m_status).kind) {
    case GeofenceBanner::Kind::Checking: return CheckingBanner;
    case GeofenceBanner::Kind::Inside: return InsideBanner;
    case GeofenceBanner::Kind::Outside: return OutsideBanner;
    case GeofenceBanner::Kind::None: break;
    }
    return NoBanner;
}

QCoro::Task<> CheckInController::loadGeofence()
{
    // The controller may be deleted during an await. The guarded pointer reveals that, and the
    // services and site id are copied into the coroutine so that nothing is read through a dead
    // object.
    QPointer<CheckInController> self(this);
    auto location = m_deps.location;
    auto useCases = m_deps.useCases;
    const QString siteId = m_site.id;
    std::optional<GeofenceStatus> status;
    std::optional<GeoPosition> position;
    try {
        position = co_await location->currentPosition();
    } catch (const std::exception &) {
        // Location off, permission refused or no fix: no banner, no message.
    }
    if (position && self && self->isShown()) {
        self->m_plan->setPosition(position);
        const Result<std::optional<GeofenceStatus>> answer =
            co_await useCases->geofenceStatus(siteId, position->latitude, position->longitude);
        // A failed answer leaves status empty: no banner is shown, and the next return of the
        // network asks again.
        if (answer.isValue())
            status = answer.valueOrThrow();
    }
    // Checked again because the screen may have closed during the second await as well.
    if (!self || !self->isShown())
        co_return;
    self->m_status = status;
    self->m_checkingGeofence = false;
    Q_EMIT self->changed();
}

void CheckInController::checkIn()
{
    // hasRecord() stops a second check-in while one is open.
    if (m_busy || !isShown() || panel() != CheckInPanel || hasRecord())
        return;
    // Locked before the position is asked for, since that wait can be long and a second tap would
    // otherwise send a second event.
    m_busy = true;
    Q_EMIT changed();
    runDetached(checkInTask(), this, m_deps.errors);
}

QCoro::Task<> CheckInController::checkInTask()
{
    QPointer<CheckInController> self(this);
    auto location = m_deps.location;
    GeoPosition position;
    // Keeps the failure's text until the check below has passed, so success and failure alike
    // touch the screen only if it is still there.
    std::optional<QString> problem;
    try {
        position = co_await location->currentPosition();
    } catch (const LocationException &e) {
        problem = e.message();
    } catch (const std::exception &) {
        // The position source itself failed: the button must not stay busy for ever.
        problem = unexpectedErrorMessage();
    }
    if (!self || !self->isShown())
        co_return;
    if (problem) {
        // No event has been sent at this point, so no attendance state would come to release the
        // lock.
        self->m_busy = false;
        Q_EMIT self->changed();
        if (self->m_deps.notify)
            self->m_deps.notify(Notice::outcome(*problem, true));
        co_return;
    }
    // the plan shows where the check-in was asked from
    self->m_plan->setPosition(position);
    AttendanceCheckInWithGpsRequested event;
    event.site = self->m_site;
    // Read after the wait, so a point chosen while the position was being found is the one sent.
    event.checkInPoint = self->m_deps.picker->point();
    event.userId = self->m_userId;
    event.tenantId = self->m_tenantId;
    event.lat = position.latitude;
    event.lng = position.longitude;
    // Busy stays set here; onAttendanceState clears it when the answer arrives.
    self->m_deps.attendance->add(event);
}

void CheckInController::submitScan(const QVariant &text)
{
    if (!isShown() || text.isNull() || !text.isValid())
        return;
    // Parsed before the busy check, so an unreadable code is reported even when a check-in could
    // not start.
    const auto payload = QrCheckInPayload::tryParse(text.toString());
    if (!payload) {
        if (m_deps.notify)
            m_deps.notify(Notice::outcome(QCoreApplication::translate("CheckInController", "Código QR no válido"), true));
        return;
    }
    if (m_busy || hasRecord())
        return;
    m_busy = true;
    Q_EMIT changed();
    // The point comes from the scanned code, not from the picker, and no position is read.
    m_deps.attendance->add(
        AttendanceCheckInWithQrRequested{m_site.id, payload->checkInPointId, m_userId, m_tenantId, payload->token});
}

void CheckInController::checkOut()
{
    // A copy, so its id stays valid whatever the slots of changed() do before the event is built.
    const auto record = openRecord();
    if (m_busy || !isShown() || !record)
        return;
    m_busy = true;
    Q_EMIT changed();
    m_deps.attendance->add(AttendanceCheckOutRequested{record->id, m_site.id});
}

} // namespace brindle
