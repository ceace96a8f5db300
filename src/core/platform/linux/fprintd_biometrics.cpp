/*
 * Verifies a fingerprint by talking to the fprintd service over D-Bus, with each call awaited so
 * that the thread stays free. Every public check first asks for the default device, and an empty
 * path stands for no device, whatever the cause. Authentication then follows a strict order: claim
 * the device, listen for its status signal, start verifying, wait, stop and release. A failed call
 * reads as false.
 */
#include "core/platform/linux/fprintd_biometrics.h"

#include <QCoro/QCoroDBus>
#include <QCoro/QCoroSignal>
#include <QDBusObjectPath>
#include <QDBusPendingReply>
#include <QLoggingCategory>


namespace brindle {

namespace {
const QString service = QStringLiteral("net.reactivated.Fprint");
const QString managerPath = QStringLiteral("/net/reactivated/Fprint/Manager");
const QString managerInterface = QStringLiteral("net.reactivated.Fprint.Manager");
const QString deviceInterface = QStringLiteral("net.reactivated.Fprint.Device");

// Receives the device's VerifyStatus signal.
class VerifyListener : public QObject {
    Q_OBJECT
public:
    QString result;
    bool done = false;
public Q_SLOTS:
    void onStatus(const QString &status, bool finished)
    {
        // Both fields are stored before the signal goes out, because the coroutine waiting on it
        // reads them as soon as it resumes.
        result = status;
        done = finished;
        Q_EMIT statusChanged();
    }
Q_SIGNALS:
    void statusChanged();
};
} // namespace

FprintdBiometrics::FprintdBiometrics(QDBusConnection bus, QString username, std::chrono::milliseconds promptTimeout)
    : m_bus(std::move(bus)), m_username(std::move(username)), m_promptTimeout(promptTimeout)
{
    // Enrolled fingers belong to a user, so an empty name falls back to the USER environment
    // variable.
    if (m_username.isEmpty())
        m_username = QString::fromLocal8Bit(qgetenv("USER"));
}

QCoro::Task<QString> FprintdBiometrics::defaultDevice()
{
    if (!m_bus.isConnected())
        co_return QString();
    QDBusMessage call = QDBusMessage::createMethodCall(service, managerPath, managerInterface,
                                                       QStringLiteral("GetDefaultDevice"));
    QDBusPendingReply<QDBusObjectPath> reply = m_bus.asyncCall(call);
    co_await reply;
    co_return reply.isError() ? QString() : reply.value().path();
}

QCoro::Task<bool> FprintdBiometrics::isDeviceSupported()
{
    const QString device = co_await defaultDevice();
    co_return !device.isEmpty();
}

QCoro::Task<bool> FprintdBiometrics::canCheckBiometrics()
{
    const QString device = co_await defaultDevice();
    if (device.isEmpty())
        co_return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, device, deviceInterface, QStringLiteral("ListEnrolledFingers"));
    call << m_username;
    QDBusPendingReply<QStringList> reply = m_bus.asyncCall(call);
    co_await reply;
    // An error and an empty list both give false; at least one enrolled finger is needed.
    co_return !reply.isError() && !reply.value().isEmpty();
}

QCoro::Task<bool> FprintdBiometrics::authenticate(QString reason, BiometricPromptOptions options)
{
    // fprintd only does fingerprints, with no password fallback, no prompt text and its own feedback.
    Q_UNUSED(reason);
    Q_UNUSED(options);
    const QString device = co_await defaultDevice();
    if (device.isEmpty())
        co_return false;
    auto callDevice = [this, device](const QString &method, const QVariantList &args) {
        QDBusMessage call = QDBusMessage::createMethodCall(service, device, deviceInterface, method);
        call.setArguments(args);
        return QDBusPendingReply<>(m_bus.asyncCall(call));
    };
    // Claiming reserves the device for this user and must come before verification; once it
    // succeeds, the path below runs through to Release.
    QDBusPendingReply<> claim = callDevice(QStringLiteral("Claim"), {m_username});
    co_await claim;
    if (claim.isError())
        co_return false;

    VerifyListener listener;
    // Connected before VerifyStart, so a status sent right after the start is not missed.
    m_bus.connect(service, device, deviceInterface, QStringLiteral("VerifyStatus"), &listener,
                  SLOT(onStatus(QString, bool)));
    bool passed = false;
    QDBusPendingReply<> start = callDevice(QStringLiteral("VerifyStart"), {QStringLiteral("any")});
    co_await start;
    if (!start.isError()) {
        const auto deadline = std::chrono::steady_clock::now() + m_promptTimeout;
        while (!listener.done && std::chrono::steady_clock::now() < deadline) {
            // The remaining time is worked out anew on each pass, so unfinished statuses, such as
            // a request to retry, do not extend the prompt. With the default 60 seconds, a retry
            // after 20 leaves 40.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            co_await qCoro(&listener, &VerifyListener::statusChanged, left);
        }
        // A timeout leaves done false, so only a finished match passes.
        passed = listener.done && listener.result == QLatin1String("verify-match");
        QDBusPendingReply<> stop = callDevice(QStringLiteral("VerifyStop"), {});
        co_await stop;
    }
    m_bus.disconnect(service, device, deviceInterface, QStringLiteral("VerifyStatus"), &listener,
                     SLOT(onStatus(QString, bool)));
    QDBusPendingReply<> release = callDevice(QStringLiteral("Release"), {});
    co_await release;
    co_return passed;
}

} // namespace brindle

#include "fprintd_biometrics.moc"
