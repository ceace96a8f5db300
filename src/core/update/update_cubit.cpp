/*
 * Takes an app update from being reported to being applied, publishing each stage as a state. The
 * bridge's signal and the apply request both arrive as events in onEvent; a request goes through
 * applyUpdate, which lets one run at a time, to run, which does the checks. There a missing
 * connection, a failed flush or leftover entries end in Blocked, and the bridge is asked to apply
 * after those checks.
 */
#include "core/update/update_cubit.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUpdate, "brindle.update")

namespace brindle {

QString updateStatusName(UpdateStatus status)
{
    switch (status) {
    case UpdateStatus::Idle: return QStringLiteral("idle");
    case UpdateStatus::Ready: return QStringLiteral("ready");
    case UpdateStatus::Syncing: return QStringLiteral("syncing");
    case UpdateStatus::Applying: return QStringLiteral("applying");
    case UpdateStatus::Blocked: return QStringLiteral("blocked");
    }
    return QString();
}

QString UpdateState::toString() const
{
    return QStringLiteral("UpdateState(status: %1, message: %2, pendingCount: %3)")
        .arg(updateStatusName(status), message.value_or(QStringLiteral("null")))
        .arg(pendingCount);
}

UpdateCubit::UpdateCubit(std::shared_ptr<UpdateBridge> bridge, std::shared_ptr<ConnectivityMonitor> connectivity)
    : Bloc(UpdateState{}), m_bridge(std::move(bridge)), m_connectivity(std::move(connectivity))
{
    // The cubit is the connection's context object, so a bridge that other owners keep alive stops
    // calling the lambda once the cubit is gone.
    if (m_bridge)
        connect(m_bridge.get(), &UpdateBridge::updateReady, this, [this] { add(UpdateReadyReported{}); });
}

QString UpdateCubit::offlineMessage()
{
    return QCoreApplication::translate("Update", "Conéctate a internet para actualizar de forma segura.");
}

QString UpdateCubit::pendingMessage(int count)
{
    return QCoreApplication::translate("Update", "Faltan %1 registro(s) por enviar. Revisa tu conexión e inténtalo de nuevo.").arg(count);
}

QString UpdateCubit::failedMessage()
{
    return QCoreApplication::translate("Update", "No se pudo actualizar. Inténtalo de nuevo.");
}

QCoro::Task<> UpdateCubit::onEvent(UpdateEvent event)
{
    if (std::holds_alternative<UpdateApplyRequested>(event)) {
        co_await applyUpdate();
    } else if (state().status == UpdateStatus::Idle) {
        // A report counts only while Idle; a later one can't overwrite Syncing, Applying or
        // Blocked.
        publish(UpdateState{UpdateStatus::Ready});
    }
}

QCoro::Task<> UpdateCubit::applyUpdate()
{
    if (m_running)
        co_return; // a second tap must not start a second flush
    // Holds the cubit until the run ends: m_running is written after the co_await, when its other
    // owners may have let go.
    auto self = shared_from_this();
    m_running = true;
    std::exception_ptr error;
    try {
        co_await run();
    } catch (...) {
        // Kept rather than left to escape, so m_running is cleared first; otherwise one failure
        // would make later calls return at once.
        error = std::current_exception();
    }
    m_running = false;
    if (error)
        std::rethrow_exception(error);
}

QCoro::Task<> UpdateCubit::run()
{
    // No monitor means the connection is unknown, which is not "none".
    if (m_connectivity && !hasConnection(m_connectivity->currentKinds())) {
        publish(UpdateState{UpdateStatus::Blocked, offlineMessage(), 0});
        co_return;
    }
    if (m_flush) {
        const FlushBeforeUpdate flush = m_flush; // the session may end while it runs
        publish(UpdateState{UpdateStatus::Syncing});
        // Stays empty when the flush throws, which sets a failure apart from 0, nothing left to
        // send.
        std::optional<int> left;
        try {
            auto flushing = flush();
            left = co_await flushing;
        } catch (const std::exception &e) {
            qCWarning(lcUpdate) << "sending the outbox before an update failed:" << e.what();
        } catch (...) {
            qCWarning(lcUpdate) << "sending the outbox before an update failed";
        }
        // A failed flush must not leave the banner spinning: the user can try again.
        if (!left) {
            publish(UpdateState{UpdateStatus::Blocked, failedMessage(), 0});
            co_return;
        }
        if (*left > 0) {
            // With 3 entries left, both the message and pendingCount carry 3 and the bridge is not
            // called.
            publish(UpdateState{UpdateStatus::Blocked, pendingMessage(*left), *left});
            co_return;
        }
    }
    publish(UpdateState{UpdateStatus::Applying});
    auto bridge = m_bridge;
    if (bridge) {
        auto applying = bridge->apply();
        co_await applying;
    }
}

} // namespace brindle
