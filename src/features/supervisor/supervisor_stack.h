#pragma once

#include "core/session/session_context.h"
#include "features/supervisor/presentation/supervisor_dashboard_bloc.h"

namespace brindle {

// Who is on site now; a supervisor's dashboard starts loading at once. The in-app back end
// remembers closed records for this session only.
struct SupervisorStack {
    std::shared_ptr<SupervisorDashboardBloc> dashboard;

    QCoro::Task<> close() const;
};

SupervisorStack makeSupervisorStack(const SessionContext &context);

} // namespace brindle
