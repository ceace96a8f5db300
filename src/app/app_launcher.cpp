#include <QCoreApplication>
#include "app/app_launcher.h"

namespace brindle {

QVariantMap AppDescriptor::toMap() const
{
    return {{QStringLiteral("appId"), id},
            {QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("accent"), accent},
            {QStringLiteral("comingSoon"), comingSoon}};
}

const std::vector<AppDescriptor> &appList()
{
    // built on first use, after start has installed the app's translation
    static const std::vector<AppDescriptor> apps = {
        {QStringLiteral("attendance"), QCoreApplication::translate("AppLauncher", "Attendance"), QCoreApplication::translate("AppLauncher", "Control de asistencia"),
         QStringLiteral("\ue174"), QStringLiteral("primary"), false},
        {QStringLiteral("work_orders"), QCoreApplication::translate("AppLauncher", "Visor de Órdenes"), QCoreApplication::translate("AppLauncher", "Órdenes de servicio"),
         QStringLiteral("\ue85d"), QStringLiteral("blue"), true},
    };
    return apps;
}

std::vector<AppDescriptor> visibleApps(const Session &session)
{
    std::vector<AppDescriptor> out;
    for (const auto &app : appList())
        if (session.canAccessApp(app.id))
            out.push_back(app);
    return out;
}

} // namespace brindle
