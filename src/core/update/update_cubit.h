#pragma once

#include "core/async/bloc.h"
#include "core/platform/connectivity_monitor.h"
#include "core/update/update_bridge.h"

#include <QHashFunctions>

#include <functional>
#include <optional>

namespace brindle {

enum class UpdateStatus { Idle, Ready, Syncing, Applying, Blocked };

QString updateStatusName(UpdateStatus status);

struct UpdateState {
    UpdateStatus status = UpdateStatus::Idle;
    std::optional<QString> message; // why it is blocked
    int pendingCount = 0;           // outbox entries still stored, when that is why it is blocked

    QString toString() const;
    bool operator==(const UpdateState &) const = default;
};

inline size_t qHash(const UpdateState &s, size_t seed = 0) noexcept
{
    return qHashMulti(seed, int(s.status), s.message.has_value(), s.message.value_or(QString()), s.pendingCount);
}

struct UpdateReadyReported {
    static constexpr const char *kind = "readyReported";
    QString toString() const { return QStringLiteral("UpdateEvent.readyReported()"); }
    bool operator==(const UpdateReadyReported &) const = default;
};
struct UpdateApplyRequested {
    static constexpr const char *kind = "applyRequested";
    QString toString() const { return QStringLiteral("UpdateEvent.applyRequested()"); }
    bool operator==(const UpdateApplyRequested &) const = default;
};
using UpdateEvent = std::variant<UpdateReadyReported, UpdateApplyRequested>;

// Sends what the outbox holds and answers how many entries are still stored.
using FlushBeforeUpdate = std::function<QCoro::Task<int>()>;

// The update flow: an update is applied only online and, during a session, only once the outbox
// has been sent.
class UpdateCubit final : public Bloc<UpdateState, UpdateEvent> {
public:
    UpdateCubit(std::shared_ptr<UpdateBridge> bridge, std::shared_ptr<ConnectivityMonitor> connectivity);

    // Set by the session root while a session runs; empty without a session.
    void setFlushBeforeUpdate(FlushBeforeUpdate flush) { m_flush = std::move(flush); }
    bool hasFlushBeforeUpdate() const { return bool(m_flush); }

    // A call while an earlier one is still under way is ignored.
    QCoro::Task<> applyUpdate();

    const std::shared_ptr<UpdateBridge> &bridge() const { return m_bridge; }

    static QString offlineMessage();
    static QString pendingMessage(int count);
    // Also what the banner shows for a blocked state without a message.
    static QString failedMessage();

protected:
    QCoro::Task<> onEvent(UpdateEvent event) override;

private:
    QCoro::Task<> run();

    std::shared_ptr<UpdateBridge> m_bridge;
    std::shared_ptr<ConnectivityMonitor> m_connectivity;
    FlushBeforeUpdate m_flush;
    bool m_running = false;
};

} // namespace brindle
