#include "core/sync/sync_engine.h"

#include "core/async/detached.h"
#include "core/error/exceptions.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QElapsedTimer>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSync, "brindle.sync")


namespace brindle {

std::function<void()> sendWhenOnline(const std::shared_ptr<SyncEngine> &engine,
                                     const std::shared_ptr<ConnectivityMonitor> &network,
                                     std::weak_ptr<UserErrorSink> errors)
{
    std::weak_ptr<SyncEngine> weak = engine;
    std::weak_ptr<ConnectivityMonitor> weakNetwork = network;
    return [weak, weakNetwork, errors] {
        auto e = weak.lock();
        auto n = weakNetwork.lock();
        if (e && (!n || hasConnection(n->currentKinds())))
            runDetached(e->trigger(), e.get(), errors);
    };
}

QString sendingText(SyncEngine::Progress progress)
{
    constexpr int few = 3;
    if (progress.total <= few || progress.current < 1)
        return QString();
    return QCoreApplication::translate("Sync", "Enviando %1 de %2…").arg(progress.current).arg(progress.total);
}

QCoro::Task<> OutboxHandler::recordRefused(OutboxTableData, Refusal, bool)
{
    co_return;
}

QString OutboxHandler::entryKey(const OutboxTableData &, const QJsonObject &) const
{
    return {};
}

SyncEngine::SyncEngine(std::shared_ptr<AppDatabase> db, std::shared_ptr<ConnectivityMonitor> connectivity,
                       std::weak_ptr<UserErrorSink> errors, EntryOwner owner)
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

std::chrono::seconds SyncEngine::failedBackoff(int attempts)
{
    const int doublings = std::clamp(attempts - maxAttempts, 0, 4);
    return std::min(std::chrono::seconds(60 << doublings), std::chrono::seconds(600));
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
                                     else
                                         m_offline = true;
                                 });
        if (!hasConnection(m_connectivity->currentKinds()))
            m_offline = true;
    }
    triggerDetached();
}

QCoro::Task<> SyncEngine::trigger()
{
    if (m_disposed || m_stopped)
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
        } while (m_again && !m_disposed && !m_stopped && !m_retry.isActive());
    } catch (...) {
        error = std::current_exception();
    }
    m_running = false;
    setProgress({});
    if (std::exchange(m_delivered, false))
        Q_EMIT delivered();
    if (const QHash<QString, int> afterOffline = std::exchange(m_afterOfflineInRun, {}); !afterOffline.isEmpty())
        Q_EMIT deliveredAfterOffline(afterOffline);
    Q_EMIT passFinished();
    if (error)
        std::rethrow_exception(error);
}

QCoro::Task<> SyncEngine::pass()
{
    Tally tally;
    // Whatever this pass finds queued has waited through the spell, also what it cannot send yet.
    m_passInSpell = m_offline;
    try {
        co_await drain(tally);
    } catch (const DatabaseException &) {
        // Nothing is counted, but the queue is not left waiting for the next network change;
        // a disk that stays full is asked less and less often.
        ++m_storageStreak;
        if (!m_disposed)
            scheduleRetry(backoff(std::max(tally.highest, m_storageStreak - 1)));
        throw;
    }
    m_storageStreak = 0;
    m_offlineStreak = tally.unreachable ? m_offlineStreak + 1 : 0;
    const bool connected = !m_connectivity || hasConnection(m_connectivity->currentKinds());
    if (tally.unreachable)
        m_offline = true;
    else if (tally.readAll && connected)
        m_offline = false; // the spell is over: nothing found from now on has waited through it
    if (m_disposed)
        co_return;
    if (!tally.retry) {
        m_retry.stop(); // nothing waits any more
        co_return;
    }
    // Entries that have only failed wait on the slow schedule; anything else keeps the fast one,
    // and the failed entries go along in those passes.
    if (tally.highest == 0 && tally.highestFailed > 0 && !tally.unreachable && m_offlineStreak == 0)
        scheduleRetry(failedBackoff(tally.highestFailed));
    else
        scheduleRetry(backoff(std::max(tally.highest, m_offlineStreak)));
}

QCoro::Task<> SyncEngine::drain(Tally &tally)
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
            if (page.empty()) {
                tally.readAll = true;
                break;
            }
            if (page.size() == pageSize)
                next.emplace(readPage(page.back().id));
            // A queue of one page is counted by reading it; a longer one is counted once.
            if (m_progress.total == 0) {
                int total = int(page.size());
                if (page.size() == pageSize)
                    total = co_await ownEntries();
                setProgress({0, total});
            }
            const bool toTheEnd = co_await sendAll(page, accepted, tally);
            if (!toTheEnd)
                break;
            tally.readAll = !next;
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
    setProgress({});
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<SyncEngine::Page> SyncEngine::readPage(qint64 after)
{
    auto db = m_db;
    // Only the owner's entries: another person's wait, untouched, for their session, and an entry
    // without an owner is never sent. Failed entries go too: a short outage must not park one.
    auto read = db->outboxTable().select(outbox::ownedBy(m_owner)
                                             .ne("status", outbox::setAside)
                                             .gt("id", after),
                                         OrderBy{QStringLiteral("id")}, int(pageSize));
    co_return co_await std::move(read);
}

