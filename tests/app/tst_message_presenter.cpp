#include "app/message_presenter.h"

#include <QtTest>

using namespace brindle;

// What the one bar shows, and what waits behind it.
class TstMessagePresenter : public QObject {
    Q_OBJECT
private slots:
    // The outcome of what the person just did always shows: a failed request's bar, whether it
    // came first or second, waits behind it and shows once the outcome has had its time.
    void outcomesComeFirst_data()
    {
        QTest::addColumn<bool>("failureFirst");
        QTest::newRow("failure, then outcome") << true;
        QTest::newRow("outcome, then failure") << false;
    }
    void outcomesComeFirst()
    {
        QFETCH(bool, failureFirst);
        MessagePresenter bars;
        bars.setAttached(true);
        const Notice stored{QStringLiteral("Check-in registrado"), Notice::Kind::Success};
        if (failureFirst)
            bars.showFailedRequest(QStringLiteral("/check-in → connectionError"), QStringLiteral("POST /check-in"));
        bars.showNotice(stored);
        if (!failureFirst)
            bars.showFailedRequest(QStringLiteral("/check-in → connectionError"), QStringLiteral("POST /check-in"));
        QCOMPARE(bars.text(), stored.text);
        QCOMPARE(bars.tone(), QStringLiteral("success"));
        bars.dismiss(); // its time is up
        QVERIFY(bars.isVisible());
        QCOMPARE(bars.text(), QStringLiteral("/check-in → connectionError"));
        QVERIFY(bars.isPersistent());
        bars.dismiss();
        QVERIFY(!bars.isVisible());
    }

    // A failed request's bar leaves once the same request succeeds, shown or waiting; another
    // request's success leaves it be. A session's end takes its failed requests, not the outcome
    // on show (the sign-out's own).
    void staleAndEndedBarsLeave()
    {
        MessagePresenter bars;
        bars.setAttached(true);
        bars.showFailedRequest(QStringLiteral("/sites → 503"), QStringLiteral("GET /sites"));
        bars.requestSucceeded(QStringLiteral("GET /records"));
        QVERIFY(bars.isVisible());
        bars.requestSucceeded(QStringLiteral("GET /sites"));
        QVERIFY(!bars.isVisible());

        bars.showFailedRequest(QStringLiteral("/sites → 503"), QStringLiteral("GET /sites"));
        bars.showNotice(Notice{QStringLiteral("Sincronizando..."), Notice::Kind::Info});
        bars.requestSucceeded(QStringLiteral("GET /sites"));
        bars.dismiss();
        QVERIFY(!bars.isVisible()); // nothing was left waiting

        bars.showFailedRequest(QStringLiteral("/records → connectionError"), QStringLiteral("GET /records"));
        bars.clearSession();
        QVERIFY(!bars.isVisible());
        bars.showFailedRequest(QStringLiteral("/records → connectionError"), QStringLiteral("GET /records"));
        bars.showNotice(Notice{QStringLiteral("Sesión cerrada"), Notice::Kind::Info});
        bars.clearSession();
        QCOMPARE(bars.text(), QStringLiteral("Sesión cerrada"));
        bars.dismiss();
        QVERIFY(!bars.isVisible());
    }
};

QTEST_GUILESS_MAIN(TstMessagePresenter)
#include "tst_message_presenter.moc"
