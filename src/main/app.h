#pragma once

#include "app/message_presenter.h"
#include "core/database/app_database.h"
#include "core/network/api_client.h"
#include "core/tenant/tenant_controller.h"
#include "features/auth/presentation/auth_facade.h"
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

struct AppSettings {
    QUrl apiBaseUrl = QUrl(QStringLiteral("https://api.brindle-go.app"));
    LoggingInterceptor::Sink logSink; // empty: standard output
};

// The application root: lives as long as the process, owns the database, the sign-in state
// machine and the tenant service, and picks the top-level screen.
class App : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the host")
    Q_PROPERTY(QString screen READ screen NOTIFY screenChanged)
    Q_PROPERTY(QString lockedDisplayName READ lockedDisplayName NOTIFY screenChanged)
    Q_PROPERTY(brindle::AuthenticatedApp *sessionRoot READ sessionRoot NOTIFY screenChanged)
    Q_PROPERTY(brindle::AuthFacade *auth READ auth CONSTANT)
    Q_PROPERTY(brindle::TenantController *tenant READ tenant CONSTANT)
    Q_PROPERTY(brindle::MessagePresenter *messages READ messages CONSTANT)
public:
    explicit App(PlatformServices services, AppSettings settings = {}, QObject *parent = nullptr);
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
    const std::shared_ptr<HttpClient> &apiClient() const { return _apiClient.get(); }
    AuthFacade *auth() const { return m_authFacade.get(); }
    TenantController *tenant() const { return m_tenantController.get(); }
    MessagePresenter *messages() const { return m_messages.get(); }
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
    AppSettings m_settings;
    std::unique_ptr<MessagePresenter> m_messages = std::make_unique<MessagePresenter>();
    AssignOnce<std::shared_ptr<AppDatabase>> _db{"_db"};
    AssignOnce<std::shared_ptr<HttpClient>> _apiClient{"_apiClient"};
    AssignOnce<std::shared_ptr<AuthBloc>> _authBloc{"_authBloc"};
    AssignOnce<std::shared_ptr<TenantConfigService>> _tenantConfig{"_tenantConfig"};
    bool m_tenantChecked = false;
    bool m_tenantPresent = false;
    RootScreen m_screen = RootScreen::Splash;
    std::unique_ptr<AuthenticatedApp> m_sessionRoot;
    std::unique_ptr<AuthFacade> m_authFacade;
    std::unique_ptr<TenantController> m_tenantController;
    bool m_initialised = false;
};

} // namespace brindle
