/*
 * Turns a captured exception into a Failure by rethrowing it and letting the catch clauses sort it
 * by type. Origin decides whether general data-layer errors count as server or cache failures. A
 * full disk is recognised by the low byte of the code, where SQLite keeps the primary result code
 * even in extended codes.
 */
#include "core/error/guard.h"

#include "core/platform/secure_store.h"

#include <sqlite3.h>

namespace brindle {

Failure mapExceptionToFailure(std::exception_ptr error, Origin origin)
{
    if (!error)
        return Failure::server(messages::serverError);
    try {
        std::rethrow_exception(error);
    } catch (const AuthException &e) {
        return Failure::auth(e.message());
    } catch (const SessionUnavailableException &e) {
        // Must stand before its base NetworkException, whose handler would replace this message
        // with the general no-connection text.
        return Failure::unsent(e.message());
    } catch (const NetworkException &) {
        return Failure::network();
    } catch (const ServerException &e) {
        return origin == Origin::Remote ? Failure::server(e.message(), e.statusCode())
                                        : Failure::cache(e.message());
    } catch (const AppException &e) {
        return origin == Origin::Remote ? Failure::server(e.message()) : Failure::cache(e.message());
    } catch (const SecureStoreException &) {
        return Failure::cache(messages::keyStoreNotResponding);
    } catch (const DatabaseException &e) {
        // SQLite's own words would tell the user nothing; the write did not happen.
        if ((e.code() & 0xff) == SQLITE_FULL)
            return Failure::cache(messages::storageFull);
        return Failure::cache(QString::fromUtf8(e.what()));
    }
    __builtin_unreachable(); // anything else has left the function as an exception
}

} // namespace brindle
