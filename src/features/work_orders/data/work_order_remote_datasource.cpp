/*
 * Reads a user's work orders and sends the changes made to them, in three forms behind the same
 * calls. One talks HTTP, and its changes share a single helper that posts the body and checks the
 * confirmation. One answers from sample orders and remembers changes in memory. The third forwards
 * each call to the data source its choice object picks, and gives that object a list read along
 * with every change, so that the choice can be settled by a read and not by the change itself.
 */
#include "features/work_orders/data/work_order_remote_datasource.h"

#include "core/network/api_paths.h"
#include "core/network/http_error_mapping.h"
#include "core/network/json_answer.h"
#include "features/work_orders/data/work_order_model.h"

#include <QCoro/QCoroTimer>

namespace brindle {

// The user ID is not used: the request carries only the path. The tenant ID is not sent either,
// but is set on the orders read from the answer.
QCoro::Task<QList<WorkOrder>> WorkOrderRemoteDatasourceImpl::getMyOrders(QString tenantId, QString)
{
    auto client = m_client;
    HttpRequest request;
    request.path = ApiPaths::myWorkOrders;
    const HttpResponse response = co_await sendFirstAsk(client, request);
    QList<WorkOrder> orders;
    for (const QJsonObject &item : listItems(response.body, response.status)) {
        std::optional<WorkOrder> order = WorkOrderModel::fromJson(item, tenantId);
        // One order that cannot be read fails the whole answer. With three orders and a bad second
        // one the caller gets the exception, not a list of two that looks complete.
        if (!order)
            throw UnreadableAnswerException(response.status);
        orders.append(std::move(*order));
    }
    co_return orders;
}

// Posts one change and returns only once its answer has passed the confirmation check. HTTP errors
// are turned into the data layer's exceptions, with no special cases in the table. The
// confirmation is checked outside the try, so what it throws reaches the caller unchanged.
QCoro::Task<> WorkOrderRemoteDatasourceImpl::change(QString path, QJsonObject body)
{
    auto client = m_client;
    HttpResponse response;
    try {
        response = co_await client->post(path, body);
    } catch (const HttpError &e) {
        throwDataLayerException(e, HttpErrorTable{});
    }
    confirmation(response.body, response.status);
}

// The paths and bodies are named before the awaits: GCC 12 mishandles temporaries there.
QCoro::Task<> WorkOrderRemoteDatasourceImpl::startOrder(QString orderId, QString changeId)
{
    // The outbox gives every send of one queued entry the same change ID, so a repeat can be told
    // from a new change.
    const QString path = ApiPaths::workOrderChange(orderId, "start");
    const QJsonObject body{{QStringLiteral("change_id"), changeId}};
    co_await change(path, body);
}

QCoro::Task<> WorkOrderRemoteDatasourceImpl::completeItem(QString orderId, QString itemId, std::optional<QString> notes,
                                                          QString changeId)
{
    const QString path = ApiPaths::workOrderItemDone(orderId, itemId);
    // Missing notes are sent as an explicit null, so the member is there either way; an empty text
    // stays an empty text.
    const QJsonObject body{{QStringLiteral("change_id"), changeId},
                           {QStringLiteral("notes"), notes ? QJsonValue(*notes) : QJsonValue(QJsonValue::Null)}};
    co_await change(path, body);
}

QCoro::Task<> WorkOrderRemoteDatasourceImpl::completeOrder(QString orderId, QString changeId)
{
    const QString path = ApiPaths::workOrderChange(orderId, "complete");
    const QJsonObject body{{QStringLiteral("change_id"), changeId}};
    co_await change(path, body);
}

QCoro::Task<> WorkOrderRemoteDatasourceImpl::reportBlockage(QString orderId, QString reason, QString changeId)
{
    const QString path = ApiPaths::workOrderChange(orderId, "blockage");
    const QJsonObject body{{QStringLiteral("change_id"), changeId}, {QStringLiteral("reason"), reason}};
    co_await change(path, body);
}

// The list read that decides, its orders unused.
static QCoro::Task<> readOrders(WorkOrderRemoteDatasource &d, QString tenantId, QString userId)
{
    // Drops the orders to give a task without a result, as both users of this read need; a read
    // that fails still throws through here.
    co_await d.getMyOrders(tenantId, userId);
}

QCoro::Task<QList<WorkOrder>> WorkOrderRemoteDatasourceChoice::getMyOrders(QString tenantId, QString userId)
{
    // The IDs are captured by copy: this function returns the task without awaiting it, so its
    // parameters may be gone when the call is made.
    return m_choice.run<QList<WorkOrder>>(
        [tenantId, userId](WorkOrderRemoteDatasource &d) { return d.getMyOrders(tenantId, userId); });
}

// Hands the choice two steps: a list read for the tenant and user kept in this object, and the
// change itself. The change's own arguments name no tenant or user, which is why the read takes
// them from members, copied into the lambda.
template <typename Call>
QCoro::Task<> WorkOrderRemoteDatasourceChoice::changed(Call call)
{
    return m_choice.runDecided<void>(
        [tenantId = m_tenantId, userId = m_userId](WorkOrderRemoteDatasource &d) { return readOrders(d, tenantId, userId); },
        std::move(call));
}

// As in the other changes below, the arguments are copied into the call, which can outlive this
// function. The call must go to `d`, the data source picked for it, and not back to this object.
QCoro::Task<> WorkOrderRemoteDatasourceChoice::startOrder(QString orderId, QString changeId)
{
    return changed([=](WorkOrderRemoteDatasource &d) { return d.startOrder(orderId, changeId); });
}

QCoro::Task<> WorkOrderRemoteDatasourceChoice::completeItem(QString orderId, QString itemId, std::optional<QString> notes,
                                                            QString changeId)
{
    return changed([=](WorkOrderRemoteDatasource &d) { return d.completeItem(orderId, itemId, notes, changeId); });
}

QCoro::Task<> WorkOrderRemoteDatasourceChoice::completeOrder(QString orderId, QString changeId)
{
    return changed([=](WorkOrderRemoteDatasource &d) { return d.completeOrder(orderId, changeId); });
}

QCoro::Task<> WorkOrderRemoteDatasourceChoice::reportBlockage(QString orderId, QString reason, QString changeId)
{
    return changed([=](WorkOrderRemoteDatasource &d) { return d.reportBlockage(orderId, reason, changeId); });
}

QCoro::Task<bool> WorkOrderRemoteDatasourceChoice::offered()
{
    const OfferedOrInApp<WorkOrderRemoteDatasource> choice = m_choice; // the data source may go while this waits
    // Asks the back end only while the answer is open: with the in-app source in use, or an offer
    // already seen, no request goes out. Otherwise one list read runs, and the answer is taken
    // from the same copy of the choice that ran it.
    if (!choice.usesInApp() && !choice.offered()) {
        auto asking = choice.run<void>(
            [tenantId = m_tenantId, userId = m_userId](WorkOrderRemoteDatasource &d) { return readOrders(d, tenantId, userId); });
        co_await std::move(asking);
    }
    co_return choice.offered();
}

WorkOrderRemoteDatasourceMock::WorkOrderRemoteDatasourceMock(std::chrono::milliseconds readDelay,
                                                             std::chrono::milliseconds writeDelay)
    : m_readDelay(readDelay), m_writeDelay(writeDelay)
{
}

// Builds the sample orders afresh for each call, with due dates counted from `now`: due(2) is
// 172800 seconds later. The second order starts in progress with one item installed, so that a
// started order can be seen without any change being sent.
QList<WorkOrder> WorkOrderRemoteDatasourceMock::seed(const QString &tenantId, const QString &userId, const QDateTime &now)
{
    // The order ID given here has to match the order the item is listed under; nothing checks it.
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

// Has to name the same IDs as the sample orders above: an order added there is not recognised here
// until it is added too.
bool WorkOrderRemoteDatasourceMock::seeded(const QString &orderId)
{
    return orderId == QLatin1String("wo1") || orderId == QLatin1String("wo2") || orderId == QLatin1String("wo3");
}

// Lays the remembered changes over fresh sample orders. After startOrder("wo1"), wo1 reads as in
// progress although its sample says pending, while its due date still follows the clock.
QCoro::Task<QList<WorkOrder>> WorkOrderRemoteDatasourceMock::getMyOrders(QString tenantId, QString userId)
{
    co_await QCoro::sleepFor(m_readDelay);
    QList<WorkOrder> orders = seed(tenantId, userId, QDateTime::currentDateTime());
    for (WorkOrder &order : orders) {
        if (const auto status = m_statuses.constFind(order.id); status != m_statuses.constEnd())
            order.status = *status;
        // Being in the map is what marks an item as installed; its value may be empty, for an item
        // completed without notes.
        for (WorkOrderItem &item : order.items)
            if (const auto notes = m_installed.constFind(item.id); notes != m_installed.constEnd())
                item = item.withStatus(ItemStatus::installed, *notes);
    }
    co_return orders;
}

// The change takes effect only after the delay, so a read that finishes earlier does not show it,
// and this object has to outlive the wait. The change ID is ignored: a repeat sets the same status
// again and adds a second line to the received list.
QCoro::Task<> WorkOrderRemoteDatasourceMock::startOrder(QString orderId, QString)
{
    co_await QCoro::sleepFor(m_writeDelay);
    m_statuses.insert(orderId, WorkOrderStatus::inProgress);
    m_received << QStringLiteral("start ") + orderId;
}

QCoro::Task<> WorkOrderRemoteDatasourceMock::completeItem(QString, QString itemId, std::optional<QString> notes, QString)
{
    co_await QCoro::sleepFor(m_writeDelay);
    m_installed.insert(itemId, notes);
    m_received << QStringLiteral("complete_item ") + itemId;
}

// The items are neither checked nor altered: completing wo1 leaves its three items as they were.
QCoro::Task<> WorkOrderRemoteDatasourceMock::completeOrder(QString orderId, QString)
{
    co_await QCoro::sleepFor(m_writeDelay);
    m_statuses.insert(orderId, WorkOrderStatus::completed);
    m_received << QStringLiteral("complete_order ") + orderId;
}

// The reason is kept only in the received line, as in "report_blockage wo3 no power"; the status
// map just records the order as blocked.
QCoro::Task<> WorkOrderRemoteDatasourceMock::reportBlockage(QString orderId, QString reason, QString)
{
    co_await QCoro::sleepFor(m_writeDelay);
    m_statuses.insert(orderId, WorkOrderStatus::blocked);
    m_received << QStringLiteral("report_blockage ") + orderId + QStringLiteral(" ") + reason;
}

} // namespace brindle
