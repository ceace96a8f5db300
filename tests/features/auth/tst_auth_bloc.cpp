/*
 * Drives an AuthBloc through scripted repository answers and compares the states it publishes,
 * then checks how a session is read from a JSON body and what rights it grants. Each bloc test
 * builds a Machine, sets the repository's fields, adds events or submits through an AuthFacade,
 * and polls until the expected state or count appears. The repository is shared with the bloc's
 * use cases, so its answers can be changed between events. The session tests need no bloc and call
 * SessionModel and Session directly.
 */
#include "core/async/wait_for.h"
#include "features/auth/data/session_model.h"
#include "features/auth/presentation/auth_facade.h"
#include "support/fakes.h"

#include <QJsonArray>
#include <QtTest>

using namespace brindle;

namespace {

// Joins a header, the encoded claims and the fixed text "sig" with dots. The signature is not
// computed, so such a token serves for reading claims and not for verifying them.
QString jwt(const QJsonObject &claims)
{
    // Token segments use the URL alphabet of base64 without the trailing "=" padding.
    auto b64 = [](const QByteArray &d) { return d.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals); };
    return QString::fromLatin1(b64("{\"alg\":\"HS256\"}") + '.' + b64(QJsonDocument(claims).toJson()) + ".sig");
}

// A repository whose answers the test scripts.
class ScriptedRepository final : public AuthRepository {
public:
    // Runs inside login before its first suspension, so an event added here arrives while the
    // sign-in is still unfinished.
    std::function<void()> duringLogin;
    // Has to be set before a sign-in reaches login, which dereferences it without a check. It is
    // read after the wait, so a value set by duringLogin would still count.
    std::optional<Result<Session>> loginResult;
    std::optional<Session> stored;
    bool lockEnabled = false;
    bool lockUnreadable = false;
    // Answers for the biometric prompts, taken from the front. An empty list answers false, and
    // the entries left over tell how many prompts were not asked.
    QList<bool> prompts;
    int logouts = 0;

    QCoro::Task<Result<Session>> login(QString, QString) override
    {
        if (duringLogin)
            duringLogin();
        co_await test::yieldOnce();
        co_return *loginResult;
    }
    QCoro::Task<Result<Unit>> logout() override
    {
        // Counted on entry, while the session goes only after both waits. A getSession call in
        // between still finds it.
        ++logouts;
        co_await test::yieldOnce();
        co_await test::yieldOnce(); // emptying the store takes a while
        stored.reset();
        co_return Result<Unit>::value(unit);
    }
    QCoro::Task<Result<std::optional<Session>>> getSession() override
    {
        co_return Result<std::optional<Session>>::value(stored);
    }
    QCoro::Task<Result<bool>> authenticateBiometric() override
    {
        co_await test::yieldOnce();
        co_return Result<bool>::value(prompts.isEmpty() ? false : prompts.takeFirst());
    }
    QCoro::Task<Result<bool>> isBiometricLockEnabled() override
    {
        // Takes precedence over lockEnabled: the caller gets a failure and no flag value.
        if (lockUnreadable)
            co_return Result<bool>::failure(Failure::cache(QStringLiteral("sin llavero")));
        co_return Result<bool>::value(lockEnabled);
    }
};

Session session()
{
    Session s;
    s.userId = 7;
    s.displayName = QStringLiteral("Ana");
    s.accessToken = QStringLiteral("tok");
    return s;
}

// A bloc wired to its scripted repository, with the text of its state noted at each stateChanged.
// The connected lambda keeps this object's address, so a Machine must stay where it was built and
// not be copied or moved.
struct Machine {
    std::shared_ptr<ScriptedRepository> repo = std::make_shared<ScriptedRepository>();
    std::shared_ptr<AuthBloc> bloc = std::make_shared<AuthBloc>(std::make_shared<AuthUseCases>(repo));
    QStringList states;
    Machine()
    {
        QObject::connect(bloc.get(), &BlocBase::stateChanged, bloc.get(), [this] { states << toString(bloc->state()); });
    }
};

} // namespace

