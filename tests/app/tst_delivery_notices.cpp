/*
 * Checks who is told about refused and sent records, and where: on the desktop or in the message
 * bar. The fixture joins the notices to a fake desktop, a real bar, a flag for whether the window
 * is in use and a list of opened records. Each test sets the owner, the flag or the fake, reports
 * news, and then looks at which side received it.
 */
#include "app/delivery_notices.h"
#include "support/fakes.h"

#include <QtTest>

using namespace brindle;

namespace {

// Both owners share the first value and differ in the second, so comparing the first alone would
// not tell them apart.
const EntryOwner ana{QStringLiteral("t-demo-001"), QStringLiteral("101")};
const EntryOwner luis{QStringLiteral("t-demo-001"), QStringLiteral("102")};

// Apart from the owner the values are fixed, so a second call gives an equal refusal to compare
// with.
RefusedChange refusalOf(const EntryOwner &owner)
{
    return RefusedChange{owner, QStringLiteral("r-1"), QDateTime(QDate(2026, 3, 2), QTime(8, 2)),
                         QStringLiteral("Check-in rechazado"),
                         QStringLiteral("Tu check-in de las 08:02 en Planta Vallejo fue rechazado: Fuera de la geocerca")};
}

// The notices are declared last, so what they use is built before them and destroyed after them.
// Their callbacks hold this fixture's address, so it must not be copied or moved.
struct Fixture {
    std::shared_ptr<test::FakeDesktopNotifications> desktop = std::make_shared<test::FakeDesktopNotifications>();
    std::shared_ptr<MessagePresenter> bar = std::make_shared<MessagePresenter>();
    bool active = false;
    std::vector<RefusedChange> opened;
    DeliveryNotices news;

    // Without a desktop the notices get null; the fake still exists, so a test can check that it
    // stayed empty.
    explicit Fixture(bool withDesktop = true)
        : news(DeliveryNotices::Deps{withDesktop ? desktop : nullptr, bar, [this] { return active; },
                                     [this](const RefusedChange &c) { opened.push_back(c); }})
    {
        bar->setAttached(true);
        // News is told only for the current owner, so one has to be set before anything is
        // reported.
        news.setOwner(ana);
    }
};

} // namespace

class TstDeliveryNotices : public QObject {
    Q_OBJECT
private slots:
    // Where each fact goes: the desktop while the window is not in use, the bar while it is.
    void whereItIsTold_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("withDesktop");
        QTest::addColumn<bool>("onDesktop");
        QTest::addRow("window away") << false << true << true;
        QTest::addRow("window in use") << true << true << false;
        QTest::addRow("no desktop service") << false << false << false;
    }
    void whereItIsTold()
    {
        QFETCH(bool, active);
        QFETCH(bool, withDesktop);
        QFETCH(bool, onDesktop);
        Fixture f(withDesktop);
        f.active = active;

        f.news.refused(refusalOf(ana));
        if (onDesktop) {
            QCOMPARE(f.desktop->shown.size(), size_t(1));
            QCOMPARE(f.desktop->shown[0].summary, QStringLiteral("Check-in rechazado"));
            QCOMPARE(f.desktop->shown[0].body, refusalOf(ana).text);
            QVERIFY(!f.bar->isVisible());
        } else {
            QVERIFY(f.desktop->shown.empty());
            QCOMPARE(f.bar->text(), refusalOf(ana).text);
            QCOMPARE(f.bar->tone(), QStringLiteral("error"));
            QCOMPARE(f.bar->actionText(), QStringLiteral("Abrir"));
        }

        // Reported after the refusal, so it is the desktop's second message, at index 1; in the
        // bar it takes the refusal's place.
        f.news.sent(ana, 3);
        if (onDesktop) {
            QCOMPARE(f.desktop->shown.size(), size_t(2));
            QCOMPARE(f.desktop->shown[1].summary, QStringLiteral("3 registros enviados"));
            // A count of sent records leads to no single record, so it carries no callback.
            QVERIFY(!f.desktop->activations[1]);
        } else {
            QCOMPARE(f.bar->text(), QStringLiteral("3 registros enviados"));
        }
    }

    // A refusal the desktop does not take is told in the bar, which keeps it until the person
    // dismisses it (they are away from the window).
    void refusalTheDesktopDropsGoesToTheBar()
    {
        Fixture f;
        // The window is not in use, so the desktop is tried first and its failure sends the
        // refusal to the bar.
        f.desktop->failing = true;
        f.news.refused(refusalOf(ana));
        QVERIFY(f.desktop->shown.empty());
        QVERIFY(f.bar->isVisible());
        QCOMPARE(f.bar->text(), refusalOf(ana).text);
        QCOMPARE(f.bar->tone(), QStringLiteral("error"));
        QVERIFY(f.bar->isPersistent());
        // and its "Abrir" goes to the record, as the desktop's message would have
        QCOMPARE(f.bar->actionText(), QStringLiteral("Abrir"));
        f.bar->triggerAction();
        QCOMPARE(f.opened.size(), size_t(1));
        QCOMPARE(f.opened[0], refusalOf(ana));
    }

    // Activating the refusal opens that record, and only the refusal is activatable.
    void activationOpensTheRecord()
    {
        Fixture f;
        f.news.refused(refusalOf(ana));
        QVERIFY(f.desktop->activations.at(0));
        f.desktop->activations[0]();
        QCOMPARE(f.opened.size(), size_t(1));
        QCOMPARE(f.opened[0], refusalOf(ana));
    }

    // Another person's records, or any between sessions, are never told.
    void onlyTheSignedInOwner()
    {
        // Both states are tried, since each would send the news to a different place.
        for (bool active : {false, true}) {
            Fixture f;
            f.active = active;
            f.news.refused(refusalOf(luis));
            f.news.sent(luis, 2);
            // With nobody signed in, even ana's own news is dropped.
            f.news.setOwner(std::nullopt);
            f.news.refused(refusalOf(ana));
            f.news.sent(ana, 2);
            QVERIFY(f.desktop->shown.empty());
            QVERIFY(!f.bar->isVisible());
        }
    }
};

QTEST_MAIN(TstDeliveryNotices)
#include "tst_delivery_notices.moc"
