/*
 * Holds the small platform pieces that need no system-specific code, and the start-up step that
 * checks or fills PlatformServices. Registration steps go through registerGuarded, which turns an
 * exception into a logged warning, so one missing service does not keep the next from being
 * registered.
 */
#include "core/platform/platform_services.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>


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
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new kind is not handled.
    return QStringLiteral("unknown");
}

bool hasConnection(const QList<ConnectionKind> &kinds)
{
    // An empty list counts as offline, and so does {None}; {None, Vpn} counts as online, and so
    // does Unknown.
    return std::any_of(kinds.begin(), kinds.end(), [](ConnectionKind k) { return k != ConnectionKind::None; });
}

QString BuildPackageInfo::version() const
{
    // The macro must expand to a string literal, since QStringLiteral builds the string at compile
    // time.
    return QStringLiteral(BRINDLE_VERSION);
}

QString BuildPackageInfo::buildNumber() const
{
    return QStringLiteral(BRINDLE_BUILD_NUMBER);
}

QString StandardAppDataDirectory::documentsPath() const
{
    // The path depends on the application and organisation names set in Qt, and the directory may
    // not exist yet.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool registerGuarded(const QString &service, const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const std::exception &e) {
        // noquote keeps Qt from putting quotation marks around the service name.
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
    // Position and biometrics are served by what the host registered; the library's side only
    // binds to them, so a host that registered none is reported here, where it can be read.
    registerGuarded(QStringLiteral("geolocation"), [&] {
        // Throwing here just produces the warning; the pointer stays empty and the next step still
        // runs.
        if (!services.geolocation)
            throw std::runtime_error("the host registered no position source");
    });
    registerGuarded(QStringLiteral("biometrics"), [&] {
        if (!services.biometrics)
            throw std::runtime_error("the host registered no biometric service");
    });
    registerGuarded(QStringLiteral("app data directory"), [&] {
        auto dir = std::make_shared<StandardAppDataDirectory>();
        // Checked before the assignment below, so a failure leaves services.appDataDirectory as it
        // was.
        if (dir->documentsPath().isEmpty())
            throw std::runtime_error("no writable application data location");
        services.appDataDirectory = std::move(dir);
    });
}

} // namespace brindle
