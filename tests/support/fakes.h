#pragma once

#include "core/async/wait_for.h"
#include "core/database/app_database.h"
#include "core/database/owner.h"
#include "core/error/user_error_sink.h"
#include "core/platform/platform_services.h"
#include "core/sync/outbox_entry.h"
#include "core/util/wall_clock.h"

#include <QCoro/QCoroTimer>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <coroutine>
#include <vector>

namespace brindle::test {

// The demo worker, whose rows the fixtures write unless told otherwise.
inline EntryOwner demoWorker()
{
    return EntryOwner{QStringLiteral("t-demo-001"), QStringLiteral("101")};
}

// A gate the test opens: work awaiting it resumes inside open(), so the test knows exactly
// when that work has run, without waiting for any fixed time.
class Latch {
public:
    bool isOpen() const { return m_open; }
    // Lets a test make sure that work has reached the gate before it opens it.
    int waiting() const { return int(m_waiters.size()); }
    void open()
    {
        // Set before anything resumes, so work that awaits the latch again passes straight
        // through. A latch never closes again.
        m_open = true;
        // The list is emptied before the loop, so resumed code cannot disturb the iteration and a
        // second open() resumes nobody twice.
        for (std::coroutine_handle<> h : std::exchange(m_waiters, {}))
            h.resume();
    }
    auto wait()
    {
        struct Awaiter {
            // A plain pointer, so the latch must outlive the work waiting on it.
            Latch *latch;
            bool await_ready() const noexcept { return latch->m_open; }
            void await_suspend(std::coroutine_handle<> h) { latch->m_waiters.push_back(h); }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }

private:
    bool m_open = false;
    std::vector<std::coroutine_handle<>> m_waiters;
};

// Lets other work run, as a real asynchronous store would.
inline QCoro::Task<> yieldOnce()
{
    // The timer lives in the coroutine frame until it fires. Its zero delay still needs a turn of
    // the event loop, so the caller never continues within the same call.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
}

// Keeps what would reach the message bar.
class RecordingSink final : public UserErrorSink {
public:
    // Both kinds of error go into one list, in the order they were shown.
    QStringList shown;
    void showRequestError(const QString &text) override { shown << text; }
    void showError(const QString &text) override { shown << text; }
};

// In-memory key store; every operation completes asynchronously.
class InMemorySecureStore final : public SecureStore {
public:
    QHash<QString, QString> values;
    bool failing = false;
    QSet<QString> unreadable; // keys whose reads fail
    int operations = 0;

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_await yieldOnce();
        check();
        if (unreadable.contains(key))
            throw SecureStoreException("key store refused the read");
        if (!values.contains(key))
            co_return std::nullopt;
        co_return values.value(key);
    }
    QCoro::Task<> write(QString key, std::optional<QString> value) override
    {
        co_await yieldOnce();
        check();
        if (value)
            values.insert(key, *value);
        else
            values.remove(key);
    }
    QCoro::Task<> remove(QString key) override
    {
        co_await yieldOnce();
        check();
        values.remove(key);
    }
    QCoro::Task<> deleteAll() override
    {
        co_await yieldOnce();
        check();
        values.clear();
    }

private:
    // Runs after the yield in each operation, so setting `failing` also hits calls already under
    // way. Failed operations are counted too, and they leave the values untouched.
    void check()
    {
        ++operations;
        if (failing)
            throw SecureStoreException("key store unavailable");
    }
};

class FakePackageInfo final : public PackageInfo {
public:
    FakePackageInfo(QString version, QString build) : m_version(std::move(version)), m_build(std::move(build)) {}
    QString version() const override { return m_version; }
    QString buildNumber() const override { return m_build; }

private:
    QString m_version, m_build;
};

class FakeBiometricPlatform final : public BiometricPlatform {
public:
    bool supported = true;
    bool canCheck = true;
    bool passes = true;
    int prompts = 0;

    QCoro::Task<bool> isDeviceSupported() override { co_return supported; }
    QCoro::Task<bool> canCheckBiometrics() override { co_return canCheck; }
    QCoro::Task<bool> authenticate(QString, BiometricPromptOptions) override
    {
        // Counted before the yield, so a prompt shows in the count even while its answer is
        // pending or when it fails.
        ++prompts;
        co_await yieldOnce();
        co_return passes;
    }
};

class TempAppDataDirectory final : public AppDataDirectory {
public:
    QString documentsPath() const override { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    // The folder is deleted with this object, so it must outlive whatever keeps files open in it.
    QTemporaryDir m_dir;
};

class FakeGeolocation final : public GeolocationService {
public:
    bool enabled = true;
    QList<LocationPermission> answers{LocationPermission::WhileInUse, LocationPermission::WhileInUse}; // check, then request
    GeoPosition position{19.4, -99.1, 5, {}};
    QCoro::Task<bool> isServiceEnabled() override { co_return enabled; }
    QCoro::Task<LocationPermission> checkPermission() override { co_return answers.takeFirst(); }
    QCoro::Task<LocationPermission> requestPermission() override { co_return answers.takeFirst(); }
    bool failing = false; // the source itself fails (no fix, a broken receiver)
    int positionsAsked = 0;
    QCoro::Task<GeoPosition> currentPosition() override
    {
        ++positionsAsked;
        if (failing)
            throw std::runtime_error("no position fix");
        co_return position;
    }
};

// A clock the test moves: the moment it was asked to wake at comes when the test says so.
class ManualClock final : public WallClock {
public:
    explicit ManualClock(QDateTime now) : m_now(std::move(now)) {}
    QDateTime now() const override { return m_now; }
    void wakeAt(const QDateTime &at) override { m_wake = at; }
    std::optional<QDateTime> wake() const { return m_wake; }
    void setNow(QDateTime now)
    {
        m_now = std::move(now);
        if (m_wake && *m_wake <= m_now) {
            m_wake.reset();
            Q_EMIT reached();
        }
    }

private:
    QDateTime m_now;
    std::optional<QDateTime> m_wake;
};

class FakeConnectivity final : public ConnectivityMonitor {
public:
    QList<ConnectionKind> kinds{ConnectionKind::Wifi};
    QList<ConnectionKind> currentKinds() const override { return kinds; }
    void set(QList<ConnectionKind> k)
    {
        // Stored before the signal, so a slot that calls currentKinds() sees the new state. An
        // empty list means no connection.
        kinds = std::move(k);
        Q_EMIT changed(kinds);
    }
};

// The desktop's notifications: what was shown, and the person activating one of them. A failing
// service takes nothing and says so.
class FakeDesktopNotifications final : public DesktopNotifications {
public:
    std::vector<Message> shown;
    std::vector<std::function<void()>> activations; // beside `shown`; empty: not activatable
    bool failing = false;
    void show(const Message &message, std::function<void()> onActivated, std::function<void()> onNotShown) override
    {
        if (failing) {
            if (onNotShown)
                onNotShown();
            return;
        }
        shown.push_back(message);
        activations.push_back(std::move(onActivated));
    }
};

// An outbox entry of `feature` queued on its own, as a feature queues its changes.
inline void queueEntry(AppDatabase &db, const QString &feature, const QString &operation, const QJsonObject &payload,
                       const EntryOwner &owner = demoWorker())
{
    // Capturing by reference works because waitForTask() below holds this frame until the
    // transaction has finished.
    std::function<void(Transaction &)> work = [&](Transaction &tx) { outbox::add(tx, feature, operation, payload, owner); };
    waitForTask(db.transaction(work));
}

} // namespace brindle::test
