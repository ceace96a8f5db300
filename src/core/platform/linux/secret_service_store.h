#pragma once

#include "core/platform/secure_store.h"

#include <QThreadPool>

#include <chrono>

namespace brindle {

// The secure key store on the freedesktop Secret Service (gnome-keyring, KeePassXC, ...) through
// libsecret. One item per key, all tagged with the app's account, so deleteAll is one search
// and concurrent writes of different keys never overwrite each other. Calls run one at a time on
// a dedicated thread, in the order started. A call that waits longer than `bound` (a locked
// keyring whose unlock prompt nobody answers) is cancelled, its prompt dismissed, and fails as the
// store not answering.
class SecretServiceStore final : public SecureStore {
public:
    explicit SecretServiceStore(QString account = QStringLiteral("brindle_go"),
                                std::chrono::milliseconds bound = std::chrono::seconds(30));
    ~SecretServiceStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, std::optional<QString> value) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<> deleteAll() override;

    // The text shown when no Secret Service answers: what is missing and what to install.
    static QString missingServiceHelp();
    // The text when the key chain did not answer within the bound.
    static QString notAnsweringHelp();

private:
    QString m_account;
    std::chrono::milliseconds m_bound;
    QThreadPool m_pool;
};

} // namespace brindle
