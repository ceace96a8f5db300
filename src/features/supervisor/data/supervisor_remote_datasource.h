#pragma once

#include "core/network/http_client.h"
#include "core/network/offered_or_in_app.h"
#include "features/supervisor/domain/active_attendance.h"

#include <QCoro/QCoroTask>
#include <QSet>

#include <chrono>

namespace brindle {

// Where a supervisor's view of open check-ins comes from.
class SupervisorRemoteDatasource {
public:
    virtual ~SupervisorRemoteDatasource() = default;
    virtual QCoro::Task<QList<ActiveAttendance>> getRecords() = 0;
    virtual QCoro::Task<> closeRecord(QString recordId) = 0;
};

// The tenant's back end: its open records, and closing one at its own time. A list read that
// meets no such route throws ServiceNotOfferedException.
class SupervisorRemoteDatasourceImpl final : public SupervisorRemoteDatasource {
public:
    explicit SupervisorRemoteDatasourceImpl(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}
    QCoro::Task<QList<ActiveAttendance>> getRecords() override;
    QCoro::Task<> closeRecord(QString recordId) override;

private:
    std::shared_ptr<HttpClient> m_client;
};

// The tenant's back end when it offers supervision, else the in-app one.
class SupervisorRemoteDatasourceChoice final : public SupervisorRemoteDatasource {
public:
    SupervisorRemoteDatasourceChoice(std::shared_ptr<SupervisorRemoteDatasource> offered,
                                     std::shared_ptr<SupervisorRemoteDatasource> inApp)
        : m_choice(std::move(offered), std::move(inApp))
    {
    }
    QCoro::Task<QList<ActiveAttendance>> getRecords() override;
    QCoro::Task<> closeRecord(QString recordId) override;

private:
    OfferedOrInApp<SupervisorRemoteDatasource> m_choice;
};

// The in-app back end: three seed check-ins relative to now, minus those
// closed during this signed-in session. It never fails.
class SupervisorRemoteDatasourceMock final : public SupervisorRemoteDatasource {
public:
    explicit SupervisorRemoteDatasourceMock(QSet<QString> closed = {},
                                            std::chrono::milliseconds readDelay = std::chrono::milliseconds(250),
                                            std::chrono::milliseconds closeDelay = std::chrono::milliseconds(150))
        : m_closed(std::move(closed)), m_readDelay(readDelay), m_closeDelay(closeDelay)
    {
    }

    QCoro::Task<QList<ActiveAttendance>> getRecords() override;
    QCoro::Task<> closeRecord(QString recordId) override;

    static QList<ActiveAttendance> seed(const QDateTime &now);

private:
    QSet<QString> m_closed;
    std::chrono::milliseconds m_readDelay;
    std::chrono::milliseconds m_closeDelay;
};

} // namespace brindle
