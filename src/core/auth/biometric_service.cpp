/*
 * Reduces the platform's biometric calls to yes or no: a std::runtime_error counts as no, while
 * any other exception reaches the awaiting caller.
 */
#include "core/auth/biometric_service.h"

#include <stdexcept>

namespace brindle {

BiometricService::BiometricService(std::shared_ptr<BiometricPlatform> platform) : m_platform(std::move(platform)) {}

QCoro::Task<bool> BiometricService::isAvailable()
{
    // The local copy keeps the platform alive across both awaits, even if this service is
    // destroyed meanwhile.
    auto platform = m_platform;
    if (!platform)
        co_return false;
    try {
        const bool supported = co_await platform->isDeviceSupported();
        if (!supported)
            co_return false;
        // Reached only on supported hardware; both answers must be true.
        const bool canCheck = co_await platform->canCheckBiometrics();
        co_return canCheck;
    } catch (const std::runtime_error &) {
        co_return false;
    }
}

QCoro::Task<bool> BiometricService::authenticate()
{
    auto platform = m_platform;
    if (!platform)
        co_return false;
    try {
        co_return co_await platform->authenticate(reasonText(), BiometricPromptOptions{});
    } catch (const std::runtime_error &) {
        co_return false;
    }
}

} // namespace brindle
