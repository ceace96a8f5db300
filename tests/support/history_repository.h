#pragma once

#include "features/attendance/domain/attendance_repository.h"

#include <QList>
#include <stdexcept>
#include <utility>

namespace brindle::test {

// A repository that only answers history questions: every one with the same history, and it
// remembers the moments asked for. Anything else is not for these tests.
class HistoryRepository final : public AttendanceRepository {
public:
    AttendanceHistory answer;
    QList<std::pair<QDateTime, QDateTime>> asked;

    QCoro::Task<Result<AttendanceHistory>> getHistory(QDateTime from, int, QDateTime to, QString) override
    {
        asked.append({from, to});
        co_return Result<AttendanceHistory>::value(answer);
    }
    QCoro::Task<Result<AttendanceRecord>> checkIn(CheckInRequest) override { throw std::logic_error("unused"); }
    QCoro::Task<Result<AttendanceRecord>> checkInWithFace(FaceCheckInRequest) override
    {
        throw std::logic_error("unused");
    }
    QCoro::Task<Result<AttendanceRecord>> checkOut(QString) override { throw std::logic_error("unused"); }
    QCoro::Task<Result<std::optional<AttendanceRecord>>> getActiveRecord(QString, QString) override
    {
        throw std::logic_error("unused");
    }
    QCoro::Task<Result<std::optional<GeofenceStatus>>> geofenceStatus(QString, double, double) override
    {
        throw std::logic_error("unused");
    }
};

} // namespace brindle::test
