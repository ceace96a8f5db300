#include "features/attendance/data/attendance_repository_impl.h"

#include "core/error/guard.h"
#include "core/network/geo_json.h"
#include "core/util/iso_time.h"
#include "features/attendance/data/attendance_record_model.h"

#include <QSet>
#include <QUuid>

namespace brindle {

AttendanceRepositoryImpl::AttendanceRepositoryImpl(std::shared_ptr<AttendanceLocalDatasource> local,
                                                   std::shared_ptr<AttendanceRemoteDatasource> remote, QString tenantId,
                                                   UuidGenerator uuid, std::shared_ptr<GeofenceStatusApi> geofence,
                                                   std::shared_ptr<TrustedClock> clock)
    : m_local(std::move(local)), m_remote(std::move(remote)), m_tenantId(std::move(tenantId)), m_uuid(std::move(uuid)),
      m_geofence(std::move(geofence)), m_clock(clock ? std::move(clock) : std::make_shared<TrustedClock>())
{
}

QCoro::Task<Result<std::optional<GeofenceStatus>>> AttendanceRepositoryImpl::geofenceStatus(QString siteId, double lat,
                                                                                            double lng)
{
    auto geofence = m_geofence;
    if (!geofence)
        co_return Result<std::optional<GeofenceStatus>>::value(std::nullopt);
    auto op = [geofence, siteId, lat, lng] { return geofence->check(siteId, lat, lng); };
    co_return co_await guard(op, Origin::Remote);
}

AttendanceRepositoryImpl::UuidGenerator AttendanceRepositoryImpl::uuidV4()
{
    return [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); };
}

// The members every check-in body starts with, in the back end's order.
static QJsonObject checkInBody(const QString &clientId, const CheckInRequest &r, const QDateTime &at)
{
    QJsonObject body;
    body.insert(QStringLiteral("client_id"), clientId);
    body.insert(QStringLiteral("site_id"), r.siteId);
    if (r.checkInPointId)
        body.insert(QStringLiteral("check_in_point_id"), *r.checkInPointId);
    body.insert(QStringLiteral("method"), r.method == CheckInMethod::Qr ? QStringLiteral("qr_code") : QStringLiteral("gps"));
    body.insert(QStringLiteral("check_in_at"), isoUtcText(at));
    if (r.lat && r.lng)
        body.insert(QStringLiteral("location"), GeoJson::position(*r.lat, *r.lng));
    return body;
}

// The one builder of a check-in row; it starts unsynced and without a back-end id.
static AttendanceRecordsTableCompanion checkInRow(const QString &clientId, const CheckInRequest &r, const QDateTime &at)
{
    AttendanceRecordsTableCompanion row;
    row.id = clientId;
    row.tenantId = r.tenantId;
    row.siteId = r.siteId;
    row.checkInPointId = r.checkInPointId;
    row.userId = r.userId;
    row.checkInAt = at;
    row.method = methodName(r.method);
    row.checkInLat = r.lat;
    row.checkInLng = r.lng;
    row.remoteId = std::optional<QString>();
    row.isSynced = false;
    return row;
}

static CheckInRequest gpsRequestOf(const FaceCheckInRequest &r)
{
    CheckInRequest plain;
    plain.checkInPointId = r.checkInPointId;
    plain.siteId = r.siteId;
    plain.tenantId = r.tenantId;
    plain.userId = r.userId;
    plain.lat = r.lat;
    plain.lng = r.lng;
    return plain;
}

// Lambdas are named before each await: GCC 12 destroys temporaries of a co_await expression twice.

