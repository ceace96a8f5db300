#pragma once

#include <QCoreApplication>
#include "core/platform/biometric_platform.h"

#include <memory>

namespace brindle {

// Two questions to the platform's biometrics: can they be used here, and does the user pass the
// prompt now. A missing platform service or a platform error answers false.
class BiometricService {
public:
    explicit BiometricService(std::shared_ptr<BiometricPlatform> platform);

    QCoro::Task<bool> isAvailable();
    QCoro::Task<bool> authenticate();

    static QString reasonText() { return QCoreApplication::translate("Biometrics", "Verifica tu identidad para continuar"); }

private:
    std::shared_ptr<BiometricPlatform> m_platform;
};

} // namespace brindle
