/*
 * Reads the permission lookup's JSON answer into two text lists, tolerating a bad list but not an
 * answer that is no object.
 */
#include "features/auth/data/permissions_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariant>

namespace brindle::PermissionsModel {

static QStringList textList(const QJsonValue &v)
{
    QStringList out;
    // A value of another type skips the loop; an item such as the number 7 becomes "7".
    if (v.isArray())
        for (const QJsonValue &item : v.toArray())
            out << (item.isString() ? item.toString() : item.toVariant().toString());
    return out;
}

AppsAndPermissions fromAnswer(const QJsonValue &body)
{
    if (!body.isObject())
        throw ServerException(messages::text(messages::serverError));
    const QJsonObject answer = body.toObject();
    return AppsAndPermissions{textList(answer.value(QStringLiteral("apps"))),
                              textList(answer.value(QStringLiteral("permissions")))};
}

} // namespace brindle::PermissionsModel
