#pragma once

#include "core/database/owner.h"
#include "core/database/typed_table.h"
#include "core/database/tables/outbox_table.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace brindle {

namespace outbox {
inline const QString pending = QStringLiteral("pending");
inline const QString failed = QStringLiteral("failed");
// Can never be sent (unreadable, or of a feature this build does not send): kept, never tried
// again, and not counted as waiting.
inline const QString setAside = QStringLiteral("set_aside");

// Queues a change of `owner` inside the transaction that makes it.
inline void add(Transaction &tx, const QString &feature, const QString &operation, const QJsonObject &payload,
                const EntryOwner &owner)
{
    if (owner.tenantId.isEmpty() || owner.userId.isEmpty())
        throw DatabaseException("a queued change needs its owner");
    OutboxTableCompanion entry;
    entry.feature = feature;
    entry.operation = operation;
    entry.payload = QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    entry.createdAt = QDateTime::currentDateTime();
    entry.tenantId = std::optional<QString>(owner.tenantId);
    entry.userId = std::optional<QString>(owner.userId);
    tx.insert<OutboxTable>(entry);
}

// The entries of `owner` a pass may still send.
inline Where ownedBy(const EntryOwner &owner)
{
    return Where().eq("tenant_id", owner.tenantId).eq("user_id", owner.userId);
}
} // namespace outbox

} // namespace brindle
