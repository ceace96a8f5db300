/*
 * Turns the dashboard bloc's state into what the screen binds to: list rows, counts per site, an
 * error text and notices. User actions go the other way, as events added to the bloc, and their
 * effect returns through stateChanged into onState. Rows and counts are rebuilt only for a loaded
 * state, so the previous ones stay during loading and after an error.
 */
#include "features/supervisor/presentation/supervisor_dashboard_controller.h"

#include "core/util/duration_text.h"

namespace brindle {

SupervisorDashboardController::SupervisorDashboardController(Deps deps, QObject *parent)
    : ScreenController(parent), m_deps(std::move(deps)), m_groups(new RowListModel({"recordId", "siteName", "userName", "detail"}, this))
{
    // With this as context object, the connection ends when the controller is destroyed, while the
    // shared bloc may live on.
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
    // Needs the permission and a callback too, since calling an empty std::function throws.
    return m_deps.canQrHost && m_deps.openQrHostSetup ? m_deps.openQrHostSetup() : nullptr;
}

QObject *SupervisorDashboardController::openTeam()
{
    return m_deps.canManageTeam && m_deps.openTeam ? m_deps.openTeam() : nullptr;
}

void SupervisorDashboardController::closeRecord(const QString &recordId)
{
    // Without the permission the request is dropped and the state stays as it is.
    if (m_deps.canClose)
        m_deps.dashboard->add(SupervisorCloseRequested{recordId});
}

void SupervisorDashboardController::onState(bool entered)
{
    const SupervisorDashboardState &state = m_deps.dashboard->state();
    if (const auto *loaded = std::get_if<SupervisorLoaded>(&state)) {
        // One clock reading for the whole list, so all rows measure their elapsed time to the same
        // moment.
        const QDateTime now = QDateTime::currentDateTime();
        // A group's rows follow one another, so each site is one section of the list.
        QList<QVariantMap> records;
        QVariantMap counts;
        for (const SiteGroup &group : loaded->bySite) {
            // A group North with 3 records gives the count 3 under "North" and three adjoining
            // rows with that siteName.
            counts.insert(group.siteName, int(group.records.size()));
            for (const ActiveAttendance &r : group.records)
                records << QVariantMap{{QStringLiteral("recordId"), r.id},
                                       {QStringLiteral("siteName"), group.siteName},
                                       {QStringLiteral("userName"), r.userName},
                                       {QStringLiteral("detail"), QStringLiteral("%1 · hace %2")
                                                                       .arg(r.checkInPointName,
                                                                            durationText(r.checkInAt.secsTo(now)))}};
        }
        // the counts first: headers made while the rows change read them
        m_siteCounts = counts;
        m_groups->setRows(std::move(records));
    }
    if (const auto *error = std::get_if<SupervisorError>(&state); error && entered && isShown() && m_deps.notify)
        m_deps.notify(Notice::outcome(error->message, true));
    Q_EMIT changed();
}

} // namespace brindle
