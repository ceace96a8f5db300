#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace brindle {

// What the sync engine sends work-order changes to.
class WorkOrderBackend {
public:
    virtual ~WorkOrderBackend() = default;
    virtual QCoro::Task<> startOrder(QString orderId) = 0;
    virtual QCoro::Task<> completeItem(QString itemId, std::optional<QString> notes) = 0;
    virtual QCoro::Task<> completeOrder(QString orderId) = 0;
    virtual QCoro::Task<> reportBlockage(QString orderId, QString reason) = 0;
};

} // namespace brindle
