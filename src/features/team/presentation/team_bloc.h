/*
 * Defines what the team state machine accepts and reports: event structs that ask for a load or a
 * change, and state structs that describe the result, each group closed into a std::variant.
 * TeamController adds events to TeamBloc, observes its state changes and reads the current state
 * back with std::get_if. Events and states compare by value through their defaulted operators, and
 * each carries a literal kind and a text form. Only TeamLoaded holds users and crews, so leaving
 * that state also leaves the lists behind.
 */
#pragma once

#include "core/async/bloc.h"
#include "features/team/domain/team_use_cases.h"

namespace brindle {

struct TeamLoadRequested {
    static constexpr const char *kind = "loadRequested";
    QString toString() const { return QStringLiteral("TeamEvent.loadRequested()"); }
    bool operator==(const TeamLoadRequested &) const = default;
};
struct TeamUserCreated {
    static constexpr const char *kind = "userCreated";
    QString displayName;
    QString username;
    bool isSupervisor = false;
    QString toString() const
    {
        // The three-argument arg() fills all places in one pass, so a percent sign in user input
        // is not expanded again: displayName "%2" with username "ana" prints "displayName: %2,
        // username: ana".
        return QStringLiteral("TeamEvent.userCreated(displayName: %1, username: %2, isSupervisor: %3)")
            .arg(displayName, username, isSupervisor ? QStringLiteral("true") : QStringLiteral("false"));
    }
    bool operator==(const TeamUserCreated &) const = default;
};
struct TeamUserActiveToggled {
    static constexpr const char *kind = "userActiveToggled";
    QString userId;
    // The wanted value, not a request to flip: sending the same event twice asks for the same
    // result.
    bool active = false;
    QString toString() const
    {
        return QStringLiteral("TeamEvent.userActiveToggled(userId: %1, active: %2)")
            .arg(userId, active ? QStringLiteral("true") : QStringLiteral("false"));
    }
    bool operator==(const TeamUserActiveToggled &) const = default;
};
struct TeamCrewCreated {
    static constexpr const char *kind = "crewCreated";
    QString name;
    QString toString() const { return QStringLiteral("TeamEvent.crewCreated(name: %1)").arg(name); }
    bool operator==(const TeamCrewCreated &) const = default;
};
struct TeamSupervisorsAssigned {
    static constexpr const char *kind = "supervisorsAssigned";
    QString crewId;
    // Order counts in the defaulted comparison: the lists a, b and b, a make two different events.
    QStringList supervisorIds;
    QString toString() const
    {
        return QStringLiteral("TeamEvent.supervisorsAssigned(crewId: %1, supervisorIds: [%2])")
            .arg(crewId, supervisorIds.join(QStringLiteral(", ")));
    }
    bool operator==(const TeamSupervisorsAssigned &) const = default;
};
using TeamEvent = std::variant<TeamLoadRequested, TeamUserCreated, TeamUserActiveToggled, TeamCrewCreated, TeamSupervisorsAssigned>;

struct TeamInitial {
    static constexpr const char *kind = "initial";
    QString toString() const { return QStringLiteral("TeamState.initial()"); }
    bool operator==(const TeamInitial &) const = default;
};
struct TeamLoading {
    static constexpr const char *kind = "loading";
    QString toString() const { return QStringLiteral("TeamState.loading()"); }
    bool operator==(const TeamLoading &) const = default;
};
struct TeamLoaded {
    static constexpr const char *kind = "loaded";
    QList<AppUser> users;
    QList<Crew> crews;
    QString toString() const
    {
        QStringList u, c;
        for (const AppUser &user : users)
            u << user.toString();
        for (const Crew &crew : crews)
            c << crew.toString();
        return QStringLiteral("TeamState.loaded(users: [%1], crews: [%2])").arg(u.join(QStringLiteral(", ")), c.join(QStringLiteral(", ")));
    }
    bool operator==(const TeamLoaded &) const = default;
};
struct TeamError {
    static constexpr const char *kind = "error";
    QString message;
    QString toString() const { return QStringLiteral("TeamState.error(message: %1)").arg(message); }
    bool operator==(const TeamError &) const = default;
};
using TeamState = std::variant<TeamInitial, TeamLoading, TeamLoaded, TeamError>;

// The tenant's users and crews; every successful change is followed by a fresh load.
class TeamBloc final : public Bloc<TeamState, TeamEvent> {
public:
    // Starts in TeamInitial and sends no event itself, so users and crews appear only after
    // someone adds TeamLoadRequested, as TeamController does when it starts.
    explicit TeamBloc(std::shared_ptr<TeamUseCases> useCases) : Bloc(TeamInitial{}), m_useCases(std::move(useCases)) {}

protected:
    // Taken by value so that a coroutine body keeps its own event across suspension points.
    QCoro::Task<> onEvent(TeamEvent event) override;

private:
    QCoro::Task<> load();
    // Takes a reference, which a coroutine frame does not turn into a copy: the caller must keep
    // the event alive for as long as the task may read it.
    QCoro::Task<Result<Unit>> startChange(const TeamEvent &event);
    // Takes over the task itself. QCoro tasks start eagerly, so the change may already be running
    // when it is handed in.
    QCoro::Task<> mutate(QCoro::Task<Result<Unit>> change);

    std::shared_ptr<TeamUseCases> m_useCases;
};

} // namespace brindle
