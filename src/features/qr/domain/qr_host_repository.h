#pragma once

#include "core/error/result.h"
#include "features/qr/domain/qr_host_session.h"

#include <QCoro/QCoroTask>

namespace brindle {

class QrHostRepository {
public:
    virtual ~QrHostRepository() = default;
    virtual QCoro::Task<Result<QrHostSession>> activate(QString checkInPointId) = 0;
    // The session's new lease end.
    virtual QCoro::Task<Result<QDateTime>> heartbeat(QString sessionId) = 0;
    // From then on the back end refuses the session's codes.
    virtual QCoro::Task<Result<Unit>> end(QString sessionId) = 0;
};

} // namespace brindle
