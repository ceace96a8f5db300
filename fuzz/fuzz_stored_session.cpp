#include "features/auth/data/auth_local_datasource.h"
#include "fuzz_common.h"

// The session as read back from the key chain, where anything with access to the user's key chain
// may have written: the input is an object of key -> stored text (a member that is not text is
// absent).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto doc = brindle::fuzz::json(data, size);
    if (!doc || !doc->isObject())
        return 0;
    QHash<QString, std::optional<QString>> stored;
    const QJsonObject given = doc->object();
    for (auto it = given.begin(); it != given.end(); ++it)
        if (it.value().isString())
            stored.insert(it.key(), it.value().toString());
    if (const auto session = brindle::sessionFromStored(stored)) {
        (void)session->toString();
        (void)session->canManageTeam();
    }
    return 0;
}
