#include "core/sync/sync_engine.h"

#include "core/async/detached.h"
#include "core/error/exceptions.h"

#include <QCoro/QCoroSignal>
#include <QJsonDocument>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSync, "brindle.sync")


namespace brindle {

QCoro::Task<> OutboxHandler::recordRefused(OutboxTableData, Refusal, bool)
{
    co_return;
}

QCoro::Task<bool> OutboxHandler::belongsTo(OutboxTableData, EntryOwner)
{
    co_return true;
}

SyncEngine::SyncEngine(std::shared_ptr<AppDatabase> db, std::shared_ptr<ConnectivityMonitor> connectivity,
                       std::weak_ptr<UserErrorSink> errors, std::optional<EntryOwner> owner)
    : m_db(std::move(db)), m_connectivity(std::move(connectivity)), m_errors(std::move(errors)), m_owner(std::move(owner))
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &SyncEngine::triggerDetached);
}

SyncEngine::~SyncEngine() = default;

void SyncEngine::setHandler(const QString &feature, std::shared_ptr<OutboxHandler> handler)
{
    m_handlers.insert(feature, std::move(handler));
}

std::chrono::seconds SyncEngine::backoff(int highestAttempts)
{
    const int exponent = std::clamp(highestAttempts + 1, 1, 6);
    return std::chrono::seconds(std::clamp(1 << exponent, 2, 60));
}

std::optional<std::chrono::seconds> SyncEngine::retryDelay() const
{
    if (!m_retry.isActive())
        return std::nullopt;
    return std::chrono::duration_cast<std::chrono::seconds>(m_retry.intervalAsDuration());
}

void SyncEngine::triggerDetached()
{
    runDetached(trigger(), this, m_errors);
}

void SyncEngine::start()
{
    if (!m_subscribed && m_connectivity) {
        m_subscribed = true;
        m_subscription = connect(m_connectivity.get(), &ConnectivityMonitor::changed, this,
                                 [this](const QList<ConnectionKind> &kinds) {
                                     if (hasConnection(kinds))
                                         triggerDetached();
                                 });
    }
    triggerDetached();
}

QCoro::Task<> SyncEngine::trigger()
{
    if (m_running || m_disposed)
        co_return;
    auto self = shared_from_this(); // a pass runs to its end even if the session goes away
    m_running = true;
    std::exception_ptr error;
    try {
        co_await pass();
    } catch (...) {
        error = std::current_exception();
    }
    m_running = false;
    Q_EMIT passFinished();
    if (error)
        std::rethrow_exception(error);
}

QCoro::Task<> SyncEngine::pass()
{
    bool retry = false;
    int highest = 0;
    bool unreachable = false;
    try {
        co_await drain(highest, retry, unreachable);
    } catch (const DatabaseException &) {
        // Nothing is counted, but the queue is not left waiting for the next network change.
        if (!m_disposed)
            scheduleRetry(highest);
        throw;
    }
    m_offlineStreak = unreachable ? m_offlineStreak + 1 : 0;
    if (retry && !m_disposed)
        scheduleRetry(std::max(highest, m_offlineStreak));
}

QCoro::Task<> SyncEngine::drain(int &highest, bool &retry, bool &unreachable)
{
    auto db = m_db;
    const auto entries = co_await db->outboxTable().select(
        Where().eq("status", "pending").lt("attempts", qint64(maxAttempts)), OrderBy{QStringLiteral("id")});
    for (const OutboxTableData &entry : entries) {
        if (m_owner) {
            const std::shared_ptr<OutboxHandler> handler = m_handlers.value(entry.feature);
            if (handler && !co_await handler->belongsTo(entry, *m_owner))
                continue; // someone else's: it waits for their session
        }
        const Processed done = co_await process(entry);
        if (done.step == Step::Unreadable) {
            OutboxTableCompanion aside;
            aside.attempts = qint64(maxAttempts);
            aside.status = QStringLiteral("failed");
            co_await db->outboxTable().update(Where().eq("id", entry.id), aside);
            const std::shared_ptr<OutboxHandler> handler = m_handlers.value(entry.feature);
            co_await handler->recordRefused(entry, done.refusal, true);
            continue;
        }
        if (done.step == Step::NotYet || done.step == Step::Unreachable) {
            unreachable = done.step == Step::Unreachable;
            retry = true;
            break;
        }
        if (done.step == Step::Refused) {
            const qint64 n = entry.attempts + 1;
            OutboxTableCompanion change;
            change.attempts = n;
            change.status = n < maxAttempts ? QStringLiteral("pending") : QStringLiteral("failed");
            co_await db->outboxTable().update(Where().eq("id", entry.id), change);
            const std::shared_ptr<OutboxHandler> handler = m_handlers.value(entry.feature);
            const bool givenUp = n >= maxAttempts;
            co_await handler->recordRefused(entry, done.refusal, givenUp);
            if (n < maxAttempts) {
                retry = true;
                highest = std::max<int>(highest, int(n));
            }
            continue;
        }
        co_await db->outboxTable().remove(Where().eq("id", entry.id));
    }
}

