// Sync engine throughput against the development back end on loopback (a separate process):
// entries drained per second, the same client's raw serial request rate, their ratio, and the
// longest stall of the event loop while 10,000 entries drain; several rounds, each on a fresh database.
// Usage: sync_drain_bench [entries per round, 10000] [rounds, 3] [back-end latency per request in ms, 0]
#include "core/async/wait_for.h"
#include "core/network/api_hooks.h"
#include "core/platform/secure_keys.h"
#include "core/sync/sync_engine.h"
#include "core/util/iso_time.h"
#include "features/attendance/data/attendance_local_datasource.h"
#include "support/attendance_engine.h"
#include "support/fakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <ctime>
#include <vector>
#include <unistd.h>

using namespace brindle;

namespace {

QCoro::Task<QString> signIn(std::shared_ptr<HttpClient> client)
{
    QJsonObject body;
    body.insert(QStringLiteral("username"), QStringLiteral("trabajador"));
    body.insert(QStringLiteral("password"), QStringLiteral("Trabajo-2026"));
    const HttpResponse r = co_await client->post(QStringLiteral("/api/v1/platform-administration/auth/login"), body);
    co_return r.body.toObject().value(QStringLiteral("access_token")).toString();
}

QJsonObject checkInBody(const QString &id, const QDateTime &at)
{
    QJsonObject b;
    b.insert(QStringLiteral("client_id"), id);
    b.insert(QStringLiteral("site_id"), QStringLiteral("site-oficina-reforma"));
    b.insert(QStringLiteral("method"), QStringLiteral("gps"));
    b.insert(QStringLiteral("check_in_at"), isoUtcText(at));
    return b;
}

// N check-in/check-out pairs sent one request at a time, straight through the client.
QCoro::Task<double> rawRate(std::shared_ptr<AttendanceRemoteDatasourceImpl> remote, int pairs)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < pairs; ++i) {
        const QDateTime at = QDateTime::currentDateTime();
        const QString remoteId = co_await remote->checkIn(checkInBody(QUuid::createUuid().toString(QUuid::WithoutBraces), at));
        co_await remote->checkOut(at.addSecs(1), remoteId, nullptr);
    }
    co_return 2.0 * pairs / (double(t.nsecsElapsed()) / 1e9);
}

qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Times each event the UI thread handles while `timing` is on, outermost events only: the longest
// is the longest piece of work the app itself kept the event loop from its other events. A timer
// gap also holds the time the thread waited for a core, which is the machine's. Reading a thread's
// CPU clock is a system call (about 1.6 us on this kind of guest, two per event), so it is on in
// the raw requests as well: both rates pay for it alike.
class TimedApplication : public QCoreApplication {
public:
    using QCoreApplication::QCoreApplication;

    bool timing = false;
    qint64 longestEventNs = 0;
    qint64 longestEventCpuNs = 0;
    QString longestEventWhat; // its type and receiver, the lead when it is long

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!timing || m_depth > 0 || QThread::currentThread() != thread())
            return QCoreApplication::notify(receiver, event);
        ++m_depth;
        QElapsedTimer wall;
        wall.start();
        const qint64 cpu = threadCpuNs();
        const int type = event->type(); // the event may be gone after it is handled
        const char *receiverClass = receiver->metaObject()->className();
        const bool handled = QCoreApplication::notify(receiver, event);
        const qint64 spent = threadCpuNs() - cpu;
        if (wall.nsecsElapsed() > longestEventNs) {
            longestEventNs = wall.nsecsElapsed();
            longestEventCpuNs = spent;
            longestEventWhat = QStringLiteral("event type %1 to a %2").arg(type).arg(QLatin1String(receiverClass));
        }
        --m_depth;
        return handled;
    }

private:
    int m_depth = 0;
};

qint64 processCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// User and system time in a /proc stat line (in clock ticks); the fields after the command name,
// which may hold spaces, start after its closing parenthesis.
qint64 statCpuNs(const QByteArray &text)
{
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    const qint64 ticks = fields[11].toLongLong() + fields[12].toLongLong();
    return ticks * (1000000000 / sysconf(_SC_CLK_TCK));
}

// Another process's user and system time, from /proc.
qint64 otherProcessCpuNs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    return statCpuNs(stat.readAll());
}

// This process's time per thread name: where the app's share goes (the UI thread, the network
// thread, the database thread).
QMap<QByteArray, qint64> threadsCpuNs()
{
    QMap<QByteArray, qint64> spent;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(tid + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype open = text.indexOf('('), close = text.lastIndexOf(')');
        spent[text.mid(open + 1, close - open - 1)] += statCpuNs(text);
    }
    return spent;
}

