/*
 * Checks how thrown exceptions turn into a Failure with text for the user, and how guard packs a
 * coroutine's outcome into a Result. The data-driven slots build an exception_ptr, hand it with an
 * Origin to mapExceptionToFailure and compare kind and message. The later slots run guard through
 * waitForTask and fold a Result directly. Programming errors take a separate path: they must come
 * out as exceptions, not as failures. The slots share no state, so their order does not matter.
 */
#include "core/async/wait_for.h"
#include "core/error/guard.h"

#include <QtTest>

using namespace brindle;

class TstResult : public QObject {
    Q_OBJECT
private slots:
    void mapping_data()
    {
        // Selects the exception that mapping() builds: 0 is AuthException, 1 is NetworkException,
        // anything else is ServerException.
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("origin");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        const int remote = int(Origin::Remote), device = int(Origin::Device);
        QTest::newRow("auth") << 0 << remote << int(Failure::Kind::Auth) << "Sesión expirada";
        // The exception says "connection refused", yet a fixed text is expected: for this type the
        // mapping drops the exception's own words.
        QTest::newRow("network any message") << 1 << remote << int(Failure::Kind::Network) << "Sin conexión a internet";
        QTest::newRow("server from back end") << 2 << remote << int(Failure::Kind::Server) << "boom";
        // Same ServerException as the row above; the origin alone turns Server into Cache, while
        // "boom" is kept.
        QTest::newRow("server from device store") << 2 << device << int(Failure::Kind::Cache) << "boom";
        QTest::newRow("auth from device store") << 0 << device << int(Failure::Kind::Auth) << "Sesión expirada";
    }
    void mapping()
    {
        QFETCH(int, which);
        QFETCH(int, origin);
        QFETCH(int, kind);
        QFETCH(QString, message);
        std::exception_ptr e;
        switch (which) {
        case 0: e = std::make_exception_ptr(AuthException(messages::sessionExpired)); break;
        case 1: e = std::make_exception_ptr(NetworkException("connection refused")); break;
        default: e = std::make_exception_ptr(ServerException("boom", 503)); break;
        }
        const Failure f = mapExceptionToFailure(e, Origin(origin));
        QCOMPARE(int(f.kind()), kind);
        QCOMPARE(f.message(), message);
        if (f.kind() == Failure::Kind::Server)
            QCOMPARE(f.statusCode(), std::optional<int>(503));
    }

    // A fault of the local database reaches the user in words of what to do, never SQLite's.
    void storageErrorsInTheUsersWords_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("read-only file") << 8 << "statement failed: attempt to write a readonly database"
                                        << messages::storageUnwritable;
        // An extended SQLite code keeps the primary code in its low byte: 8 | (5 << 8) is 1288,
        // and 1288 & 0xff is 8 again. It must give the same text as plain 8.
        QTest::newRow("read-only folder") << (8 | (5 << 8)) << "query failed: attempt to write a readonly database"
                                          << messages::storageUnwritable;
        QTest::newRow("cannot open") << 14 << "cannot open database: unable to open database file"
                                     << messages::storageUnwritable;
        QTest::newRow("disk I/O") << (10 | (3 << 8)) << "statement failed: disk I/O error" << messages::storageUnwritable;
        QTest::newRow("disk full") << 13 << "statement failed: database or disk is full" << messages::storageFull;
        QTest::newRow("damaged") << 11 << "query failed: database disk image is malformed" << messages::storageDamaged;
        QTest::newRow("locked") << 5 << "statement failed: database is locked" << messages::storageBusy;
        // Code 0 carries no SQLite error, so the general storage text is expected and the internal
        // table name stays out of it.
        QTest::newRow("typed layer") << 0 << "no row in attendance_records_table" << messages::storageFailed;
    }
    void storageErrorsInTheUsersWords()
    {
        QFETCH(int, code);
        QFETCH(QString, what);
        QFETCH(QString, message);
        const Failure f = mapExceptionToFailure(std::make_exception_ptr(DatabaseException(what.toStdString(), code)),
                                                Origin::Device);
        QCOMPARE(int(f.kind()), int(Failure::Kind::Cache));
        QCOMPARE(f.message(), message);
    }

    void programmingErrorIsNotAFailure()
    {
        auto e = std::make_exception_ptr(std::logic_error("type error"));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, mapExceptionToFailure(e, Origin::Remote));
        auto op = []() -> QCoro::Task<int> {
            // The co_return below is never reached, but it makes the lambda a coroutine, so the
            // exception travels through the task that guard awaits instead of leaving at the call.
            throw std::out_of_range("bad member");
            co_return 1;
        };
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, waitForTask(guard(op)));
    }

    void guardWrapsValuesAndFailures()
    {
        auto value = []() -> QCoro::Task<int> { co_return 7; };
        auto r = waitForTask(guard(value));
        QVERIFY(r.isValue());
        QCOMPARE(r.valueOrThrow(), 7);

        auto offline = []() -> QCoro::Task<> {
            throw NetworkException("timeout");
            co_return;
        };
        auto f = waitForTask(guard(offline));
        QVERIFY(f.isFailure());
        // Equality with a fresh Failure::network() shows that the exception's "timeout" makes no
        // difference to the result.
        QCOMPARE(f.failureValue(), Failure::network());
    }

    void foldUnitCallsValueSideOnce()
    {
        const auto r = Result<Unit>::value(unit);
        // Separate counters show that the value side ran exactly once and the failure side not at
        // all, which the returned text alone would not.
        int values = 0, failures = 0;
        const QString out = r.fold([&](const Failure &) { ++failures; return QStringLiteral("f"); },
                                   [&](const Unit &u) { ++values; Q_UNUSED(u); return QStringLiteral("v"); });
        QCOMPARE(out, QStringLiteral("v"));
        QCOMPARE(values, 1);
        QCOMPARE(failures, 0);
        QVERIFY(Result<Unit>::failure(Failure::cache("x")).isFailure());
    }
};

QTEST_GUILESS_MAIN(TstResult)
#include "tst_result.moc"
