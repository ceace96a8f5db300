/*
 * Turns a caught exception into a Failure fit for display. The mapping rethrows the exception to
 * select a handler by type; database errors then get their text from SQLite's result code, while
 * their technical wording goes only to the log.
 */
#include "core/error/guard.h"

#include "core/platform/secure_store.h"

#include <QLoggingCategory>

#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcStorageErrors, "brindle.error.storage")

namespace brindle {

QString storageMessage(int sqliteCode)
{
    // The low byte of an extended result code is its primary code: 778 (SQLITE_IOERR_WRITE) gives
    // 10, SQLITE_IOERR. Code 0, the DatabaseException default, falls to the general message.
    switch (sqliteCode & 0xff) {
    case SQLITE_FULL: return messages::text(messages::storageFull);
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR: return messages::text(messages::storageUnwritable);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return messages::text(messages::storageDamaged);
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return messages::text(messages::storageBusy);
    default: return messages::text(messages::storageFailed);
    }
}

Failure mapExceptionToFailure(std::exception_ptr error, Origin origin)
{
    // Rethrowing a null exception_ptr is undefined, so it is answered here.
    if (!error)
        return Failure::server(messages::text(messages::serverError));
    try {
        // Handlers are tried in order, so derived types must precede their bases:
        // SessionUnavailableException before NetworkException keeps its own message, and
        // ServerException before AppException keeps the status code.
        std::rethrow_exception(error);
    } catch (const AuthException &e) {
        return Failure::auth(e.message());
    } catch (const SessionUnavailableException &e) {
        return Failure::unsent(e.message());
    } catch (const NetworkException &) {
        return Failure::network();
    } catch (const ServerException &e) {
        return origin == Origin::Remote ? Failure::server(e.message(), e.statusCode())
                                        : Failure::cache(e.message());
    } catch (const AppException &e) {
        return origin == Origin::Remote ? Failure::server(e.message()) : Failure::cache(e.message());
    } catch (const SecureStoreException &) {
        return Failure::cache(messages::text(messages::keyStoreNotResponding));
    } catch (const DatabaseException &e) {
        // SQLite's own words would tell the user nothing; they go to the log.
        qCWarning(lcStorageErrors) << "local database:" << e.what();
        return Failure::cache(storageMessage(e.code()));
    }
    __builtin_unreachable(); // anything else has left the function as an exception
}

} // namespace brindle
