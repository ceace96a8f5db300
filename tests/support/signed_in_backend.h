#pragma once

#include "core/async/wait_for.h"
#include "core/database/app_database.h"
#include "core/network/api_hooks.h"
#include "core/platform/secure_keys.h"
#include "dev_server.h"
#include "support/dev_settings.h"
#include "support/fakes.h"

namespace brindle::test {

// The development back end in-process, a real SQLite file and the API client, signed in as the
// demo worker. Fixtures build their stacks on it.
struct SignedInBackend {
    dev::DevServer server{devSettings()};
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    TempAppDataDirectory dir;
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<HttpClient> client;

    // `quiet`: logging rules that keep the test's output to what matters.
    explicit SignedInBackend(const QString &quiet = QStringLiteral("brindle.devserver.info=false"))
    {
        QLoggingCategory::setFilterRules(quiet);
        server.start();
        const QString path = dir.documentsPath();
        db = std::make_shared<AppDatabase>(openConnection([path] { return path; }));
        client = createApiClient(server.baseUrl(), store, [](const QString &) {});
        const dev::User *u = server.store().userByName(QStringLiteral("trabajador"));
        store->values.insert(keys::accessToken, server.issueToken(*u));
        store->values.insert(keys::tenantId, u->tenantId);
    }
    ~SignedInBackend() { waitForTask(db->close()); }
};

} // namespace brindle::test
