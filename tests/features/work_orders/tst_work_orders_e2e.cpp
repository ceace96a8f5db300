#include "core/database/app_database.h"
#include "core/network/api_paths.h"
#include "support/app_ui.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace brindle;

namespace {

// Each change is on the disk before the screen shows it; on a busy machine that flush alone can
// take seconds, so waits for a change to show are longer than the default five.
constexpr int shownAfterWrite = 20000;

const QString demoTenant = QStringLiteral("t-demo-001");

struct Installer : test::AppUi {
    // The card unlocks once the back end has answered that it serves work orders.
    bool cardOpens() const
    {
        QQuickItem *card = item("appCard_work_orders");
        return card && !card->property("comingSoon").toBool();
    }
    void openOrders()
    {
        signIn();
        QTRY_VERIFY(cardOpens());
        click("appCard_work_orders");
        QVERIFY(waitFor("workOrderListPage"));
        QTRY_VERIFY(item("orderCard_ot-1001"));
    }
    // The install dialog of the second item of order ot-1002.
    void openInstallDialog()
    {
        openOrders();
        click("orderCard_ot-1002");
        QVERIFY(waitFor("installButton_ot-1002-2"));
        click("installButton_ot-1002-2");
        QVERIFY(waitFor("notesFieldInput"));
    }
    const dev::WorkOrder &atBackEnd(const QString &id) { return *server.store().workOrder(demoTenant, id); }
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
    // A back end without the work-order routes: the card stays locked, as it has always been.
    void cardIsLockedWithoutTheRoutes()
    {
        Installer h;
        h.server.forceStatus(ApiPaths::myWorkOrders, 404, 100);
        h.signIn();
        QVERIFY(h.waitFor("appCard_work_orders"));
        QTRY_VERIFY(h.server.requestCount(QStringLiteral("GET"), ApiPaths::myWorkOrders) > 0); // it has asked
        QTest::qWait(100); // and its answer has been read
        QVERIFY(!h.cardOpens());
        QVERIFY(h.item("comingSoonBadge"));
        h.tap("appCard_work_orders");
        QTest::qWait(200);
        QVERIFY(!h.item("workOrderListPage"));
    }

    // Start, install every item (one with notes), complete; the changes reach the back end.
    void walkAnOrder()
    {
        Installer h;
        h.openOrders();
        h.server.dropConnections(ApiPaths::workOrderItemDone(QStringLiteral("ot-1001"), QStringLiteral("ot-1001-1")), 1);
        const int changesBefore = int(h.server.store().changeAnswersOf(demoTenant).size());
        QCOMPARE(h.text("orderTitle"), QStringLiteral("Instalación closet alcoba principal"));
        QCOMPARE(h.text("itemsText"), QStringLiteral("0/3 ítems"));
        QVERIFY(h.text("dueText").startsWith(QStringLiteral("Vence ")));

        h.click("orderCard_ot-1001");
        QVERIFY(h.waitFor("workOrderDetailPage"));
        QTRY_VERIFY(h.item("startButton"));
        QVERIFY(!h.item("installButton_ot-1001-1")); // pending: nothing to install yet
        QVERIFY(!h.enabled("completeButton"));

        h.click("startButton");
        QTRY_VERIFY_WITH_TIMEOUT(h.item("installButton_ot-1001-1"), shownAfterWrite);
        QVERIFY(!h.item("startButton"));
        QTRY_COMPARE_WITH_TIMEOUT(h.chipLabel(), QStringLiteral("En progreso"), shownAfterWrite);
        QVERIFY(h.item("completeHint"));

        h.click("installButton_ot-1001-1");
        QVERIFY(h.waitFor("notesFieldInput"));
        h.type("notesFieldInput", QStringLiteral("  pared reforzada "));
        h.click("installConfirm");
        QTRY_COMPARE_WITH_TIMEOUT(h.text("itemSubtitle_ot-1001-1"), QStringLiteral("Cantidad: 1 · pared reforzada"),
                                  shownAfterWrite);
        for (const char *id : {"ot-1001-2", "ot-1001-3"}) {
            QVERIFY(!h.enabled("completeButton"));
            h.click(QStringLiteral("installButton_") + QLatin1String(id));
            h.click("installConfirm");
            QTRY_VERIFY_WITH_TIMEOUT(h.item(QStringLiteral("installedText_") + QLatin1String(id)), shownAfterWrite);
        }
        QCOMPARE(h.text("itemSubtitle_ot-1001-2"), QStringLiteral("Cantidad: 2"));
        QTRY_VERIFY_WITH_TIMEOUT(h.enabled("completeButton"), shownAfterWrite);
        QVERIFY(!h.item("completeHint"));
        QCOMPARE(h.text("progressText"), QStringLiteral("3/3 ítems instalados"));

        h.click("completeButton");
        QTRY_VERIFY_WITH_TIMEOUT(!h.enabled("completeButton"), shownAfterWrite);
        QVERIFY(!h.item("reportButton"));
        QVERIFY(!h.item("startButton"));

        // The engine delivers every change, in order, each once, though the answer to the first
        // item's install was lost after the back end made it.
        h.runtime->app()->authenticatedApp()->sync();
        QTRY_VERIFY_WITH_TIMEOUT(h.outbox().empty(), shownAfterWrite);
        const dev::WorkOrder &done = h.atBackEnd(QStringLiteral("ot-1001"));
        QCOMPARE(done.status, QStringLiteral("completed"));
        QStringList notes;
        for (const dev::WorkOrderItem &i : done.items)
            notes << (i.installed ? i.notes.value_or(QStringLiteral("-")) : QStringLiteral("pending"));
        QCOMPARE(notes, (QStringList{"pared reforzada", "-", "-"}));
        QCOMPARE(int(h.server.store().changeAnswersOf(demoTenant).size()) - changesBefore, 5);
        QVERIFY(h.runtime->app()->authenticatedApp()->workOrders().inApp->received().isEmpty());
    }

