/*
 * Presents the team bloc to QML and turns what the screen asks for into the bloc's events. Results
 * come back only as state changes, which updateRows turns into rows for the three list models. The
 * message is read from the bloc's state on demand, so the changed signal tells QML to read it
 * again.
 */
#include "features/team/presentation/team_controller.h"

#include <QCoreApplication>

namespace brindle {

TeamController::TeamController(std::shared_ptr<TeamBloc> team, Notify notify, QObject *parent)
    : ScreenController(parent), m_team(std::move(team)), m_notify(std::move(notify)),
      m_users(new TeamUserListModel(this)), m_crews(new CrewListModel(this)), m_candidates(new CandidateListModel(this))
{
    // The bloc may already hold loaded lists, and no signal would come for them.
    updateRows();
    connect(m_team.get(), &BlocBase::stateChanged, this, [this] {
        updateRows();
        // While hidden, the page keeps its rows current but raises neither a red bar nor the
        // changed signal.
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
    QList<TeamUserRow> users;
    QList<CrewRow> crews;
    QList<CandidateRow> candidates;
    // Any state but TeamLoaded leaves the three lists empty, so the models are cleared as well.
    if (const TeamLoaded *state = loaded()) {
        for (const AppUser &u : state->users) {
            // An inactive user "ana" with username "ana1" gets the initial "A" and the subtitle
            // "@ana1 · Inactivo". Both texts go into one arg call, so a "%2" inside a username is
            // not replaced.
            users << TeamUserRow{u.id, u.displayName, u.username, u.active, u.isSupervisor,
                                 u.displayName.isEmpty() ? QStringLiteral("?") : u.displayName.left(1).toUpper(),
                                 QCoreApplication::translate("TeamController", "@%1 · %2")
                                     .arg(u.username, u.active ? QCoreApplication::translate("TeamController", "Activo")
                                                               : QCoreApplication::translate("TeamController", "Inactivo"))};
            // Of the in-app seed users only u11 and u13 pass: u10 is active but no supervisor, and
            // u12 is neither.
            if (u.isSupervisor && u.active)
                candidates << CandidateRow{u.id, u.displayName, u.username};
        }
        for (const Crew &c : state->crews)
            crews << CrewRow{c.id, c.name, c.supervisorIds,
                             QCoreApplication::translate("TeamController", "Supervisores: %1")
                                 .arg(c.supervisorNames.isEmpty() ? QCoreApplication::translate("TeamController", "Sin supervisores")
                                                                  : c.supervisorNames.join(QStringLiteral(", ")))};
    }
    m_users->setUsers(std::move(users));
    m_crews->setCrews(std::move(crews));
    m_candidates->setCandidates(std::move(candidates));
}

void TeamController::reload()
{
    m_team->add(TeamLoadRequested{});
}

bool TeamController::createUser(const QString &name, const QString &username, bool isSupervisor)
{
    // Trimmed first, so a field of blanks counts as empty. An empty field is turned down without a
    // notice, unlike a problem found by userProblem.
    const QString n = name.trimmed(), u = username.trimmed();
    if (n.isEmpty() || u.isEmpty())
        return false;
    if (!acceptable(TeamUseCases::userProblem(n, u)))
        return false;
    // True means only that the event was added; whether the user was created shows in a later
    // state.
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
    // With no notifier the problem goes untold, but it still blocks the event.
    if (m_notify)
        m_notify(Notice::outcome(problem, true));
    return false;
}

void TeamController::setActive(const QString &userId, bool active)
{
    // No row changes here; the new value shows once a later state has passed through updateRows.
    m_team->add(TeamUserActiveToggled{userId, active});
}

void TeamController::assignSupervisors(const QString &crewId, const QStringList &supervisorIds)
{
    // The ids are the crew's complete new list; the in-app datasource puts them in place of the
    // old ones.
    m_team->add(TeamSupervisorsAssigned{crewId, supervisorIds});
}

QVariant TeamUserListModel::data(const QModelIndex &index, int role) const
{
    const TeamUserRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case UserIdRole:
        return row->userId;
    case DisplayNameRole:
        return row->displayName;
    case UsernameRole:
        return row->username;
    case ActiveRole:
        return row->active;
    case IsSupervisorRole:
        return row->isSupervisor;
    case InitialRole:
        return row->initial;
    case SubtitleRole:
        return row->subtitle;
    default:
        return {};
    }
}

QHash<int, QByteArray> TeamUserListModel::roleNames() const
{
    // QML delegates find the roles by these names, so a rename here breaks their bindings without
    // any C++ compile error.
    return {
        {UserIdRole, "userId"},
        {DisplayNameRole, "displayName"},
        {UsernameRole, "username"},
        {ActiveRole, "active"},
        {IsSupervisorRole, "isSupervisor"},
        {InitialRole, "initial"},
        {SubtitleRole, "subtitle"},
    };
}

QVariant CrewListModel::data(const QModelIndex &index, int role) const
{
    const CrewRow *row = rowAt(index);
    if (!row)
        return {};
    // Role numbers start again in each model: Qt::UserRole + 1 is the crew id here but the user id
    // in the other two.
    switch (role) {
    case CrewIdRole:
        return row->crewId;
    case NameRole:
        return row->name;
    case SupervisorIdsRole:
        return QVariant(row->supervisorIds);
    case SupervisorsLineRole:
        return row->supervisorsLine;
    default:
        return {};
    }
}

QHash<int, QByteArray> CrewListModel::roleNames() const
{
    return {
        {CrewIdRole, "crewId"},
        {NameRole, "name"},
        {SupervisorIdsRole, "supervisorIds"},
        {SupervisorsLineRole, "supervisorsLine"},
    };
}

QVariant CandidateListModel::data(const QModelIndex &index, int role) const
{
    const CandidateRow *row = rowAt(index);
    if (!row)
        return {};
    // The rows carry no active or supervisor flag, since updateRows has already left out the users
    // who lack either.
    switch (role) {
    case UserIdRole:
        return row->userId;
    case DisplayNameRole:
        return row->displayName;
    case UsernameRole:
        return row->username;
    default:
        return {};
    }
}

QHash<int, QByteArray> CandidateListModel::roleNames() const
{
    return {
        {UserIdRole, "userId"},
        {DisplayNameRole, "displayName"},
        {UsernameRole, "username"},
    };
}

} // namespace brindle
