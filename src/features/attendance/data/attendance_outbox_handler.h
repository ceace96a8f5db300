#pragma once

#include "core/sync/outbox_handler.h"
#include "core/sync/sync_news.h"
#include "features/attendance/data/attendance_local_datasource.h"
#include "features/attendance/data/attendance_remote_datasource.h"

#include <QHash>

#include <memory>

namespace brindle {

// Sends the queued "check_in" and "check_out" entries and marks their rows synced. A check-out
// waits for its check-in, and is set aside when the back end has refused that check-in for good.
class AttendanceOutboxHandler final : public OutboxHandler {
public:
    static inline const QString &feature = AttendanceLocalDatasource::feature;

    // `clock` places a queued moment again when the device's clock was wrong when it was recorded
    // (none: times go as they were recorded).
    AttendanceOutboxHandler(std::shared_ptr<AttendanceLocalDatasource> local,
                            std::shared_ptr<AttendanceRemoteDatasource> remote,
                            std::shared_ptr<TrustedClock> clock = nullptr)
        : m_local(std::move(local)), m_remote(std::move(remote)), m_clock(std::move(clock))
    {
    }

    QCoro::Task<Delivery> send(OutboxTableData entry, QJsonObject payload, std::shared_ptr<Completion> stored) override;
    // The local record: a check-out waits for its check-in's remote id.
    QString entryKey(const OutboxTableData &entry, const QJsonObject &payload) const override;
    // A refusal for good is kept on the record, so the history can say why it was not taken.
    QCoro::Task<> recordRefused(OutboxTableData entry, Refusal refusal, bool givenUp) override;

    // A record refused for good, once kept: its owner, its site and time, and the back end's reason.
    struct Refused {
        EntryOwner owner;
        QString recordId;
        bool checkOut = false;
        QDateTime at;
        QString siteId;
        QString reason;
    };
    void setOnRefused(std::function<void(const Refused &)> told) { m_onRefused = std::move(told); }

private:
    QCoro::Task<Delivery> sendCheckIn(QJsonObject payload);
    QCoro::Task<Delivery> sendCheckOut(QJsonObject payload, std::shared_ptr<Completion> stored);

    std::shared_ptr<AttendanceLocalDatasource> m_local;
    std::shared_ptr<AttendanceRemoteDatasource> m_remote;
    std::shared_ptr<TrustedClock> m_clock;
    // The check-ins this session sent, by record id, until their check-out takes the remote id.
    struct SentCheckIn {
        QString remoteId;
        QDateTime checkInAt; // as sent
        bool stored = false; // committed to the record
    };
    // The time `payload` carries under `key`, placed again by the device clock's moment it keeps
    // (taken out of `payload`: it stays on the device); `placed` says whether it moved.
    QDateTime placedTime(QJsonObject &payload, const QString &key, bool &placed) const;
    QHash<QString, SentCheckIn> m_sentCheckIns;
    std::function<void(const Refused &)> m_onRefused;
};

} // namespace brindle
