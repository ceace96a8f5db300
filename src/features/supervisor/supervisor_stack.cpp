/*
 * Wires the supervisor feature to one session and opens its screen. makeSupervisorStack builds the
 * chain from the inside out (datasources, repository, use cases, bloc). openDashboard hands that
 * same bloc to each controller it creates, so dashboards opened from one stack share its state.
 */
#include "features/supervisor/supervisor_stack.h"

#include "features/supervisor/data/supervisor_repository_impl.h"
#include "features/supervisor/presentation/supervisor_dashboard_controller.h"

namespace brindle {

SupervisorStack makeSupervisorStack(const SessionContext &c)
{
    SupervisorStack s;
    s.context = c;
    auto remote = std::make_shared<SupervisorRemoteDatasourceChoice>(std::make_shared<SupervisorRemoteDatasourceImpl>(c.api),
                                                                     std::make_shared<SupervisorRemoteDatasourceMock>());
    s.dashboard = std::make_shared<SupervisorDashboardBloc>(
        std::make_shared<SupervisorUseCases>(std::make_shared<SupervisorRepositoryImpl>(remote)));
    // Set before the load is added, so that a failure of that first load already has its sink.
    s.dashboard->setErrorSink(c.errors);
    if (c.warmUp && c.supervisor)
        s.dashboard->add(SupervisorLoadRequested{});
    return s;
}

SupervisorDashboardController *SupervisorStack::openDashboard(Access access) const
{
    SupervisorDashboardController::Deps deps;
    deps.dashboard = dashboard;
    deps.displayName = std::move(access.displayName);
    deps.canClose = access.canClose;
    deps.canQrHost = access.canQrHost;
    deps.canManageTeam = access.canManageTeam;
    deps.clock = std::make_shared<WallClock>(context.clock);
    deps.notify = context.notify;
    deps.openQrHostSetup = std::move(access.openQrHostSetup);
    deps.openTeam = std::move(access.openTeam);
    return new SupervisorDashboardController(std::move(deps));
}

QCoro::Task<> SupervisorStack::close() const
{
    // The local copy keeps the bloc alive until its close ends, even if the stack goes first.
    auto d = dashboard;
    if (d)
        co_await d->close();
}

} // namespace brindle
