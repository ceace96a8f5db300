#pragma once

#include "features/auth/presentation/auth_bloc.h"

namespace brindle {

enum class RootScreen { Splash, TenantEntry, Login, Lock, Session };

// The top-level screen for a sign-in state and what is known of the stored tenant.
RootScreen selectScreen(const AuthState &state, bool tenantChecked, bool tenantPresent);
QString screenName(RootScreen screen);

} // namespace brindle