// CPU spent by this process and by the back end over one phase.
struct CpuSpent {
    qint64 app = 0;
    qint64 server = 0;
    QMap<QByteArray, qint64> threads;
};

CpuSpent cpuNow(qint64 serverPid)
{
    return {processCpuNs(), otherProcessCpuNs(serverPid), threadsCpuNs()};
}

CpuSpent operator-(CpuSpent a, const CpuSpent &b)
{
    for (auto it = b.threads.begin(); it != b.threads.end(); ++it)
        a.threads[it.key()] -= it.value();
    return {a.app - b.app, a.server - b.server, a.threads};
}

CpuSpent operator+(CpuSpent a, const CpuSpent &b)
{
    for (auto it = b.threads.begin(); it != b.threads.end(); ++it)
        a.threads[it.key()] += it.value();
    return {a.app + b.app, a.server + b.server, a.threads};
}



// Time the hypervisor gave to other guests, machine-wide (the "steal" column of /proc/stat): a
// stall it explains is the machine's, not the app's.
qint64 stolenNs()
{
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stat.readLine().simplified().split(' ');
    if (fields.size() < 9 || fields[0] != "cpu")
        return 0;
    return fields[8].toLongLong() * (1000000000 / sysconf(_SC_CLK_TCK));
}

// The value below which `share` of `values` lie.
double percentile(std::vector<qint64> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return double(values[std::min(values.size() - 1, std::size_t(share * double(values.size())))]);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    TimedApplication app(argc, argv);
    const int entries = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000;
    // One drain's ratio moves with whatever else the machine runs; the median of a few rounds,
    // each measured between two raw runs, moves much less.
    const int rounds = argc > 2 ? std::max(1, QString::fromLatin1(argv[2]).toInt()) : 3;
    // A slow link: the back end waits this long before each answer.
    const int latencyMs = argc > 3 ? std::max(0, QString::fromLatin1(argv[3]).toInt()) : 0;
    // Check-in/check-out pairs sent straight through the client before the first drain and after
    // each: half as many requests as a drain sends, so that each drain lies close in time to the
    // two raw runs it is compared with (this guest's speed drifts over seconds).
    const int rawPairs = std::max(50, entries / 4);

    QProcess server;
    // One channel for its output and its log (set before the start, or it is not taken).
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../devserver/brindle-devserver"),
                 {QStringLiteral("--port"), QStringLiteral("0")});
    QUrl base;
    QByteArray adminToken; // printed before the address
    QString started;
    QElapsedTimer wait;
    wait.start();
    while (base.isEmpty() && wait.elapsed() < 10000) {
        server.waitForReadyRead(200);
        started += QString::fromUtf8(server.readAll());
        const auto m = QRegularExpression(QStringLiteral("listening on (http://[^ ]+)")).match(started);
        if (m.hasMatch())
            base = QUrl(m.captured(1));
    }
    if (const auto m = QRegularExpression(QStringLiteral("admin token[^:]*: ([0-9a-f]+)")).match(started); m.hasMatch())
        adminToken = m.captured(1).toLatin1();
    if (base.isEmpty()) {
        std::fprintf(stderr, "bench: the development back end did not start\n");
        return 1;
    }
    // Its log of every request is read and dropped: left unread it would grow this process by a
    // line per request, which would pass for memory the app keeps.
    QObject::connect(&server, &QProcess::readyRead, &server, [&server] { server.readAll(); });

    auto store = std::make_shared<test::InMemorySecureStore>();
    auto client = createApiClient(base, store, [](const QString &) {});
    store->values.insert(keys::accessToken, waitForTask(signIn(client)));
    store->values.insert(keys::tenantId, QStringLiteral("t-demo-001"));
    auto remote = std::make_shared<AttendanceRemoteDatasourceImpl>(client);
    if (latencyMs > 0) {
        const QString faults = QStringLiteral("/__admin/faults");
        HttpRequest latency{.method = "POST", .path = faults, .body = QJsonObject{{QStringLiteral("latency_ms"), latencyMs}}};
        latency.setHeader("X-Admin-Token", adminToken);
        waitForTask(client->send(latency));
    }

    // The event loop's longest gap while a drain runs, and while the raw requests run: the
    // latter is what this machine's scheduling alone costs a loop that only waits for answers.
    // The UI thread's own CPU time between two ticks tells its work apart from waiting for a core.
    QElapsedTimer tick;
    qint64 longestStallNs = 0;
    qint64 longestRawStallNs = 0;
    qint64 longestDrainWorkNs = 0;
    qint64 longestRawWorkNs = 0;
    qint64 cpuAtTick = threadCpuNs();
    // The UI thread's CPU between every two ticks, per phase: its high percentile is the app's
    // own steady cost, which a single longest tick (one unlucky scheduling) does not tell.
    std::vector<qint64> drainTickCpu, rawTickCpu;
    enum class Phase { Other, Raw, Drain } phase = Phase::Other;
    QTimer probe;
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 cpu = threadCpuNs();
        if (phase != Phase::Other) {
            qint64 &longest = phase == Phase::Drain ? longestStallNs : longestRawStallNs;
            longest = std::max(longest, tick.nsecsElapsed());
            qint64 &work = phase == Phase::Drain ? longestDrainWorkNs : longestRawWorkNs;
            work = std::max(work, cpu - cpuAtTick);
            (phase == Phase::Drain ? drainTickCpu : rawTickCpu).push_back(cpu - cpuAtTick);
        }
        cpuAtTick = cpu;
        tick.restart();
    });
    tick.start();
    probe.start();

    // Raw pairs before the first drain and after each one, so each drain lies between two.
    CpuSpent rawCpu;
    qint64 longestRawEventNs = 0;
    QString longestRawEventWhat;
    const auto measureRaw = [&] {
        app.longestEventNs = 0;
        app.longestEventWhat.clear();
        tick.restart();
        phase = Phase::Raw;
        app.timing = true;
        const CpuSpent before = cpuNow(server.processId());
        const double rate = waitForTask(rawRate(remote, rawPairs));
        rawCpu = rawCpu + (cpuNow(server.processId()) - before);
        app.timing = false;
        phase = Phase::Other;
        if (app.longestEventNs > longestRawEventNs) {
            longestRawEventNs = app.longestEventNs;
            longestRawEventWhat = app.longestEventWhat;
        }
        return rate;
    };
    // The heap in use once the client has made its first requests, and after every round: what a
    // drain leaves behind for good shows as growth from round to round.
    const auto heapInUse = [] { return qint64(mallinfo2().uordblks); };
    std::vector<double> raws{measureRaw()};
    const qint64 heapBefore = heapInUse();
    std::vector<qint64> heapAfterRounds;
    std::vector<double> ratios;
    std::vector<double> stalls;
    qint64 longestEventNs = 0;
    QString longestEventWhat;
    CpuSpent drainCpu;
    int drained = 0;
    int leftInAll = 0;

    for (int round = 1; round <= rounds; ++round) {
        test::TempAppDataDirectory dir;
        const QString path = dir.documentsPath();
        auto db = std::make_shared<AppDatabase>(openConnection([path] { return path; }));
        // entries/2 offline check-ins, each with its check-out, queued as the app queues them.
        std::function<void(Transaction &)> fill = [entries](Transaction &tx) {
            const QDateTime start = QDateTime::currentDateTime().addSecs(-entries);
            for (int i = 0; i < entries / 2; ++i) {
                const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
                const QDateTime at = start.addSecs(i * 2);
                AttendanceRecordsTableCompanion row;
                row.id = id;
                row.tenantId = QStringLiteral("t-demo-001");
                row.siteId = QStringLiteral("site-oficina-reforma");
                row.userId = QStringLiteral("101");
                row.checkInAt = at;
                row.method = QStringLiteral("gps");
                AttendanceLocalDatasource::insertCheckIn(tx, row);
                outbox::add(tx, AttendanceLocalDatasource::feature, QStringLiteral("check_in"), checkInBody(id, at),
                            test::demoWorker());
                AttendanceLocalDatasource::updateCheckOut(tx, at.addSecs(1), id);
                outbox::add(
                    tx, AttendanceLocalDatasource::feature, QStringLiteral("check_out"),
                    QJsonObject{{QStringLiteral("record_id"), id}, {QStringLiteral("check_out_at"), isoUtcText(at.addSecs(1))}},
                    test::demoWorker());
            }
        };
        waitForTask(db->transaction(fill));

        // Built as a session builds it: it sends only the signed-in user's entries.
        auto engine = test::attendanceEngine(db, remote, std::make_shared<test::FakeConnectivity>(), test::demoWorker());
        longestStallNs = 0;
        longestDrainWorkNs = 0;
        app.longestEventNs = 0;
        app.longestEventCpuNs = 0;
        app.longestEventWhat.clear();
        QElapsedTimer drain;
        tick.restart();
        phase = Phase::Drain;
        app.timing = true;
        drain.start();
        const qint64 stolenBefore = stolenNs();
        const CpuSpent cpuBefore = cpuNow(server.processId());
        const int left = waitForTask(engine->flush());
        const double seconds = double(drain.nsecsElapsed()) / 1e9;
        drainCpu = drainCpu + (cpuNow(server.processId()) - cpuBefore);
        const qint64 stolen = stolenNs() - stolenBefore;
        app.timing = false;
        phase = Phase::Other;
        const qint64 roundEventNs = app.longestEventNs, roundEventCpuNs = app.longestEventCpuNs;
        const QString roundEventWhat = app.longestEventWhat;
        waitForTask(db->close());
        engine.reset();
        raws.push_back(measureRaw());
        heapAfterRounds.push_back(heapInUse());

        const double raw = (raws[raws.size() - 2] + raws.back()) / 2;
        const double rate = (entries - left) / seconds;
        drained += entries - left;
        leftInAll += left;
        ratios.push_back(rate / raw);
        stalls.push_back(double(longestStallNs) / 1e6);
        if (roundEventNs > longestEventNs) {
            longestEventNs = roundEventNs;
            longestEventWhat = roundEventWhat;
        }
        std::printf("round %d: %.0f entries drained/s (%d in %.2f s, %d left), raw %.0f requests/s, ratio %.2f, "
                    "longest stall %.1f ms, most UI-thread CPU between two ticks %.1f ms, longest single event %.2f ms (CPU %.2f ms, %s), "
                    "time stolen by the hypervisor %.0f ms\n",
                    round, rate, entries, seconds, left, raw, rate / raw, stalls.back(), double(longestDrainWorkNs) / 1e6,
                    double(roundEventNs) / 1e6, double(roundEventCpuNs) / 1e6, qPrintable(roundEventWhat),
                    double(stolen) / 1e6);
        std::fflush(stdout);
    }
    probe.stop();

    std::printf("heap in use (malloc): %.2f MB before the first drain, after each round:", double(heapBefore) / 1e6);
    for (const qint64 h : heapAfterRounds)
        std::printf(" %.2f", double(h) / 1e6);
    std::printf(" MB; %.1f bytes per drained entry kept\n",
                double(heapAfterRounds.back() - heapBefore) / std::max(1, drained));
    std::printf("raw serial requests/s:");
    for (const double r : raws)
        std::printf(" %.0f", r);
    std::printf("\n");
    std::printf("drain/raw ratio: %.2f (median of %d rounds; lowest %.2f, highest %.2f)\n", median(ratios), rounds,
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    std::printf("longest event-loop stall during a drain: %.1f ms (median of %d rounds; longest %.1f ms; during the raw requests: %.1f ms)\n",
                median(stalls), rounds, *std::max_element(stalls.begin(), stalls.end()), double(longestRawStallNs) / 1e6);
    std::printf("longest single event on the UI thread during the drains: %.2f ms (%s); during the raw requests: %.2f ms (%s)\n",
                double(longestEventNs) / 1e6, qPrintable(longestEventWhat), double(longestRawEventNs) / 1e6,
                qPrintable(longestRawEventWhat));
    std::printf("most UI-thread CPU between two ticks during the raw requests: %.1f ms\n", double(longestRawWorkNs) / 1e6);
    const double drainP99 = percentile(drainTickCpu, 0.99), rawP99 = percentile(rawTickCpu, 0.99);
    std::printf("UI-thread CPU between two ticks, 99th percentile: drain %.2f ms, raw requests %.2f ms, ratio %.2f\n",
                drainP99 / 1e6, rawP99 / 1e6, rawP99 > 0 ? drainP99 / rawP99 : 0.0);
    // On two cores the app's CPU competes with the back end's, so work done off the critical path
    // still slows the drain; the raw figures are per request of those sent around the drains.
    const int rawRequests = 2 * rawPairs * int(raws.size());
    std::printf("CPU per request during the drains: app %.0f us, back end %.0f us (raw requests: app %.0f us, back end %.0f us)\n",
                double(drainCpu.app) / 1e3 / std::max(1, drained), double(drainCpu.server) / 1e3 / std::max(1, drained),
                double(rawCpu.app) / 1e3 / rawRequests, double(rawCpu.server) / 1e3 / rawRequests);
    std::printf("the app's CPU per request by thread, drains / raw requests (us):");
    for (auto it = drainCpu.threads.begin(); it != drainCpu.threads.end(); ++it) {
        const double drainUs = double(it.value()) / 1e3 / std::max(1, drained);
        const double rawUs = double(rawCpu.threads.value(it.key())) / 1e3 / rawRequests;
        if (drainUs >= 1 || rawUs >= 1)
            std::printf(" %s %.0f / %.0f;", it.key().constData(), drainUs, rawUs);
    }
    std::printf("\n");
    server.kill();
    server.waitForFinished();
    return leftInAll == 0 ? 0 : 1;
}
