#pragma once

#include "core/database/app_database.h"
#include "core/platform/platform_services.h"
#include "core/tenant/tenant_config_service.h"
#include "core/util/assign_once.h"
#include "features/auth/presentation/auth_bloc.h"
#include "main/authenticated_app.h"
#include "main/screen_selection.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace brindle {

// The application root: lives as long as the process, owns the database, the sign-in state
// machine and the tenant service, and picks the top-level screen.
class App : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the host")
    Q_PROPERTY(QString screen READ screen NOTIFY screenChanged)
    Q_PROPERTY(QString lockedDisplayName READ lockedDisplayName NOTIFY screenChanged)
    Q_PROPERTY(brindle::AuthenticatedApp *sessionRoot READ sessionRoot NOTIFY screenChanged)
public:
    explicit App(PlatformServices services, QObject *parent = nullptr);
    ~App() override;

    // Builds the root's services once, in order; the first screen follows from the state.
    void initialise();
    // Closes what the root created: the sign-in state machine, then the database.
    QCoro::Task<> dispose();

    QString screen() const { return screenName(m_screen); }
    RootScreen rootScreen() const { return m_screen; }
    QString lockedDisplayName() const;
    AuthenticatedApp *sessionRoot() const { return m_sessionRoot.get(); }

    const std::shared_ptr<AppDatabase> &database() const { return _db.get(); }
    const std::shared_ptr<AuthBloc> &authBloc() const { return _authBloc.get(); }
    const std::shared_ptr<TenantConfigService> &tenantConfig() const { return _tenantConfig.get(); }
    bool tenantChecked() const { return m_tenantChecked; }
    bool tenantPresent() const { return m_tenantPresent; }

    Q_INVOKABLE void tenantEntryCompleted();
    Q_INVOKABLE void signOut();

signals:
    void screenChanged();
    // The sign-in screens are about to show at the root: every pushed page must close.
    void popToRoot();

private:
    void onAuthStateChanged();
    void rebuild();
    QCoro::Task<> checkTenant();

    PlatformServices m_services;
    AssignOnce<std::shared_ptr<AppDatabase>> _db{"_db"};
    AssignOnce<std::shared_ptr<AuthBloc>> _authBloc{"_authBloc"};
    AssignOnce<std::shared_ptr<TenantConfigService>> _tenantConfig{"_tenantConfig"};
    bool m_tenantChecked = false;
    bool m_tenantPresent = false;
    RootScreen m_screen = RootScreen::Splash;
    std::unique_ptr<AuthenticatedApp> m_sessionRoot;
    bool m_initialised = false;
};

} // namespace brindle
