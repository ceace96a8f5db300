#include "features/work_orders/data/work_order_remote_datasource.h"

#include "core/async/pause.h"

namespace brindle {

WorkOrderRemoteDatasourceMock::WorkOrderRemoteDatasourceMock(std::chrono::milliseconds readDelay,
                                                             std::chrono::milliseconds writeDelay)
    : m_readDelay(readDelay), m_writeDelay(writeDelay)
{
}

QList<WorkOrder> WorkOrderRemoteDatasourceMock::seed(const QString &tenantId, const QString &userId, const QDateTime &now)
{
    const auto item = [](const char *orderId, const char *id, const char *description, qint64 quantity,
                         ItemStatus status = ItemStatus::pending) {
        return WorkOrderItem{QString::fromUtf8(id), QString::fromUtf8(orderId), QString::fromUtf8(description),
                             quantity, status, std::nullopt};
    };
    const auto due = [&now](int days) { return now.addSecs(qint64(days) * 24 * 3600); };
    return {
        WorkOrder{QStringLiteral("wo1"), tenantId, QStringLiteral("Instalación closet alcoba principal"), QStringLiteral("s1"),
                  userId, WorkOrderStatus::pending, due(1), std::nullopt,
                  {item("wo1", "wo1-i1", "Closet melamina blanco 2.4m", 1), item("wo1", "wo1-i2", "Puertas corredizas (par)", 2),
                   item("wo1", "wo1-i3", "Cajonera interna", 1)}},
        WorkOrder{QStringLiteral("wo2"), tenantId, QStringLiteral("Cocina integral apto 302"), QStringLiteral("s1"), userId,
                  WorkOrderStatus::inProgress, due(2), std::nullopt,
                  {item("wo2", "wo2-i1", "Mueble inferior 3.0m", 1, ItemStatus::installed),
                   item("wo2", "wo2-i2", "Mueble superior 3.0m", 1), item("wo2", "wo2-i3", "Mesón cuarzo", 1)}},
        WorkOrder{QStringLiteral("wo3"), tenantId, QStringLiteral("Vestier residencia Las Palmas"), QStringLiteral("s2"), userId,
                  WorkOrderStatus::pending, due(4), std::nullopt,
                  {item("wo3", "wo3-i1", "Módulo vestier en L", 1), item("wo3", "wo3-i2", "Espejo de cuerpo entero", 1)}},
    };
}

QCoro::Task<QList<WorkOrder>> WorkOrderRemoteDatasourceMock::getMyOrders(QString tenantId, QString userId)
{
    co_await pause(m_readDelay);
    QList<WorkOrder> orders = seed(tenantId, userId, QDateTime::currentDateTime());
    for (WorkOrder &order : orders) {
        if (const auto status = m_statuses.constFind(order.id); status != m_statuses.constEnd())
            order.status = *status;
        for (WorkOrderItem &item : order.items)
            if (const auto notes = m_installed.constFind(item.id); notes != m_installed.constEnd())
                item = item.withStatus(ItemStatus::installed, *notes);
    }
    co_return orders;
}

QCoro::Task<> WorkOrderRemoteDatasourceMock::startOrder(QString orderId)
{
    co_await pause(m_writeDelay);
    m_statuses.insert(orderId, WorkOrderStatus::inProgress);
    m_received << QStringLiteral("start ") + orderId;
}

QCoro::Task<> WorkOrderRemoteDatasourceMock::completeItem(QString itemId, std::optional<QString> notes)
{
    co_await pause(m_writeDelay);
    m_installed.insert(itemId, notes);
    m_received << QStringLiteral("complete_item ") + itemId;
}

QCoro::Task<> WorkOrderRemoteDatasourceMock::completeOrder(QString orderId)
{
    co_await pause(m_writeDelay);
    m_statuses.insert(orderId, WorkOrderStatus::completed);
    m_received << QStringLiteral("complete_order ") + orderId;
}

QCoro::Task<> WorkOrderRemoteDatasourceMock::reportBlockage(QString orderId, QString reason)
{
    co_await pause(m_writeDelay);
    m_statuses.insert(orderId, WorkOrderStatus::blocked);
    m_received << QStringLiteral("report_blockage ") + orderId + QStringLiteral(" ") + reason;
}

} // namespace brindle
