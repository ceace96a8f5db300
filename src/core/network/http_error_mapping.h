#pragma once

#include "core/error/exceptions.h"
#include "core/network/http_client.h"

#include <QList>

namespace brindle {

// How one back-end client reads a failed request. The defaults are the common reading: 401 is an
// expired session, no answer is no connection, any other status a server error that carries the
// server's "message" when it gives one.
struct HttpErrorTable {
    struct Rule {
        enum class Raise { Server, Auth };
        int status;
        QString code; // the body's "code" that must match; empty: any body
        QString message;
        Raise raise = Raise::Server; // a refusal of the session's rights reads as an AuthException
    };

    std::optional<QString> unauthorized = messages::text(messages::sessionExpired); // none: a 401 is read like any other status
    QList<Rule> rules;                  // checked in order after 401
    bool clientErrorsAsOffline = false; // every status below 500 reads as no connection
    bool serverMessage = true;          // a server error shows the body's "message"
};

// The one way from an HttpError to a data-layer exception: AuthException for 401,
// NetworkException without an answer, ServerException otherwise, unless a rule of the table says
// what a status means.
[[noreturn]] void throwDataLayerException(const HttpError &error, const HttpErrorTable &table);

} // namespace brindle
