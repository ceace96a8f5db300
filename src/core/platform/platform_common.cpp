#include "core/platform/platform_services.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cmath>

Q_LOGGING_CATEGORY(lcPlatform, "brindle.platform")

namespace brindle {

QString connectionKindName(ConnectionKind kind)
{
    switch (kind) {
    case ConnectionKind::None: return QStringLiteral("none");
    case ConnectionKind::Wifi: return QStringLiteral("wifi");
    case ConnectionKind::Ethernet: return QStringLiteral("ethernet");
    case ConnectionKind::Mobile: return QStringLiteral("mobile");
    case ConnectionKind::Bluetooth: return QStringLiteral("bluetooth");
    case ConnectionKind::Vpn: return QStringLiteral("vpn");
    case ConnectionKind::Other: return QStringLiteral("other");
    case ConnectionKind::Unknown: return QStringLiteral("unknown");
    }
    return QStringLiteral("unknown");
}

bool hasConnection(const QList<ConnectionKind> &kinds)
{
    return std::any_of(kinds.begin(), kinds.end(), [](ConnectionKind k) { return k != ConnectionKind::None; });
}

double distanceBetween(double lat1, double lng1, double lat2, double lng2)
{
    constexpr double earthRadius = 6371000.0;
    constexpr double rad = M_PI / 180.0;
    const double dLat = (lat2 - lat1) * rad;
    const double dLng = (lng2 - lng1) * rad;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::sin(dLng / 2) * std::sin(dLng / 2);
    return earthRadius * 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

QString BuildPackageInfo::version() const
{
    return QStringLiteral(BRINDLE_VERSION);
}

QString BuildPackageInfo::buildNumber() const
{
    return QStringLiteral(BRINDLE_BUILD_NUMBER);
}

QString StandardAppDataDirectory::documentsPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool registerGuarded(const QString &service, const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcPlatform).noquote() << "Failed to register" << service << "-" << e.what()
                                        << "- the app may not work as expected.";
    } catch (...) {
        qCWarning(lcPlatform).noquote() << "Failed to register" << service
                                        << "- unknown error - the app may not work as expected.";
    }
    return false;
}

void registerLibraryServices(PlatformServices &services)
{
    // Position and biometrics are served by the host's registrations on this platform; the
    // library adds the documents directory.
    registerGuarded(QStringLiteral("app data directory"), [&] {
        auto dir = std::make_shared<StandardAppDataDirectory>();
        if (dir->documentsPath().isEmpty())
            throw std::runtime_error("no writable application data location");
        services.appDataDirectory = std::move(dir);
    });
}

} // namespace brindle
