/*
 * Handles team events in two ways: a load request reads users and crews, and the other events
 * become a change that, once it succeeds, is followed by the same load. The published lists thus
 * come from the repository and are not patched here.
 */
#include "features/team/presentation/team_bloc.h"

namespace brindle {

QCoro::Task<> TeamBloc::onEvent(TeamEvent event)
{
    if (std::holds_alternative<TeamLoadRequested>(event)) {
        co_await load();
        co_return;
    }
    // The change is started (and named) before it is awaited: no temporary lives across the await.
    QCoro::Task<Result<Unit>> change = startChange(event);
    co_await mutate(std::move(change));
}

QCoro::Task<Result<Unit>> TeamBloc::startChange(const TeamEvent &event)
{
    if (const auto *user = std::get_if<TeamUserCreated>(&event))
        return m_useCases->createUser(user->displayName, user->isSupervisor, user->username);
    if (const auto *toggle = std::get_if<TeamUserActiveToggled>(&event))
        return m_useCases->setUserActive(toggle->userId, toggle->active);
    if (const auto *crew = std::get_if<TeamCrewCreated>(&event))
        return m_useCases->createCrew(crew->name);
    // The last alternative left. A load request would make std::get throw, so onEvent must handle
    // it before calling this.
    const auto &assign = std::get<TeamSupervisorsAssigned>(event);
    return m_useCases->assignSupervisors(assign.crewId, assign.supervisorIds);
}

QCoro::Task<> TeamBloc::load()
{
    publish(TeamLoading{});
    auto useCases = m_useCases;
    const Result<QList<AppUser>> users = co_await useCases->getUsers();
    if (users.isFailure()) {
        publish(TeamError{users.failureValue().message()});
        co_return;
    }
    // Nothing is published between the two reads, so a failure here drops the users too and no
    // state holds half the data.
    const Result<QList<Crew>> crews = co_await useCases->getCrews();
    if (crews.isFailure()) {
        publish(TeamError{crews.failureValue().message()});
        co_return;
    }
    publish(TeamLoaded{users.valueOrThrow(), crews.valueOrThrow()});
}

QCoro::Task<> TeamBloc::mutate(QCoro::Task<Result<Unit>> change)
{
    const Result<Unit> done = co_await std::move(change);
    if (done.isFailure()) {
        publish(TeamError{done.failureValue().message()});
        co_return;
    }
    co_await load();
}

} // namespace brindle
