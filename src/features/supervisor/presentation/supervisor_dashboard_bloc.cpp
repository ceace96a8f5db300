/*
 * Handles the dashboard's events: a close request is sent first, and then, as for a load request,
 * the records are read afresh and published by site.
 */
#include "features/supervisor/presentation/supervisor_dashboard_bloc.h"

namespace brindle {

QCoro::Task<> SupervisorDashboardBloc::onEvent(SupervisorDashboardEvent event)
{
    if (const auto *close = std::get_if<SupervisorCloseRequested>(&event)) {
        // named before the await: no temporary lives across it
        QCoro::Task<Result<Unit>> closing = m_useCases->closeRecord(close->recordId);
        const Result<Unit> closed = co_await std::move(closing);
        // A failed close stops here without a load, so the error stays as the published state.
        if (closed.isFailure()) {
            publish(SupervisorError{closed.failureValue().message()});
            co_return;
        }
    }
    co_await load();
}

QCoro::Task<> SupervisorDashboardBloc::load()
{
    publish(SupervisorLoading{});
    auto useCases = m_useCases;
    const Result<QList<SiteGroup>> groups = co_await useCases->activeBySite();
    if (groups.isFailure())
        publish(SupervisorError{groups.failureValue().message()});
    else
        publish(SupervisorLoaded{groups.valueOrThrow()});
}

} // namespace brindle
