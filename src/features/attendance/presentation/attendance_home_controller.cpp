/*
 * Drives the attendance home screen: it keeps the date range, asks the history bloc for it and
 * passes the loaded records to the list model. Loads go through reload(), which first catches up
 * with the calendar, and their answers come back through onHistoryState(). Midnight, a delivery by
 * the sync engine, a finished sync and a new range lead to a reload. Sync and export run as
 * detached coroutines that may outlive the screen, so each holds a QPointer to the controller and
 * checks it after waiting.
 */
#include "features/attendance/presentation/attendance_home_controller.h"

#include "core/async/detached.h"
#include "core/async/thread_job.h"
#include "core/error/guard.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcHome, "brindle.attendance.home")

namespace brindle {

// deps.history has to be set; sites, connectivity, deliveries and clock may be missing.
AttendanceHomeController::AttendanceHomeController(Deps deps, QObject *parent)
    : ScreenController(parent), m_deps(std::move(deps))
{
    // Has to come before currentDay(), which reads the clock without a check.
    if (!m_deps.clock)
        m_deps.clock = std::make_shared<WallClock>();
    m_today = currentDay();
    m_range = defaultHistoryRange(m_today);
    connect(m_deps.clock.get(), &WallClock::reached, this, &AttendanceHomeController::onMidnight);
    // startOfDay() gives the day's first valid moment, which is not 00:00 where a clock change
    // skips midnight.
    m_deps.clock->wakeAt(m_today.addDays(1).startOfDay());
    connect(m_deps.history.get(), &BlocBase::stateChanged, this, &AttendanceHomeController::onHistoryState);
    if (m_deps.sites) {
        m_deps.sites->setParent(this);
        connect(m_deps.sites, &SitePointPicker::changed, this, &AttendanceHomeController::onSitesState);
    }
    if (m_deps.connectivity)
        connect(m_deps.connectivity.get(), &ConnectivityMonitor::changed, this, &AttendanceHomeController::changed);
    // A record the engine delivers in the background turns "Sincronizado" without a tap.
    m_engine = m_deps.deliveries;
    if (m_deps.deliveries) {
        // During syncNow() deliveries do not reload one by one, since the sync reloads once at its
        // end.
        connect(m_deps.deliveries, &SyncEngine::delivered, this, [this] {
            if (isShown() && !m_syncing)
                reload();
        });
        connect(m_deps.deliveries, &SyncEngine::progressChanged, this, &AttendanceHomeController::syncProgressChanged);
    }
    // The connections above tell only of later changes, so what is already there is read once by
    // hand.
    onSitesState();
    onHistoryState(); // a worker's week loaded at sign-in shows at once
}

AttendanceHomeController::Kind AttendanceHomeController::kind() const
{
    return kindAs<Kind>(m_deps.history->state());
}

QString AttendanceHomeController::errorMessage() const
{
    const auto *error = std::get_if<AttendanceHistoryError>(&m_deps.history->state());
    return error ? error->message : QString();
}

// m_engine is a QPointer and turns null when the engine is destroyed, which reads as no progress.
QString AttendanceHomeController::syncProgress() const
{
    return m_engine ? sendingText(m_engine->progress()) : QString();
}

bool AttendanceHomeController::isOnline() const
{
    return !m_deps.connectivity || hasConnection(m_deps.connectivity->currentKinds());
}

// A picked range stays as it is; only the default one is computed anew. The picker's bounds move
// either way: when 2024 turns into 2025, earliest() goes from January 1, 2022 to January 1, 2023.
void AttendanceHomeController::followCalendar()
{
    const QDate today = currentDay();
    if (today == m_today)
        return;
    m_today = today;
    if (m_isDefault)
        m_range = defaultHistoryRange(today);
    Q_EMIT changed();
}

void AttendanceHomeController::onMidnight()
{
    const QDate before = m_today;
    followCalendar();
    m_rows.setToday(m_today);
    // the last week on show has moved on: the screen shows the new one
    if (m_today != before && m_isDefault && isShown())
        reload();
    // A wake-up covers one midnight, so the next is set each time, also when the day turned out
    // not to have changed.
    m_deps.clock->wakeAt(m_today.addDays(1).startOfDay());
}

void AttendanceHomeController::reload()
{
    followCalendar();
    // Both end days count in full: the load runs from the start of the first to the end of the
    // last.
    m_deps.history->add(AttendanceHistoryLoadRequested{m_deps.userId, startOfDay(m_range.start), endOfDay(m_range.end)});
}

bool AttendanceHomeController::pickRange(const QString &startText, const QString &endText)
{
    const QDate start = QDate::fromString(startText, Qt::ISODate);
    const QDate end = QDate::fromString(endText, Qt::ISODate);
    // Comes before the check, so that the bounds are those of the current day even if the screen
    // was left open.
    followCalendar();
    // Text that is no ISO date gives an invalid QDate and is refused. Both bounds are allowed, and
    // so is a single day, where start equals end.
    if (!start.isValid() || !end.isValid() || start > end || start < earliest() || end > m_today)
        return false;
    m_range = HistoryRange{start, end};
    m_isDefault = false;
    Q_EMIT changed();
    reload();
    return true;
}

// Starts no load; onStart() does that with the range set here. The record is marked even when the
// day is out of bounds and the range stays.
void AttendanceHomeController::openOn(const QDate &day, const QString &recordId)
{
    m_marked = recordId;
    if (day.isValid() && day >= earliest() && day <= m_today) {
        m_range = HistoryRange{day, day};
        m_isDefault = false;
    }
    Q_EMIT changed();
}

void AttendanceHomeController::resetRange()
{
    // Set directly, not through followCalendar(), which returns early on an unchanged day and
    // would leave the picked range in place.
    m_today = currentDay();
    m_range = defaultHistoryRange(m_today);
    m_isDefault = true;
    Q_EMIT changed();
    reload();
}

void AttendanceHomeController::syncNow()
{
    if (m_syncing)
        return; // one sync at a time; the running one reloads when it ends
    runDetached(runSyncNow(), this, m_deps.errors);
}

QCoro::Task<> AttendanceHomeController::runSyncNow()
{
    QPointer<AttendanceHomeController> self(this);
    // Raised before the first wait, so that a second tap meanwhile finds it set and returns.
    m_syncing = true;
    Q_EMIT changed();
    if (m_deps.notify)
        m_deps.notify(Notice{QCoreApplication::translate("AttendanceHomeController", "Sincronizando..."), Notice::Kind::Info, 1000});
    // The copy keeps the callable alive during the wait, even if the controller and its m_deps are
    // destroyed.
    auto sync = m_deps.syncNow;
    std::optional<QString> problem;
    try {
        const Result<Unit> outcome = co_await guard(sync, Origin::Device);
        if (outcome.isFailure())
            problem = outcome.failureValue().message();
    } catch (const std::exception &e) {
        qCWarning(lcHome) << "sync now failed:" << e.what();
        problem = unexpectedErrorMessage();
    }
    // With the screen gone its members must not be touched; the sync then ends without a notice.
    if (!self)
        co_return;
    m_syncing = false;
    Q_EMIT changed();
    if (isShown())
        reload();
    if (problem && m_deps.notify)
        m_deps.notify(Notice::outcome(*problem, true));
}

void AttendanceHomeController::showRefusal(const QString &reason)
{
    if (m_deps.notify)
        m_deps.notify(Notice::outcome(reason, true));
}

static std::optional<TimesheetFormat> formatNamed(const QString &format)
{
    if (format == QStringLiteral("pdf"))
        return TimesheetFormat::Pdf;
    if (format == QStringLiteral("csv"))
        return TimesheetFormat::Csv;
    return std::nullopt;
}

QUrl AttendanceHomeController::exportFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QUrl::fromLocalFile(QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

QString AttendanceHomeController::exportFileName(const QString &format) const
{
    // An unknown format gets a PDF name here, while exportTo() ignores such a request.
    return timesheetFileName(m_deps.displayName, m_range, formatNamed(format).value_or(TimesheetFormat::Pdf));
}

void AttendanceHomeController::exportTo(const QUrl &folder, const QString &fileName, const QString &format)
{
    const std::optional<TimesheetFormat> kind = formatNamed(format);
    if (m_exporting || !kind)
        return;
    auto refuse = [this](const QString &text) {
        if (m_deps.notify)
            m_deps.notify(Notice::outcome(text, true));
    };
    // runExport() takes the loaded state with std::get, which would throw on any other one.
    if (!std::holds_alternative<AttendanceHistoryLoaded>(m_deps.history->state()))
        return refuse(QCoreApplication::translate("AttendanceHomeController", "Espera a que carguen los registros para exportarlos."));
    QString name = fileName.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return refuse(QCoreApplication::translate("AttendanceHomeController", "Escribe un nombre de archivo válido."));
    const QString suffix = *kind == TimesheetFormat::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".csv");
    // For a CSV, "marzo" becomes "marzo.csv", "marzo.CSV" stays, and "marzo.pdf" becomes
    // "marzo.pdf.csv".
    if (!name.endsWith(suffix, Qt::CaseInsensitive))
        name += suffix;
    if (!folder.isLocalFile())
        return refuse(QCoreApplication::translate("AttendanceHomeController", "Elige una carpeta de este equipo."));
    runDetached(runExport(QDir(folder.toLocalFile()).filePath(name), *kind), this, m_deps.errors);
}

QCoro::Task<> AttendanceHomeController::runExport(QString path, TimesheetFormat format)
{
    QPointer<AttendanceHomeController> self(this);
    // What the list shows now is what is written, whatever loads while the sheet is made; and
    // what the export needs is taken now, since the screen may close while it runs.
    const auto loaded = std::get<AttendanceHistoryLoaded>(m_deps.history->state());
    const HistoryRange range = m_range;
    const QString worker = m_deps.displayName;
    const QHash<QString, QString> sites = m_siteNames;
    const TimesheetSources sources = m_deps.timesheet;
    QThreadPool *pool = m_deps.exportPool ? m_deps.exportPool : QThreadPool::globalInstance();
    const Notify notify = m_deps.notify;
    m_exporting = true;
    Q_EMIT changed();
    std::optional<QString> problem;
    try {
        TimesheetLetterhead letterhead;
        if (sources.letterhead)
            letterhead = co_await sources.letterhead();
        QHash<QString, QString> points;
        // Asks for each site once, in the order of first appearance: records at sites A, B, A ask
        // for A and B. Without this source the names stay empty.
        if (sources.pointNames) {
            QStringList siteIds;
            for (const AttendanceRecord &r : loaded.records)
                if (!siteIds.contains(r.siteId))
                    siteIds.append(r.siteId);
            points = co_await sources.pointNames(siteIds);
        }
        Timesheet sheet = buildTimesheet(loaded.records, loaded.cutAt, range, worker, sites, points);
        sheet.letterhead = std::move(letterhead);
        // The job owns its sheet and path, so the pool's thread never reaches into the controller.
        // It answers none on success, else the message to show.
        ThreadJob<std::optional<QString>> write(pool, [sheet = std::move(sheet), format, path] {
            return writeTimesheet(sheet, format, path);
        });
        problem = co_await write;
    } catch (const std::exception &e) {
        qCWarning(lcHome) << "export failed:" << e.what();
        problem = unexpectedErrorMessage();
    }
    if (self) {
        self->m_exporting = false;
        Q_EMIT self->changed();
    }
    // the outcome of what the person asked for is told even when the screen has gone
    if (notify)
        notify(problem ? Notice::outcome(*problem, true)
                       : Notice::outcome(QCoreApplication::translate("AttendanceHomeController", "Exportado: %1").arg(QFileInfo(path).fileName()), false));
}

void AttendanceHomeController::onHistoryState()
{
    // Rows change only on a loaded state, so the previous list stays in the model during a reload
    // and after an error.
    if (const auto *loaded = std::get_if<AttendanceHistoryLoaded>(&m_deps.history->state()))
        m_rows.setRecords(loaded->records, currentDay(), loaded->cutAt);
    Q_EMIT changed();
}

void AttendanceHomeController::onSitesState()
{
    QHash<QString, QString> names;
    if (m_deps.sites)
        for (const Site &site : m_deps.sites->sites())
            names.insert(site.id, site.name);
    // Kept besides the model's copy because runExport() needs the names for the sheet.
    m_siteNames = names;
    m_rows.setSiteNames(std::move(names));
}

} // namespace brindle
