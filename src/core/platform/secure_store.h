#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

namespace brindle {

// A failure of the system key chain itself (no service, locked, refused). Not a data-layer
// exception: callers let it pass unless they say otherwise.
class SecureStoreException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The process-wide secure key store: texts under text keys, all in one account of the system key
// chain. Every operation is asynchronous; operations complete in the order they were started.
class SecureStore {
public:
    virtual ~SecureStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Writing none removes the key.
    virtual QCoro::Task<> write(QString key, std::optional<QString> value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
    // Removes every key of the app's account.
    virtual QCoro::Task<> deleteAll() = 0;
};

} // namespace brindle