QCoro::Task<> SyncEngine::setAside(const OutboxTableData &entry)
{
    auto db = m_db;
    OutboxTableCompanion aside;
    aside.status = outbox::setAside;
    const Where which = Where().eq("id", entry.id);
    co_await db->outboxTable().update(which, aside);
    m_waitedOffline.remove(entry.id);
}

QCoro::Task<bool> SyncEngine::sendAll(const std::vector<OutboxTableData> &entries, Accepted &accepted, Tally &tally)
{
    auto db = m_db;
    QElapsedTimer sinceDurable;
    sinceDurable.start();
    for (const OutboxTableData &entry : entries) {
        if (m_stopped)
            co_return false; // the session ends: what is left stays queued for its owner
        // Entries queued while the pass runs come after the ones it counted.
        setProgress({m_progress.current + 1, std::max(m_progress.total, m_progress.current + 1)});
        if (m_passInSpell)
            m_waitedOffline.insert(entry.id);
        const std::shared_ptr<OutboxHandler> handler = m_handlers.value(entry.feature);
        if (!handler) {
            // Likely written by another version of the app: it must not hold the queue.
            qCWarning(lcSync) << "outbox entry" << entry.id << "set aside: no handler for the feature" << entry.feature;
            co_await writeAccepted(accepted, false);
            co_await setAside(entry);
            continue;
        }
        const std::optional<QJsonObject> payload = decodeOutboxPayload(entry.payload);
        Processed done{Step::Unreadable, unreadableRefusal()};
        if (!payload) {
            qCWarning(lcSync) << "outbox entry" << entry.id << "set aside: its payload is not a JSON object";
        } else {
            // An entry about something an accepted entry still has to write leaves the device only
            // once that is written; the write runs while the entry's request is made ready.
            const QString key = handler->entryKey(entry, *payload);
            std::shared_ptr<Completion> stored;
            std::optional<QCoro::Task<>> writing;
            if (!key.isEmpty() && accepted.keys.contains(key)) {
                stored = std::make_shared<Completion>();
                writing.emplace(writeAcceptedAbout(accepted, key, stored));
            }
            // `writing` uses `accepted` and `key`: it is awaited below before anything leaves this
            // block, on every path.
            std::exception_ptr failed;
            try {
                done = co_await process(*handler, entry, *payload, stored);
            } catch (...) {
                failed = std::current_exception();
            }
            // The write touches `accepted`: it ends before anything else does. Its failure ends
            // the pass before anything about this entry is counted.
            if (writing) {
                auto written = std::move(*writing);
                writing.reset();
                co_await std::move(written);
            }
            if (failed)
                std::rethrow_exception(failed);
            if (done.step == Step::Sent) {
                if (!key.isEmpty())
                    accepted.keys[key].push_back(accepted.entries.size());
                accepted.entries.push_back(
                    AcceptedEntry{entry.id, entry.feature, std::move(done.record), std::move(done.written)});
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
            co_await setAside(entry);
            co_await handler->recordRefused(entry, done.refusal, true);
            continue;
        }
        if (done.step == Step::Unauthorized) {
            // The back end no longer takes this session's token: nothing more is sent with it, and
            // the entry waits, uncounted, for its owner's next sign-in.
            qCInfo(lcSync) << "the session was refused; the pass ends at outbox entry" << entry.id;
            co_return false;
        }
        if (done.step == Step::NotYet || done.step == Step::Unreachable) {
            tally.unreachable = done.step == Step::Unreachable;
            tally.retry = true;
            co_return false;
        }
        // Refused. Only a refusal for good ends the entry; any other keeps it, failed or not.
        const qint64 n = entry.attempts + 1;
        const bool givenUp = n >= maxAttempts && done.refusal.isFinal();
        OutboxTableCompanion change;
        change.attempts = n;
        change.status = givenUp ? outbox::setAside : n < maxAttempts ? outbox::pending : outbox::failed;
        co_await db->outboxTable().update(Where().eq("id", entry.id), change);
        co_await handler->recordRefused(entry, done.refusal, givenUp);
        m_delivered = m_delivered || givenUp;
        if (givenUp)
            m_waitedOffline.remove(entry.id);
        if (!givenUp) {
            tally.retry = true;
            int &highest = n < maxAttempts ? tally.highest : tally.highestFailed;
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

QCoro::Task<> SyncEngine::writeAcceptedAbout(Accepted &accepted, const QString &key, std::shared_ptr<Completion> stored)
{
    // Only the records about `key` are on the critical path: they are what the next entry reads.
    // Their entries leave the outbox with the next batch; sent again after a crash in between,
    // the back end recognises them, as it does any accepted entry not yet written.
    // Whatever happens here, `stored` is settled: the request waiting for it must not wait forever.
    std::exception_ptr failed;
    std::vector<std::function<void()>> told;
    try {
        const std::vector<std::size_t> about = accepted.keys.value(key);
        std::vector<std::function<void(Transaction &)>> records;
        for (const std::size_t i : about) {
            if (const auto &record = accepted.entries[i].record)
                records.push_back(record); // a copy: should this write fail, the batch still has it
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
            if (auto written = std::exchange(one.written, nullptr))
                told.push_back(std::move(written));
        }
    } catch (...) {
        failed = std::current_exception();
    }
    stored->settle(failed); // the waiting request leaves now, or never
    if (failed)
        std::rethrow_exception(failed);
    for (const auto &written : told)
        written();
}

QCoro::Task<> SyncEngine::write(std::vector<AcceptedEntry> entries, bool durable)
{
    auto db = m_db;
    std::vector<std::function<void()>> written;
    std::vector<std::pair<qint64, QString>> sent; // id, feature
    written.reserve(entries.size());
    sent.reserve(entries.size());
    for (AcceptedEntry &one : entries) {
        written.push_back(std::move(one.written));
        sent.emplace_back(one.id, one.feature);
    }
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
    m_delivered = true;
    for (const auto &[id, feature] : sent) {
        if (m_waitedOffline.remove(id))
            ++m_afterOfflineInRun[feature];
    }
    for (const auto &told : written) {
        if (told)
            told();
    }
}

QCoro::Task<SyncEngine::Processed> SyncEngine::process(OutboxHandler &handler, const OutboxTableData &entry,
                                                       const QJsonObject &payload, std::shared_ptr<Completion> stored)
{
    Processed done;
    try {
        OutboxHandler::Delivery delivery = co_await handler.send(entry, payload, std::move(stored));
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
        if (e.statusCode() == 401)
            done.step = Step::Unauthorized;
        else
            done = Processed{Step::Refused, Refusal{e.message(), e.statusCode(), false}};
    } catch (const AuthException &) {
        done.step = Step::Unauthorized;
    } catch (const AppException &e) {
        done = Processed{Step::Refused, Refusal{e.message(), std::nullopt, false}};
    }
    co_return done;
}

Refusal SyncEngine::unreadableRefusal()
{
    return Refusal{QCoreApplication::translate("Sync", "Este registro guardado no se puede leer y no se enviará."), std::nullopt, true};
}

void SyncEngine::scheduleRetry(std::chrono::seconds delay)
{
    m_retry.stop();
    m_retry.start(delay);
}

QCoro::Task<int> SyncEngine::flush()
{
    auto self = shared_from_this();
    auto db = m_db;
    OutboxTableCompanion reset;
    reset.status = outbox::pending;
    reset.attempts = 0;
    const Where failed = outbox::ownedBy(m_owner).eq("status", outbox::failed);
    co_await db->outboxTable().update(failed, reset);
    // A pass already under way chose its entries before the reset: the caller waits for one that
    // starts after it.
    if (m_running)
        co_await qCoro(this, &SyncEngine::passFinished);
    co_await trigger();
    co_return co_await ownEntries();
}

void SyncEngine::setProgress(Progress progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
}

QCoro::Task<int> SyncEngine::ownEntries()
{
    auto self = shared_from_this();
    auto db = m_db;
    const QStringList id{QStringLiteral("id")};
    const Where waiting = outbox::ownedBy(m_owner).ne("status", outbox::setAside);
    std::function<int(Transaction &)> count = [id, waiting](Transaction &tx) {
        return int(tx.selectColumns<OutboxTable>(id, waiting).size());
    };
    co_return co_await db->transaction(count);
}

QCoro::Task<> SyncEngine::stop(std::chrono::milliseconds bound)
{
    auto self = shared_from_this();
    m_stopped = true;
    disconnect(m_subscription);
    m_retry.stop();
    if (!m_running)
        co_return;
    // The pass ends after the entry it is sending; a request that outlasts the bound still carries
    // this session's own credentials.
    const auto ended = co_await qCoro(this, &SyncEngine::passFinished, bound);
    if (!ended)
        qCWarning(lcSync) << "the sync pass did not end within" << bound.count() << "ms of the session's end";
}

QCoro::Task<> SyncEngine::dispose()
{
    m_disposed = true;
    co_await stop();
}

} // namespace brindle
