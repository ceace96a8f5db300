#include "features/work_orders/data/work_order_outbox_handler.h"

#include "features/work_orders/data/work_order_outbox_payload.h"

#include "core/error/guard.h"

#include <QCoreApplication>
#include <QDebug>
#include <QUuid>

namespace brindle {

QString WorkOrderOutboxHandler::derivedChangeId(const OutboxTableData &entry)
{
    // A fixed namespace of this app's own; the name holds everything that tells the entry apart.
    static const QUuid space(QStringLiteral("6f1d2c8e-4b7a-5e93-9a1c-3d0f8b2e7c41"));
    const QString name = QStringList{QString::number(entry.id), entry.tenantId.value_or(QString()),
                                     entry.userId.value_or(QString()), QString::number(entry.createdAt.toMSecsSinceEpoch()),
                                     entry.operation, entry.payload}
                             .join(QLatin1Char('\n'));
    return QUuid::createUuidV5(space, name).toString(QUuid::WithoutBraces);
}

static EntryOwner ownerOf(const OutboxTableData &entry)
{
    return EntryOwner{entry.tenantId.value_or(QString()), entry.userId.value_or(QString())};
}

QCoro::Task<OutboxHandler::Delivery> WorkOrderOutboxHandler::send(OutboxTableData entry, QJsonObject payload,
                                                                  std::shared_ptr<Completion>)
{
    // Every argument is a named local before the await: GCC 12 mishandles temporaries there.
    auto remote = m_remote;
    auto local = m_local;
    const std::optional<WorkOrderChange> change = readWorkOrderChange(entry.operation, payload);
    if (!change)
        co_return Outcome::Sent; // an operation nobody knows: nothing to send
    const QString id = change->id;
    const QString changeId = change->changeId.isEmpty() ? derivedChangeId(entry) : change->changeId;
    switch (change->kind) {
    case WorkOrderChange::Kind::Start:
        co_await remote->startOrder(id, changeId);
        break;
    case WorkOrderChange::Kind::CompleteItem: {
        const EntryOwner owner = ownerOf(entry);
        const std::optional<QString> orderId = co_await local->orderOfItem(owner, id);
        if (!orderId)
            throw UnreadableEntry("its item is not on this device");
        const QString order = *orderId;
        const std::optional<QString> notes = change->notes;
        co_await remote->completeItem(order, id, notes, changeId);
        break;
    }
    case WorkOrderChange::Kind::CompleteOrder:
        co_await remote->completeOrder(id, changeId);
        break;
    case WorkOrderChange::Kind::ReportBlockage: {
        const QString reason = change->reason;
        co_await remote->reportBlockage(id, reason, changeId);
        break;
    }
    }
    co_return Outcome::Sent;
}

QCoro::Task<> WorkOrderOutboxHandler::recordRefused(OutboxTableData entry, Refusal refusal, bool givenUp)
{
    if (!givenUp || !refusal.isFinal())
        co_return; // asked again later: nothing to tell yet
    auto local = m_local;
    auto remote = m_remote;
    const QString message = refusal.message.isEmpty() ? QCoreApplication::translate("WorkOrderOutbox", "El servidor rechazó este cambio.") : refusal.message;
    // An entry that cannot be read stays set aside, for whoever looks into it.
    const bool leaves = !refusal.unreadable;
    co_await local->recordRefusal(entry, message, leaves);
    if (!leaves)
        co_return;
    // What the refused change made of the order on this device gives way to the back end's copy.
    const EntryOwner owner = ownerOf(entry);
    auto refetch = [local, remote, owner]() -> QCoro::Task<> {
        const QList<WorkOrder> fetched = co_await remote->getMyOrders(owner.tenantId, owner.userId);
        const WorkOrderLocalDatasource::Held nothingMore;
        co_await local->upsertAll(fetched, owner, nothingMore);
    };
    const Result<Unit> refetched = co_await guard(refetch);
    if (refetched.isFailure()) // the next refresh brings it
        qInfo().noquote() << "work orders: the back end's copy after a refusal was not fetched:"
                          << refetched.failureValue().message();
}

} // namespace brindle
