/*
 * An abstract boundary to biometric checks in which every query is a coroutine yielding a bool, so
 * callers await the answer and a refusal can be told without an exception.
 */
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace brindle {

struct BiometricPromptOptions {
    bool biometricOnly = true;
    bool stickyAuth = true;
    bool sensitiveTransaction = true;
    bool useErrorDialogs = true;
};

// The operating system's biometric authentication.
class BiometricPlatform {
public:
    virtual ~BiometricPlatform() = default;
    virtual QCoro::Task<bool> isDeviceSupported() = 0;
    virtual QCoro::Task<bool> canCheckBiometrics() = 0;
    virtual QCoro::Task<bool> authenticate(QString reason, BiometricPromptOptions options) = 0;
};

} // namespace brindle
