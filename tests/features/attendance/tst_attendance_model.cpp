/*
 * Checks how the JSON of one attendance record is turned into an AttendanceRecordModel, and how
 * isoUtcText writes an instant. recordModel goes through fixed inputs, while recordLocation runs
 * once per row of recordLocation_data, which Qt Test pairs with it by the _data suffix.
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
            {"check_in_location", QJsonObject{{"lat", 4.6}, {"lon", -74.1}}}});
        // The numeric JSON id 17 comes out as the text "17", and the same value fills remoteId.
        QCOMPARE(r.id, QStringLiteral("17"));
        QCOMPARE(r.remoteId, std::optional<QString>(QStringLiteral("17")));
        QVERIFY(r.isSynced);
        QCOMPARE(r.method, CheckInMethod::Qr);
        QCOMPARE(r.checkInLat, std::optional<double>(4.6));
        QCOMPARE(r.checkInLng, std::optional<double>(-74.1));
        QCOMPARE(r.tenantId, QString());
        // QDateTime compares instants, so this holds in any time zone; only the next check pins
        // the conversion to local time.
        QCOMPARE(r.checkInAt, QDateTime::fromString(QStringLiteral("2026-03-01T15:00:00Z"), Qt::ISODate));
        QCOMPARE(r.checkInAt.timeSpec(), Qt::LocalTime);
        // The method "face" falls back to Gps instead of throwing, and a record without a location
        // is accepted.
        QCOMPARE(AttendanceRecordModel::fromJson(QJsonObject{{"id", "a"}, {"check_in_at", "2026-03-01T15:00:00Z"},
                                                             {"check_in_method", "face"}}).method,
                 CheckInMethod::Gps);
        // The missing check_in_at is what throws: recordLocation leaves out check_in_method too,
        // and its records still parse.
        QVERIFY_THROWS_EXCEPTION(RecordFormatError, AttendanceRecordModel::fromJson(QJsonObject{{"id", "a"}}));
        // The fraction .25 means 250 ms and is written with three digits.
        QCOMPARE(isoUtcText(QDateTime::fromString(QStringLiteral("2026-03-01T15:00:00.25Z"), Qt::ISODateWithMs)),
                 QStringLiteral("2026-03-01T15:00:00.250Z"));
    }

    // The back end writes the longitude as "lon"; other spellings are not read.
    void recordLocation_data()
    {
        QTest::addColumn<QJsonValue>("location");
        QTest::addColumn<std::optional<double>>("lat");
        QTest::addColumn<std::optional<double>>("lng");
        QTest::newRow("lat and lon") << QJsonValue(QJsonObject{{"lat", 4.6}, {"lon", -74.1}}) << std::optional(4.6) << std::optional(-74.1);
        // Each coordinate stands alone: the latitude is kept although no longitude was read.
        QTest::newRow("lng is not read") << QJsonValue(QJsonObject{{"lat", 4.6}, {"lng", -74.1}}) << std::optional(4.6) << std::optional<double>();
        // A location of the wrong JSON type leaves both coordinates empty, without an exception.
        QTest::newRow("not an object") << QJsonValue(QStringLiteral("4.6,-74.1")) << std::optional<double>() << std::optional<double>();
    }
    void recordLocation()
    {
        QFETCH(QJsonValue, location);
        QFETCH(std::optional<double>, lat);
        QFETCH(std::optional<double>, lng);
        const auto r = AttendanceRecordModel::fromJson(
            QJsonObject{{"id", 1}, {"check_in_at", "2026-03-01T15:00:00Z"}, {"check_in_location", location}});
        QCOMPARE(r.checkInLat, lat);
        QCOMPARE(r.checkInLng, lng);
    }
};

// Runs on QCoreApplication, so no display is needed. The .moc include must follow because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstAttendanceModel)
#include "tst_attendance_model.moc"
