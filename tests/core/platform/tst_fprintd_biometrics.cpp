/*
 * Drives FprintdBiometrics through BiometricService against fake fprintd objects that this process
 * exports on the session bus. The first test needs the bus name net.reactivated.Fprint to have no
 * owner, so it comes before the one that claims the name. In the second, the manager hands out the
 * device's path, VerifyStart answers later through VerifyStatus signals, and the test steers the
 * result by changing the device's fields between calls.
 */
#include "core/async/wait_for.h"
#include "core/auth/biometric_service.h"
#include "core/platform/linux/fprintd_biometrics.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QTimer>
#include <QtTest>

using namespace brindle;

// A small stand-in for fprintd on a private session bus.
class FakeDevice : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.reactivated.Fprint.Device")
public:
    QStringList enrolled{QStringLiteral("right-index-finger")};
    // Read when the final signal fires, not when VerifyStart is called, so it must stay set until
    // the verification ends.
    QString outcome = QStringLiteral("verify-match");
    // Calls in order of arrival, with the argument after a space, such as "Claim ana". Nothing
    // clears it, so successive authentications add up.
    QStringList calls;

public Q_SLOTS:
    QStringList ListEnrolledFingers(const QString &user)
    {
        calls << QStringLiteral("ListEnrolledFingers ") + user;
        return enrolled;
    }
    void Claim(const QString &user) { calls << QStringLiteral("Claim ") + user; }
    void VerifyStart(const QString &finger)
    {
        calls << QStringLiteral("VerifyStart ") + finger;
        // first a retry hint, then the outcome
        QTimer::singleShot(20, this, [this] { Q_EMIT VerifyStatus(QStringLiteral("verify-retry-scan"), false); });
        // Comes 40 ms after the hint and carries done = true; taking the first signal as the
        // answer would miss the match.
        QTimer::singleShot(60, this, [this] { Q_EMIT VerifyStatus(outcome, true); });
    }
    void VerifyStop() { calls << QStringLiteral("VerifyStop"); }
    void Release() { calls << QStringLiteral("Release"); }
Q_SIGNALS:
    void VerifyStatus(const QString &result, bool done);
};

class FakeManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.reactivated.Fprint.Manager")
public Q_SLOTS:
    // Must equal the path under which the test registers the device.
    QDBusObjectPath GetDefaultDevice() { return QDBusObjectPath(QStringLiteral("/net/reactivated/Fprint/Device/0")); }
};

class TstFprintdBiometrics : public QObject {
    Q_OBJECT
private slots:
    void noServiceMeansNotAvailable()
    {
        FprintdBiometrics platform(QDBusConnection::sessionBus(), QStringLiteral("ana"));
        BiometricService service(std::make_shared<FprintdBiometrics>(platform));
        QCOMPARE(waitForTask(service.isAvailable()), false);
        QCOMPARE(waitForTask(service.authenticate()), false);
    }

    void readerWithFingers()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        FakeManager manager;
        FakeDevice device;
        // The objects are registered before the name, so the service never appears on the bus
        // without them.
        QVERIFY(bus.registerObject(QStringLiteral("/net/reactivated/Fprint/Manager"), &manager, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerObject(QStringLiteral("/net/reactivated/Fprint/Device/0"), &device,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        QVERIFY(bus.registerService(QStringLiteral("net.reactivated.Fprint")));

        BiometricService service(std::make_shared<FprintdBiometrics>(bus, QStringLiteral("ana")));
        QCOMPARE(waitForTask(service.isAvailable()), true);
        QCOMPARE(waitForTask(service.authenticate()), true);
        QVERIFY(device.calls.contains(QStringLiteral("Claim ana")));
        QVERIFY(device.calls.contains(QStringLiteral("VerifyStart any")));
        // The reader has to be given back as the final step, or it would stay claimed.
        QCOMPARE(device.calls.last(), QStringLiteral("Release"));

        device.outcome = QStringLiteral("verify-no-match");
        QCOMPARE(waitForTask(service.authenticate()), false);

        device.enrolled.clear(); // a reader without enrolled fingers
        QCOMPARE(waitForTask(service.isAvailable()), false);
        bus.unregisterService(QStringLiteral("net.reactivated.Fprint"));
    }
};

QTEST_GUILESS_MAIN(TstFprintdBiometrics)
#include "tst_fprintd_biometrics.moc"
