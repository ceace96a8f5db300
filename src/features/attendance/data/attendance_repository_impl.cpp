#include "features/attendance/data/attendance_repository_impl.h"

#include "core/error/exceptions.h"
#include "core/network/geo_json.h"
#include "core/util/iso_time.h"
#include "features/attendance/data/attendance_record_model.h"

#include <QUuid>

namespace brindle {

AttendanceRepositoryImpl::AttendanceRepositoryImpl(std::shared_ptr<AttendanceLocalDatasource> local,
                                                   std::shared_ptr<AttendanceRemoteDatasource> remote, UuidGenerator uuid)
    : m_local(std::move(local)), m_remote(std::move(remote)), m_uuid(std::move(uuid))
{
}

AttendanceRepositoryImpl::UuidGenerator AttendanceRepositoryImpl::uuidV4()
{
    return [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); };
}

static QString errorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppException &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("error desconocido");
    }
}

// The members every check-in body starts with, in the back end's order.
static QJsonObject checkInBody(const QString &clientId, const QString &siteId, const std::optional<QString> &pointId,
                               CheckInMethod method, const QDateTime &at)
{
    QJsonObject body;
    body.insert(QStringLiteral("client_id"), clientId);
    body.insert(QStringLiteral("site_id"), siteId);
    if (pointId)
        body.insert(QStringLiteral("check_in_point_id"), *pointId);
    body.insert(QStringLiteral("method"), method == CheckInMethod::Qr ? QStringLiteral("qr_code") : QStringLiteral("gps"));
    body.insert(QStringLiteral("check_in_at"), isoUtcText(at));
    return body;
}

// A failure of the device's own store becomes a cache failure; anything else goes on to the caller.
static Failure localStoreFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppException &e) {
        return Failure::cache(e.message());
    } catch (const DatabaseException &e) {
        return Failure::cache(QString::fromUtf8(e.what()));
    }
}

QCoro::Task<Result<AttendanceRecord>> AttendanceRepositoryImpl::checkIn(CheckInRequest r)
{
    auto local = m_local;
    auto remote = m_remote;
    const QString clientId = m_uuid();
    const QDateTime at = QDateTime::currentDateTime();

    QJsonObject body = checkInBody(clientId, r.siteId, r.checkInPointId, r.method, at);
    if (r.lat && r.lng)
        body.insert(QStringLiteral("location"), GeoJson::position(*r.lat, *r.lng));
    if (r.qrToken)
        body.insert(QStringLiteral("qr_token"), *r.qrToken);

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

    // Written ahead of the request: if the process dies after the back end has taken the
    // check-in, the queued entry replays it (idempotent by client id) and nothing is lost.
    row.remoteId = std::optional<QString>();
    row.isSynced = false;
    std::exception_ptr error;
    std::optional<AttendanceRecordsTableData> pending;
    try {
        pending = co_await local->checkInTransaction(row, body);
    } catch (...) {
        error = std::current_exception();
    }
    if (!pending)
        co_return Result<AttendanceRecord>::failure(Failure::cache(errorText(error)));

    // Older changes still queued go first: sent directly, this check-in could overtake them and
    // make the back end refuse them (an open record blocks an earlier one). It waits its turn.
    const bool queued = co_await local->hasQueuedChanges(clientId);
    if (queued)
        co_return Result<AttendanceRecord>::value(AttendanceRecordModel::fromRow(*pending));

    std::optional<Failure> failure;
    try {
        const QString remoteId = co_await remote->checkIn(body);
        const auto stored = co_await local->markCheckInAccepted(clientId, remoteId);
        co_return Result<AttendanceRecord>::value(AttendanceRecordModel::fromRow(stored));
    } catch (const AuthException &e) {
        failure = Failure::auth(e.message());
    } catch (const NetworkException &) {
        // No answer: it stays stored and queued, and counts as done.
        co_return Result<AttendanceRecord>::value(AttendanceRecordModel::fromRow(*pending));
    } catch (const AppException &e) {
        failure = Failure::server(e.message());
    }
    // Refused: nothing of it stays.
    co_await local->dropRefusedCheckIn(clientId);
    co_return Result<AttendanceRecord>::failure(*failure);
}

