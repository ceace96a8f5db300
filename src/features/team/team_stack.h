#pragma once

#include "core/session/session_context.h"
#include "features/team/presentation/team_bloc.h"

namespace brindle {

// Users and crews; the in-app back end keeps its changes for this session only.
struct TeamStack {
    std::shared_ptr<TeamBloc> team;
    SessionContext context;

    QObject *open() const;
    QCoro::Task<> close() const;
};

TeamStack makeTeamStack(const SessionContext &context);

} // namespace brindle
