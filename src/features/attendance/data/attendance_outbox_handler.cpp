#include <QCoreApplication>
#include "features/attendance/data/attendance_outbox_handler.h"

#include "core/util/iso_time.h"
#include "features/attendance/data/attendance_outbox_payload.h"

namespace brindle {

QCoro::Task<OutboxHandler::Delivery> AttendanceOutboxHandler::send(OutboxTableData entry, QJsonObject payload,
                                                                   std::shared_ptr<Completion> stored)
{
    if (entry.operation == QLatin1String("check_in"))
        co_return co_await sendCheckIn(std::move(payload));
    if (entry.operation == QLatin1String("check_out"))
        co_return co_await sendCheckOut(std::move(payload), std::move(stored));
    co_return Outcome::Sent; // an operation nobody knows: nothing to send
}

QDateTime AttendanceOutboxHandler::placedTime(QJsonObject &payload, const QString &key, bool &placed) const
{
    const QJsonValue kept = payload.take(AttendanceLocalDatasource::deviceClockKey);
    const QDateTime recorded = parseIsoToLocal(payload.value(key).toString());
    placed = false;
    const std::optional<ClockMoment> moment = ClockMoment::fromJson(kept);
    if (!m_clock || !moment || !recorded.isValid())
        return recorded;
    const QDateTime at = m_clock->placed(*moment);
    if (at == moment->at)
        return recorded;
    placed = true;
    payload.insert(key, isoUtcText(at));
    return at;
}

QCoro::Task<OutboxHandler::Delivery> AttendanceOutboxHandler::sendCheckIn(QJsonObject payload)
{
    auto remote = m_remote;
    const std::optional<QString> clientId = attendanceEntryRecord(QStringLiteral("check_in"), payload);
    if (!clientId)
        co_return Outcome::Sent; // dropped without a send
    bool placed = false;
    const QDateTime checkInAt = placedTime(payload, QStringLiteral("check_in_at"), placed);
    const QString remoteId = co_await remote->checkIn(payload);
    const QString id = *clientId;
    m_sentCheckIns.insert(id, SentCheckIn{remoteId, checkInAt, false});
    const std::optional<QDateTime> moved = placed ? std::optional<QDateTime>(checkInAt) : std::nullopt;
    co_return Delivery(
        Outcome::Sent,
        [id, remoteId, moved](Transaction &tx) {
            AttendanceLocalDatasource::markSynced(tx, id, remoteId);
            AttendanceLocalDatasource::placeTimes(tx, id, moved, std::nullopt);
        },
        [this, id, remoteId] {
            const auto sent = m_sentCheckIns.find(id);
            if (sent != m_sentCheckIns.end() && sent->remoteId == remoteId)
                sent->stored = true;
        });
}

QCoro::Task<OutboxHandler::Delivery> AttendanceOutboxHandler::sendCheckOut(QJsonObject payload,
                                                                         std::shared_ptr<Completion> stored)
{
    auto local = m_local;
    auto remote = m_remote;
    const CheckOutChange change = readCheckOutChange(payload);
    const QString recordId = change.recordId;
    // A check-in sent in this session needs no second look at its row: its remote id is used once
    // committed, or while its write is under way, as the request then waits for that write.
    QString remoteRecordId;
    QDateTime checkInAt;
    // Its check-out is the last use of a sent check-in: it goes either way, so what the session
    // remembers stays within its open records.
    const auto sent = m_sentCheckIns.find(recordId);
    if (sent != m_sentCheckIns.end()) {
        if (sent->stored || stored) {
            remoteRecordId = sent->remoteId;
            checkInAt = sent->checkInAt;
        }
        m_sentCheckIns.erase(sent);
    }
    if (remoteRecordId.isNull()) {
        const auto row = co_await local->getRecord(recordId);
        if (!row)
            co_return Outcome::Sent; // the record is gone: nothing to send
        if (!row->remoteId && row->refusal) {
            // Its check-in will not be taken, so neither will it: it must not hold the queue.
            qCInfo(lcAttendanceStore) << "queued check-out of record" << recordId << "dropped: its check-in was refused";
            co_return Outcome::Sent;
        }
        if (!row->remoteId)
            co_return Outcome::NotYet; // its check-in has not reached the back end yet
        remoteRecordId = *row->remoteId;
        checkInAt = row->checkInAt;
    }
    bool placed = false;
    QDateTime checkOutAt = placedTime(payload, QStringLiteral("check_out_at"), placed);
    if (!checkOutAt.isValid())
        checkOutAt = change.checkOutAt;
    // Never before its check-in, whichever clock each was placed by.
    if (checkInAt.isValid() && checkOutAt < checkInAt) {
        checkOutAt = checkInAt;
        placed = true;
    }
    co_await remote->checkOut(checkOutAt, remoteRecordId, std::move(stored));
    const std::optional<QDateTime> moved = placed ? std::optional<QDateTime>(checkOutAt) : std::nullopt;
    co_return Delivery(Outcome::Sent, [recordId, moved](Transaction &tx) {
        AttendanceLocalDatasource::markSynced(tx, recordId, std::nullopt);
        AttendanceLocalDatasource::placeTimes(tx, recordId, std::nullopt, moved);
    });
}

QString AttendanceOutboxHandler::entryKey(const OutboxTableData &entry, const QJsonObject &payload) const
{
    return attendanceEntryRecord(entry.operation, payload).value_or(QString());
}

QCoro::Task<> AttendanceOutboxHandler::recordRefused(OutboxTableData entry, Refusal refusal, bool givenUp)
{
    if (!givenUp || !refusal.isFinal())
        co_return; // asked again later (or when the user syncs now): nothing to tell yet
    const std::optional<QString> id = attendanceEntryRecord(entry);
    if (!id)
        co_return;
    auto local = m_local;
    const QString key = *id;
    const QString message = refusal.message.isEmpty() ? QCoreApplication::translate("AttendanceOutbox", "El servidor rechazó este registro.")
                                                      : refusal.message;
    // An entry that cannot be read stays set aside, for whoever looks into it.
    const bool leaves = !refusal.unreadable;
    co_await local->recordRefusal(entry, key, message, leaves);
    if (!leaves || !m_onRefused || !entry.tenantId || !entry.userId)
        co_return;
    const auto row = co_await local->getRecord(key);
    if (!row || !m_onRefused)
        co_return;
    const bool checkOut = entry.operation == QLatin1String("check_out");
    const QDateTime at = checkOut && row->checkOutAt ? *row->checkOutAt : row->checkInAt;
    m_onRefused(Refused{EntryOwner{*entry.tenantId, *entry.userId}, key, checkOut, at, row->siteId, message});
}

} // namespace brindle
