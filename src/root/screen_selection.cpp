/*
 * Picks the top-level screen by testing the sign-in states in a fixed order, so the tenant flags
 * count only once the loading, locked and signed-in states are ruled out, and gives each screen a
 * text name.
 */
#include "root/screen_selection.h"

namespace brindle {

RootScreen::Value selectScreen(const AuthState &state, bool tenantChecked, bool tenantPresent)
{
    if (std::holds_alternative<AuthInitial>(state) || std::holds_alternative<AuthLoading>(state))
        return RootScreen::Splash;
    if (std::holds_alternative<AuthLocked>(state))
        return RootScreen::Lock;
    if (std::holds_alternative<AuthAuthenticated>(state))
        return RootScreen::Authenticated;
    // signed out or sign-in error
    if (!tenantChecked)
        return RootScreen::Splash;
    return tenantPresent ? RootScreen::Login : RootScreen::TenantEntry;
}

QString screenName(RootScreen::Value screen)
{
    switch (screen) {
    case RootScreen::Splash: return QStringLiteral("splash");
    case RootScreen::TenantEntry: return QStringLiteral("tenantEntry");
    case RootScreen::Login: return QStringLiteral("login");
    case RootScreen::Lock: return QStringLiteral("lock");
    case RootScreen::Authenticated: return QStringLiteral("authenticated");
    }
    // Reached only by a value the switch does not list, which would include an enumerator added
    // without its own case.
    return QStringLiteral("splash");
}

} // namespace brindle