QCoro::Task<Result<AttendanceRecord>> AttendanceRepositoryImpl::checkInWithFace(FaceCheckInRequest r)
{
    auto local = m_local;
    auto remote = m_remote;
    const QString clientId = m_uuid();
    const QDateTime at = QDateTime::currentDateTime();
    QJsonObject body = checkInBody(clientId, r.siteId, r.checkInPointId, CheckInMethod::Gps, at);
    body.insert(QStringLiteral("location"), GeoJson::position(r.lat, r.lng));
    body.insert(QStringLiteral("selfie_base64"), r.selfieBase64);
    body.insert(QStringLiteral("liveness_passed"), r.livenessPassed);

    bool offline = false;
    std::optional<Failure> failure;
    try {
        const FaceCheckInAnswer answer = co_await remote->checkInWithFace(body);
        AttendanceRecordsTableCompanion row;
        row.id = clientId;
        row.tenantId = r.tenantId;
        row.siteId = r.siteId;
        row.checkInPointId = r.checkInPointId;
        row.userId = r.userId;
        row.checkInAt = at;
        row.method = QStringLiteral("gps");
        row.checkInLat = std::optional<double>(r.lat);
        row.checkInLng = std::optional<double>(r.lng);
        row.livenessPassed = std::optional<bool>(r.livenessPassed);
        row.faceVerified = answer.faceVerified;
        row.faceMatchScore = answer.faceMatchScore;
        row.remoteId = std::optional<QString>(answer.id);
        row.isSynced = true;
        const auto stored = co_await local->insertCheckIn(row);
        co_return Result<AttendanceRecord>::value(AttendanceRecordModel::fromRow(stored));
    } catch (const AuthException &e) {
        failure = Failure::auth(e.message());
    } catch (const NetworkException &) {
        offline = true;
    } catch (const AppException &e) {
        failure = Failure::server(e.message());
    } catch (const std::exception &e) {
        failure = Failure::server(QString::fromUtf8(e.what()));
    }
    if (failure)
        co_return Result<AttendanceRecord>::failure(*failure);
    // Offline: a plain GPS check-in; the selfie is not kept.
    CheckInRequest plain;
    plain.checkInPointId = r.checkInPointId;
    plain.siteId = r.siteId;
    plain.tenantId = r.tenantId;
    plain.userId = r.userId;
    plain.lat = r.lat;
    plain.lng = r.lng;
    co_return co_await checkIn(plain);
}

QCoro::Task<Result<AttendanceRecord>> AttendanceRepositoryImpl::checkOut(QString recordId)
{
    auto local = m_local;
    std::exception_ptr error;
    try {
        const auto row = co_await local->checkOutTransaction(QDateTime::currentDateTime(), recordId);
        co_return Result<AttendanceRecord>::value(AttendanceRecordModel::fromRow(row));
    } catch (...) {
        error = std::current_exception();
    }
    co_return Result<AttendanceRecord>::failure(Failure::cache(errorText(error)));
}

QCoro::Task<Result<std::optional<AttendanceRecord>>> AttendanceRepositoryImpl::getActiveRecord(QString siteId,
                                                                                              QString userId)
{
    auto local = m_local;
    std::exception_ptr error;
    try {
        const auto row = co_await local->getActiveRecord(siteId, userId);
        std::optional<AttendanceRecord> record;
        if (row)
            record = AttendanceRecordModel::fromRow(*row);
        co_return Result<std::optional<AttendanceRecord>>::value(record);
    } catch (...) {
        error = std::current_exception();
    }
    co_return Result<std::optional<AttendanceRecord>>::failure(localStoreFailure(error));
}

QCoro::Task<Result<QList<AttendanceRecord>>> AttendanceRepositoryImpl::getHistory(QDateTime from, int limit, QDateTime to,
                                                                                QString userId)
{
    auto local = m_local;
    auto remote = m_remote;
    QList<AttendanceRecord> localRecords;
    std::exception_ptr error;
    try {
        const auto rows = co_await local->getHistory(from, to, userId);
        for (const auto &row : rows)
            localRecords.append(AttendanceRecordModel::fromRow(row));
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        co_return Result<QList<AttendanceRecord>>::failure(localStoreFailure(error));

    QList<AttendanceRecord> merged;
    try {
        const QList<QJsonObject> items = co_await remote->getMyRecords(from, limit, to);
        for (const QJsonObject &item : items)
            merged.append(AttendanceRecordModel::fromJson(item));
    } catch (const AppException &) {
        co_return Result<QList<AttendanceRecord>>::value(localRecords); // offline: the device's own
    }
    for (const auto &r : localRecords)
        if (!r.isSynced)
            merged.append(r);
    std::stable_sort(merged.begin(), merged.end(),
                     [](const AttendanceRecord &a, const AttendanceRecord &b) { return a.checkInAt > b.checkInAt; });
    co_return Result<QList<AttendanceRecord>>::value(merged);
}

} // namespace brindle
