#pragma once

#include "core/sync/outbox_handler.h"
#include "features/attendance/data/attendance_local_datasource.h"
#include "features/attendance/data/attendance_remote_datasource.h"

#include <memory>

namespace brindle {

// Sends the queued "check_in" and "check_out" entries and marks their rows synced. A check-out
// waits for its check-in, and is set aside when the back end has refused that check-in for good.
class AttendanceOutboxHandler final : public OutboxHandler {
public:
    static inline const QString feature = QStringLiteral("attendance");

    AttendanceOutboxHandler(std::shared_ptr<AttendanceLocalDatasource> local,
                            std::shared_ptr<AttendanceRemoteDatasource> remote)
        : m_local(std::move(local)), m_remote(std::move(remote))
    {
    }

    QCoro::Task<Outcome> send(OutboxTableData entry, QJsonObject payload) override;
    // A refusal for good is kept on the record, so the history can say why it was not taken.
    QCoro::Task<> recordRefused(OutboxTableData entry, Refusal refusal, bool givenUp) override;
    // The owner is the record's tenant and user.
    QCoro::Task<bool> belongsTo(OutboxTableData entry, EntryOwner owner) override;

private:
    QCoro::Task<Outcome> sendCheckIn(QJsonObject payload);
    QCoro::Task<Outcome> sendCheckOut(QJsonObject payload);
    static std::optional<QString> entryRecord(const OutboxTableData &entry);

    std::shared_ptr<AttendanceLocalDatasource> m_local;
    std::shared_ptr<AttendanceRemoteDatasource> m_remote;
};

} // namespace brindle
