#pragma once

#include "core/platform/secure_store.h"

#include <QThreadPool>

namespace brindle {

// The secure key store on the freedesktop Secret Service (gnome-keyring, KeePassXC, ...) through
// libsecret. One item per key, all tagged with the app's account, so deleteAll is one search
// and concurrent writes of different keys never overwrite each other. Calls run one at a time on
// a dedicated thread, in the order started.
class SecretServiceStore final : public SecureStore {
public:
    explicit SecretServiceStore(QString account = QStringLiteral("brindle_go"));
    ~SecretServiceStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, std::optional<QString> value) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<> deleteAll() override;

    // The text shown when no Secret Service answers: what is missing and what to install.
    static QString missingServiceHelp();

private:
    QString m_account;
    QThreadPool m_pool;
};

} // namespace brindle