QCoro::Task<Result<AttendanceRecord>> AttendanceRepositoryImpl::checkIn(CheckInRequest r)
{
    auto local = m_local;
    auto remote = m_remote;
    const QString clientId = m_uuid();
    const ClockMoment moment = m_clock->stamp();
    const QDateTime at = moment.at;
    QJsonObject body = checkInBody(clientId, r, at);
    if (r.qrToken)
        body.insert(QStringLiteral("qr_token"), *r.qrToken);
    const AttendanceRecordsTableCompanion row = checkInRow(clientId, r, at);
    QJsonObject payload = body;
    payload.insert(AttendanceLocalDatasource::deviceClockKey, moment.toJson());

    // Written ahead of the request: if the process dies after the back end has taken the
    // check-in, the queued entry replays it (idempotent by client id) and nothing is lost.
    auto writeAhead = [local, row, payload] { return local->checkInTransaction(row, payload); };
    const Result<AttendanceRecordsTableData> written = co_await guard(writeAhead, Origin::Device);
    if (written.isFailure())
        co_return Result<AttendanceRecord>::failure(written.failureValue());
    const AttendanceRecord pending = AttendanceRecordModel::fromRow(written.valueOrThrow());

    // Older changes still queued go first: sent directly, this check-in could overtake them and
    // make the back end refuse them (an open record blocks an earlier one). It waits its turn,
    // as it does when that cannot be told: it is stored either way.
    const EntryOwner owner{r.tenantId, r.userId};
    auto queuedCheck = [local, owner, clientId] { return local->hasQueuedChanges(owner, clientId); };
    const Result<bool> queued = co_await guard(queuedCheck, Origin::Device);
    if (queued.isFailure() || queued.valueOrThrow()) {
        if (m_onQueued)
            m_onQueued();
        co_return Result<AttendanceRecord>::value(pending);
    }

    // An answer that cannot be read may be an accepted check-in: it stays queued, and the replay
    // (idempotent by client id) settles it.
    auto post = [remote, body]() -> QCoro::Task<std::optional<QString>> {
        try {
            co_return co_await remote->checkIn(body);
        } catch (const UnreadableAnswerException &) {
            co_return std::nullopt;
        }
    };
    const Result<std::optional<QString>> sent = co_await guard(post, Origin::Remote);
    // Left queued: the engine is told like for any other queued change, so the replay goes at
    // once while online instead of waiting for a tap or the next network change.
    const auto onQueued = m_onQueued;
    auto leftQueued = [onQueued, pending] {
        if (onQueued)
            onQueued();
        return Result<AttendanceRecord>::value(pending);
    };
    if (sent.isValue() && !sent.valueOrThrow())
        co_return leftQueued();
    if (sent.isValue()) {
        const QString remoteId = *sent.valueOrThrow();
        auto accept = [local, clientId, remoteId] { return local->markCheckInAccepted(clientId, remoteId); };
        const Result<AttendanceRecordsTableData> stored = co_await guard(accept, Origin::Device);
        // Not marked: it stays queued and the replay, idempotent by client id, marks it.
        if (stored.isFailure())
            co_return leftQueued();
        co_return Result<AttendanceRecord>::value(AttendanceRecordModel::fromRow(stored.valueOrThrow()));
    }
    // No answer: it stays stored and queued, and counts as done.
    if (sent.failureValue().kind() == Failure::Kind::Network)
        co_return leftQueued();
    // Refused: nothing of it stays (if the store refuses too, the engine meets the refusal again).
    auto drop = [local, clientId] { return local->dropRefusedCheckIn(clientId); };
    co_await guard(drop, Origin::Device);
    co_return Result<AttendanceRecord>::failure(sent.failureValue());
}

QCoro::Task<Result<AttendanceRecord>> AttendanceRepositoryImpl::checkInWithFace(FaceCheckInRequest r)
{
    auto local = m_local;
    auto remote = m_remote;
    const QString clientId = m_uuid();
    const QDateTime at = m_clock->now();
    const CheckInRequest plain = gpsRequestOf(r);
    QJsonObject body = checkInBody(clientId, plain, at);
    body.insert(QStringLiteral("selfie_base64"), r.selfieBase64);
    body.insert(QStringLiteral("liveness_passed"), r.livenessPassed);

    auto post = [remote, body] { return remote->checkInWithFace(body); };
    const Result<FaceCheckInAnswer> sent = co_await guard(post, Origin::Remote);
    if (sent.isFailure()) {
        if (sent.failureValue().kind() != Failure::Kind::Network)
            co_return Result<AttendanceRecord>::failure(sent.failureValue());
        // Offline: a plain GPS check-in; the selfie is not kept.
        co_return co_await checkIn(plain);
    }
    const FaceCheckInAnswer answer = sent.valueOrThrow();
    AttendanceRecordsTableCompanion row = checkInRow(clientId, plain, at);
    row.livenessPassed = std::optional<bool>(r.livenessPassed);
    row.faceVerified = answer.faceVerified;
    row.faceMatchScore = answer.faceMatchScore;
    row.remoteId = std::optional<QString>(answer.id);
    row.isSynced = true;
    auto store = [local, row] { return local->insertCheckIn(row); };
    const Result<AttendanceRecordsTableData> stored = co_await guard(store, Origin::Device);
    co_return stored.fold([](const Failure &f) { return Result<AttendanceRecord>::failure(f); },
                          [](const AttendanceRecordsTableData &d) {
                              return Result<AttendanceRecord>::value(AttendanceRecordModel::fromRow(d));
                          });
}

QCoro::Task<Result<AttendanceRecord>> AttendanceRepositoryImpl::checkOut(QString recordId)
{
    auto local = m_local;
    const ClockMoment moment = m_clock->stamp();
    auto op = [local, moment, recordId]() -> QCoro::Task<AttendanceRecord> {
        const auto row = co_await local->checkOutTransaction(moment.at, recordId, moment);
        co_return AttendanceRecordModel::fromRow(row);
    };
    const auto onQueued = m_onQueued;
    const Result<AttendanceRecord> stored = co_await guard(op, Origin::Device);
    // Sent now rather than at the next network change or retry.
    if (stored.isValue() && onQueued)
        onQueued();
    co_return stored;
}

