#pragma once

#include "core/session/session_context.h"
#include "features/team/presentation/team_bloc.h"

namespace brindle {

// Users and crews of the tenant's back end; when it offers no team management, the in-app back
// end's, which keeps its changes for this session only.
struct TeamStack {
    std::shared_ptr<TeamBloc> team;
    SessionContext context;

    QObject *open() const;
    QCoro::Task<> close() const;
};

TeamStack makeTeamStack(const SessionContext &context);

} // namespace brindle
