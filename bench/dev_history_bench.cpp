// A worker's history ("GET /attendance/records/mine") from the development back end, answered in
// process, while the store holds no other records and while it holds many of other users (of the
// same tenant and of others). The answer rate should not depend on the others.
// Usage: dev_history_bench [others, 200000] [seconds per measure, 2]
#include "dev_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace brindle::dev;

namespace {

int argument(int index, int fallback)
{
    bool ok = false;
    const int value = QCoreApplication::arguments().value(index).toInt(&ok);
    return ok && value >= 0 ? value : fallback;
}

Record recordOf(const QString &tenant, qint64 user, const QDateTime &in, qint64 n)
{
    Record r;
    r.tenantId = tenant;
    r.userId = user;
    r.clientId = QStringLiteral("bench-%1").arg(n);
    r.siteId = QStringLiteral("site-planta-vallejo");
    r.method = QStringLiteral("gps");
    r.checkInAt = in;
    r.checkOutAt = in.addSecs(8 * 3600);
    r.status = QStringLiteral("closed");
    return r;
}

// Answers per second of the worker's history over `seconds`.
double rate(DevServer &server, const DevRequest &request, double seconds)
{
    QElapsedTimer timer;
    timer.start();
    qint64 answers = 0;
    while (timer.nsecsElapsed() < qint64(seconds * 1e9)) {
        const auto reply = server.answer(request);
        if (reply.status != 200)
            qFatal("history answered %d: %s", reply.status, reply.body.constData());
        ++answers;
    }
    return answers / (timer.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int others = argument(1, 200000);
    const double seconds = argument(2, 2);

    DevServer server(DevServerSettings{.passwordIterations = 1000});
    DevStore &store = server.store();
    const User &worker = *store.userByName(QStringLiteral("trabajador"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The worker's own week: two records a day.
    for (int i = 0; i < 14; ++i)
        store.addRecord(recordOf(worker.tenantId, worker.id, now.addSecs(-i * 12 * 3600 - 3600), i));

    DevRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1/api/v1/attendance/records/mine"));
    request.authorization = "Bearer " + server.issueToken(worker).toLatin1();
    request.peer = QHostAddress::LocalHost;

    const double alone = rate(server, request, seconds);
    // Others: half in the worker's tenant, half in another; 500 users each, a record a day back.
    const QStringList tenants{worker.tenantId, QStringLiteral("t-norbeck-002")};
    for (int i = 0; i < others; ++i)
        store.addRecord(recordOf(tenants[i % 2], 1000 + (i / 2) % 500, now.addDays(-(i / 1000) % 7).addSecs(-i % 3600), 100 + i));
    const double crowded = rate(server, request, seconds);

    std::printf("history of one worker (14 records), answers/s\n");
    std::printf("  other records: %7d  %10.0f\n", 0, alone);
    std::printf("  other records: %7d  %10.0f\n", others, crowded);
    return 0;
}
