#pragma once

#include "core/session/session_context.h"
#include "features/supervisor/presentation/supervisor_dashboard_bloc.h"
#include "features/supervisor/presentation/supervisor_dashboard_controller.h"

namespace brindle {

// Who is on site now, from the tenant's back end (or, when it offers no supervision, the in-app
// one, which remembers closed records for this session only); a supervisor's dashboard starts
// loading at once.
struct SupervisorStack {
    std::shared_ptr<SupervisorDashboardBloc> dashboard;
    SessionContext context;

    // What the supervisor may do on the dashboard, and where its buttons lead.
    struct Access {
        QString displayName;
        bool canClose = false;
        bool canQrHost = false;
        bool canManageTeam = false;
        std::function<QObject *()> openQrHostSetup;
        std::function<QObject *()> openTeam;
    };
    SupervisorDashboardController *openDashboard(Access access) const;
    QCoro::Task<> close() const;
};

SupervisorStack makeSupervisorStack(const SessionContext &context);

} // namespace brindle
