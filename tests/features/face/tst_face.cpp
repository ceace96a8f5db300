#include "core/async/wait_for.h"
#include "features/face/data/face_repository_impl.h"
#include "features/face/presentation/face_bloc.h"
#include "support/fakes.h"
#include "support/signed_in_backend.h"

#include <QSignalSpy>
#include <QtTest>

#include <climits>

using namespace brindle;

namespace {

const QString statusPath = QStringLiteral("/api/v1/attendance/face/status");
const QString enrollPath = QStringLiteral("/api/v1/attendance/face/enroll");
const QString enrollmentPath = QStringLiteral("/api/v1/attendance/face/enrollment");

// One short word per state, so a whole run reads as one line ("L r2/1 r1/1 L ok").
QString shortForm(const FaceState &state)
{
    if (const auto *r = std::get_if<FaceRetrying>(&state))
        return QStringLiteral("r%1/%2").arg(r->secondsRemaining).arg(r->attempt);
    if (const auto *e = std::get_if<FaceError>(&state))
        return QStringLiteral("E:") + e->message;
    if (std::holds_alternative<FaceLoading>(state))
        return QStringLiteral("L");
    if (std::holds_alternative<FaceSubmitting>(state))
        return QStringLiteral("S");
    if (std::holds_alternative<FaceLoaded>(state))
        return QStringLiteral("ok");
    return kindOf(state);
}

QCoro::Task<> quickTick()
{
    co_await test::yieldOnce();
}

QCoro::Task<> tickAt(test::Latch *gate)
{
    co_await gate->wait();
}

// Status reads that fail or succeed in the order scripted (success once the script runs out);
// the next read can be held at a gate.
class ScriptedFace final : public FaceRepository {
public:
    QList<bool> failures; // true: the read fails
    test::Latch *holdNextRead = nullptr;
    int reads = 0;

    QCoro::Task<Result<FaceEnrollmentStatus>> getStatus() override
    {
        const int read = ++reads;
        const bool fails = !failures.isEmpty() && failures.takeFirst();
        if (test::Latch *gate = std::exchange(holdNextRead, nullptr))
            co_await gate->wait();
        else
            co_await test::yieldOnce();
        if (fails)
            co_return Result<FaceEnrollmentStatus>::failure(Failure::network());
        // each read's answer is its own, so a stale one would show
        co_return Result<FaceEnrollmentStatus>::value(FaceEnrollmentStatus{true, QStringLiteral("read %1").arg(read), std::nullopt,
                                                                           FaceValidationStatus::approved});
    }
    QCoro::Task<Result<Unit>> enroll(QDateTime, QStringList) override { co_return Result<Unit>::value(unit); }
    QCoro::Task<Result<Unit>> deleteEnrollment() override { co_return Result<Unit>::value(unit); }
};

// The state machine over a scripted repository, every published state noted in short form.
struct ScriptedBloc {
    std::shared_ptr<ScriptedFace> repo = std::make_shared<ScriptedFace>();
    std::shared_ptr<FaceBloc> bloc;
    QStringList trace;
    int handled = 0;

    explicit ScriptedBloc(FaceBloc::Tick tick = quickTick)
        : bloc(std::make_shared<FaceBloc>(std::make_shared<FaceUseCases>(repo), std::move(tick)))
    {
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { trace << shortForm(bloc->state()); });
        QObject::connect(bloc.get(), &BlocBase::eventHandled, [this] { ++handled; });
    }
    ~ScriptedBloc() { waitForTask(bloc->close()); }
    bool loaded() const { return !trace.isEmpty() && trace.last() == QLatin1String("ok"); }
};

// A status read that keeps only whether it failed.
QCoro::Task<Result<Unit>> statusOnly(std::shared_ptr<FaceRepository> repo)
{
    QCoro::Task<Result<FaceEnrollmentStatus>> reading = repo->getStatus();
    const Result<FaceEnrollmentStatus> status = co_await std::move(reading);
    co_return status.isFailure() ? Result<Unit>::failure(status.failureValue()) : Result<Unit>::value(unit);
}

// The face stack over the development back end, signed in as the demo worker.
struct Backend : test::SignedInBackend {
    std::shared_ptr<FaceRepositoryImpl> repo = std::make_shared<FaceRepositoryImpl>(std::make_shared<FaceRemoteDatasourceImpl>(client));

