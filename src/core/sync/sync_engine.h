#pragma once

#include "core/database/app_database.h"
#include "core/platform/connectivity_monitor.h"
#include "core/sync/outbox_handler.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace brindle {

class UserErrorSink;

// Sends the outbox to the back end in the order it was written, one entry at a time, through
// the handler that the entry's feature registered.
//
// A back-end answer that refuses an entry counts an attempt (three and it is "failed"). Only a
// refusal for good (a 4xx that asking again will not change), three times over, ends an entry; a
// failed entry is asked again on its own, on a slower schedule, at start and when the network
// returns. No answer at all (offline, timeout) counts nothing: the pass stops there and is
// retried with back-off, so a worker's check-in never gives up while the device is offline.
class SyncEngine : public QObject, public std::enable_shared_from_this<SyncEngine> {
    Q_OBJECT
public:
    static constexpr int maxAttempts = 3;

    // `owner`: the signed-in person; only their entries are sent.
    SyncEngine(std::shared_ptr<AppDatabase> db, std::shared_ptr<ConnectivityMonitor> connectivity,
               std::weak_ptr<UserErrorSink> errors, EntryOwner owner);
    ~SyncEngine() override;

    // Entries of `feature` go to `handler`. An entry of a feature without one is set aside.
    void setHandler(const QString &feature, std::shared_ptr<OutboxHandler> handler);

    void start();
    QCoro::Task<> trigger();
    // Failed entries are tried again from zero attempts in a pass that starts after any pass under
    // way; answers how many of the owner's entries are left (ownEntries).
    QCoro::Task<int> flush();
    // The session ends: no pass starts again, and the running one stops before its next entry.
    // Waits at most `bound` for the entry in flight.
    QCoro::Task<> stop(std::chrono::milliseconds bound = std::chrono::seconds(5));
    QCoro::Task<> dispose();

    // How many of the owner's entries wait to be sent (pending, or failed and tried again by a
    // flush); entries set aside for good are not counted.
    QCoro::Task<int> ownEntries();

    bool isRunning() const { return m_running; }

    // Where the pass under way stands: the entry it is sending (from 1) of the owner's entries it
    // found waiting; both 0 between passes.
    struct Progress {
        int current = 0;
        int total = 0;
        bool operator==(const Progress &) const = default;
    };
    Progress progress() const { return m_progress; }
    // The armed retry delay, for tests and diagnostics.
    std::optional<std::chrono::seconds> retryDelay() const;

    // Delay for a highest-attempt count: 2^(h+1) seconds within [2, 60].
    static std::chrono::seconds backoff(int highestAttempts);
    // Delay before a failed entry (`attempts` at least maxAttempts) is asked again: a minute,
    // doubling with each further attempt, up to ten.
    static std::chrono::seconds failedBackoff(int attempts);

signals:
    void passFinished();
    // A pass has written what the back end did with some entries (accepted, or refused for good).
    void delivered();
    void progressChanged();
    // Entries that waited while the device had no network or no answer were taken by the back
    // end once it answered again: how many of each feature, once for the run of passes that sent
    // them. An entry queued and sent while online is never counted.
    void deliveredAfterOffline(const QHash<QString, int> &byFeature);

private:
    enum class Step { Sent, NotYet, Unreachable, Refused, Unreadable, Unauthorized };

    QCoro::Task<> pass();
    // Entries the back end took whose removal (and record) is not written yet: written together,
    // and flushed to the disk at least every `durableEveryMs` and before the pass ends.
    static constexpr std::size_t maxBatch = 500;
    static constexpr std::size_t pageSize = 500; // entries read from the queue at a time
    static constexpr qint64 durableEveryMs = 250;
    struct AcceptedEntry {
        qint64 id = 0;
        QString feature;
        std::function<void(Transaction &)> record;
        std::function<void()> written;
    };
    struct Accepted {
        std::vector<AcceptedEntry> entries;
        QHash<QString, std::vector<std::size_t>> keys; // key: the indexes of its entries
        bool undurable = false; // written, not yet flushed
    };
    struct Processed {
        Step step = Step::Sent;
        Refusal refusal;
        std::function<void(Transaction &)> record;
        std::function<void()> written;
    };

    // What a pass learnt about when to try again.
    struct Tally {
        int highest = 0;       // attempts of the refused entries still pending
        int highestFailed = 0; // attempts of the refused entries that have failed
        bool retry = false;    // an entry waits (no answer, not yet, a refusal)
        bool unreachable = false;
        bool readAll = false;  // the pass went through the whole queue
    };

    QCoro::Task<> drain(Tally &tally);
    using Page = std::vector<OutboxTableData>;
    // The owner's pending entries after `after`, in queue order.
    QCoro::Task<Page> readPage(qint64 after);
    // False when the pass stops early (no answer, an entry that has to wait, the session's end).
    QCoro::Task<bool> sendAll(const std::vector<OutboxTableData> &entries, Accepted &accepted, Tally &tally);
    QCoro::Task<> setAside(const OutboxTableData &entry);
    // `durable`: flushed to the disk with everything written before it.
    QCoro::Task<> writeAccepted(Accepted &accepted, bool durable);
    // Writes, unflushed, only the records of the accepted entries about `key`: what the next
    // entry waits for; settles `stored` when they are committed (or not). The entries themselves
    // leave the outbox with the next batch.
    QCoro::Task<> writeAcceptedAbout(Accepted &accepted, const QString &key, std::shared_ptr<Completion> stored);
    QCoro::Task<> write(std::vector<AcceptedEntry> entries, bool durable);
    QCoro::Task<Processed> process(OutboxHandler &handler, const OutboxTableData &entry, const QJsonObject &payload,
                                   std::shared_ptr<Completion> stored);
    static Refusal unreadableRefusal();
    void triggerDetached();
    void setProgress(Progress progress);
    void scheduleRetry(std::chrono::seconds delay);

    std::shared_ptr<AppDatabase> m_db;
    std::shared_ptr<ConnectivityMonitor> m_connectivity;
    std::weak_ptr<UserErrorSink> m_errors;
    EntryOwner m_owner;
    QHash<QString, std::shared_ptr<OutboxHandler>> m_handlers;
    QMetaObject::Connection m_subscription;
    bool m_subscribed = false;
    bool m_disposed = false;
    bool m_stopped = false; // the session has ended
    bool m_delivered = false; // this pass has written an outcome
    bool m_running = false;
    bool m_again = false; // triggered while a pass ran
    int m_offlineStreak = 0; // consecutive passes stopped for lack of an answer
    int m_storageStreak = 0; // consecutive passes ended by the database (a full disk)
    bool m_toldSessionUnavailable = false; // told once until an entry goes through again
    QTimer m_retry;
    Progress m_progress;
    // Without a network or an answer since a pass last went through the whole queue online.
    bool m_offline = false;
    bool m_passInSpell = false;            // the pass under way began while offline
    QSet<qint64> m_waitedOffline;          // entries still queued that waited through it
    QHash<QString, int> m_afterOfflineInRun; // of those, taken in this run of passes, by feature
};

// What a screen says of a pass under way: "Enviando 3 de 12…", only for a pass with more than a
// few entries (a short one is over before it could be read); empty otherwise.
QString sendingText(SyncEngine::Progress progress);

// What a repository calls when it has queued a change: a pass now, while online. It holds
// neither the engine nor the network alive.
std::function<void()> sendWhenOnline(const std::shared_ptr<SyncEngine> &engine,
                                     const std::shared_ptr<ConnectivityMonitor> &network,
                                     std::weak_ptr<UserErrorSink> errors);

} // namespace brindle
