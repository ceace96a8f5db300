#include "core/util/iso_time.h"
#include "features/attendance/data/attendance_local_datasource.h"
#include "support/app_ui.h"
#include "support/attendance_engine.h"

#include <QUuid>

using namespace brindle;

namespace {

// Answers `count` once the test opens the gate.
QCoro::Task<int> gatedCount(test::Latch *gate, int count)
{
    co_await gate->wait();
    co_return count;
}

QCoro::Task<int> failingFlush()
{
    throw std::runtime_error("the outbox could not be read");
    co_return 0;
}

QCoro::Task<int> emptyOutbox()
{
    co_return 0;
}

struct Ui : test::AppUi {
    // What the strip shows: its text, which button ("apply", "retry" or none) and whether it spins.
    void expectBanner(const QString &message, const QString &button, bool busy) const
    {
        QTRY_COMPARE(text("updateBannerText"), message);
        QCOMPARE(item("updateBannerApply") != nullptr, button == QLatin1String("apply"));
        QCOMPARE(item("updateBannerRetry") != nullptr, button == QLatin1String("retry"));
        QCOMPARE(item("updateBannerBusy") != nullptr, busy);
        QCOMPARE(item("updateBannerIcon") != nullptr, !busy);
        if (button == QLatin1String("apply"))
            QCOMPARE(text("updateBannerApply"), QStringLiteral("Actualizar"));
        if (button == QLatin1String("retry"))
            QCOMPARE(text("updateBannerRetry"), QStringLiteral("Reintentar"));
    }
    QColor bannerColour() const
    {
        QQuickItem *banner = item("updateBanner");
        return banner ? banner->property("color").value<QColor>() : QColor();
    }
    UpdateCubit &cubit() const { return *runtime->app()->updateCubit(); }
};

} // namespace

class TstUpdateBanner : public QObject {
    Q_OBJECT
private slots:
    // Every state of the flow as the strip above the first screen shows it.
    void bannerShowsEachState()
    {
        Ui ui;
        ui.reportUpdateAfter = std::chrono::milliseconds(0);
        ui.start();
        QVERIFY(ui.waitFor("tenantEntryPage"));
        ui.expectBanner(QStringLiteral("Hay una nueva versión disponible."), "apply", false);
        QCOMPARE(ui.bannerColour(), QColor("#FFEDE5"));
        QVERIFY(ui.item("updateBanner")->height() > 0);

        ui.connectivity->set({ConnectionKind::None});
        ui.click("updateBannerApply");
        ui.expectBanner(QStringLiteral("Conéctate a internet para actualizar de forma segura."), "retry", false);
        QCOMPARE(ui.bannerColour(), QColor("#FEE2E2")); // reads as an error

        ui.connectivity->set({ConnectionKind::Wifi});
        test::Latch gate;
        ui.cubit().setFlushBeforeUpdate([&gate] { return gatedCount(&gate, 2); });
        ui.click("updateBannerRetry");
        ui.expectBanner(QStringLiteral("Sincronizando tus datos antes de actualizar…"), QString(), true);
        QCOMPARE(ui.bannerColour(), QColor("#FFEDE5"));
        gate.open();
        ui.expectBanner(QStringLiteral("Faltan 2 registro(s) por enviar. Revisa tu conexión e inténtalo de nuevo."),
                        "retry", false);

        ui.cubit().setFlushBeforeUpdate(failingFlush);
        ui.click("updateBannerRetry");
        ui.expectBanner(QStringLiteral("No se pudo actualizar. Inténtalo de nuevo."), "retry", false);

        ui.cubit().setFlushBeforeUpdate(emptyOutbox);
        ui.click("updateBannerRetry");
        ui.expectBanner(QStringLiteral("Aplicando actualización…"), QString(), true);
    }

    // The flush before an update sends a long queue to a slow back end: the strip's second line
    // counts the entries one by one, and the update applies once they are all sent.
    void flushCountsALongQueue()
    {
        Ui ui;
        ui.signIn();
        if (QTest::currentTestFailed())
            return;
        AttendanceLocalDatasource local(ui.runtime->app()->database());
        test::queueVisits(local, 6);
        ui.server.setLatency(100);
        ui.cubit().bridge()->reportReady();
        QVERIFY(ui.waitFor("updateBannerText"));
        QSignalSpy texts(ui.item("updateBannerText"), SIGNAL(textChanged(QString)));

        ui.click("updateBannerApply");
        QTRY_COMPARE_WITH_TIMEOUT(ui.text("updateBannerText"), QStringLiteral("Aplicando actualización…"), 20000);
        QCOMPARE(ui.server.store().allRecords().size(), 6);

        const QString syncing = QStringLiteral("Sincronizando tus datos antes de actualizar…");
        QStringList expected{syncing};
        for (int k = 1; k <= 12; ++k)
            expected << syncing + QStringLiteral("\nEnviando %1 de 12…").arg(k);
        expected << syncing << QStringLiteral("Aplicando actualización…");
        QStringList seen;
        for (const auto &args : texts)
            seen << args.at(0).toString();
        QCOMPARE(seen, expected);
    }

    // Without a reported update the strip takes no room; during a session an update waits for
    // the session's outbox, and after sign-out it no longer does.
    void sessionSendsItsOutboxFirst()
    {
        Ui ui;
        ui.signIn();
        if (QTest::currentTestFailed())
            return;
        // no update: no strip (it is not even loaded) and no room taken
        QQuickItem *banner = test::findItem(ui.runtime->window()->contentItem(), QStringLiteral("updateBanner"));
        QVERIFY(!banner || !banner->isVisible());
        QCOMPARE(ui.item("appLauncherPage")->mapToScene(QPointF(0, 0)).y(), 0.0);

        // One change waits in the outbox and the back end cannot be reached.
        AttendanceLocalDatasource local(ui.runtime->app()->database());
        test::queueCheckIn(local);
        ui.server.setOffline(true);

        ui.cubit().bridge()->reportReady();
        ui.click("updateBannerApply");
        ui.expectBanner(QStringLiteral("Faltan 1 registro(s) por enviar. Revisa tu conexión e inténtalo de nuevo."),
                        "retry", false);
        QCOMPARE(ui.cubit().state().pendingCount, 1);

        ui.click("logoutButton");
        QVERIFY(ui.waitFor("loginPage", 10000));
        ui.click("updateBannerRetry");
        ui.expectBanner(QStringLiteral("Aplicando actualización…"), QString(), true);
        QCOMPARE(waitForTask(ui.runtime->app()->database()->outboxTable().select()).size(), size_t(1));
    }
};

QTEST_MAIN(TstUpdateBanner)
#include "tst_update_banner.moc"
