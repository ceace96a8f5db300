#pragma once

#include "core/platform/platform_services.h"
#include "root/app.h"

#include <QQmlApplicationEngine>

#include <memory>
#include <stdexcept>

class QQuickWindow;

namespace brindle {

// A start-up failure that stops the app before its first screen, with a text for the user.
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Process start: locale, the version gate, the App root and its window.
class AppRuntime {
public:
    // Throws StartupError when the app cannot start (for example without a key store).
    static std::unique_ptr<AppRuntime> start(PlatformServices services, AppSettings settings = {});
    ~AppRuntime();

    App *app() const { return m_app.get(); }
    QQuickWindow *window() const;
    QQmlApplicationEngine &engine() { return m_engine; }

    // Closes the App root's resources; call once the event loop has ended.
    QCoro::Task<> shutdown();

private:
    AppRuntime() = default;
    std::unique_ptr<App> m_app;
    QQmlApplicationEngine m_engine;
};

// Why the app cannot start, in a small window of its own with a button that closes it: started
// from the desktop menu, nobody reads standard error. Shown by the caller.
class StartupFailureWindow {
public:
    explicit StartupFailureWindow(const QString &reason);
    ~StartupFailureWindow();

    // None when not even this window could be built.
    QQuickWindow *window() const;

private:
    QQmlApplicationEngine m_engine;
};

// The version gate, after completing any sign-out the key store refused before: when the stored
// "app_version" differs from this build (absent included), every entry of the key store is
// deleted and the version written.
QCoro::Task<> runVersionGate(std::shared_ptr<SecureStore> store, std::shared_ptr<PackageInfo> packageInfo,
                             std::shared_ptr<const PendingSignOut> owed);

} // namespace brindle