class TstAuthBloc : public QObject {
    Q_OBJECT
private slots:
    void sessionCheck_data()
    {
        QTest::addColumn<bool>("stored");
        // Three values rather than a flag, because a lock that cannot be read is a case of its
        // own: it has to end as "locked", just like "on".
        QTest::addColumn<QString>("lock");
        QTest::addColumn<QString>("kind");
        QTest::newRow("nothing stored") << false << "off" << "unauthenticated";
        QTest::newRow("stored") << true << "off" << "authenticated";
        QTest::newRow("stored, locked") << true << "on" << "locked";
        QTest::newRow("stored, lock unknown") << true << "unreadable" << "locked";
    }
    void sessionCheck()
    {
        QFETCH(bool, stored);
        QFETCH(QString, lock);
        QFETCH(QString, kind);
        Machine m;
        if (stored)
            m.repo->stored = session();
        m.repo->lockEnabled = lock == QLatin1String("on");
        m.repo->lockUnreadable = lock == QLatin1String("unreadable");
        // An announced message that never comes fails the test, so this also proves that the
        // warning is given.
        if (m.repo->lockUnreadable)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("biometric lock could not be checked")));
        m.bloc->add(AuthSessionChecked{});
        QTRY_COMPARE(kindOf(m.bloc->state()), kind);
        QCOMPARE(m.states.first(), QStringLiteral("AuthState.loading()"));
    }

    // A refused sign-in also reaches the 401 hook, which signs out while the sign-in is still
    // running: both land, and the sign-in screen keeps the refusal.
    void refusedSignInRacesTheSignOut()
    {
        Machine m;
        AuthFacade facade(m.bloc, {});
        m.repo->loginResult = Result<Session>::failure(Failure::auth(QStringLiteral("Usuario o contraseña incorrectos")));
        // Adding the sign-out from within login fixes the order of the race. Login then waits once
        // and logout twice, so the error is expected before the unauthenticated state.
        m.repo->duringLogin = [&m] { m.bloc->add(AuthLogoutRequested{}); };
        QVERIFY(facade.submitLogin(QStringLiteral("  ana "), QStringLiteral(" pw ")));
        // Waits for the full count first, since comparing the list earlier could catch it half
        // filled.
        QTRY_COMPARE(m.states.size(), 3);
        QCOMPARE(m.states, (QStringList{"AuthState.loading()", "AuthState.error(message: Usuario o contraseña incorrectos)",
                                         "AuthState.unauthenticated()"}));
        QCOMPARE(m.repo->logouts, 1);
        // The bloc's last state is unauthenticated and carries no message, so the facade has to
        // keep the refusal beyond the error state.
        QCOMPARE(facade.loginError(), QStringLiteral("Usuario o contraseña incorrectos"));
    }

    void submitRules()
    {
        Machine m;
        AuthFacade facade(m.bloc, {});
        QVERIFY(!facade.submitLogin(QStringLiteral("   "), QStringLiteral("pw")));
        QVERIFY(!facade.submitLogin(QStringLiteral("ana"), QString()));
        QVERIFY(m.states.isEmpty());
        // The event's text names the user but leaves out the password.
        QCOMPARE(AuthLoginRequested({"ana", "secret"}).toString(), QStringLiteral("AuthEvent.loginRequested(username: ana)"));
    }

    void signInOutcomes()
    {
        Machine m;
        m.repo->loginResult = Result<Session>::value(session());
        m.bloc->add(AuthLoginRequested{"ana", "pw"});
        // The first sign-in must be over before loginResult is replaced, because login reads it
        // only at its end.
        QTRY_COMPARE(kindOf(m.bloc->state()), QStringLiteral("authenticated"));
        // a refusal ends the loading state with its message
        m.repo->loginResult = Result<Session>::failure(Failure::cache(messages::keyStoreNotResponding));
        m.bloc->add(AuthLoginRequested{"ana", "pw"});
        QTRY_VERIFY(m.bloc->state() == AuthState(AuthError{messages::keyStoreNotResponding}));
    }

    void biometricUnlock()
    {
        Machine m;
        AuthFacade facade(m.bloc, {});
        QSignalSpy failures(&facade, &AuthFacade::lockFailed);
        m.repo->stored = session();
        m.repo->lockEnabled = true;
        m.bloc->add(AuthSessionChecked{});
        QTRY_COMPARE(kindOf(m.bloc->state()), QStringLiteral("locked"));
        // Two refusals and then an acceptance, one for each of the next three unlock requests.
        m.repo->prompts = {false, false, true};
        // Created after the session check has reached "locked", so the counts below are of unlock
        // requests. A repeated refusal changes no state, which leaves the handled event as the
        // thing to wait for.
        QSignalSpy handled(m.bloc.get(), &BlocBase::eventHandled);
        m.bloc->add(AuthBiometricUnlockRequested{});
        QTRY_COMPARE(handled.count(), 1);
        QCOMPARE(failures.count(), 1);
        m.bloc->add(AuthBiometricUnlockRequested{});
        QTRY_COMPARE(handled.count(), 2);
        // Three answers less two prompts leaves one, so the second request did ask although
        // nothing new was published.
        QCOMPARE(m.repo->prompts.size(), 1);
        QCOMPARE(failures.count(), 1); // the same locked state is not published again
        m.bloc->add(AuthBiometricUnlockRequested{});
        QTRY_COMPARE(handled.count(), 3);
        QCOMPARE(kindOf(m.bloc->state()), QStringLiteral("authenticated"));
        // ignored once authenticated: no prompt, no change
        m.repo->prompts = {false};
        m.bloc->add(AuthBiometricUnlockRequested{});
        QTRY_COMPARE(handled.count(), 4);
        // A prompt would have taken the single entry, so a size of 1 shows that none was made.
        QCOMPARE(m.repo->prompts.size(), 1);
        QCOMPARE(kindOf(m.bloc->state()), QStringLiteral("authenticated"));
    }

    void claimsReading_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("tenantId");
        QTest::addColumn<QStringList>("permissions");
        // Mixes usable claims with wrong types: the number 5 in the permissions is expected as the
        // text "5", and apps, being text instead of a list, gives an empty list.
        const QString token = jwt({{"tenant_id", "t-1"}, {"display_name", "Claim Name"}, {"username", 42},
                                   {"permissions", QJsonArray{"attendance.read", 5}}, {"apps", "not a list"}});
        QTest::newRow("body name first") << QJsonObject{{"access_token", token}, {"user_id", 1}, {"expires_in", 60}, {"display_name", "Body"}}
                                         << "Body" << "t-1" << QStringList{"attendance.read", "5"};
        // A name of blanks counts as missing, so the claim's name is used.
        QTest::newRow("blank body name") << QJsonObject{{"access_token", token}, {"user_id", 1}, {"expires_in", 60}, {"display_name", "  "}}
                                         << "Claim Name" << "t-1" << QStringList{"attendance.read", "5"};
        // "abc" has no segments to read claims from, so the name comes from the body's username,
        // and the tenant and permissions stay empty.
        QTest::newRow("not a token") << QJsonObject{{"access_token", "abc"}, {"user_id", 1}, {"expires_in", 60}, {"username", "ana"}}
                                     << "ana" << "" << QStringList{};
        // With no name anywhere the fallback is "Usuario". The user_id 1.9 is expected as 1, cut
        // off and not rounded.
        QTest::newRow("nothing") << QJsonObject{{"access_token", "a.b.c"}, {"user_id", 1.9}, {"expires_in", 60}}
                                 << "Usuario" << "" << QStringList{};
    }
    void claimsReading()
    {
        QFETCH(QJsonObject, body);
        QFETCH(QString, displayName);
        QFETCH(QString, tenantId);
        QFETCH(QStringList, permissions);
        const Session s = SessionModel::fromJson(body);
        QCOMPARE(s.displayName, displayName);
        QCOMPARE(s.tenantId, tenantId);
        QCOMPARE(s.permissions, permissions);
        QVERIFY(s.apps.isEmpty());
        QCOMPARE(s.userId, 1);
    }

    // Numbers no integer can hold are no id nor duration: refused, never read as a wrapped value.
    void unreadableNumbers_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("no user_id") << QJsonObject{{"access_token", "x"}, {"expires_in", 1}};
        QTest::newRow("expires_in beyond 2^63") << QJsonObject{{"access_token", "x"}, {"user_id", 1}, {"expires_in", 3.7e41}};
        // 1.8e19 lies between 2^63 (about 9.2e18) and 2^64 (about 1.84e19): an unsigned 64-bit
        // integer could hold it, a signed one cannot.
        QTest::newRow("user_id beyond 2^63") << QJsonObject{{"access_token", "x"}, {"user_id", 1.8e19}, {"expires_in", 60}};
        QTest::newRow("user_id below -2^63") << QJsonObject{{"access_token", "x"}, {"user_id", -1e300}, {"expires_in", 60}};
    }
    void unreadableNumbers()
    {
        QFETCH(QJsonObject, body);
        QVERIFY_THROWS_EXCEPTION(SessionFormatError, SessionModel::fromJson(body));
    }

    void sessionTests()
    {
        Session s = session();
        s.permissions = {QStringLiteral("tenant.admin")};
        QVERIFY(!s.isSupervisor());
        QVERIFY(s.canManageTeam());
        // An empty apps list means no restriction. Once it names work_orders, attendance is
        // refused.
        QVERIFY(s.canAccessApp(QStringLiteral("anything")));
        s.apps = {QStringLiteral("work_orders")};
        QVERIFY(!s.canAccessApp(QStringLiteral("attendance")));
    }
};

QTEST_GUILESS_MAIN(TstAuthBloc)
#include "tst_auth_bloc.moc"
