#include "core/async/wait_for.h"
#include "core/platform/linux/secret_service_store.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QtTest>

using namespace brindle;

using Paths = QList<QDBusObjectPath>;

// A keyring whose unlock prompt nobody answers: it stays open until it is dismissed.
class UnansweredPrompt : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Secret.Prompt")
public:
    int shown = 0;
    int dismissed = 0;
public Q_SLOTS:
    void Prompt(const QString &) { ++shown; }
    void Dismiss()
    {
        ++dismissed;
        Q_EMIT Completed(true, QDBusVariant(QVariant::fromValue(Paths{})));
    }
Q_SIGNALS:
    void Completed(bool dismissed, const QDBusVariant &result);
};

// A small stand-in for a Secret Service whose items are all locked, on a private session bus.
class LockedSecretService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Secret.Service")
public Q_SLOTS:
    QDBusVariant OpenSession(const QString &algorithm, const QDBusVariant &, QDBusObjectPath &session)
    {
        if (algorithm != QLatin1String("plain"))
            sendErrorReply(QDBusError::NotSupported, QStringLiteral("plain only"));
        session = QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/session/1"));
        return QDBusVariant(QString());
    }
    QList<QDBusObjectPath> SearchItems(const QMap<QString, QString> &, QList<QDBusObjectPath> &locked)
    {
        locked = {QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login/1"))};
        return {};
    }
    QList<QDBusObjectPath> Unlock(const QList<QDBusObjectPath> &, QDBusObjectPath &prompt)
    {
        prompt = QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/prompt/1"));
        return {};
    }
};

class TstSecretServiceLocked : public QObject {
    Q_OBJECT
private slots:
    // The store does not wait for ever on a locked keyring: past its bound the prompt is
    // dismissed and the call fails as the store not answering, in words the user can act on.
    void unansweredUnlockPromptIsDismissedAtTheBound()
    {
        QDBusConnection bus = QDBusConnection::sessionBus(); // first: it registers the bus's own types
        qDBusRegisterMetaType<QMap<QString, QString>>();
        // Output arguments are looked up by name.
        qRegisterMetaType<QDBusObjectPath>("QDBusObjectPath");
        qRegisterMetaType<QList<QDBusObjectPath>>("QList<QDBusObjectPath>");
        LockedSecretService service;
        UnansweredPrompt prompt;
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/secrets"), &service, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/secrets/prompt/1"), &prompt,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.secrets")));

        SecretServiceStore store(QStringLiteral("brindle_test"), std::chrono::milliseconds(300));
        for (int call = 1; call <= 2; ++call) { // the store's thread is free again after each
            try {
                waitForTask(store.read(QStringLiteral("access_token")));
                QFAIL("a read behind an unanswered prompt must fail");
            } catch (const SecureStoreException &e) {
                QCOMPARE(QString::fromUtf8(e.what()), SecretServiceStore::notAnsweringHelp());
            }
            QCOMPARE(prompt.shown, call);
            QTRY_COMPARE(prompt.dismissed, call);
        }
    }
};

QTEST_GUILESS_MAIN(TstSecretServiceLocked)
#include "tst_secret_service_locked.moc"
