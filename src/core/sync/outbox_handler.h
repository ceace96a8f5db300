#pragma once

#include "core/async/completion.h"
#include "core/database/tables/outbox_table.h"
#include "core/sync/outbox_entry.h"
#include "core/sync/outbox_payload.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brindle {

// Why the back end did not take an entry.
struct Refusal {
    QString message;
    std::optional<int> statusCode; // none: no status (an unreadable entry, an expired session)
    bool unreadable = false;       // the entry itself can never be sent

    // A decision about the entry that asking again will not change (a 4xx other than an expired
    // session, a timeout or too many requests), or an entry that cannot be read.
    bool isFinal() const
    {
        if (unreadable)
            return true;
        if (!statusCode)
            return false;
        const int s = *statusCode;
        return s >= 400 && s < 500 && s != 401 && s != 408 && s != 429;
    }
};

// What a feature that queues changes gives the sync engine: how to send one of its entries and
// what to record locally when the back end has answered.
class OutboxHandler {
public:
    enum class Outcome {
        Sent,     // accepted (or nothing to send): the entry goes
        NotYet,   // depends on an earlier change that has not reached the back end: stop the pass, count nothing
        SetAside, // can never be sent: kept, never tried again
    };

    // What became of a send. For an accepted entry, `record` is what to write locally (a remote
    // id, a synced flag): the engine runs it in the transaction that removes the entry, which
    // it shares with the entries accepted just before, or in an earlier one of its own when a
    // later entry is about the same thing, and calls `written` on this thread once the record
    // is committed.
    struct Delivery {
        Delivery(Outcome o = Outcome::Sent, std::function<void(Transaction &)> r = {}, std::function<void()> w = {})
            : outcome(o), record(std::move(r)), written(std::move(w))
        {
        }
        Outcome outcome;
        std::function<void(Transaction &)> record;
        std::function<void()> written;
    };

    virtual ~OutboxHandler() = default;

    // Sends `entry` (its payload already decoded) with the credentials of the owner's session.
    // Throws a data-layer exception when the back end refuses it (NetworkException: no answer at
    // all) and UnreadableEntry when the payload cannot be read; any other exception is an error
    // that ends the pass.
    //
    // `stored`, when set, is settled once the records of the earlier accepted entries with the
    // same key are written: the request must not leave the device before it (HttpRequest::
    // notBefore), and what this handler learnt from those entries is usable for it meanwhile.
    // Not set: they are written already.
    virtual QCoro::Task<Delivery> send(OutboxTableData entry, QJsonObject payload, std::shared_ptr<Completion> stored) = 0;

    // What an entry is about. It is sent only after the records of earlier accepted entries
    // with the same key are written (a check-out needs its check-in's remote id). Empty: it
    // reads nothing that an acceptance writes.
    virtual QString entryKey(const OutboxTableData &entry, const QJsonObject &payload) const;

    // The back end refused `entry` (or it was set aside); `givenUp` when it will not be tried
    // again on its own.
    virtual QCoro::Task<> recordRefused(OutboxTableData entry, Refusal refusal, bool givenUp);
};

} // namespace brindle
