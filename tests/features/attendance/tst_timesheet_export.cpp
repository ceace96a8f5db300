/*
 * Tests how attendance records become a timesheet file, PDF or CSV, mostly by driving the home
 * controller the way a screen would. A fixed list of six records goes through a fake repository
 * into the controller, which picks a range, loads it and exports it; the notices, the path and the
 * totals per day come back together for the tests to compare. The written files are read back with
 * pdftotext and a Python script, so the checks do not rely on the code that wrote them. Range
 * text, file names and the escaping of formulas are tested on their functions directly, without a
 * controller.
 */
#include "features/attendance/presentation/attendance_home_controller.h"
#include "features/attendance/presentation/timesheet_export.h"
#include "support/fakes.h"
#include "support/history_repository.h"

#include <QtTest>

#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>


using namespace brindle;

namespace {

// Without `minutes` the record has no check-out and so stays open; otherwise the check-out is
// counted from the check-in, so 135 minutes from 13:00 gives 15:15. Records start out synced, and
// tests change the fields they need afterwards.
AttendanceRecord record(QString id, QDate day, QTime in, std::optional<int> minutes, QString point)
{
    AttendanceRecord r;
    r.id = std::move(id);
    r.siteId = QStringLiteral("s1");
    r.checkInPointId = std::move(point);
    r.checkInAt = QDateTime(day, in);
    if (minutes)
        r.checkOutAt = r.checkInAt.addSecs(*minutes * 60);
    r.isSynced = true;
    return r;
}

// Newest first, as the history answers: two days, with a pending, a refused, a voided and an open record.
QList<AttendanceRecord> week()
{
    // Totals to expect: Tuesday has 135 + 270 minutes, 6h 45m, as the open record adds nothing.
    // Monday has just the 180 minutes of r6, 3h 0m, since the voided 125 and the refused 60 do not
    // count. The range is therefore 9h 45m.
    const QDate tue(2027, 1, 5), mon(2027, 1, 4);
    AttendanceRecord pending = record("r2", tue, QTime(13, 0), 135, "p2");
    pending.isSynced = false;
    pending.method = CheckInMethod::Qr;
    AttendanceRecord refused = record("r4", mon, QTime(9, 0), 60, "p1");
    // Unsynced as well as refused, so the expected state "Rechazado" also shows that a refusal is
    // not listed as "Pendiente".
    refused.isSynced = false;
    refused.refusal = QStringLiteral("Fuera del área");
    AttendanceRecord voided = record("r5", mon, QTime(11, 0), 125, "p1");
    voided.status = QStringLiteral("voided");
    return {record("r3", tue, QTime(16, 0), std::nullopt, "p1"), pending, record("r1", tue, QTime(8, 0), 270, "p1"),
            record("r6", mon, QTime(14, 0), 180, "p2"), voided, refused};
}

struct Run {
    // The folder joined with the name as it was asked for. An extension added by the export is not
    // in it, and it stays empty if the range never loaded.
    QString path;
    QList<Notice> notices;
    QVariantMap days; // what the screen shows per day
};

// The home controller over `history`, exporting to `folder`.
// With `closeScreen`, the screen goes away while the tenant's logo is still on its way.
Run exportWith(const AttendanceHistory &history, const QString &folder, const QString &name, const QString &format,
               bool closeScreen = false)
{
    auto repository = std::make_shared<test::HistoryRepository>();
    repository->answer = history;
    Run run;
    AttendanceHomeController::Deps deps;
    deps.history = std::make_shared<AttendanceHistoryBloc>(std::make_shared<AttendanceUseCases>(repository));
    deps.userId = QStringLiteral("101");
    deps.displayName = QStringLiteral("José Núñez");
    // "Today" is the last day of the range picked below. The controller turns down a range that
    // ends after today, so an earlier clock would stop the helper at pickRange().
    deps.clock = std::make_shared<test::ManualClock>(QDateTime(QDate(2027, 1, 7), QTime(18, 0)));
    // Writes into the local `run` by reference, so the outcome has to arrive before this function
    // returns. That is why both branches below wait after starting the export.
    deps.notify = [&run](const Notice &n) { run.notices.append(n); };
    // `closeScreen` lives in the lambda object and not in the coroutine's frame, so it is read
    // before the first suspension and not after it.
    deps.timesheet.letterhead = [closeScreen]() -> QCoro::Task<TimesheetLetterhead> {
        if (closeScreen)
            co_await QCoro::sleepFor(std::chrono::milliseconds(100));
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        co_return TimesheetLetterhead{QStringLiteral("Constructora Peña"), logo};
    };
    // Answers just for a list holding "s1" once. The six records share that site, so asking with
    // repeated ids would give no names and the row checks would fail. The comma, quotes and
    // accents in the names exercise CSV quoting and text encoding.
    deps.timesheet.pointNames = [](QStringList sites) -> QCoro::Task<QHash<QString, QString>> {
        if (sites != QStringList{QStringLiteral("s1")})
            co_return {};
        co_return QHash<QString, QString>{{"p1", "Acceso principal, \"norte\""}, {"p2", "Almacén Ñandú"}};
    };
    // Held by pointer so that the controller can be destroyed in the middle of an export.
    auto home = std::make_unique<AttendanceHomeController>(std::move(deps));
    home->start();
    if (!home->pickRange(QStringLiteral("2027-01-01"), QStringLiteral("2027-01-07"))
        || !QTest::qWaitFor([&] { return home->kind() == AttendanceHomeController::Loaded; }))
        return run;
    // Copied before the export starts, because with `closeScreen` the controller is gone by the
    // end.
    run.days = home->rows()->days();
    home->exportTo(QUrl::fromLocalFile(folder), name, format);
    if (closeScreen) {
        // The letterhead is still in its 100 ms sleep here, so the rest of the export has to run
        // without the controller. With no isExporting() left to ask, the notice is the sign that
        // it has ended.
        home.reset();
        QTest::qWaitFor([&] { return !run.notices.isEmpty(); }, 20000);
    } else if (home->isExporting()) {
        // Reached only if the export is still running once exportTo() returns; one that has
        // already ended needs no wait.
        QTest::qWaitFor([&] { return !home->isExporting(); }, 20000);
    }
    run.path = QDir(folder).filePath(name);
    return run;
}

// Runs a program to its end and returns what it printed. A timeout, a failed start or a non-zero
// exit code returns "failed: " and the error output instead, so the caller's comparison fails with
// the reason in its text.
QString output(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// An unknown day and a day without a total both give an empty string, so a test that expects no
// total should also check a day that has one.
QString dayTotal(const QVariantMap &days, const char *day)
{
    return days.value(QLatin1String(day)).toMap().value("total").toString();
}

} // namespace

// Needs pdftotext and python3 on the path, and a local zone at UTC-6 in January for the CSV
// instants.
class TimesheetExportTest : public QObject {
    Q_OBJECT
private slots:
    void rangeText_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("expected");
        // The year is written once, at the end, when both dates share it; a range over New Year
        // carries it on both sides.
        QTest::newRow("one year") << QDate(2027, 1, 4) << QDate(2027, 1, 10) << "4 ene – 10 ene 2027";
        QTest::newRow("across New Year") << QDate(2026, 12, 28) << QDate(2027, 1, 3) << "28 dic 2026 – 3 ene 2027";
    }
    void rangeText()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, expected);
        Timesheet sheet;
        sheet.range = HistoryRange{start, end};
        QCOMPARE(sheet.rangeText(), expected);
    }

    // The screen closed while the export ran: the file is still written whole and its outcome told.
    void closedScreenStillExports()
    {
        QTemporaryDir folder;
        const Run run = exportWith(AttendanceHistory{}, folder.path(), QStringLiteral("hoja.pdf"), QStringLiteral("pdf"), true);
        QCOMPARE(run.notices.size(), 1);
        QCOMPARE(run.notices.first().text, QStringLiteral("Exportado: hoja.pdf"));
        QVERIFY(QFileInfo(run.path).size() > 0);
    }

    // A site or point name a spreadsheet would run as a formula is written as text.
    void csvKeepsFormulasAsText()
    {
        const QDate day(2027, 1, 5);
        const Timesheet sheet = buildTimesheet({record("r1", day, QTime(8, 0), 60, "p1")}, std::nullopt, HistoryRange{day, day},
                                               QStringLiteral("Ana"), {{"s1", "=HYPERLINK(\"http://x\")"}}, {{"p1", "-1+1"}});
        const QByteArray csv = timesheetCsv(sheet);
        // A leading apostrophe makes the cell text. This name also contains quotes, so the field
        // is quoted and its inner quotes are doubled; "-1+1" below needs the apostrophe alone.
        QVERIFY2(csv.contains("\"'=HYPERLINK(\"\"http://x\"\")\""), csv.constData());
        QVERIFY2(csv.contains(",'-1+1,"), csv.constData());
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("worker");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Ana Trabajadora" << "asistencia-ana-trabajadora-2027-01-01_2027-01-07.pdf";
        // Accents are dropped and a run of separators becomes one hyphen, so the two spaces leave
        // a single one. A name with no letters, as in the next row, disappears together with its
        // hyphen.
        QTest::newRow("accents") << "José  Núñez-Peña" << "asistencia-jose-nunez-pena-2027-01-01_2027-01-07.pdf";
        QTest::newRow("no letters") << " / " << "asistencia-2027-01-01_2027-01-07.pdf";
    }
    void fileName()
    {
        QFETCH(QString, worker);
        QFETCH(QString, expected);
        QCOMPARE(timesheetFileName(worker, {QDate(2027, 1, 1), QDate(2027, 1, 7)}, TimesheetFormat::Pdf), expected);
    }

    // The PDF holds every record's line, with its state as the list says it, and the totals the
    // screen shows; a day the list cannot vouch for has none, and the range has none either.
    void pdfHoldsTheRowsAndTotals_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::newRow("whole range") << false;
        QTest::newRow("newest records only") << true;
    }
    void pdfHoldsTheRowsAndTotals()
    {
        QFETCH(bool, cut);
        QTemporaryDir dir;
        // The cut set below falls on Monday, so Monday and the range lose their totals while
        // Tuesday, which is newer, keeps its 6h 45m.
        AttendanceHistory history{week(), std::nullopt};
        if (cut)
            history.cutAt = QDateTime(QDate(2027, 1, 4), QTime(14, 0));
        const Run run = exportWith(history, dir.path(), "hoja.pdf", "pdf");
        QCOMPARE(run.notices.size(), 1);
        QCOMPARE(run.notices.first().text, QStringLiteral("Exportado: hoja.pdf"));
        QCOMPARE(run.notices.first().kind, Notice::Kind::Success);
        // -layout keeps the cells of a table row side by side, which the patterns below rely on,
        // and the final "-" sends the text to standard output.
        const QString text = output("pdftotext", {"-layout", run.path, "-"});
        for (const char *needle : {"Constructora Peña", "José Núñez", "Martes 5 ene 2027", "Lunes 4 ene 2027"})
            QVERIFY2(text.contains(QString::fromUtf8(needle)), needle);
        // one line per record, its cells in order
        const QStringList rows{
            R"(Acceso principal, "norte"\s+16:00\s+en curso\s+GPS\s+Sincronizado)",
            R"(Almacén Ñandú\s+13:00\s+15:15\s+2h 15m\s+QR\s+Pendiente)",
            R"(Acceso principal, "norte"\s+08:00\s+12:30\s+4h 30m\s+GPS\s+Sincronizado)",
            R"(Almacén Ñandú\s+14:00\s+17:00\s+3h 0m\s+GPS\s+Sincronizado)",
            R"(Acceso principal, "norte"\s+11:00\s+13:05\s+2h 5m\s+GPS\s+Anulado, Sincronizado)",
            R"(Acceso principal, "norte"\s+09:00\s+10:00\s+1h 0m\s+GPS\s+Rechazado)",
        };
        for (const QString &row : rows)
            QVERIFY2(QRegularExpression(row).match(text).hasMatch(), qPrintable(row + "\n" + text));
        // the screen's totals: refused and voided records count for nothing
        QCOMPARE(dayTotal(run.days, "2027-01-05"), QStringLiteral("Total 6h 45m"));
        QVERIFY(text.contains(dayTotal(run.days, "2027-01-05")));
        QCOMPARE(dayTotal(run.days, "2027-01-04").isEmpty(), cut);
        // The word "Total" has to be part of the search: the line of r6 reads "3h 0m" too, and
        // stays in the PDF when the list is cut.
        QCOMPARE(text.contains(QStringLiteral("Total 3h 0m")), !cut);
        QCOMPARE(QRegularExpression(R"(Total del rango\s+9h 45m)").match(text).hasMatch(), !cut);
        QCOMPARE(text.contains(QStringLiteral("solo los 6 registros más recientes")), cut);
    }

    // A spreadsheet reads back the same records: quoted fields, CRLF, a BOM, instants with their offset.
    void csvReadsBack()
    {
        QTemporaryDir dir;
        // The name is given without an extension; the notice and the file read below show that the
        // export adds ".csv".
        const Run run = exportWith({week(), std::nullopt}, dir.path(), "hoja", "csv");
        QCOMPARE(run.notices.size(), 1);
        QCOMPARE(run.notices.first().text, QStringLiteral("Exportado: hoja.csv"));
        // If the script fails, its output is not JSON and the object is empty, so the "bom" check
        // fails first.
        const QJsonObject read =
            QJsonDocument::fromJson(output("python3", {READ_CSV_SCRIPT, run.path + ".csv"}).toUtf8()).object();
        QVERIFY(read.value("bom").toBool());
        QVERIFY(read.value("crlf").toBool());
        QStringList rows;
        // Joining the cells with a bar, which none of them contains, lets a whole row be compared
        // as one string. The second cell is empty because the controller is given no site names
        // here.
        for (const QJsonValue &row : read.value("rows").toArray())
            rows.append(row.toVariant().toStringList().join(QLatin1Char('|')));
        // the test's zone is six hours behind UTC
        const QStringList expected{
            "Fecha|Sede|Punto|Entrada|Salida|Duración|Método|Estado",
            R"(2027-01-05||Acceso principal, "norte"|2027-01-05T16:00:00-06:00||en curso|GPS|Sincronizado)",
            "2027-01-05||Almacén Ñandú|2027-01-05T13:00:00-06:00|2027-01-05T15:15:00-06:00|2h 15m|QR|Pendiente",
            R"(2027-01-05||Acceso principal, "norte"|2027-01-05T08:00:00-06:00|2027-01-05T12:30:00-06:00|4h 30m|GPS|Sincronizado)",
            "2027-01-04||Almacén Ñandú|2027-01-04T14:00:00-06:00|2027-01-04T17:00:00-06:00|3h 0m|GPS|Sincronizado",
            R"(2027-01-04||Acceso principal, "norte"|2027-01-04T11:00:00-06:00|2027-01-04T13:05:00-06:00|2h 5m|GPS|Anulado, Sincronizado)",
            R"(2027-01-04||Acceso principal, "norte"|2027-01-04T09:00:00-06:00|2027-01-04T10:00:00-06:00|1h 0m|GPS|Rechazado)",
        };
        QCOMPARE(rows, expected);
    }

    // A folder that cannot be written says so in red and leaves nothing behind.
    void unwritableFolderSaysSo()
    {
        QTemporaryDir dir;
        // A plain file stands where the folder should be. Nothing can be created beneath it,
        // whatever rights the user running the test has, which read-only permissions would not
        // ensure.
        QFile notAFolder(dir.filePath("archivo"));
        QVERIFY(notAFolder.open(QIODevice::WriteOnly));
        notAFolder.close();
        const Run run = exportWith({week(), std::nullopt}, notAFolder.fileName(), "hoja.pdf", "pdf");
        QCOMPARE(run.notices.size(), 1);
        QCOMPARE(run.notices.first().kind, Notice::Kind::Error);
        QVERIFY2(run.notices.first().text.startsWith(QStringLiteral("No se pudo guardar el archivo en ")),
                 qPrintable(run.notices.first().text));
        // The plain file is still the sole entry, so the failed export left no partial or
        // temporary file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"archivo"});
    }
};

// Unlike the guiless main, this one starts a GUI application when Qt Gui is linked, which Qt needs
// for working with fonts.
QTEST_MAIN(TimesheetExportTest)
#include "tst_timesheet_export.moc"