QCoro::Task<SyncEngine::Processed> SyncEngine::process(const OutboxTableData &entry)
{
    const std::shared_ptr<OutboxHandler> handler = m_handlers.value(entry.feature);
    if (!handler)
        throw std::runtime_error("no outbox handler for the feature " + entry.feature.toStdString());
    const std::optional<QJsonObject> decoded = decodeOutboxPayload(entry.payload);
    if (!decoded) {
        qCWarning(lcSync) << "outbox entry" << entry.id << "set aside: its payload is not a JSON object";
        co_return Processed{Step::Unreadable, unreadableRefusal()};
    }
    const QJsonObject payload = *decoded;
    Processed done;
    try {
        const OutboxHandler::Outcome outcome = co_await handler->send(entry, payload);
        if (outcome == OutboxHandler::Outcome::NotYet)
            done.step = Step::NotYet;
        else if (outcome == OutboxHandler::Outcome::SetAside)
            done = Processed{Step::Unreadable, Refusal{QString(), std::nullopt, false}};
    } catch (const UnreadableEntry &e) {
        qCWarning(lcSync) << "outbox entry" << entry.id << "set aside:" << e.what();
        done = Processed{Step::Unreadable, unreadableRefusal()};
    } catch (const NetworkException &) {
        done.step = Step::Unreachable;
    } catch (const ServerException &e) {
        done = Processed{Step::Refused, Refusal{e.message(), e.statusCode(), false}};
    } catch (const AppException &e) {
        done = Processed{Step::Refused, Refusal{e.message(), std::nullopt, false}};
    }
    co_return done;
}

Refusal SyncEngine::unreadableRefusal()
{
    return Refusal{QStringLiteral("Este registro guardado no se puede leer y no se enviará."), std::nullopt, true};
}

void SyncEngine::scheduleRetry(int highestAttempts)
{
    m_retry.stop();
    m_retry.start(backoff(highestAttempts));
}

QCoro::Task<int> SyncEngine::flush()
{
    auto self = shared_from_this();
    auto db = m_db;
    OutboxTableCompanion reset;
    reset.status = QStringLiteral("pending");
    reset.attempts = 0;
    co_await db->outboxTable().update(Where().eq("status", "failed"), reset);
    // A pass already under way chose its entries before the reset: the caller waits for one that
    // starts after it.
    if (m_running)
        co_await qCoro(this, &SyncEngine::passFinished);
    co_await trigger();
    const auto rows = co_await db->customSelect(QStringLiteral("SELECT count(*) FROM outbox_table"));
    qint64 count = 0;
    fromSql(rows.at(0).at(0), count);
    co_return int(count);
}

QCoro::Task<int> SyncEngine::ownEntries()
{
    auto self = shared_from_this();
    auto db = m_db;
    const auto entries = co_await db->outboxTable().select({}, OrderBy{QStringLiteral("id")});
    int count = 0;
    for (const OutboxTableData &entry : entries) {
        const std::shared_ptr<OutboxHandler> handler = m_handlers.value(entry.feature);
        if (!m_owner || !handler || co_await handler->belongsTo(entry, *m_owner))
            ++count;
    }
    co_return count;
}

QCoro::Task<> SyncEngine::dispose()
{
    m_disposed = true;
    disconnect(m_subscription);
    m_retry.stop();
    co_return;
}

} // namespace brindle
