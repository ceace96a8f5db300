#pragma once

#include "core/network/http_client.h"
#include "core/network/offered_or_in_app.h"
#include "features/work_orders/domain/work_order.h"

#include <QCoro/QCoroTask>
#include <QHash>

#include <chrono>

namespace brindle {

// The work-order back end. A failure is a data-layer exception. Every change carries the id the
// device gave it, so a change sent again after a lost answer is made only once.
class WorkOrderRemoteDatasource {
public:
    virtual ~WorkOrderRemoteDatasource() = default;
    virtual QCoro::Task<QList<WorkOrder>> getMyOrders(QString tenantId, QString userId) = 0;
    virtual QCoro::Task<> startOrder(QString orderId, QString changeId) = 0;
    virtual QCoro::Task<> completeItem(QString orderId, QString itemId, std::optional<QString> notes,
                                       QString changeId) = 0;
    virtual QCoro::Task<> completeOrder(QString orderId, QString changeId) = 0;
    virtual QCoro::Task<> reportBlockage(QString orderId, QString reason, QString changeId) = 0;
};

// The tenant's back end: the caller's own orders. The list read, when it meets no such route,
// throws ServiceNotOfferedException; an answer it cannot read is UnreadableAnswerException.
class WorkOrderRemoteDatasourceImpl final : public WorkOrderRemoteDatasource {
public:
    explicit WorkOrderRemoteDatasourceImpl(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

    QCoro::Task<QList<WorkOrder>> getMyOrders(QString tenantId, QString userId) override;
    QCoro::Task<> startOrder(QString orderId, QString changeId) override;
    QCoro::Task<> completeItem(QString orderId, QString itemId, std::optional<QString> notes, QString changeId) override;
    QCoro::Task<> completeOrder(QString orderId, QString changeId) override;
    QCoro::Task<> reportBlockage(QString orderId, QString reason, QString changeId) override;

private:
    QCoro::Task<> change(QString path, QJsonObject body);
    std::shared_ptr<HttpClient> m_client;
};

// The tenant's back end when it serves work orders, else the in-app one, for one user's session.
class WorkOrderRemoteDatasourceChoice final : public WorkOrderRemoteDatasource {
public:
    WorkOrderRemoteDatasourceChoice(std::shared_ptr<WorkOrderRemoteDatasource> offered,
                                    std::shared_ptr<WorkOrderRemoteDatasource> inApp, QString tenantId, QString userId)
        : m_choice(std::move(offered), std::move(inApp)), m_tenantId(std::move(tenantId)), m_userId(std::move(userId))
    {
    }

    QCoro::Task<QList<WorkOrder>> getMyOrders(QString tenantId, QString userId) override;
    QCoro::Task<> startOrder(QString orderId, QString changeId) override;
    QCoro::Task<> completeItem(QString orderId, QString itemId, std::optional<QString> notes, QString changeId) override;
    QCoro::Task<> completeOrder(QString orderId, QString changeId) override;
    QCoro::Task<> reportBlockage(QString orderId, QString reason, QString changeId) override;

    // Whether the tenant's back end serves work orders; asks it when that is not known yet. A
    // failure to ask (no network) is thrown.
    QCoro::Task<bool> offered();

    // Asked before the in-app back end takes over; false when the back end is known to have
    // served work orders before (its orders are on the device), so that its "no such route" is
    // a failure and a queued change waits for it.
    void setInAppAllowed(std::function<QCoro::Task<bool>()> allowed) { m_choice.setInAppAllowed(std::move(allowed)); }

private:
    // A change goes where the list would come from.
    template <typename Call>
    QCoro::Task<> changed(Call call);

    OfferedOrInApp<WorkOrderRemoteDatasource> m_choice;
    QString m_tenantId;
    QString m_userId;
};

// The in-app back end this release ships: three seed orders due 1, 2 and 4 days from the fetch.
// It remembers the changes it is sent for the life of the signed-in session, so a delivered change
// is not undone by the next fetch. It never fails.
class WorkOrderRemoteDatasourceMock final : public WorkOrderRemoteDatasource {
public:
    explicit WorkOrderRemoteDatasourceMock(std::chrono::milliseconds readDelay = std::chrono::milliseconds(250),
                                           std::chrono::milliseconds writeDelay = std::chrono::milliseconds(120));

    QCoro::Task<QList<WorkOrder>> getMyOrders(QString tenantId, QString userId) override;
    QCoro::Task<> startOrder(QString orderId, QString changeId) override;
    QCoro::Task<> completeItem(QString orderId, QString itemId, std::optional<QString> notes, QString changeId) override;
    QCoro::Task<> completeOrder(QString orderId, QString changeId) override;
    QCoro::Task<> reportBlockage(QString orderId, QString reason, QString changeId) override;

    // The seed as it stands at `now`, before any change.
    static QList<WorkOrder> seed(const QString &tenantId, const QString &userId, const QDateTime &now);
    // Whether `orderId` is one of the seed's orders.
    static bool seeded(const QString &orderId);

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
