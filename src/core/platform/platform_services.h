#pragma once

#include "core/platform/app_data_directory.h"
#include "core/platform/barcode_scanner.h"
#include "core/platform/biometric_platform.h"
#include "core/platform/connectivity_monitor.h"
#include "core/platform/desktop_notifications.h"
#include "core/platform/geolocation_service.h"
#include "core/platform/package_info.h"
#include "core/platform/secure_store.h"

#include <QString>

#include <functional>
#include <memory>

namespace brindle {

// The platform services the app runs on. The host registers the production set; tests hand
// fakes. A service that failed to register stays empty and the app treats it as absent.
struct PlatformServices {
    std::shared_ptr<ConnectivityMonitor> connectivity;
    std::shared_ptr<SecureStore> secureStore;
    std::shared_ptr<GeolocationService> geolocation;
    std::shared_ptr<BiometricPlatform> biometrics;
    std::shared_ptr<BarcodeScanner> barcodeScanner;
    std::shared_ptr<PackageInfo> packageInfo;
    std::shared_ptr<AppDataDirectory> appDataDirectory;
    std::shared_ptr<DesktopNotifications> notifications;
};

// Runs one registration step; when it throws, logs a warning naming the service and goes on.
// Returns whether the step succeeded.
bool registerGuarded(const QString &service, const std::function<void()> &step);

// The library-side registrations, run before the app starts: geolocation, biometrics and the
// app-data directory, in that order.
void registerLibraryServices(PlatformServices &services);

} // namespace brindle
