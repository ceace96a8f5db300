#pragma once

#include <QString>

#include <atomic>

namespace brindle {

// Whose rows they are: a tenant and one of its users. Queued changes are sent, and cached rows
// shown, only in a session of their owner.
struct EntryOwner {
    QString tenantId;
    QString userId;
    bool operator==(const EntryOwner &) const = default;
};

// Closed when a session ends: a cache write of that session that reaches the database thread
// afterwards (a background refresh answered late) is dropped instead of writing the cache back.
class SessionGate {
public:
    void close() { m_closed.store(true); }
    bool isClosed() const { return m_closed.load(); }

private:
    std::atomic<bool> m_closed{false};
};

} // namespace brindle
