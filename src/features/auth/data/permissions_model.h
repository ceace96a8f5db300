#pragma once

#include "core/error/exceptions.h"

#include <QJsonValue>
#include <QStringList>

namespace brindle {

struct AppsAndPermissions {
    QStringList apps;
    QStringList permissions;
};

namespace PermissionsModel {

// The permission lookup's answer: its "apps" and "permissions" lists, each item as text (a list
// that is missing or of another type reads as empty). Throws ServerException (the server error
// message, no status) when the answer is no object.
AppsAndPermissions fromAnswer(const QJsonValue &body);

} // namespace PermissionsModel

} // namespace brindle
