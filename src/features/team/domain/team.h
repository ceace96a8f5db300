#pragma once

#include <QStringList>

namespace brindle {

// A person of the tenant as team management sees them.
struct AppUser {
    QString id;
    QString displayName;
    QString username;
    bool active = true;
    bool isSupervisor = false;

    AppUser withActive(bool value) const
    {
        AppUser copy = *this;
        copy.active = value;
        return copy;
    }
    QString toString() const
    {
        return QStringLiteral("AppUser(id: %1, displayName: %2, username: %3, active: %4, isSupervisor: %5)")
            .arg(id, displayName, username, active ? QStringLiteral("true") : QStringLiteral("false"),
                 isSupervisor ? QStringLiteral("true") : QStringLiteral("false"));
    }
    bool operator==(const AppUser &) const = default;
};

// A work crew ("cuadrilla") and its supervisors: ids in the order assigned, names in the order of
// the user list when they were assigned.
struct Crew {
    QString id;
    QString name;
    QStringList supervisorIds;
    QStringList supervisorNames;

    QString toString() const
    {
        return QStringLiteral("Crew(id: %1, name: %2, supervisorIds: [%3], supervisorNames: [%4])")
            .arg(id, name, supervisorIds.join(QStringLiteral(", ")), supervisorNames.join(QStringLiteral(", ")));
    }
    bool operator==(const Crew &) const = default;
};

} // namespace brindle
