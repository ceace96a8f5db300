#pragma once

#include "core/platform/biometric_platform.h"

#include <QDBusConnection>

#include <chrono>

namespace brindle {

// Fingerprint authentication through fprintd's D-Bus service (system bus in production).
// No service, no reader or no enrolled finger reads as "not available", never as an error.
class FprintdBiometrics final : public BiometricPlatform {
public:
    explicit FprintdBiometrics(QDBusConnection bus = QDBusConnection::systemBus(), QString username = {},
                               std::chrono::milliseconds promptTimeout = std::chrono::seconds(60));

    QCoro::Task<bool> isDeviceSupported() override;
    QCoro::Task<bool> canCheckBiometrics() override;
    QCoro::Task<bool> authenticate(QString reason, BiometricPromptOptions options) override;

private:
    QCoro::Task<QString> defaultDevice();

    QDBusConnection m_bus;
    QString m_username;
    std::chrono::milliseconds m_promptTimeout;
};

} // namespace brindle
