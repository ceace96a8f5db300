#include <QCoreApplication>
#include "features/team/presentation/team_controller.h"

namespace brindle {

TeamController::TeamController(std::shared_ptr<TeamBloc> team, Notify notify, QObject *parent)
    : ScreenController(parent), m_team(std::move(team)), m_notify(std::move(notify)),
      m_users(new RowListModel({"userId", "displayName", "username", "active", "isSupervisor", "initial", "subtitle"}, this)),
      m_crews(new RowListModel({"crewId", "name", "supervisorIds", "supervisorsLine"}, this)),
      m_candidates(new RowListModel({"userId", "displayName", "username"}, this))
{
    updateRows();
    connect(m_team.get(), &BlocBase::stateChanged, this, [this] {
        updateRows();
        if (!isShown())
            return;
        if (const auto *error = std::get_if<TeamError>(&m_team->state()); error && m_notify)
            m_notify(Notice::outcome(error->message, true));
        Q_EMIT changed();
    });
}

QString TeamController::message() const
{
    const auto *error = std::get_if<TeamError>(&m_team->state());
    return error ? error->message : QString();
}

void TeamController::updateRows()
{
    QList<QVariantMap> users, crews, candidates;
    if (const TeamLoaded *state = loaded()) {
        for (const AppUser &u : state->users) {
            users << QVariantMap{{QStringLiteral("userId"), u.id},
                                 {QStringLiteral("displayName"), u.displayName},
                                 {QStringLiteral("username"), u.username},
                                 {QStringLiteral("active"), u.active},
                                 {QStringLiteral("isSupervisor"), u.isSupervisor},
                                 {QStringLiteral("initial"), u.displayName.isEmpty() ? QStringLiteral("?") : u.displayName.left(1).toUpper()},
                                 {QStringLiteral("subtitle"), QCoreApplication::translate("TeamController", "@%1 · %2").arg(u.username, u.active ? QCoreApplication::translate("TeamController", "Activo") : QCoreApplication::translate("TeamController", "Inactivo"))}};
            if (u.isSupervisor && u.active)
                candidates << QVariantMap{{QStringLiteral("userId"), u.id},
                                          {QStringLiteral("displayName"), u.displayName},
                                          {QStringLiteral("username"), u.username}};
        }
        for (const Crew &c : state->crews)
            crews << QVariantMap{{QStringLiteral("crewId"), c.id},
                                 {QStringLiteral("name"), c.name},
                                 {QStringLiteral("supervisorIds"), c.supervisorIds},
                                 {QStringLiteral("supervisorsLine"),
                                  QCoreApplication::translate("TeamController", "Supervisores: %1")
                                      .arg(c.supervisorNames.isEmpty() ? QCoreApplication::translate("TeamController", "Sin supervisores")
                                                                       : c.supervisorNames.join(QStringLiteral(", ")))}};
    }
    m_users->setRows(std::move(users));
    m_crews->setRows(std::move(crews));
    m_candidates->setRows(std::move(candidates));
}

void TeamController::reload()
{
    m_team->add(TeamLoadRequested{});
}

bool TeamController::createUser(const QString &name, const QString &username, bool isSupervisor)
{
    const QString n = name.trimmed(), u = username.trimmed();
    if (n.isEmpty() || u.isEmpty())
        return false;
    if (!acceptable(TeamUseCases::userProblem(n, u)))
        return false;
    m_team->add(TeamUserCreated{n, u, isSupervisor});
    return true;
}

bool TeamController::createCrew(const QString &name)
{
    const QString n = name.trimmed();
    if (n.isEmpty() || !acceptable(TeamUseCases::crewProblem(n)))
        return false;
    m_team->add(TeamCrewCreated{n});
    return true;
}

bool TeamController::acceptable(const QString &problem) const
{
    if (problem.isEmpty())
        return true;
    if (m_notify)
        m_notify(Notice::outcome(problem, true));
    return false;
}

void TeamController::setActive(const QString &userId, bool active)
{
    m_team->add(TeamUserActiveToggled{userId, active});
}

void TeamController::assignSupervisors(const QString &crewId, const QStringList &supervisorIds)
{
    m_team->add(TeamSupervisorsAssigned{crewId, supervisorIds});
}

} // namespace brindle
