#include "core/error/exceptions.h"
#include "features/auth/data/permissions_model.h"
#include "fuzz_common.h"

// The permission lookup's answer: the apps and permissions lists, any item read as text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto doc = brindle::fuzz::json(data, size);
    if (!doc)
        return 0;
    const QJsonValue body = brindle::fuzz::bodyOf(*doc);
    try {
        const brindle::AppsAndPermissions me = brindle::PermissionsModel::fromAnswer(body);
        (void)me.apps.join(QStringLiteral(",")).toUtf8();
        (void)me.permissions.join(QStringLiteral(",")).toUtf8();
    } catch (const brindle::ServerException &) {
    }
    return 0;
}
