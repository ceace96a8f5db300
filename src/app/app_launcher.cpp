/*
 * Holds the fixed table of apps that can be launched, filters it by what a session may access, and
 * exposes rows of it to QML through a list model. The filter keeps the table's order.
 */
#include <QCoreApplication>
#include "app/app_launcher.h"

namespace brindle {

// The first call fixes the translated titles and subtitles for the rest of the run.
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

// Returns copies, and an empty list when the session may open nothing. The comingSoon flag is not
// considered, so such an app is still listed if access is granted.
std::vector<AppDescriptor> visibleApps(const Session &session)
{
    std::vector<AppDescriptor> out;
    for (const auto &app : appList())
        if (session.canAccessApp(app.id))
            out.push_back(app);
    return out;
}

QVariant AppListModel::data(const QModelIndex &index, int role) const
{
    const AppDescriptor *app = rowAt(index);
    if (!app)
        return {};
    switch (role) {
    case AppIdRole:
        return app->id;
    case TitleRole:
        return app->title;
    case SubtitleRole:
        return app->subtitle;
    case IconRole:
        return app->icon;
    case AccentRole:
        return app->accent;
    case ComingSoonRole:
        return app->comingSoon;
    default:
        return {};
    }
}

QHash<int, QByteArray> AppListModel::roleNames() const
{
    // QML delegates bind to these names, so renaming one breaks them without a compile error here.
    return {{AppIdRole, "appId"}, {TitleRole, "title"},   {SubtitleRole, "subtitle"},
            {IconRole, "iconCode"}, {AccentRole, "accent"}, {ComingSoonRole, "comingSoon"}};
}

} // namespace brindle
