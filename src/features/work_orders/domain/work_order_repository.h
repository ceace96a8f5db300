/*
 * Declares the asynchronous interface for reading and changing orders; outcomes come back as a
 * Result, and arguments are taken by value so that a suspended coroutine owns its copies.
 */
#pragma once

#include "core/error/result.h"
#include "features/work_orders/domain/work_order.h"

#include <QCoro/QCoroTask>

namespace brindle {

class WorkOrderRepository {
public:
    virtual ~WorkOrderRepository() = default;
    virtual QCoro::Task<Result<QList<WorkOrder>>> getMyOrders() = 0;
    virtual QCoro::Task<Result<Unit>> startOrder(QString orderId) = 0;
    virtual QCoro::Task<Result<Unit>> completeItem(QString itemId, std::optional<QString> notes) = 0;
    virtual QCoro::Task<Result<Unit>> completeOrder(QString orderId) = 0;
    virtual QCoro::Task<Result<Unit>> reportBlockage(QString orderId, QString reason) = 0;
};

} // namespace brindle
