#include "app/app_launcher.h"

namespace brindle {

QVariantMap AppDescriptor::toMap() const
{
    return {{QStringLiteral("appId"), id},
            {QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("accentColor"), accentColor},
            {QStringLiteral("comingSoon"), comingSoon}};
}

const std::vector<AppDescriptor> &appList()
{
    static const std::vector<AppDescriptor> apps = {
        {QStringLiteral("attendance"), QStringLiteral("Attendance"), QStringLiteral("Control de asistencia"),
         QStringLiteral("\ue174"), QColor(0xFC5E2E), false},
        {QStringLiteral("work_orders"), QStringLiteral("Visor de Órdenes"), QStringLiteral("Órdenes de servicio"),
         QStringLiteral("\ue85d"), QColor(0x2563EB), true},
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
