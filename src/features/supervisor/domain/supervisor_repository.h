/*
 * The interface through which the dashboard's logic lists and closes attendance records; a failure
 * comes back inside the Result.
 */
#pragma once

#include "core/error/result.h"
#include "features/supervisor/domain/active_attendance.h"

#include <QCoro/QCoroTask>

namespace brindle {

class SupervisorRepository {
public:
    virtual ~SupervisorRepository() = default;
    virtual QCoro::Task<Result<QList<ActiveAttendance>>> getRecords() = 0;
    virtual QCoro::Task<Result<Unit>> closeRecord(QString recordId) = 0;
};

} // namespace brindle
