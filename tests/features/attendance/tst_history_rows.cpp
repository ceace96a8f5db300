#include "features/attendance/presentation/attendance_home_controller.h"
#include "features/attendance/presentation/check_in_texts.h"
#include "features/attendance/presentation/history_rows.h"
#include "support/fakes.h"
#include "support/history_repository.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace brindle;

namespace {

AttendanceRecord refused(AttendanceRecord r)
{
    r.refusal = QStringLiteral("Fuera del área permitida");
    return r;
}

AttendanceRecord record(const QDateTime &in, std::optional<qint64> minutes, bool voided = false)
{
    AttendanceRecord r;
    r.id = in.toString(Qt::ISODate);
    r.checkInAt = in;
    if (minutes)
        r.checkOutAt = in.addSecs(*minutes * 60);
    if (voided)
        r.status = QStringLiteral("voided");
    return r;
}


} // namespace

// Runs in the suite's zone and again in Europe/Madrid, which changes its clocks.
class TstHistoryRows : public QObject {
    Q_OBJECT
private slots:
    void rangeBounds()
    {
        const QDate today = QDate::currentDate();
        const HistoryRange range = defaultHistoryRange(today);
        const QDateTime from = startOfDay(range.start), to = endOfDay(range.end);
        auto listed = [&](const QDateTime &t) { return t >= from && t <= to; };
        QVERIFY(listed(QDateTime(today, QTime(23, 59, 30))));
        QVERIFY(listed(QDateTime(today.addDays(-6), QTime(0, 0))));
        QVERIFY(!listed(QDateTime(today.addDays(-7), QTime(12, 0))));
        QCOMPARE(to.time(), QTime(23, 59, 59));
        // a one-day range covers that whole day
        QCOMPARE(startOfDay(today).time(), QTime(0, 0));
    }

