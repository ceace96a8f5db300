/*
 * Shows the supervisor's open records as list rows whose elapsed texts keep pace with a clock. A
 * loaded state supplies the groups, which are kept here so that rows can be rebuilt when time
 * passes without asking the bloc again. Each rebuild works out when the next text will change and,
 * while the screen shows, asks the clock to wake it then. User actions go the other way, as events
 * to the bloc or calls to the injected openers, subject to the session's permissions.
 */
#include <QCoreApplication>
#include "features/supervisor/presentation/supervisor_dashboard_controller.h"

#include "core/util/duration_text.h"

namespace brindle {

SupervisorDashboardController::SupervisorDashboardController(Deps deps, QObject *parent)
    : ScreenController(parent), m_deps(std::move(deps)), m_groups(new ActiveRecordListModel(this))
{
    // Must come before the connect below, which needs a clock to listen to.
    if (!m_deps.clock)
        m_deps.clock = std::make_shared<WallClock>();
    // Each wake runs showRows, which sets the following one, so the texts keep moving without a
    // repeating timer.
    connect(m_deps.clock.get(), &WallClock::reached, this, &SupervisorDashboardController::showRows);
    connect(m_deps.dashboard.get(), &BlocBase::stateChanged, this, [this] { onState(true); });
    onState(false); // an error from before the screen opened is shown in the body only
}

QString SupervisorDashboardController::message() const
{
    const auto *error = std::get_if<SupervisorError>(&m_deps.dashboard->state());
    return error ? error->message : QString();
}

void SupervisorDashboardController::reload()
{
    m_deps.dashboard->add(SupervisorLoadRequested{});
}

QObject *SupervisorDashboardController::openQrHostSetup()
{
    // Both the permission and an opener are needed; if either is missing the caller gets null.
    return m_deps.canQrHost && m_deps.openQrHostSetup ? m_deps.openQrHostSetup() : nullptr;
}

QObject *SupervisorDashboardController::openTeam()
{
    return m_deps.canManageTeam && m_deps.openTeam ? m_deps.openTeam() : nullptr;
}

void SupervisorDashboardController::closeRecord(const QString &recordId)
{
    // Without the permission the request is dropped with no message. With it, the row stays until
    // the bloc publishes a new loaded state.
    if (m_deps.canClose)
        m_deps.dashboard->add(SupervisorCloseRequested{recordId});
}

void SupervisorDashboardController::onState(bool entered)
{
    const SupervisorDashboardState &state = m_deps.dashboard->state();
    // Other states leave m_bySite and the rows as they were, so the last groups survive a reload
    // or an error.
    if (const auto *loaded = std::get_if<SupervisorLoaded>(&state)) {
        m_bySite = loaded->bySite;
        QVariantMap badges;
        for (const SiteGroup &group : m_bySite)
            badges.insert(group.siteName, activeBadge(group.records.size()));
        // the badges first: headers made while the rows change read them
        m_groups->setSiteBadges(badges);
        showRows();
    }
    // The notice needs a newly entered error, a visible screen and a notifier; the message
    // property carries the text in any case.
    if (const auto *error = std::get_if<SupervisorError>(&state); error && entered && isShown() && m_deps.notify)
        m_deps.notify(Notice::outcome(error->message, true));
    Q_EMIT changed();
}

void SupervisorDashboardController::showRows()
{
    // One reading of the clock serves all rows, so their texts and the next wake are measured from
    // the same moment.
    const QDateTime now = m_deps.clock->now();
    // A group's rows follow one another, so each site is one section of the list.
    QList<ActiveRecordRow> records;
    std::optional<QDateTime> next;
    for (const SiteGroup &group : m_bySite)
        for (const ActiveAttendance &r : group.records) {
            records << ActiveRecordRow{r.id, group.siteName, r.userName, activeDetail(r, now)};
            const QDateTime moves = nextMinuteSince(r.checkInAt, now);
            // Keeps the earliest change: if one text moves on at 10:06:20 and another at 10:05:45,
            // the wake is set for 10:05:45.
            next = next ? std::min(*next, moves) : moves;
        }
    // rows of the same records change in place: the list keeps its place and its focus
    m_groups->setRecords(std::move(records));
    // With no records next is empty and no wake is set. A hidden screen sets none either; onStart
    // calls showRows again to catch up.
    if (next && isShown())
        m_deps.clock->wakeAt(*next);
}

QString activeDetail(const ActiveAttendance &record, const QDateTime &now)
{
    // The count of seconds is positive for a check-in in the past and negative if its time lies
    // ahead of now.
    const QString ago = QCoreApplication::translate("SupervisorDashboard", "hace %1").arg(durationText(record.checkInAt.secsTo(now)));
    // a check-in without a point has nothing to put before the separator
    if (record.checkInPointName.trimmed().isEmpty())
        return ago;
    // Trimming serves the emptiness test alone; the name itself is shown as received.
    return record.checkInPointName + QStringLiteral(" · ") + ago;
}

QString activeBadge(qsizetype count)
{
    // There is no singular form: a count of 1 gives "1 activos".
    return QCoreApplication::translate("SupervisorDashboard", "%1 activos").arg(count);
}

QVariant ActiveRecordListModel::data(const QModelIndex &index, int role) const
{
    const ActiveRecordRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case RecordIdRole:
        return row->recordId;
    case SiteNameRole:
        return row->siteName;
    case UserNameRole:
        return row->userName;
    case DetailRole:
        return row->detail;
    default:
        return {};
    }
}

QHash<int, QByteArray> ActiveRecordListModel::roleNames() const
{
    return {
        {RecordIdRole, "recordId"},
        {SiteNameRole, "siteName"},
        {UserNameRole, "userName"},
        {DetailRole, "detail"},
    };
}

} // namespace brindle