    // A second person on the same device sees only their own orders: none of the first one's,
    // nor the note the first one wrote.
    void aSecondUserSeesOnlyTheirOwn()
    {
        Installer h;
        h.openInstallDialog();
        h.type("notesFieldInput", QStringLiteral("nota de trabajador"));
        h.click("installConfirm");
        QTRY_VERIFY_WITH_TIMEOUT(h.item("installedText_ot-1002-2"), shownAfterWrite);

        QVERIFY(h.signOutAndIn(QStringLiteral("supervisor"), QStringLiteral("Supervisa-2026")));
        QTRY_VERIFY(h.cardOpens()); // the back end serves work orders, none of them the supervisor's
        h.click("appCard_work_orders");
        QVERIFY(h.waitFor("workOrderListPage"));
        QTRY_VERIFY(h.item("noOrders") && h.item("noOrders")->isVisible());
        QVERIFY(!h.item("orderCard_ot-1002"));
        QVERIFY(!h.item("orderCard_ot-1001"));
        const auto rows = waitForTask(h.runtime->app()->database()->workOrdersTable().select(
            Where().eq("assigned_to_id", QStringLiteral("102"))));
        QVERIFY(rows.empty());
    }

    // Notes longer than the back end takes stop at the field: a pasted note of 10,003 characters
    // keeps its first 2,000, a key typed after them adds nothing, and the install reaches the back
    // end instead of being refused there after it was shown installed.
    void notesStopAtWhatTheBackEndTakes()
    {
        Installer h;
        h.openInstallDialog();
        h.click("notesFieldInput");
        QTRY_VERIFY(h.item("notesFieldInput")->hasActiveFocus());
        QString note;
        for (int i = 0; note.size() < 10003; ++i)
            note += QStringLiteral("panel %1 fijado; ").arg(i);
        note.truncate(10003);
        QGuiApplication::clipboard()->setText(note);
        QTest::keyClick(h.runtime->window(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(h.runtime->window(), 'x');
        QTest::keyClick(h.runtime->window(), Qt::Key_Return);
        QCOMPARE(h.text("notesFieldInput"), note.left(2000));
        h.click("installConfirm");
        QTRY_VERIFY_WITH_TIMEOUT(h.item("installedText_ot-1002-2"), shownAfterWrite);

        h.runtime->app()->authenticatedApp()->sync();
        QTRY_VERIFY_WITH_TIMEOUT(h.outbox().empty(), shownAfterWrite);
        const dev::WorkOrder &order = h.atBackEnd(QStringLiteral("ot-1002"));
        const auto item = std::find_if(order.items.begin(), order.items.end(),
                                       [](const dev::WorkOrderItem &i) { return i.id == QLatin1String("ot-1002-2"); });
        QVERIFY(item != order.items.end() && item->installed);
        QCOMPARE(item->notes, std::optional<QString>(note.left(2000).trimmed()));
        QVERIFY(!h.item("refusalBox"));
    }

    // A blank reason keeps the dialog open with the error; a real one blocks the order.
    void reportABlockage()
    {
        Installer h;
        h.openOrders();
        h.connectivity->set({}); // the device offline: the change waits in the queue
        h.click("orderCard_ot-1002");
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
        QVERIFY(!h.item("installButton_ot-1002-2")); // a blocked order's items cannot be installed
        QVERIFY(h.item("reportButton")); // and it can be reported again
        QVERIFY(!h.enabled("completeButton"));
        const auto entries = h.outbox();
        QCOMPARE(entries.size(), size_t(1));
        QCOMPARE(entries[0].operation, QStringLiteral("report_blockage"));
        QVERIFY(entries[0].payload.contains(QStringLiteral("\"reason\":\"Falta material\"")));

        h.back();
        QTRY_VERIFY(h.item("orderCard_ot-1002"));
        QTRY_COMPARE(test::findItem(h.item("orderCard_ot-1002"), QStringLiteral("statusChip"))->property("label").toString(),
                     QStringLiteral("Bloqueada"));
    }
};

QTEST_MAIN(TstWorkOrdersE2E)
#include "tst_work_orders_e2e.moc"
