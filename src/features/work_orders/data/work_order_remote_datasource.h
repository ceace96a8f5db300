#pragma once

#include "features/work_orders/domain/work_order.h"

#include <QCoro/QCoroTask>
#include <QHash>

#include <chrono>

namespace brindle {

// The work-order back end. A failure is a data-layer exception.
class WorkOrderRemoteDatasource {
public:
    virtual ~WorkOrderRemoteDatasource() = default;
    virtual QCoro::Task<QList<WorkOrder>> getMyOrders(QString tenantId, QString userId) = 0;
    virtual QCoro::Task<> startOrder(QString orderId) = 0;
    virtual QCoro::Task<> completeItem(QString itemId, std::optional<QString> notes) = 0;
    virtual QCoro::Task<> completeOrder(QString orderId) = 0;
    virtual QCoro::Task<> reportBlockage(QString orderId, QString reason) = 0;
};

// The in-app back end this release ships: three seed orders due 1, 2 and 4 days from the fetch.
// It remembers the changes it is sent for the life of the signed-in session, so a delivered change
// is not undone by the next fetch. It never fails.
class WorkOrderRemoteDatasourceMock final : public WorkOrderRemoteDatasource {
public:
    explicit WorkOrderRemoteDatasourceMock(std::chrono::milliseconds readDelay = std::chrono::milliseconds(250),
                                           std::chrono::milliseconds writeDelay = std::chrono::milliseconds(120));

    QCoro::Task<QList<WorkOrder>> getMyOrders(QString tenantId, QString userId) override;
    QCoro::Task<> startOrder(QString orderId) override;
    QCoro::Task<> completeItem(QString itemId, std::optional<QString> notes) override;
    QCoro::Task<> completeOrder(QString orderId) override;
    QCoro::Task<> reportBlockage(QString orderId, QString reason) override;

    // The seed as it stands at `now`, before any change.
    static QList<WorkOrder> seed(const QString &tenantId, const QString &userId, const QDateTime &now);

    // What it has been sent, in order ("start wo1", "complete_item wo1-i1"), for tests and demos.
    QStringList received() const { return m_received; }

private:
    QHash<QString, WorkOrderStatus> m_statuses;
    QHash<QString, std::optional<QString>> m_installed; // item id → notes
    QStringList m_received;
    std::chrono::milliseconds m_readDelay;
    std::chrono::milliseconds m_writeDelay;
};

} // namespace brindle
