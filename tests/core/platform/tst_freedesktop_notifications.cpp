#include "core/platform/linux/freedesktop_notifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QtTest>

using namespace brindle;

namespace {

// A small notification daemon: it keeps each Notify call and can say one was activated.
class FakeDaemon : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString appName, summary, body;
        QStringList actions;
    };
    std::vector<Call> calls;

public Q_SLOTS:
    uint Notify(const QString &appName, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &, int)
    {
        calls.push_back({appName, summary, body, actions});
        return uint(calls.size()) + 40;
    }
Q_SIGNALS:
    void ActionInvoked(uint id, const QString &action);
    void NotificationClosed(uint id, uint reason);
};

// A session bus of the test's own.
struct PrivateBus {
    QProcess daemon;
    QString address;
    PrivateBus()
    {
        daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--print-address=1", "--nofork"});
        if (!daemon.waitForStarted() || !daemon.waitForReadyRead(10000))
            return;
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }
    ~PrivateBus()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("daemon"));
        QDBusConnection::disconnectFromBus(QStringLiteral("app"));
        QDBusConnection::disconnectFromBus(QStringLiteral("intruder"));
        daemon.terminate();
        daemon.waitForFinished();
    }
    QDBusConnection connect(const QString &name) const { return QDBusConnection::connectToBus(address, name); }
};

// A private bus with the fake daemon on it as the notification service.
struct BusWithDaemon {
    PrivateBus bus;
    FakeDaemon daemon;
    bool ready()
    {
        if (bus.address.isEmpty())
            return false;
        QDBusConnection daemonBus = bus.connect(QStringLiteral("daemon"));
        return daemonBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &daemon,
                                        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)
               && daemonBus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
};

} // namespace

class TstFreedesktopNotifications : public QObject {
    Q_OBJECT
private slots:
    void notifyAndActivate()
    {
        BusWithDaemon with;
        QVERIFY(with.ready());
        PrivateBus &bus = with.bus;
        FakeDaemon &daemon = with.daemon;

        FreedesktopNotifications notifications(bus.connect(QStringLiteral("app")));
        int opened = 0;
        notifications.show({QStringLiteral("Check-in rechazado"), QStringLiteral("Tu check-in de las 08:02 …")},
                           [&opened] { ++opened; });
        QVERIFY(daemon.calls.empty()); // sent, not waited for
        notifications.show({QStringLiteral("3 registros enviados"), QString()});
        QTRY_COMPARE(daemon.calls.size(), size_t(2));
        QCOMPARE(daemon.calls[0].appName, QStringLiteral("Brindle GO"));
        QCOMPARE(daemon.calls[0].summary, QStringLiteral("Check-in rechazado"));
        QCOMPARE(daemon.calls[0].body, QStringLiteral("Tu check-in de las 08:02 …"));
        QCOMPARE(daemon.calls[0].actions, (QStringList{"default", "Abrir"}));
        QCOMPARE(daemon.calls[1].summary, QStringLiteral("3 registros enviados"));
        QVERIFY(daemon.calls[1].actions.isEmpty());

        // Another action, another message's id, then the default action on the refusal (id 41),
        // told until the app has its id back.
        const auto invoke = [&daemon](uint id, const QString &action) {
            Q_EMIT daemon.ActionInvoked(id, action);
            return true;
        };
        QTRY_VERIFY(invoke(41, QStringLiteral("other")) && invoke(42, QStringLiteral("default")) &&
                    invoke(41, QStringLiteral("default")) && opened == 1);
        Q_EMIT daemon.ActionInvoked(41, QStringLiteral("default")); // once only
        QTest::qWait(100);
        QCOMPARE(opened, 1);
    }

