#pragma once

#include "features/auth/presentation/auth_bloc.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brindle {

// The top-level screens, as QML sees them (RootScreen.Login, …).
namespace RootScreen {
Q_NAMESPACE
QML_ELEMENT
enum Value { Splash, TenantEntry, Login, Lock, Authenticated };
Q_ENUM_NS(Value)
} // namespace RootScreen

// The top-level screen for a sign-in state and what is known of the stored tenant.
RootScreen::Value selectScreen(const AuthState &state, bool tenantChecked, bool tenantPresent);
QString screenName(RootScreen::Value screen);

} // namespace brindle
