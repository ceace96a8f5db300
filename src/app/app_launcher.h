#pragma once

#include "features/auth/domain/session.h"

#include <QString>
#include <QVariantMap>

#include <vector>

namespace brindle {

struct AppDescriptor {
    QString id;
    QString title;
    QString subtitle;
    QString icon; // Material icon code point
    QString accent; // a theme accent: "primary" or "blue"
    bool comingSoon = false;

    QVariantMap toMap() const;
};

const std::vector<AppDescriptor> &appList();
// The apps of the list that the session may open, in list order.
std::vector<AppDescriptor> visibleApps(const Session &session);

} // namespace brindle
