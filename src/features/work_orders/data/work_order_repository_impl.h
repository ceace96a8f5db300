#pragma once

#include "features/work_orders/data/work_order_local_datasource.h"
#include "features/work_orders/data/work_order_remote_datasource.h"
#include "features/work_orders/domain/work_order_repository.h"

#include <QObject>
#include <QSet>

#include <memory>

namespace brindle {

// Orders from the device first (the back end's copy is fetched behind them), every change written
// on the device together with its outbox entry; the sync engine delivers the entries. Bound to one
// tenant and one user.
class WorkOrderRepositoryImpl final : public QObject, public WorkOrderRepository {
    Q_OBJECT
public:
    WorkOrderRepositoryImpl(std::shared_ptr<WorkOrderLocalDatasource> local,
                            std::shared_ptr<WorkOrderRemoteDatasource> remote, QString tenantId, QString userId);

    QCoro::Task<Result<QList<WorkOrder>>> getMyOrders() override;
    QCoro::Task<Result<Unit>> startOrder(QString orderId) override;
    QCoro::Task<Result<Unit>> completeItem(QString itemId, std::optional<QString> notes) override;
    QCoro::Task<Result<Unit>> completeOrder(QString orderId) override;
    QCoro::Task<Result<Unit>> reportBlockage(QString orderId, QString reason) override;

    // Called when a change was queued, so that the queue goes now.
    void setOnQueued(std::function<void()> onQueued) { m_onQueued = std::move(onQueued); }

    // Waits for a background refresh under way, so a closing session leaves nothing suspended.
    QCoro::Task<> settle();

signals:
    // A background refresh has ended, stored or not.
    void refreshed();

private:
    QCoro::Task<> refresh();
    // Runs `step` and queues `operation` with `payload` in one transaction. The same change of the
    // same order (or item) asked again while it is being written is ignored: a double tap queues
    // it once.
    QCoro::Task<Result<Unit>> change(QString key, std::function<void(Transaction &)> step, QString operation,
                                     QJsonObject payload);

    EntryOwner owner() const { return EntryOwner{m_tenantId, m_userId}; }

    std::shared_ptr<WorkOrderLocalDatasource> m_local;
    std::shared_ptr<WorkOrderRemoteDatasource> m_remote;
    QString m_tenantId;
    QString m_userId;
    QSet<QString> m_writing;
    std::function<void()> m_onQueued;
    QSet<QString> m_changedMeanwhile; // ids changed during the refresh under way
    bool m_refreshing = false; // one refresh at a time: a load during one does not start another
};

} // namespace brindle
