#include "features/team/presentation/team_controller.h"

namespace brindle {

TeamController::TeamController(std::shared_ptr<TeamBloc> team, Notify notify, QObject *parent)
    : ScreenController(parent), m_team(std::move(team)), m_notify(std::move(notify))
{
    connect(m_team.get(), &BlocBase::stateChanged, this, [this] {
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

QVariantList TeamController::users() const
{
    QVariantList out;
    if (const TeamLoaded *state = loaded())
        for (const AppUser &u : state->users)
            out << QVariantMap{{QStringLiteral("id"), u.id},
                               {QStringLiteral("displayName"), u.displayName},
                               {QStringLiteral("username"), u.username},
                               {QStringLiteral("active"), u.active},
                               {QStringLiteral("isSupervisor"), u.isSupervisor},
                               {QStringLiteral("initial"), u.displayName.isEmpty() ? QStringLiteral("?") : u.displayName.left(1).toUpper()},
                               {QStringLiteral("subtitle"), QStringLiteral("@%1 · %2").arg(u.username, u.active ? QStringLiteral("Activo") : QStringLiteral("Inactivo"))}};
    return out;
}

QVariantList TeamController::crews() const
{
    QVariantList out;
    if (const TeamLoaded *state = loaded())
        for (const Crew &c : state->crews)
            out << QVariantMap{{QStringLiteral("id"), c.id},
                               {QStringLiteral("name"), c.name},
                               {QStringLiteral("supervisorIds"), c.supervisorIds},
                               {QStringLiteral("supervisorsLine"),
                                QStringLiteral("Supervisores: ") + (c.supervisorNames.isEmpty() ? QStringLiteral("Sin supervisores")
                                                                                               : c.supervisorNames.join(QStringLiteral(", ")))}};
    return out;
}

QVariantList TeamController::candidates() const
{
    QVariantList out;
    if (const TeamLoaded *state = loaded())
        for (const AppUser &u : state->users)
            if (u.isSupervisor && u.active)
                out << QVariantMap{{QStringLiteral("id"), u.id},
                                   {QStringLiteral("displayName"), u.displayName},
                                   {QStringLiteral("username"), u.username}};
    return out;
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
    m_team->add(TeamUserCreated{n, u, isSupervisor});
    return true;
}

bool TeamController::createCrew(const QString &name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return false;
    m_team->add(TeamCrewCreated{n});
    return true;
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
