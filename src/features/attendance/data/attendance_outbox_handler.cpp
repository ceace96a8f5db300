#include "features/attendance/data/attendance_outbox_handler.h"

#include "features/attendance/data/attendance_outbox_payload.h"

namespace brindle {

QCoro::Task<OutboxHandler::Outcome> AttendanceOutboxHandler::send(OutboxTableData entry, QJsonObject payload)
{
    if (entry.operation == QLatin1String("check_in"))
        co_return co_await sendCheckIn(std::move(payload));
    if (entry.operation == QLatin1String("check_out"))
        co_return co_await sendCheckOut(std::move(payload));
    co_return Outcome::Sent; // an operation nobody knows: nothing to send
}

QCoro::Task<OutboxHandler::Outcome> AttendanceOutboxHandler::sendCheckIn(QJsonObject payload)
{
    auto local = m_local;
    auto remote = m_remote;
    const std::optional<QString> clientId = attendanceEntryRecord(QStringLiteral("check_in"), payload);
    if (!clientId)
        co_return Outcome::Sent; // dropped without a send
    const QString remoteId = co_await remote->checkIn(payload);
    const QString id = *clientId;
    co_await local->markSynced(id, remoteId);
    co_return Outcome::Sent;
}

QCoro::Task<OutboxHandler::Outcome> AttendanceOutboxHandler::sendCheckOut(QJsonObject payload)
{
    auto local = m_local;
    auto remote = m_remote;
    const CheckOutChange change = readCheckOutChange(payload);
    const QString recordId = change.recordId;
    const auto row = co_await local->getRecord(recordId);
    if (!row)
        co_return Outcome::Sent; // the record is gone: nothing to send
    if (!row->remoteId && row->refusal)
        co_return Outcome::SetAside; // its check-in will not be taken: it must not hold the queue
    if (!row->remoteId)
        co_return Outcome::NotYet; // its check-in has not reached the back end yet
    const QDateTime checkOutAt = change.checkOutAt;
    const QString remoteRecordId = *row->remoteId;
    co_await remote->checkOut(checkOutAt, remoteRecordId);
    co_await local->markSynced(recordId, std::nullopt);
    co_return Outcome::Sent;
}

QCoro::Task<bool> AttendanceOutboxHandler::belongsTo(OutboxTableData entry, EntryOwner owner)
{
    const std::optional<QString> id = entryRecord(entry);
    if (!id)
        co_return true; // unreadable or nothing to send: the pass deals with it
    auto local = m_local;
    const QString key = *id;
    const auto row = co_await local->getRecord(key);
    co_return !row || (row->tenantId == owner.tenantId && row->userId == owner.userId);
}

QCoro::Task<> AttendanceOutboxHandler::recordRefused(OutboxTableData entry, Refusal refusal, bool givenUp)
{
    if (!givenUp || !refusal.isFinal())
        co_return; // asked again later (or when the user syncs now): nothing to tell yet
    const std::optional<QString> id = entryRecord(entry);
    if (!id)
        co_return;
    auto local = m_local;
    const QString key = *id;
    const QString message = refusal.message.isEmpty() ? QStringLiteral("El servidor rechazó este registro.")
                                                      : refusal.message;
    co_await local->recordRefusal(key, message);
}

std::optional<QString> AttendanceOutboxHandler::entryRecord(const OutboxTableData &entry)
{
    const auto payload = decodeOutboxPayload(entry.payload);
    return payload ? attendanceEntryRecord(entry.operation, *payload) : std::nullopt;
}

} // namespace brindle
