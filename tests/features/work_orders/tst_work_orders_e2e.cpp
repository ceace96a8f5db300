#include "core/database/app_database.h"
#include "support/app_ui.h"

using namespace brindle;

namespace {

// Each change is on the disk before the screen shows it; on a busy machine that flush alone can
// take seconds, so waits for a change to show are longer than the default five.
constexpr int shownAfterWrite = 20000;

struct Installer : test::AppUi {
    Installer() { workOrdersPreview = true; }
    void openOrders()
    {
        signIn();
        click("appCard_work_orders");
        QVERIFY(waitFor("workOrderListPage"));
        QTRY_VERIFY(item("orderCard_wo1"));
    }
    std::vector<OutboxTableData> outbox() const
    {
        return waitForTask(runtime->app()->database()->outboxTable().select({}, OrderBy{QStringLiteral("id")}));
    }
    // The detail's status chip, once the order is shown again.
    QString chipLabel() const
    {
        QQuickItem *chip = item(QStringLiteral("statusChip"));
        return chip ? chip->property("label").toString() : QString();
    }
    bool enabled(const QString &name) const
    {
        QQuickItem *i = item(name);
        return i && i->isEnabled();
    }
};

} // namespace

class TstWorkOrdersE2E : public QObject {
    Q_OBJECT
private slots:
    // Locked without the developer preview, as the launcher has always shown it.
    void cardIsLockedByDefault()
    {
        test::AppUi h;
        h.signIn();
        QVERIFY(h.waitFor("appCard_work_orders"));
        h.tap("appCard_work_orders");
        QTest::qWait(200);
        QVERIFY(!h.item("workOrderListPage"));
    }

    // Start, install every item (one with notes), complete; the changes reach the back end.
    void walkAnOrder()
    {
        Installer h;
        h.openOrders();
        QCOMPARE(h.text("orderTitle"), QStringLiteral("Instalación closet alcoba principal"));
        QCOMPARE(h.text("itemsText"), QStringLiteral("0/3 ítems"));
        QVERIFY(h.text("dueText").startsWith(QStringLiteral("Vence ")));

        h.click("orderCard_wo1");
        QVERIFY(h.waitFor("workOrderDetailPage"));
        QTRY_VERIFY(h.item("startButton"));
        QVERIFY(!h.item("installButton_wo1-i1")); // pending: nothing to install yet
        QVERIFY(!h.enabled("completeButton"));

        h.click("startButton");
        QTRY_VERIFY_WITH_TIMEOUT(h.item("installButton_wo1-i1"), shownAfterWrite);
        QVERIFY(!h.item("startButton"));
        QTRY_COMPARE_WITH_TIMEOUT(h.chipLabel(), QStringLiteral("En progreso"), shownAfterWrite);
        QVERIFY(h.item("completeHint"));

        h.click("installButton_wo1-i1");
        QVERIFY(h.waitFor("notesFieldInput"));
        h.type("notesFieldInput", QStringLiteral("  pared reforzada "));
        h.click("installConfirm");
        QTRY_COMPARE_WITH_TIMEOUT(h.text("itemSubtitle_wo1-i1"), QStringLiteral("Cantidad: 1 · pared reforzada"),
                                  shownAfterWrite);
        for (const char *id : {"wo1-i2", "wo1-i3"}) {
            QVERIFY(!h.enabled("completeButton"));
            h.click(QStringLiteral("installButton_") + QLatin1String(id));
            h.click("installConfirm");
            QTRY_VERIFY_WITH_TIMEOUT(h.item(QStringLiteral("installedText_") + QLatin1String(id)), shownAfterWrite);
        }
        QCOMPARE(h.text("itemSubtitle_wo1-i2"), QStringLiteral("Cantidad: 2"));
        QTRY_VERIFY_WITH_TIMEOUT(h.enabled("completeButton"), shownAfterWrite);
        QVERIFY(!h.item("completeHint"));
        QCOMPARE(h.text("progressText"), QStringLiteral("3/3 ítems instalados"));

        h.click("completeButton");
        QTRY_VERIFY_WITH_TIMEOUT(!h.enabled("completeButton"), shownAfterWrite);
        QVERIFY(!h.item("reportButton"));
        QVERIFY(!h.item("startButton"));

        // Online, the engine delivers every change, in order.
        h.setOnline(true);
        h.runtime->app()->authenticatedApp()->sync();
        QTRY_VERIFY_WITH_TIMEOUT(h.outbox().empty(), shownAfterWrite);
        QCOMPARE(h.runtime->app()->authenticatedApp()->workOrders().backEnd->received(),
                 (QStringList{"start wo1", "complete_item wo1-i1", "complete_item wo1-i2", "complete_item wo1-i3",
                              "complete_order wo1"}));
    }

    // A blank reason keeps the dialog open with the error; a real one blocks the order.
    void reportABlockage()
    {
        Installer h;
        h.openOrders();
        h.click("orderCard_wo2");
        QVERIFY(h.waitFor("reportButton"));
        h.click("reportButton");
        QVERIFY(h.waitFor("reasonFieldInput"));
        QTRY_VERIFY(h.item("reasonFieldInput")->hasActiveFocus());
        h.type("reasonFieldInput", QStringLiteral("   "));
        h.click("blockageConfirm");
        QTRY_COMPARE(h.text("fieldError"), QStringLiteral("El motivo es obligatorio"));
        QVERIFY(h.item("reasonFieldInput")); // still open
        QVERIFY(h.outbox().empty());

        h.type("reasonFieldInput", QStringLiteral("Falta material"));
        h.click("blockageConfirm");
        QTRY_VERIFY(!h.item("reasonFieldInput"));
        QTRY_COMPARE_WITH_TIMEOUT(h.chipLabel(), QStringLiteral("Bloqueada"), shownAfterWrite);
        QVERIFY(!h.item("installButton_wo2-i2")); // a blocked order's items cannot be installed
        QVERIFY(h.item("reportButton")); // and it can be reported again
        QVERIFY(!h.enabled("completeButton"));
        const auto entries = h.outbox();
        QCOMPARE(entries.size(), size_t(1));
        QCOMPARE(entries[0].operation, QStringLiteral("report_blockage"));
        QVERIFY(entries[0].payload.contains(QStringLiteral("\"reason\":\"Falta material\"")));

        h.back();
        QTRY_VERIFY(h.item("orderCard_wo2"));
        QTRY_COMPARE(test::findItem(h.item("orderCard_wo2"), QStringLiteral("statusChip"))->property("label").toString(),
                     QStringLiteral("Bloqueada"));
    }
};

QTEST_MAIN(TstWorkOrdersE2E)
#include "tst_work_orders_e2e.moc"