    // Across a daylight-saving change the range starts at midnight and days stay calendar days.
    void calendarDaysAcrossAClockChange()
    {
        const QDate monday(2026, 3, 30); // Europe/Madrid moved to summer time on the 29th
        const HistoryRange range = defaultHistoryRange(monday);
        QCOMPARE(range.start, QDate(2026, 3, 24));
        QCOMPARE(startOfDay(range.start).time(), QTime(0, 0));
        QCOMPARE(dayLabel(QDate(2026, 3, 29), monday), QStringLiteral("Ayer"));
        QCOMPARE(dayLabel(QDate(2026, 3, 30), monday), QStringLiteral("Hoy"));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        const QDate today(2026, 12, 15);
        QTest::newRow("59 minutes") << durationText(59 * 60 + 59) << "59m";
        QTest::newRow("60 minutes") << durationText(3600) << "1h 0m";
        QTest::newRow("2h 15m") << durationText(2 * 3600 + 15 * 60) << "2h 15m";
        QTest::newRow("today") << dayLabel(today, today) << "Hoy";
        QTest::newRow("yesterday") << dayLabel(today.addDays(-1), today) << "Ayer";
        QTest::newRow("older") << dayLabel(QDate(2026, 12, 10), today) << "Jueves 10 dic";
        QTest::newRow("default range") << rangeLabel(defaultHistoryRange(today), true) << "Última semana";
        QTest::newRow("picked range") << rangeLabel({QDate(2026, 11, 3), QDate(2026, 12, 1)}, false) << "3 nov – 1 dic";
    }
    void texts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // A home left open across midnight shows the new last week at midnight, so a check-in made
    // after it shows, and "Hoy" becomes "Ayer"; a picked range stays, and the picker's last day
    // moves on.
    void homeRangeFollowsTheCalendar()
    {
        auto repository = std::make_shared<test::HistoryRepository>();
        repository->answer = {{record(QDateTime(QDate(2026, 12, 15), QTime(9, 0)), 30)}, std::nullopt};
        auto clock = std::make_shared<test::ManualClock>(QDateTime(QDate(2026, 12, 15), QTime(18, 0)));
        AttendanceHomeController::Deps deps;
        deps.history = std::make_shared<AttendanceHistoryBloc>(std::make_shared<AttendanceUseCases>(repository));
        deps.userId = QStringLiteral("101");
        deps.clock = clock;
        AttendanceHomeController home(std::move(deps));
        const auto label = [&home] { return home.rows()->days().value("2026-12-15").toMap().value("label").toString(); };
        // The range of the last question, once it has its answer.
        const auto lastAsked = [&]() -> HistoryRange {
            if (!QTest::qWaitFor([&] { return home.kind() == AttendanceHomeController::Loaded; }) || repository->asked.isEmpty())
                return {};
            return {repository->asked.last().first.date(), repository->asked.last().second.date()};
        };

        home.start();
        QCOMPARE(lastAsked().end, QDate(2026, 12, 15));
        QCOMPARE(label(), QStringLiteral("Hoy"));
        QCOMPARE(clock->wake(), QDateTime(QDate(2026, 12, 16), QTime(0, 0)));
        clock->setNow(QDateTime(QDate(2026, 12, 16), QTime(0, 0)));
        QCOMPARE(lastAsked().start, QDate(2026, 12, 10));
        QCOMPARE(lastAsked().end, QDate(2026, 12, 16));
        QCOMPARE(home.rangeLabel(), QStringLiteral("Última semana"));
        QCOMPARE(home.latestDate(), QStringLiteral("2026-12-16"));
        QCOMPARE(label(), QStringLiteral("Ayer"));

        QVERIFY(home.pickRange(QStringLiteral("2026-12-01"), QStringLiteral("2026-12-16")));
        const qsizetype asked = repository->asked.size();
        clock->setNow(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
        QCOMPARE(repository->asked.size(), asked); // a picked range is not asked again
        QCOMPARE(label(), QStringLiteral("Martes 15 dic"));
        QVERIFY(home.pickRange(QStringLiteral("2026-12-17"), QStringLiteral("2026-12-17"))); // today, not tomorrow
        QVERIFY(!home.pickRange(QStringLiteral("2026-12-18"), QStringLiteral("2026-12-18")));
        QCOMPARE(home.rangeStart(), QStringLiteral("2026-12-17"));
        home.reload();
        QCOMPARE(lastAsked().start, QDate(2026, 12, 17)); // the picked range is kept
    }

    // Totals count closed records only, never open, voided or refused ones; days keep the order received.
    void grouping()
    {
        const QDate d1(2026, 12, 15), d2(2026, 12, 14);
        const QList<AttendanceRecord> records{
            record(QDateTime(d1, QTime(16, 0)), std::nullopt),          // open
            record(QDateTime(d1, QTime(13, 0)), 45),
            record(QDateTime(d1, QTime(8, 0)), 90),
            record(QDateTime(d2, QTime(9, 0)), 120, true),               // voided
            record(QDateTime(d2, QTime(7, 0)), std::nullopt),
            refused(record(QDateTime(d2, QTime(6, 0)), 30))};
        QList<HistoryRow> rows = groupByDay(records);
        QCOMPARE(rows.size(), 8);
        QVERIFY(rows[0].header);
        QCOMPARE(rows[0].day, d1);
        QCOMPARE(durationText(rows[0].totalSeconds), QStringLiteral("2h 15m"));
        QCOMPARE(rows[1].record.checkInAt.time(), QTime(16, 0));
        QVERIFY(rows[4].header);
        QCOMPARE(rows[4].day, d2);
        QCOMPARE(rows[4].totalSeconds, 0); // no total shown
        QCOMPARE(rows[5].record.status, std::optional<QString>("voided"));

        // Days are the device's calendar days, not UTC ones: late and early local hours stay on
        // their local day in any zone.
        rows = groupByDay({record(QDateTime(d1, QTime(23, 30)), 20), record(QDateTime(d1, QTime(0, 30)), 10)});
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].day, d1);
        QCOMPARE(rows[0].totalSeconds, 30 * 60);
    }

    // A list of only the newest records of its range says so, and a day it may lack records of
    // shows no total; the days after that one are whole and keep theirs.
    void cutListShowsNoTotalItCannotVouchFor_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("newestDay");
        QTest::addColumn<QString>("cutDay");
        QTest::addColumn<QString>("note");
        QTest::newRow("the whole range") << false << "Total 45m" << "Total 1h 30m" << "";
        QTest::newRow("the newest only") << true << "Total 45m" << ""
                                         << "Se muestran solo los 3 registros más recientes de este rango; los días "
                                            "que pueden tener más no muestran total.";
    }
    void cutListShowsNoTotalItCannotVouchFor()
    {
        QFETCH(bool, cut);
        QFETCH(QString, newestDay);
        QFETCH(QString, cutDay);
        QFETCH(QString, note);
        const QDate d1(2026, 12, 15), d2(2026, 12, 14);
        const QList<AttendanceRecord> records{record(QDateTime(d1, QTime(13, 0)), 45), record(QDateTime(d2, QTime(13, 0)), 60),
                                              record(QDateTime(d2, QTime(8, 0)), 30)};
        HistoryListModel model;
        QSignalSpy days(&model, &HistoryListModel::daysChanged);
        model.setRecords(records, d1, cut ? std::optional<QDateTime>(records.last().checkInAt) : std::nullopt);
        const auto total = [&model](const QDate &d) {
            return model.days().value(d.toString(Qt::ISODate)).toMap().value("total").toString();
        };
        QCOMPARE(total(d1), newestDay);
        QCOMPARE(total(d2), cutDay);
        QCOMPARE(model.cutNote(), note);
        QCOMPARE(days.count(), 1);
    }

    // A reload with a record delivered and a new one on top changes the list row by row: the
    // delivered record's row stays where a view (and a screen reader) had it.
    void reloadChangesRowsInPlace()
    {
        HistoryListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QDate day(2026, 12, 15);
        AttendanceRecord a = record(QDateTime(day, QTime(9, 0)), 30);
        AttendanceRecord b = record(QDateTime(day, QTime(7, 0)), 60);
        a.id = QStringLiteral("a");
        b.id = QStringLiteral("b");
        b.isSynced = false;
        model.setRecords({a, b}, day);
        const QPersistentModelIndex kept(model.index(1));
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        AttendanceRecord c = record(QDateTime(day, QTime(11, 0)), std::nullopt);
        c.id = QStringLiteral("c");
        b.isSynced = true;
        model.setRecords({c, a, b}, day);

        QCOMPARE(reset.count(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(kept.row(), 2);
        QCOMPARE(model.data(kept, HistoryListModel::RecordIdRole).toString(), QStringLiteral("b"));
        QVERIFY(model.data(kept, HistoryListModel::SyncedRole).toBool());
    }

    // The check-in screen's "Desde" is the local clock time of the check-in.
    void sinceIsLocalTime()
    {
        const QDateTime evening(QDate(2026, 12, 15), QTime(20, 30));
        QCOMPARE(sinceText(evening), QStringLiteral("Desde 20:30"));
        QCOMPARE(sinceText(evening.toUTC()), QStringLiteral("Desde 20:30"));
    }

    // A record without a check-out is "en curso" only while it can still be closed: not when it
    // was voided or its check-in was refused.
    void openRecords_data()
    {
        QTest::addColumn<bool>("voided");
        QTest::addColumn<bool>("refusedCheckIn");
        QTest::addColumn<bool>("open");
        QTest::newRow("open") << false << false << true;
        QTest::newRow("voided") << true << false << false;
        QTest::newRow("refused") << false << true << false;
    }
    void openRecords()
    {
        QFETCH(bool, voided);
        QFETCH(bool, refusedCheckIn);
        QFETCH(bool, open);
        AttendanceRecord r = record(QDateTime(QDate(2026, 12, 15), QTime(9, 0)), std::nullopt, voided);
        if (refusedCheckIn)
            r = refused(r);
        HistoryListModel model;
        model.setRecords({r}, QDate(2026, 12, 15));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0), HistoryListModel::OpenRole).toBool(), open);
    }
};

QTEST_GUILESS_MAIN(TstHistoryRows)
#include "tst_history_rows.moc"
