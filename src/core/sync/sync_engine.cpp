#include "core/sync/sync_engine.h"

#include "core/async/detached.h"
#include "core/error/exceptions.h"

#include <QCoro/QCoroSignal>
#include <QElapsedTimer>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSync, "brindle.sync")


namespace brindle {

QCoro::Task<> OutboxHandler::recordRefused(OutboxTableData, Refusal, bool)
{
    co_return;
}

std::vector<bool> matchOwners(const std::vector<std::optional<EntryOwner>> &found, const EntryOwner &owner)
{
    std::vector<bool> owned;
    owned.reserve(found.size());
    for (const auto &one : found)
        owned.push_back(!one || *one == owner);
    return owned;
}

QCoro::Task<std::vector<bool>> OutboxHandler::ownedBy(std::vector<OutboxTableData> entries, EntryOwner)
{
    co_return std::vector<bool>(entries.size(), true);
}

QString OutboxHandler::entryKey(const OutboxTableData &, const QJsonObject &) const
{
    return {};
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
    if (m_disposed)
        co_return;
    if (m_running) {
        // The running pass may have read the queue already: one more pass follows it.
        m_again = true;
        co_return;
    }
    auto self = shared_from_this(); // a pass runs to its end even if the session goes away
    m_running = true;
    std::exception_ptr error;
    try {
        do {
            m_again = false;
            co_await pass();
        } while (m_again && !m_disposed && !m_retry.isActive());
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
    Accepted accepted;
    std::exception_ptr failure;
    // A page at a time: a long queue is never read, sorted or freed in one step of the UI thread.
    // The next page is read while this one is sent; it holds only later entries, which sending
    // this page does not touch.
    std::optional<QCoro::Task<Page>> next;
    try {
        next.emplace(readPage(0));
        while (next) {
            auto reading = std::move(*next);
            next.reset();
            const Page page = co_await std::move(reading);
            if (page.entries.empty())
                break;
            if (page.entries.size() == pageSize)
                next.emplace(readPage(page.entries.back().id));
            const bool toTheEnd = co_await sendAll(page.entries, page.others, accepted, highest, retry, unreachable);
            if (!toTheEnd)
                break;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // A page read ahead and not needed is still waited for: it must not outlive the pass.
    if (next) {
        auto reading = std::move(*next);
        next.reset();
        try {
            co_await std::move(reading);
        } catch (const std::exception &e) {
            qCWarning(lcSync) << "reading ahead in the outbox failed:" << e.what();
        }
    }
    // What the back end took is written down even when the pass ends in an error, and is on the
    // disk before the pass reports anything.
    try {
        if (!accepted.entries.empty())
            co_await writeAccepted(accepted, true);
        else if (accepted.undurable)
            co_await db->makeDurable();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<SyncEngine::Page> SyncEngine::readPage(qint64 after)
{
    auto db = m_db;
    auto read = db->outboxTable().select(
        Where().eq("status", "pending").lt("attempts", qint64(maxAttempts)).gt("id", after), OrderBy{QStringLiteral("id")},
        int(pageSize));
    Page page;
    page.entries = co_await std::move(read);
    auto asked = othersEntries(page.entries);
    page.others = co_await std::move(asked);
    co_return page;
}

QCoro::Task<QSet<qint64>> SyncEngine::othersEntries(const std::vector<OutboxTableData> &entries)
{
    QSet<qint64> others;
    if (!m_owner)
        co_return others;
    QHash<QString, std::vector<OutboxTableData>> byFeature;
    for (const OutboxTableData &entry : entries) {
        if (m_handlers.contains(entry.feature))
            byFeature[entry.feature].push_back(entry);
    }
    for (auto it = byFeature.cbegin(); it != byFeature.cend(); ++it) {
        const std::shared_ptr<OutboxHandler> handler = m_handlers.value(it.key());
        auto asked = handler->ownedBy(it.value(), *m_owner);
        const std::vector<bool> owned = co_await std::move(asked);
        const std::vector<OutboxTableData> &mine = it.value();
        if (owned.size() != mine.size())
            throw std::logic_error("the outbox handler of " + it.key().toStdString() + " did not answer for each entry");
        for (std::size_t i = 0; i < mine.size(); ++i) {
            if (!owned[i])
                others.insert(mine[i].id);
        }
    }
    co_return others;
}

QCoro::Task<bool> SyncEngine::sendAll(const std::vector<OutboxTableData> &entries, const QSet<qint64> &others,
                                      Accepted &accepted, int &highest, bool &retry, bool &unreachable)
{
    auto db = m_db;
    QElapsedTimer sinceDurable;
    sinceDurable.start();
    for (const OutboxTableData &entry : entries) {
        if (others.contains(entry.id))
            continue; // someone else's: it waits for their session
        const std::shared_ptr<OutboxHandler> handler = m_handlers.value(entry.feature);
        if (!handler)
            throw std::runtime_error("no outbox handler for the feature " + entry.feature.toStdString());
        const std::optional<QJsonObject> payload = decodeOutboxPayload(entry.payload);
        Processed done{Step::Unreadable, unreadableRefusal()};
        if (!payload) {
            qCWarning(lcSync) << "outbox entry" << entry.id << "set aside: its payload is not a JSON object";
        } else {
            // An entry about something an accepted entry still has to write waits for that write.
            const QString key = handler->entryKey(entry, *payload);
            if (!key.isEmpty() && accepted.keys.contains(key))
                co_await writeAcceptedAbout(accepted, key);
            done = co_await process(*handler, entry, *payload);
            if (done.step == Step::Sent) {
                accepted.entries.push_back(AcceptedEntry{entry.id, std::move(done.record), std::move(done.written), key});
                if (!key.isEmpty())
                    accepted.keys.insert(key);
                // At most a quarter of a second of accepted entries is ever not on the disk.
                if (accepted.entries.size() >= maxBatch || sinceDurable.elapsed() >= durableEveryMs) {
                    co_await writeAccepted(accepted, true);
                    sinceDurable.restart();
                }
                continue;
            }
        }
        co_await writeAccepted(accepted, false);
        if (done.step == Step::Unreadable) {
            OutboxTableCompanion aside;
            aside.attempts = qint64(maxAttempts);
            aside.status = QStringLiteral("failed");
            co_await db->outboxTable().update(Where().eq("id", entry.id), aside);
            co_await handler->recordRefused(entry, done.refusal, true);
            continue;
        }
        if (done.step == Step::NotYet || done.step == Step::Unreachable) {
            unreachable = done.step == Step::Unreachable;
            retry = true;
            co_return false;
        }
        // Refused
        const qint64 n = entry.attempts + 1;
        OutboxTableCompanion change;
        change.attempts = n;
        change.status = n < maxAttempts ? QStringLiteral("pending") : QStringLiteral("failed");
        co_await db->outboxTable().update(Where().eq("id", entry.id), change);
        const bool givenUp = n >= maxAttempts;
        co_await handler->recordRefused(entry, done.refusal, givenUp);
        if (n < maxAttempts) {
            retry = true;
            highest = std::max<int>(highest, int(n));
        }
    }
    co_return true;
}

QCoro::Task<> SyncEngine::writeAccepted(Accepted &accepted, bool durable)
{
    if (accepted.entries.empty())
        co_return;
    std::vector<AcceptedEntry> entries = std::move(accepted.entries);
    accepted.entries.clear();
    accepted.keys.clear();
    auto writing = write(std::move(entries), durable);
    co_await std::move(writing);
    // A flushed commit flushes the whole log, the earlier unflushed commits with it.
    accepted.undurable = !durable;
}

QCoro::Task<> SyncEngine::writeAcceptedAbout(Accepted &accepted, const QString &key)
{
    // Only the records about `key` are on the critical path: they are what the next entry reads.
    // Their entries leave the outbox with the next batch; sent again after a crash in between,
    // the back end recognises them, as it does any accepted entry not yet written.
    std::vector<std::size_t> about;
    std::vector<std::function<void(Transaction &)>> records;
    for (std::size_t i = 0; i < accepted.entries.size(); ++i) {
        const AcceptedEntry &one = accepted.entries[i];
        if (one.key != key)
            continue;
        about.push_back(i);
        if (one.record)
            records.push_back(one.record); // a copy: should this write fail, the batch still has it
    }
    auto db = m_db;
    std::function<void(Transaction &)> work = [records = std::move(records)](Transaction &tx) {
        for (const auto &record : records)
            record(tx);
    };
    auto writing = db->deferredBatch(std::move(work));
    co_await std::move(writing);
    accepted.undurable = true;
    accepted.keys.remove(key);
    for (const std::size_t i : about) {
        AcceptedEntry &one = accepted.entries[i];
        one.record = nullptr;
        one.key.clear();
        if (const auto told = std::exchange(one.written, nullptr))
            told();
    }
}

QCoro::Task<> SyncEngine::write(std::vector<AcceptedEntry> entries, bool durable)
{
    auto db = m_db;
    std::vector<std::function<void()>> written;
    written.reserve(entries.size());
    for (AcceptedEntry &one : entries)
        written.push_back(std::move(one.written));
    std::function<void(Transaction &)> work = [entries = std::move(entries)](Transaction &tx) {
        for (const AcceptedEntry &one : entries) {
            if (one.record)
                one.record(tx);
            tx.remove<OutboxTable>(Where().eq("id", one.id));
        }
    };
    if (durable) {
        co_await db->batch(std::move(work));
    } else {
        // Not flushed yet: a crash of the machine before the next flush only sends these again,
        // and the back end recognises a repeated check-in by its client id and a repeated check-out.
        co_await db->deferredBatch(std::move(work));
    }
    for (const auto &told : written) {
        if (told)
            told();
    }
}

QCoro::Task<SyncEngine::Processed> SyncEngine::process(OutboxHandler &handler, const OutboxTableData &entry,
                                                       const QJsonObject &payload)
{
    Processed done;
    try {
        OutboxHandler::Delivery delivery = co_await handler.send(entry, payload);
        if (delivery.outcome == OutboxHandler::Outcome::NotYet)
            done.step = Step::NotYet;
        else if (delivery.outcome == OutboxHandler::Outcome::SetAside)
            done = Processed{Step::Unreadable, Refusal{QString(), std::nullopt, false}};
        else {
            done.record = std::move(delivery.record);
            done.written = std::move(delivery.written);
            m_toldSessionUnavailable = false;
        }
    } catch (const UnreadableEntry &e) {
        qCWarning(lcSync) << "outbox entry" << entry.id << "set aside:" << e.what();
        done = Processed{Step::Unreadable, unreadableRefusal()};
    } catch (const SessionUnavailableException &e) {
        // Nothing left the device; the entry waits like offline, and the user learns why once.
        done.step = Step::Unreachable;
        if (!m_toldSessionUnavailable) {
            m_toldSessionUnavailable = true;
            if (auto sink = m_errors.lock())
                sink->showError(e.message());
        }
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
    const QSet<qint64> others = co_await othersEntries(entries);
    co_return int(entries.size()) - int(others.size());
}

QCoro::Task<> SyncEngine::dispose()
{
    m_disposed = true;
    disconnect(m_subscription);
    m_retry.stop();
    co_return;
}

} // namespace brindle
