#include "features/supervisor/supervisor_stack.h"

#include "features/supervisor/data/supervisor_repository_impl.h"

namespace brindle {

SupervisorStack makeSupervisorStack(const SessionContext &c)
{
    SupervisorStack s;
    s.dashboard = std::make_shared<SupervisorDashboardBloc>(std::make_shared<SupervisorUseCases>(
        std::make_shared<SupervisorRepositoryImpl>(std::make_shared<SupervisorRemoteDatasourceMock>())));
    s.dashboard->setErrorSink(c.errors);
    if (c.warmUp && c.supervisor)
        s.dashboard->add(SupervisorLoadRequested{});
    return s;
}

QCoro::Task<> SupervisorStack::close() const
{
    auto d = dashboard;
    if (d)
        co_await d->close();
}

} // namespace brindle