QCoro::Task<Result<std::optional<AttendanceRecord>>> AttendanceRepositoryImpl::getActiveRecord(QString siteId,
                                                                                              QString userId)
{
    auto local = m_local;
    const EntryOwner owner{m_tenantId, userId};
    auto op = [local, siteId, owner]() -> QCoro::Task<std::optional<AttendanceRecord>> {
        const auto row = co_await local->getActiveRecord(siteId, owner);
        if (!row)
            co_return std::nullopt;
        co_return AttendanceRecordModel::fromRow(*row);
    };
    co_return co_await guard(op, Origin::Device);
}

// The oldest check-in of a source that gave as many records as asked for: it may hold older ones.
static std::optional<QDateTime> cutOf(const QList<AttendanceRecord> &records, qsizetype asked)
{
    if (records.isEmpty() || records.size() < asked)
        return std::nullopt;
    QDateTime oldest = records.first().checkInAt;
    for (const AttendanceRecord &r : records)
        oldest = std::min(oldest, r.checkInAt);
    return oldest;
}

QCoro::Task<Result<AttendanceHistory>> AttendanceRepositoryImpl::getHistory(QDateTime from, int limit, QDateTime to,
                                                                          QString userId)
{
    auto local = m_local;
    auto remote = m_remote;
    const EntryOwner owner{m_tenantId, userId};
    auto readLocal = [local, from, to, owner]() -> QCoro::Task<QList<AttendanceRecord>> {
        const auto rows = co_await local->getHistory(from, to, owner);
        QList<AttendanceRecord> records;
        for (const auto &row : rows)
            records.append(AttendanceRecordModel::fromRow(row));
        co_return records;
    };
    const Result<QList<AttendanceRecord>> own = co_await guard(readLocal, Origin::Device);
    if (own.isFailure())
        co_return Result<AttendanceHistory>::failure(own.failureValue());
    const QList<AttendanceRecord> localRecords = own.valueOrThrow();
    const std::optional<QDateTime> localCut = cutOf(localRecords, AttendanceLocalDatasource::historyLimit);

    // Each with the client id it was sent with, when the back end says it.
    using Theirs = QList<QPair<AttendanceRecord, QString>>;
    auto readRemote = [remote, from, limit, to]() -> QCoro::Task<Theirs> {
        const QList<QJsonObject> items = co_await remote->getMyRecords(from, limit, to);
        Theirs records;
        for (const QJsonObject &item : items)
            records.append({AttendanceRecordModel::fromJson(item), item.value(QStringLiteral("client_id")).toString()});
        co_return records;
    };
    const Result<Theirs> theirsRead = co_await guard(readRemote, Origin::Remote);
    if (theirsRead.isFailure())
        co_return Result<AttendanceHistory>::value({localRecords, localCut}); // offline: the device's own
    // A record the device still has queued is the device's copy, not both: one whose check-out
    // waits (known by its remote id), and one whose check-in was taken but whose answer was lost
    // (known only by its client id, the device's own id of it).
    QSet<QString> pendingRemote;
    QSet<QString> pendingClient;
    for (const auto &r : localRecords)
        if (!r.isSynced) {
            pendingClient.insert(r.id);
            if (r.remoteId)
                pendingRemote.insert(*r.remoteId);
        }
    QList<AttendanceRecord> theirRecords;
    for (const auto &[r, clientId] : theirsRead.valueOrThrow())
        if (!pendingRemote.contains(r.id) && (clientId.isEmpty() || !pendingClient.contains(clientId)))
            theirRecords.append(r);
    // Closed at the back end while open here (a supervisor closed it): the device takes the close,
    // so its check-in screen no longer offers a check-out of a closed record.
    QList<QPair<QString, QDateTime>> closedThere;
    for (const auto &r : theirRecords)
        if (r.checkOutAt)
            for (const auto &mine : localRecords)
                if (mine.isSynced && mine.remoteId == r.id && !mine.checkOutAt)
                    closedThere.append({r.id, *r.checkOutAt});
    auto takeCloses = [local, closedThere, owner] { return local->takeClosesFromBackEnd(closedThere, owner); };
    co_await guard(takeCloses, Origin::Device); // not taken: the list still shows the back end's copy
    QList<AttendanceRecord> merged = theirRecords;
    for (const auto &r : localRecords)
        if (!r.isSynced)
            merged.append(r);
    std::stable_sort(merged.begin(), merged.end(),
                     [](const AttendanceRecord &a, const AttendanceRecord &b) { return a.checkInAt > b.checkInAt; });
    QList<AttendanceRecord> given;
    for (const auto &[r, clientId] : theirsRead.valueOrThrow())
        given.append(r);
    // The device read its newest rows only: a pending one older than those may be missing.
    std::optional<QDateTime> cut = cutOf(given, limit);
    if (localCut && (!cut || *localCut > *cut))
        cut = localCut;
    co_return Result<AttendanceHistory>::value({merged, cut});
}

} // namespace brindle
