/*
 * Defines the events and states of the attendance screens and the bloc that leads from one to the
 * other. A screen adds an event; the bloc answers with a loading state and then with the loaded
 * record, a success or an error. Events and states are plain values compared member by member, and
 * each has a kind name and a text form. The text forms leave some members out, so two values that
 * print alike may still differ.
 */
#pragma once

#include "core/async/bloc.h"
#include "features/attendance/domain/attendance_use_cases.h"
#include "features/sites/domain/site.h"

namespace brindle {

// Asks for the user's open record at a site. It is the only event whose answer may be dropped,
// when a newer event has come in meanwhile.
struct AttendanceActiveRecordRequested {
    static constexpr const char *kind = "activeRecordRequested";
    QString siteId;
    QString userId;
    QString toString() const
    {
        return QStringLiteral("AttendanceEvent.activeRecordRequested(siteId: %1, userId: %2)").arg(siteId, userId);
    }
    bool operator==(const AttendanceActiveRecordRequested &) const = default;
};
// Carries the whole site and check-in point, of which the bloc passes on only the ids. A selfie,
// when present, turns the request into a face check-in; livenessPassed is used only then and is
// ignored without one.
struct AttendanceCheckInWithGpsRequested {
    static constexpr const char *kind = "checkInWithGpsRequested";
    Site site;
    std::optional<CheckInPoint> checkInPoint;
    QString userId;
    QString tenantId;
    double lat = 0;
    double lng = 0;
    std::optional<QString> selfieBase64;
    std::optional<bool> livenessPassed;
    // Selfie and liveness are left out of the text, though the comparison below includes them.
    QString toString() const
    {
        return QStringLiteral("AttendanceEvent.checkInWithGpsRequested(site: %1, checkInPoint: %2, userId: %3, tenantId: %4, lat: %5, lng: %6)")
            .arg(site.toString(), checkInPoint ? checkInPoint->toString() : QStringLiteral("null"), userId, tenantId)
            .arg(lat)
            .arg(lng);
    }
    bool operator==(const AttendanceCheckInWithGpsRequested &) const = default;
};
struct AttendanceCheckInWithQrRequested {
    static constexpr const char *kind = "checkInWithQrRequested";
    QString siteId;
    // Not optional, unlike the GPS event's point: it reaches the request as a present value even
    // when empty.
    QString checkInPointId;
    QString userId;
    QString tenantId;
    QString token;
    // the token is a credential of the moment: not written out
    QString toString() const
    {
        return QStringLiteral("AttendanceEvent.checkInWithQrRequested(siteId: %1, checkInPointId: %2, userId: %3, tenantId: %4)")
            .arg(siteId, checkInPointId, userId, tenantId);
    }
    bool operator==(const AttendanceCheckInWithQrRequested &) const = default;
};
struct AttendanceCheckOutRequested {
    static constexpr const char *kind = "checkOutRequested";
    QString recordId;
    QString siteId; // the screen's site, so its answer lands on that screen only
    QString toString() const { return QStringLiteral("AttendanceEvent.checkOutRequested(recordId: %1)").arg(recordId); }
    bool operator==(const AttendanceCheckOutRequested &) const = default;
};
using AttendanceEvent = std::variant<AttendanceActiveRecordRequested, AttendanceCheckInWithGpsRequested,
                                     AttendanceCheckInWithQrRequested, AttendanceCheckOutRequested>;

// Every state but the initial one names the site it answers for: the bloc is shared by the
// screens of all sites, and a late answer for one site must not land on another's screen.
struct AttendanceInitial {
    static constexpr const char *kind = "initial";
    QString toString() const { return QStringLiteral("AttendanceState.initial()"); }
    bool operator==(const AttendanceInitial &) const = default;
};
struct AttendanceLoading {
    static constexpr const char *kind = "loading";
    QString siteId;
    QString toString() const { return QStringLiteral("AttendanceState.loading()"); }
    bool operator==(const AttendanceLoading &) const = default;
};
struct AttendanceLoaded {
    static constexpr const char *kind = "loaded";
    QString siteId;
    // None means that the read succeeded and found no open record; a failed read gives
    // AttendanceError instead.
    std::optional<AttendanceRecord> activeRecord;
    QString toString() const
    {
        return QStringLiteral("AttendanceState.loaded(activeRecord: %1)")
            .arg(activeRecord ? activeRecord->toString() : QStringLiteral("null"));
    }
    bool operator==(const AttendanceLoaded &) const = default;
};
// The end of a check-in as well as of a check-out; the record tells which by its checkOutAt.
struct AttendanceSuccess {
    static constexpr const char *kind = "success";
    QString siteId;
    AttendanceRecord record;
    QString toString() const { return QStringLiteral("AttendanceState.success(record: %1)").arg(record.toString()); }
    bool operator==(const AttendanceSuccess &) const = default;
};
struct AttendanceError {
    static constexpr const char *kind = "error";
    QString siteId;
    QString message;
    QString toString() const { return QStringLiteral("AttendanceState.error(message: %1)").arg(message); }
    bool operator==(const AttendanceError &) const = default;
};
using AttendanceState = std::variant<AttendanceInitial, AttendanceLoading, AttendanceLoaded, AttendanceSuccess, AttendanceError>;

class AttendanceBloc final : public Bloc<AttendanceState, AttendanceEvent> {
public:
    explicit AttendanceBloc(std::shared_ptr<AttendanceUseCases> useCases)
        : Bloc(AttendanceInitial{}), m_useCases(std::move(useCases))
    {
    }

protected:
    QCoro::Task<> onEvent(AttendanceEvent event) override;

private:
    std::shared_ptr<AttendanceUseCases> m_useCases;
    // Raised by check-ins and check-outs too, so that a read begun before one of them cannot
    // publish over its outcome.
    quint64 m_latestRead = 0; // the newest open-record read; an older one answering late is dropped
};

} // namespace brindle
