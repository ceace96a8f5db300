/*
 * Feeds geofenceBanner() and checkInMessage() with small integer codes, which the test bodies turn
 * into the optional GeofenceStatus and the AttendanceState those functions take. Qt Test runs
 * banner() and messages() once for each row that the _data method of the same name adds. The two
 * tables number their status codes differently: 2 means inside in one and outside in the other, so
 * rows can't be copied across.
 */
#include "features/attendance/presentation/check_in_texts.h"

#include <QtTest>

using namespace brindle;

// The check-in screen's geofence banner and its result messages, for every state they answer.
class TstCheckInTexts : public QObject {
    Q_OBJECT
private slots:
    void banner_data()
    {
        QTest::addColumn<bool>("checking");
        QTest::addColumn<int>("status"); // 0 none, 1 no geofences, 2 inside, 3 outside
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        const QString area = "la cobertura de los puntos de registro de esta área de trabajo";
        // The status says inside and has a name, yet the checking text is expected: a check under
        // way hides the last known answer.
        QTest::newRow("checking") << true << 2 << "Patio" << "Verificando tu ubicación…";
        QTest::newRow("no status") << false << 0 << "" << "";
        QTest::newRow("no geofences") << false << 1 << "Patio" << "";
        QTest::newRow("inside") << false << 2 << "Patio" << "Estás dentro de: Patio";
        QTest::newRow("inside, no name") << false << 2 << "" << "Estás dentro de: " + area;
        QTest::newRow("outside") << false << 3 << "Patio" << "Estás fuera de Patio";
    }
    void banner()
    {
        QFETCH(bool, checking);
        QFETCH(int, status);
        QFETCH(QString, name);
        QFETCH(QString, text);
        std::optional<GeofenceStatus> s;
        // Code 1 becomes {false, false}, 2 becomes {true, true} and 3 becomes {false, true}; 0
        // leaves the optional empty. An empty name is passed as nullopt, which is what brings up
        // the generic area text.
        if (status)
            s = GeofenceStatus{status == 2, status >= 2, name.isEmpty() ? std::nullopt : std::optional(name)};
        QCOMPARE(geofenceBanner(checking, s).text, text);
    }

    void messages_data()
    {
        QTest::addColumn<int>("state"); // 0 check-in success, 1 check-out success, 2 error, 3 loaded
        QTest::addColumn<int>("status"); // 0 none, 1 outside without geofences, 2 outside
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("error");
        QTest::newRow("check-in") << 0 << 0 << "Check-in registrado" << false;
        QTest::newRow("check-in, no geofences") << 0 << 1 << "Check-in registrado" << false;
        // The check-in did succeed; the error flag is set because it was made outside. A check-out
        // with the same status is not flagged.
        QTest::newRow("check-in outside") << 0 << 2 << "Check-in registrado FUERA de la zona" << true;
        QTest::newRow("check-out") << 1 << 2 << "Check-out registrado" << false;
        QTest::newRow("error") << 2 << 0 << "falló" << true;
        QTest::newRow("loaded: none") << 3 << 0 << "" << false;
    }
    void messages()
    {
        QFETCH(int, state);
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(bool, error);
        AttendanceRecord record;
        // Check-in and check-out share AttendanceSuccess, so the check-out time is all that tells
        // states 0 and 1 apart.
        if (state == 1)
            record.checkOutAt = QDateTime::currentDateTime();
        const AttendanceState s = state <= 1 ? AttendanceState(AttendanceSuccess{"s", record})
                                  : state == 2 ? AttendanceState(AttendanceError{"s", "falló"})
                                               : AttendanceState(AttendanceLoaded{"s", std::nullopt});
        std::optional<GeofenceStatus> g;
        if (status)
            g = GeofenceStatus{false, status == 2, std::nullopt};
        const auto m = checkInMessage(s, g);
        QCOMPARE(m ? m->text : QString(), text);
        QCOMPARE(m ? m->error : false, error);
    }
};

QTEST_GUILESS_MAIN(TstCheckInTexts)
#include "tst_check_in_texts.moc"
