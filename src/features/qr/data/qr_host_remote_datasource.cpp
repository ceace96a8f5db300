#include "features/qr/data/qr_host_remote_datasource.h"

#include "core/async/pause.h"

namespace brindle {

QCoro::Task<QrHostStart> QrHostRemoteDatasourceMock::startSession(QString checkInPointId)
{
    const QString secret = m_secret; // the data source may go while this waits
    co_await pause(m_startDelay);
    co_return QrHostStart{QStringLiteral("mock-session-") + checkInPointId,
                          QDateTime::currentDateTime().addSecs(leaseSeconds), secret};
}

QCoro::Task<QDateTime> QrHostRemoteDatasourceMock::heartbeat()
{
    co_await pause(m_heartbeatDelay);
    co_return QDateTime::currentDateTime().addSecs(leaseSeconds);
}

} // namespace brindle
