#include "features/attendance/data/attendance_outbox_handler.h"

#include "core/util/iso_time.h"

#include <QJsonDocument>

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
    const QJsonValue clientId = payload.value(QStringLiteral("client_id"));
    if (!clientId.isString())
        co_return Outcome::Sent; // dropped without a send
    const QString remoteId = co_await remote->checkIn(payload);
    const QString id = clientId.toString();
    co_await local->markSynced(id, remoteId);
    co_return Outcome::Sent;
}

QCoro::Task<OutboxHandler::Outcome> AttendanceOutboxHandler::sendCheckOut(QJsonObject payload)
{
    auto local = m_local;
    auto remote = m_remote;
    const QString recordId = requiredPayloadText(payload, "record_id");
    const QString at = requiredPayloadText(payload, "check_out_at");
    const auto row = co_await local->getRecord(recordId);
    if (!row)
        co_return Outcome::Sent; // the record is gone: nothing to send
    if (!row->remoteId && row->refusal)
        co_return Outcome::SetAside; // its check-in will not be taken: it must not hold the queue
    if (!row->remoteId)
        co_return Outcome::NotYet; // its check-in has not reached the back end yet
    const QDateTime checkOutAt = parseIsoToLocal(at);
    if (!checkOutAt.isValid())
        throw UnreadableEntry("its check_out_at is not a time");
    const QString remoteRecordId = *row->remoteId;
    co_await remote->checkOut(checkOutAt, remoteRecordId);
    co_await local->markSynced(recordId, std::nullopt);
    co_return Outcome::Sent;
}

QCoro::Task<bool> AttendanceOutboxHandler::belongsTo(OutboxTableData entry, EntryOwner owner)
{
    const QJsonObject payload = QJsonDocument::fromJson(entry.payload.toUtf8()).object();
    const char *key = entry.operation == QLatin1String("check_out") ? "record_id" : "client_id";
    const QJsonValue id = payload.value(QLatin1String(key));
    if (!id.isString())
        co_return true; // unreadable or nothing to send: the pass deals with it
    auto local = m_local;
    const auto row = co_await local->getRecord(id.toString());
    co_return !row || (row->tenantId == owner.tenantId && row->userId == owner.userId);
}

QCoro::Task<> AttendanceOutboxHandler::recordRefused(OutboxTableData entry, Refusal refusal, bool givenUp)
{
    if (!givenUp || !refusal.isFinal())
        co_return; // asked again later (or when the user syncs now): nothing to tell yet
    const QJsonObject payload = QJsonDocument::fromJson(entry.payload.toUtf8()).object();
    const char *key = entry.operation == QLatin1String("check_out") ? "record_id" : "client_id";
    const QJsonValue id = payload.value(QLatin1String(key));
    if (!id.isString())
        co_return;
    auto local = m_local;
    const QString message = refusal.message.isEmpty() ? QStringLiteral("El servidor rechazó este registro.")
                                                      : refusal.message;
    co_await local->recordRefusal(id.toString(), message);
}

} // namespace brindle
