#include "core/sync/sync_engine.h"

#include "core/error/exceptions.h"
#include "core/util/iso_time.h"

#include <QJsonDocument>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSync, "brindle.sync")

namespace brindle {

namespace {
// Stops the pass without counting a failure.
struct SkipForNow {};
// No answer from the back end: also stops the pass without counting.
struct Unreachable {};

QString requiredText(const QJsonObject &payload, const char *key)
{
    const QJsonValue v = payload.value(QLatin1String(key));
    if (!v.isString())
        throw std::runtime_error(std::string("outbox payload without ") + key);
    return v.toString();
}
} // namespace

SyncEngine::SyncEngine(std::shared_ptr<AppDatabase> db, std::shared_ptr<AttendanceRemoteDatasource> attendance,
                       std::shared_ptr<WorkOrderBackend> workOrders, std::shared_ptr<ConnectivityMonitor> connectivity)
    : m_db(std::move(db)), m_attendance(std::move(attendance)), m_workOrders(std::move(workOrders)),
      m_connectivity(std::move(connectivity))
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] { trigger(); });
}

SyncEngine::~SyncEngine() = default;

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

void SyncEngine::start()
{
    if (!m_subscribed && m_connectivity) {
        m_subscribed = true;
        m_subscription = connect(m_connectivity.get(), &ConnectivityMonitor::changed, this,
                                 [this](const QList<ConnectionKind> &kinds) {
                                     if (hasConnection(kinds))
                                         trigger();
                                 });
    }
    trigger();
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
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            qCWarning(lcSync) << "sync pass ended with an error:" << e.what();
        }
        std::rethrow_exception(error);
    }
}

QCoro::Task<> SyncEngine::pass()
{
    auto db = m_db;
    const auto entries = co_await db->outboxTable().select(
        Where().eq("status", "pending").lt("attempts", qint64(maxAttempts)), OrderBy{QStringLiteral("id")});
    bool retry = false;
    int highest = 0;
    bool unreachable = false;
    for (const OutboxTableData &entry : entries) {
        bool skipped = false;
        bool refused = false;
        try {
            co_await process(entry);
        } catch (const SkipForNow &) {
            skipped = true;
        } catch (const Unreachable &) {
            unreachable = true;
        } catch (const AppException &) {
            refused = true;
        }
        if (skipped || unreachable) {
            retry = true;
            break;
        }
        if (refused) {
            const qint64 n = entry.attempts + 1;
            OutboxTableCompanion change;
            change.attempts = n;
            change.status = n < maxAttempts ? QStringLiteral("pending") : QStringLiteral("failed");
            co_await db->outboxTable().update(Where().eq("id", entry.id), change);
            if (n < maxAttempts) {
                retry = true;
                highest = std::max<int>(highest, int(n));
            }
            continue;
        }
        co_await db->outboxTable().remove(Where().eq("id", entry.id));
    }
    m_offlineStreak = unreachable ? m_offlineStreak + 1 : 0;
    if (retry && !m_disposed)
        scheduleRetry(std::max(highest, m_offlineStreak));
}

QCoro::Task<> SyncEngine::process(const OutboxTableData &entry)
{
    auto db = m_db;
    auto attendance = m_attendance;
    auto workOrders = m_workOrders;
    const QJsonDocument doc = QJsonDocument::fromJson(entry.payload.toUtf8());
    if (!doc.isObject())
        throw std::runtime_error("outbox payload is not a JSON object");
    const QJsonObject payload = doc.object();
    try {
        if (entry.feature == QLatin1String("work_orders")) {
            if (!workOrders)
                throw std::runtime_error("no work-order back end");
            // Arguments are read into locals before each await (see GCC 12 note in the database layer).
            if (entry.operation == QLatin1String("start")) {
                const QString id = requiredText(payload, "id");
                co_await workOrders->startOrder(id);
            } else if (entry.operation == QLatin1String("complete_item")) {
                const QString itemId = requiredText(payload, "item_id");
                const QJsonValue notesValue = payload.value(QStringLiteral("notes"));
                std::optional<QString> notes;
                if (notesValue.isString())
                    notes = notesValue.toString();
                co_await workOrders->completeItem(itemId, notes);
            } else if (entry.operation == QLatin1String("complete_order")) {
                const QString id = requiredText(payload, "id");
                co_await workOrders->completeOrder(id);
            } else if (entry.operation == QLatin1String("report_blockage")) {
                const QString id = requiredText(payload, "id");
                const QString reason = requiredText(payload, "reason");
                co_await workOrders->reportBlockage(id, reason);
            }
            co_return;
        }
        if (entry.operation == QLatin1String("check_in")) {
            const QJsonValue clientId = payload.value(QStringLiteral("client_id"));
            if (!clientId.isString())
                co_return; // dropped without a send
            const QString remoteId = co_await attendance->checkIn(payload);
            AttendanceRecordsTableCompanion change;
            change.remoteId = std::optional<QString>(remoteId);
            change.isSynced = true;
            co_await db->attendanceRecordsTable().update(Where().eq("id", clientId.toString()), change);
        } else if (entry.operation == QLatin1String("check_out")) {
            const QString recordId = requiredText(payload, "record_id");
            const QString at = requiredText(payload, "check_out_at");
            const auto row = co_await db->attendanceRecordsTable().getSingleOrNull(Where().eq("id", recordId));
            if (!row)
                co_return; // the record is gone: nothing to send
            if (!row->remoteId)
                throw SkipForNow{}; // its check-in has not reached the back end yet
            const QDateTime checkOutAt = parseIsoToLocal(at);
            if (!checkOutAt.isValid())
                throw std::runtime_error("outbox check_out_at is not a time");
            co_await attendance->checkOut(checkOutAt, *row->remoteId);
            AttendanceRecordsTableCompanion change;
            change.isSynced = true;
            co_await db->attendanceRecordsTable().update(Where().eq("id", recordId), change);
        }
    } catch (const NetworkException &) {
        throw Unreachable{};
    }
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
    co_await trigger();
    const auto rows = co_await db->customSelect(QStringLiteral("SELECT count(*) FROM outbox_table"));
    qint64 count = 0;
    fromSql(rows.at(0).at(0), count);
    co_return int(count);
}

QCoro::Task<> SyncEngine::dispose()
{
    m_disposed = true;
    disconnect(m_subscription);
    m_retry.stop();
    co_return;
}

} // namespace brindle
