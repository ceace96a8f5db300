/*
 * Checks how attendance JSON is turned into a record and how a time is written as ISO text. Small
 * hand-made objects go through fromJson, and the resulting fields are compared one by one.
 */
#include "core/util/iso_time.h"
#include "features/attendance/data/attendance_record_model.h"

#include <QJsonObject>
#include <QtTest>

using namespace brindle;

class TstAttendanceModel : public QObject {
    Q_OBJECT
private slots:
    void recordModel()
    {
        const auto r = AttendanceRecordModel::fromJson(QJsonObject{
            {"id", 17}, {"check_in_at", "2026-03-01T15:00:00.000Z"}, {"check_in_method", "qr_code"},
            {"check_in_location", QJsonObject{{"lat", 4.6}, {"lng", -74.1}}}});
        // The numeric id 17 becomes text, and the same value also fills remoteId.
        QCOMPARE(r.id, QStringLiteral("17"));
        QCOMPARE(r.remoteId, std::optional<QString>(QStringLiteral("17")));
        QVERIFY(r.isSynced);
        QCOMPARE(r.method, CheckInMethod::Qr);
        QCOMPARE(r.checkInLat, std::optional<double>(4.6));
        QCOMPARE(r.checkInLng, std::nullopt);
        QCOMPARE(r.tenantId, QString());
        QCOMPARE(r.checkInAt, QDateTime::fromString(QStringLiteral("2026-03-01T15:00:00Z"), Qt::ISODate));
        // QDateTime equality compares instants, so the comparison above passes whatever the time
        // spec is; the local spec needs its own check.
        QCOMPARE(r.checkInAt.timeSpec(), Qt::LocalTime);
        // A method text of "face" gives Gps rather than an error.
        QCOMPARE(AttendanceRecordModel::fromJson(QJsonObject{{"id", "a"}, {"check_in_at", "2026-03-01T15:00:00Z"},
                                                             {"check_in_method", "face"}}).method,
                 CheckInMethod::Gps);
        QVERIFY_THROWS_EXCEPTION(RecordFormatError, AttendanceRecordModel::fromJson(QJsonObject{{"id", "a"}}));
        QCOMPARE(isoUtcText(QDateTime::fromString(QStringLiteral("2026-03-01T15:00:00.25Z"), Qt::ISODateWithMs)),
                 QStringLiteral("2026-03-01T15:00:00.250Z"));
    }
};

QTEST_GUILESS_MAIN(TstAttendanceModel)
#include "tst_attendance_model.moc"
