/*
 * Builds the team feature for one session, from data sources through repository and use cases to
 * the bloc, which every controller opened from the same stack shares.
 */
#include "features/team/team_stack.h"

#include "features/team/data/team_repository_impl.h"
#include "features/team/presentation/team_controller.h"

namespace brindle {

TeamStack makeTeamStack(const SessionContext &c)
{
    TeamStack s;
    s.context = c;
    auto remote = std::make_shared<TeamRemoteDatasourceChoice>(std::make_shared<TeamRemoteDatasourceImpl>(c.api),
                                                               std::make_shared<TeamRemoteDatasourceMock>());
    s.team = std::make_shared<TeamBloc>(std::make_shared<TeamUseCases>(std::make_shared<TeamRepositoryImpl>(remote)));
    s.team->setErrorSink(c.errors);
    return s;
}

QObject *TeamStack::open() const
{
    // Created without a parent, so the caller decides its lifetime.
    return new TeamController(team, context.notify);
}

QCoro::Task<> TeamStack::close() const
{
    // The local copy keeps the bloc alive while its close is awaited.
    auto t = team;
    if (t)
        co_await t->close();
}

} // namespace brindle
