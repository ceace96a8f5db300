/*
 * Fills a set of platform services with their Linux implementations. Each step is a lambda handed
 * to a guard, which writes one shared pointer in the caller's struct. The last step instead checks
 * a property of the linked SQLite library.
 */
#include "plugin_registrant.h"

#include "core/platform/linux/fprintd_biometrics.h"
#include "core/platform/linux/freedesktop_notifications.h"
#include "core/platform/linux/network_information_connectivity.h"
#include "core/platform/linux/qt_geolocation_service.h"
#include "core/platform/linux/secret_service_store.h"

#include <sqlite3.h>

namespace brindle {

void registerGeneratedPlugins(PlatformServices &services, const HostSettings &settings)
{
    // The assignment happens only after construction succeeds, so a constructor that throws leaves
    // that pointer as it was. The lambdas capture by reference, so they are valid only during this
    // call.
    registerGuarded(QStringLiteral("connectivity"),
                    [&] { services.connectivity = std::make_shared<NetworkInformationConnectivity>(); });
    registerGuarded(QStringLiteral("secure key store"),
                    [&] { services.secureStore = std::make_shared<SecretServiceStore>(settings.secureStoreAccount); });
    registerGuarded(QStringLiteral("geolocation"),
                    [&] { services.geolocation = std::make_shared<QtGeolocationService>(settings.nmeaFile); });
    registerGuarded(QStringLiteral("biometrics"), [&] { services.biometrics = std::make_shared<FprintdBiometrics>(); });
    // The camera QR scanner registers here, between biometrics and package information, once it exists.
    registerGuarded(QStringLiteral("package information"),
                    [&] { services.packageInfo = std::make_shared<BuildPackageInfo>(); });
    registerGuarded(QStringLiteral("desktop notifications"),
                    [&] { services.notifications = std::make_shared<FreedesktopNotifications>(); });
    // Nothing is stored here: sqlite3_threadsafe() returns 0 for a library compiled without
    // mutexes, and the throw turns that into a failed step.
    registerGuarded(QStringLiteral("sqlite"), [] {
        // One connection is used from one dedicated thread; the library must still be thread-safe.
        if (!sqlite3_threadsafe())
            throw std::runtime_error("the SQLite library was built without thread safety");
    });
}

} // namespace brindle