    // A message that expired can still be clicked in the daemon's history; one the person
    // dismissed cannot.
    void expiredStaysClickable()
    {
        BusWithDaemon with;
        QVERIFY(with.ready());
        PrivateBus &bus = with.bus;
        FakeDaemon &daemon = with.daemon;
        FreedesktopNotifications notifications(bus.connect(QStringLiteral("app")));
        int opened = 0;
        notifications.show({QStringLiteral("Check-in rechazado"), QStringLiteral("a")}, [&opened] { opened += 1; });
        notifications.show({QStringLiteral("Check-in rechazado"), QStringLiteral("b")}, [&opened] { opened += 10; });
        QTRY_COMPARE(daemon.calls.size(), size_t(2));
        // until the app has both ids back, a close is sent again
        QTRY_VERIFY((Q_EMIT daemon.NotificationClosed(41, 1), Q_EMIT daemon.NotificationClosed(42, 2), true)
                    && (Q_EMIT daemon.ActionInvoked(42, QStringLiteral("default")), true)
                    && (Q_EMIT daemon.ActionInvoked(41, QStringLiteral("default")), opened > 0));
        QTest::qWait(100);
        QCOMPARE(opened, 1); // the expired one opened; the dismissed one did nothing
    }

    // Without a notification service nothing shows and nothing waits; the caller hears it.
    void noService()
    {
        PrivateBus bus;
        QVERIFY(!bus.address.isEmpty());
        FreedesktopNotifications notifications(bus.connect(QStringLiteral("app")));
        int notShown = 0;
        notifications.show({QStringLiteral("Check-in rechazado"), QString()}, [] { QFAIL("activated"); },
                           [&notShown] { ++notShown; });
        QTRY_COMPARE(notShown, 1);
    }

    // Another program on the bus sending the daemon's signal with a message's id opens nothing
    // and closes nothing; the daemon's own signal still opens it.
    void onlyTheDaemonActivates()
    {
        BusWithDaemon with;
        QVERIFY(with.ready());
        PrivateBus &bus = with.bus;
        FakeDaemon &daemon = with.daemon;
        QDBusConnection intruder = bus.connect(QStringLiteral("intruder"));
        QVERIFY(intruder.isConnected());

        FreedesktopNotifications notifications(bus.connect(QStringLiteral("app")));
        int opened = 0;
        bool shown = true;
        notifications.show({QStringLiteral("Check-in rechazado"), QStringLiteral("a")}, [&opened] { opened += 1; },
                           [&shown] { shown = false; });
        notifications.show({QStringLiteral("Check-in rechazado"), QStringLiteral("b")}, [&opened] { opened += 10; });
        notifications.show({QStringLiteral("Check-in rechazado"), QStringLiteral("c")}, [&opened] { opened += 100; });
        QTRY_COMPARE(daemon.calls.size(), size_t(3));
        // The app has 41 once it has 42 (the answers come in order): the daemon opens 42 once.
        QTRY_VERIFY((Q_EMIT daemon.ActionInvoked(42, QStringLiteral("default")), opened == 10));
        QVERIFY(shown);

        const auto fromIntruder = [&intruder](const QString &name, const QVariantList &args) {
            QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                             QStringLiteral("org.freedesktop.Notifications"), name);
            signal.setArguments(args);
            QVERIFY(intruder.send(signal));
        };
        fromIntruder(QStringLiteral("ActionInvoked"), {uint(41), QStringLiteral("default")});
        fromIntruder(QStringLiteral("NotificationClosed"), {uint(41), uint(2)});
        // A call to the bus after the signals: the bus has routed them before it answers.
        QVERIFY(intruder.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")));
        // The daemon's signals reach the app after the intruder's: once 43 has opened, the
        // intruder's have been seen, and 41 is still there for the daemon.
        QTRY_VERIFY((Q_EMIT daemon.ActionInvoked(43, QStringLiteral("default")), opened >= 110));
        QCOMPARE(opened, 110);
        QTRY_VERIFY((Q_EMIT daemon.ActionInvoked(41, QStringLiteral("default")), opened > 110));
        QCOMPARE(opened, 111);
    }
};

QTEST_GUILESS_MAIN(TstFreedesktopNotifications)
#include "tst_freedesktop_notifications.moc"