    Backend() : SignedInBackend(QStringLiteral("brindle.devserver.info=false\nbrindle.devserver.warning=false")) {}

    QCoro::Task<Result<Unit>> call(const QString &which)
    {
        if (which == QLatin1String("status"))
            return statusOnly(repo);
        if (which == QLatin1String("enroll"))
            return repo->enroll(QDateTime::currentDateTime(), {QStringLiteral("aGVsbG8=")});
        return repo->deleteEnrollment();
    }
};

QString outcome(const Result<FaceEnrollmentStatus> &r)
{
    return r.fold([](const Failure &f) { return f.toString(); }, [](const FaceEnrollmentStatus &s) { return s.toString(); });
}

} // namespace

class TstFace : public QObject {
    Q_OBJECT
private slots:
    // What a status answer reads as, through the data source: the "data" envelope or the bare
    // body, and the lenient reading of each member.
    void statusAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("status");
        const QString approvedM1 = QStringLiteral(
            "FaceEnrollmentStatus(enrolled: true, modelVersion: m1, consentAt: null, validationStatus: FaceValidationStatus.approved)");
        const QString nothing = QStringLiteral(
            "FaceEnrollmentStatus(enrolled: false, modelVersion: null, consentAt: null, validationStatus: FaceValidationStatus.notEnrolled)");
        QTest::newRow("in data") << QByteArray(R"({"data": {"enrolled": true, "model": "m1", "validation_status": "approved"}})") << approvedM1;
        QTest::newRow("top level") << QByteArray(R"({"enrolled": true, "model": "m1", "validation_status": "approved"})") << approvedM1;
        QTest::newRow("data null") << QByteArray(R"({"data": null, "enrolled": true, "model": "m1", "validation_status": "approved"})") << approvedM1;
        QTest::newRow("empty object") << QByteArray("{}") << nothing;
        QTest::newRow("enrolled as text") << QByteArray(R"({"enrolled": "true"})") << nothing;
        QTest::newRow("enrolled as number") << QByteArray(R"({"enrolled": 1})") << nothing;
        QTest::newRow("status in capitals") << QByteArray(R"({"validation_status": "APPROVED"})") << nothing;
        QTest::newRow("pending") << QByteArray(R"({"validation_status": "pending"})")
                                 << QString(nothing).replace(QLatin1String("notEnrolled"), QLatin1String("pending"));
        QTest::newRow("rejected, consent with offset")
            << QByteArray(R"({"enrolled": false, "consent_at": "2026-03-01T10:00:00.250Z", "validation_status": "rejected"})")
            << QStringLiteral("FaceEnrollmentStatus(enrolled: false, modelVersion: null, consentAt: 2026-03-01T04:00:00.250, "
                              "validationStatus: FaceValidationStatus.rejected)");
        QTest::newRow("both model keys") << QByteArray(R"({"enrolled": true, "model": "m1", "model_version": "m2", "validation_status": "approved"})")
                                         << approvedM1;
        QTest::newRow("model null") << QByteArray(R"({"model": null, "model_version": "m2"})")
                                    << QStringLiteral("FaceEnrollmentStatus(enrolled: false, modelVersion: m2, consentAt: null, "
                                                      "validationStatus: FaceValidationStatus.notEnrolled)");
        QTest::newRow("members of other types")
            << QByteArray(R"({"enrolled": "yes", "model": 7, "model_version": "m2", "consent_at": 5, "validation_status": 1})")
            << QStringLiteral("FaceEnrollmentStatus(enrolled: false, modelVersion: m2, consentAt: null, "
                              "validationStatus: FaceValidationStatus.notEnrolled)");
        QTest::newRow("consent unreadable") << QByteArray(R"({"consent_at": "ayer"})") << nothing;
        const QString unreadable = QStringLiteral("ServerFailure(No se pudo leer la respuesta del servidor. Intenta de nuevo.)");
        QTest::newRow("a list") << QByteArray(R"([{"enrolled": true}])") << unreadable;
        QTest::newRow("no body") << QByteArray() << unreadable;
        QTest::newRow("data not an object") << QByteArray(R"({"data": "approved"})") << unreadable;
    }
    void statusAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, status);
        Backend b;
        b.server.forceAnswer(statusPath, 200, body, "application/json");
        QCOMPARE(outcome(waitForTask(b.repo->getStatus())), status);
    }

    // Each call's own reading of a failed request: 403 is a refusal, every other status below 500
    // (and no answer) is no connection, 500 and above a server error whatever the body says.
    void errorMessages_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("status"); // 0: the back end cannot be reached
        QTest::addColumn<QString>("failure");
        for (const char *call : {"status", "enroll", "delete"}) {
            const auto row = [call](const char *what) -> QTestData & { return QTest::addRow("%s %s", call, what); };
            row("401") << call << 401 << "AuthFailure(Sesión expirada)";
            row("403") << call << 403 << "AuthFailure(Sin permiso)";
            row("404") << call << 404 << "NetworkFailure(Sin conexión a internet)";
            row("503") << call << 503 << "ServerFailure(Error del servidor)";
            row("offline") << call << 0 << "NetworkFailure(Sin conexión a internet)";
        }
    }
    void errorMessages()
    {
        QFETCH(QString, call);
        QFETCH(int, status);
        QFETCH(QString, failure);
        Backend b;
        const QString path = call == QLatin1String("status") ? statusPath : call == QLatin1String("enroll") ? enrollPath : enrollmentPath;
        if (status)
            b.server.forceStatus(path, status, 1);
        else
            b.server.setOffline(true);
        const Result<Unit> r = waitForTask(b.call(call));
        QVERIFY(r.isFailure());
        QCOMPARE(r.failureValue().toString(), failure);
    }

    // Enrollment and deletion through the whole stack: success is followed by a fresh status
    // read (the consent moment makes the round trip), a failure is an error state and no read.
    void enrollAndDelete_data()
    {
        QTest::addColumn<bool>("enroll");
        QTest::addColumn<int>("forced");
        QTest::addColumn<QStringList>("trace");
        QTest::newRow("enroll") << true << 0 << QStringList{"S", "L", "ok"};
        QTest::newRow("enroll refused") << true << 403 << QStringList{"S", "E:Sin permiso"};
        QTest::newRow("delete") << false << 0 << QStringList{"S", "L", "ok"};
        QTest::newRow("delete, server down") << false << 503 << QStringList{"S", "E:Error del servidor"};
    }
    void enrollAndDelete()
    {
        QFETCH(bool, enroll);
        QFETCH(int, forced);
        QFETCH(QStringList, trace);
        Backend b;
        const QDateTime consent = QDateTime::fromString(QStringLiteral("2026-03-01T04:00:00.250"), Qt::ISODateWithMs);
        const QStringList photos{QStringLiteral("aGVsbG8="), QStringLiteral("d29ybGQ=")};
        if (!enroll) // something to delete
            QVERIFY(waitForTask(b.repo->enroll(consent, photos)).isValue());
        auto bloc = std::make_shared<FaceBloc>(std::make_shared<FaceUseCases>(b.repo), quickTick);
        QStringList seen;
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] { seen << shortForm(bloc->state()); });
        QSignalSpy handled(bloc.get(), &BlocBase::eventHandled);
        if (forced)
            b.server.forceStatus(enroll ? enrollPath : enrollmentPath, forced, 1);
        if (enroll)
            bloc->add(FaceEnrollRequested{photos, consent});
        else
            bloc->add(FaceDeleteRequested{});
        QVERIFY(handled.wait(5000));
        QCOMPARE(seen, trace);
        QCOMPARE(b.server.requestCount("GET", statusPath), forced ? 0 : 1);
        if (!forced) {
            const FaceEnrollmentStatus expected = enroll
                ? FaceEnrollmentStatus{true, QStringLiteral("brindle-face-v1"), consent, FaceValidationStatus::approved}
                : FaceEnrollmentStatus{};
            QCOMPARE(std::get<FaceLoaded>(bloc->state()).status.toString(), expected.toString());
        }
        waitForTask(bloc->close());
    }

    // Failed reads count down 2, 4, 8 s one second at a time, with the attempt they follow; a
    // success resets the count, so the next failure pauses 2 s again. No failed read is an error.
    void retryCountdowns()
    {
        ScriptedBloc f;
        f.repo->failures = {true, true, true};
        f.bloc->add(FaceStatusRequested{});
        QTRY_VERIFY(f.loaded());
        QCOMPARE(f.trace.join(u' '), QStringLiteral("L r2/1 r1/1 L r4/2 r3/2 r2/2 r1/2 L r8/3 r7/3 r6/3 r5/3 r4/3 r3/3 r2/3 r1/3 L ok"));
        QCOMPARE(f.repo->reads, 4);

        f.trace.clear();
        f.repo->failures = {true};
        f.bloc->add(FaceStatusRequested{});
        QTRY_VERIFY(f.loaded());
        QCOMPARE(f.trace.join(u' '), QStringLiteral("L r2/1 r1/1 L ok"));
    }

    // From the sixth failure in a row on, every pause is 60 s.
    void pausesStopGrowingAtSixty()
    {
        ScriptedBloc f;
        f.repo->failures = {true, true, true, true, true, true, true};
        f.bloc->add(FaceStatusRequested{});
        QTRY_VERIFY(f.loaded());
        QStringList starts; // the first step of each countdown
        for (qsizetype i = 1; i < f.trace.size(); ++i)
            if (f.trace[i - 1] == QLatin1String("L") && f.trace[i].startsWith(u'r'))
                starts << f.trace[i];
        QCOMPARE(starts, (QStringList{"r2/1", "r4/2", "r8/3", "r16/4", "r32/5", "r60/6", "r60/7"}));
    }

    void retryPause_data()
    {
        QTest::addColumn<int>("attempt");
        QTest::addColumn<int>("seconds");
        QTest::newRow("1") << 1 << 2;
        QTest::newRow("5") << 5 << 32;
        QTest::newRow("6, capped") << 6 << 60;
        QTest::newRow("31, where 2^n leaves an int") << 31 << 60;
        QTest::newRow("32") << 32 << 60;
        QTest::newRow("1000") << 1000 << 60;
        QTest::newRow("int max") << INT_MAX << 60;
    }
    void retryPause()
    {
        QFETCH(int, attempt);
        QFETCH(int, seconds);
        QCOMPARE(FaceBloc::retryPauseSeconds(attempt), seconds);
    }

    // A newer status read silently ends an older one, whether that one is still reading or counting
    // down; closing ends a countdown the same way. An ended read never asks again.
    void olderReadsEnd_data()
    {
        QTest::addColumn<QString>("interruption");
        QTest::addColumn<QStringList>("trace");
        QTest::addColumn<int>("reads");
        // the older read succeeds late: it must not replace the newer answer
        QTest::newRow("newer request while reading") << "read" << QStringList{"L", "ok"} << 2;
        QTest::newRow("newer request while counting down") << "countdown" << QStringList{"L", "r2/1", "L", "ok"} << 2;
        QTest::newRow("closed while counting down") << "close" << QStringList{"L", "r2/1"} << 1;
    }
    void olderReadsEnd()
    {
        QFETCH(QString, interruption);
        QFETCH(QStringList, trace);
        QFETCH(int, reads);
        test::Latch gate;
        ScriptedBloc f(interruption == QLatin1String("read") ? FaceBloc::Tick(quickTick) : [&gate] { return tickAt(&gate); });
        if (interruption == QLatin1String("read"))
            f.repo->holdNextRead = &gate;
        else
            f.repo->failures = {true}; // the first read fails, the newer one succeeds
        f.bloc->add(FaceStatusRequested{});
        QTRY_COMPARE(gate.waiting(), 1); // held in its read or at its first countdown step
        if (interruption == QLatin1String("close"))
            waitForTask(f.bloc->close());
        else {
            f.bloc->add(FaceStatusRequested{});
            QTRY_VERIFY(f.loaded());
        }
        gate.open(); // the older one goes on
        QTRY_COMPARE(f.handled, interruption == QLatin1String("close") ? 1 : 2);
        QCOMPARE(f.trace, trace);
        QCOMPARE(f.repo->reads, reads);
        if (f.loaded())
            QCOMPARE(std::get<FaceLoaded>(f.bloc->state()).status.modelVersion, QStringLiteral("read 2"));
    }
};

QTEST_GUILESS_MAIN(TstFace)
#include "tst_face.moc"
