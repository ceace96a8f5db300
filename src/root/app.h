#pragma once

#include "app/delivery_notices.h"
#include "app/message_presenter.h"
#include "app/update_facade.h"
#include "core/database/app_database.h"
#include "core/network/api_hooks.h"
#include "core/platform/platform_services.h"
#include "core/update/update_cubit.h"
#include "core/util/assign_once.h"
#include "features/auth/data/pending_sign_out.h"
#include "features/auth/presentation/auth_bloc.h"
#include "features/auth/presentation/auth_facade.h"
#include "features/tenant/data/tenant_config_service.h"
#include "features/tenant/presentation/tenant_controller.h"
#include "root/authenticated_app.h"
#include "root/screen_selection.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace brindle {

struct AppSettings {
    QUrl apiBaseUrl = QUrl(QStringLiteral("https://api.brindle-go.app"));
    // The key of the in-app QR host's codes, shared with the back end that verifies them
    // (BRINDLE_QR_SHARED_SECRET). Used only when the back end issues no host sessions of its own;
    // empty: no in-app QR host.
    QString qrSharedSecret;
    LoggingHook::Sink logSink; // empty: standard output
    // The desktop has no update channel; a demo can have an update reported this long after start.
    std::optional<std::chrono::milliseconds> reportUpdateAfter;
    // Where the licence notices are; empty: where the package installs them, else the build tree's.
    QStringList licenceFolders;
};

// Where a sign-out the key store refused is owed: the app's data folder, beside the database.
std::shared_ptr<const PendingSignOut> pendingSignOutOf(const PlatformServices &services);

// The application root: lives as long as the process, owns the database, the sign-in state
// machine, the tenant service and the update flow, and picks the top-level screen.
class App : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the host")
    Q_PROPERTY(brindle::RootScreen::Value screen READ screen NOTIFY screenChanged)
    Q_PROPERTY(brindle::AuthenticatedApp *authenticatedApp READ authenticatedApp NOTIFY screenChanged)
    Q_PROPERTY(brindle::AuthFacade *auth READ auth CONSTANT)
    Q_PROPERTY(brindle::TenantController *tenant READ tenant CONSTANT)
    Q_PROPERTY(brindle::MessagePresenter *messages READ messages CONSTANT)
    Q_PROPERTY(brindle::UpdateFacade *update READ update CONSTANT)
public:
    explicit App(PlatformServices services, AppSettings settings = {}, QObject *parent = nullptr);
    ~App() override;

    // Builds the root's services once, in order; the first screen follows from the state.
    void initialise();
    // Closes what the root created: the update flow, the session, the sign-in state machine,
    // then the database.
    QCoro::Task<> dispose();

    RootScreen::Value screen() const { return m_screen; }
    AuthenticatedApp *authenticatedApp() const { return m_authenticatedApp.get(); }

    const std::shared_ptr<AppDatabase> &database() const { return m_db.get(); }
    const std::shared_ptr<AuthBloc> &authBloc() const { return m_authBloc.get(); }
    const std::shared_ptr<TenantConfigService> &tenantConfig() const { return m_tenantConfig.get(); }
    const std::shared_ptr<HttpClient> &apiClient() const { return m_apiClient.get(); }
    AuthFacade *auth() const { return m_authFacade.get(); }
    TenantController *tenant() const { return m_tenantController.get(); }
    MessagePresenter *messages() const { return m_messages.get(); }
    // The tenant logo the sign-in screen shows, for the window's image provider.
    const std::shared_ptr<TenantLogoImages> &tenantLogos() const { return m_tenantLogos; }
    const std::shared_ptr<UpdateCubit> &updateCubit() const { return m_updateCubit; }
    UpdateFacade *update() const { return m_updateFacade.get(); }
    bool tenantChecked() const { return m_tenantChecked; }
    bool tenantPresent() const { return m_tenantPresent; }

    // Whether the window is the one the person is using: what happens to their queued records is
    // told in its bar then, on the desktop otherwise. Default: the application is active.
    void setWindowActive(std::function<bool()> active) { m_windowActive = std::move(active); }
    const std::shared_ptr<DeliveryNotices> &deliveryNotices() const { return m_news; }

    Q_INVOKABLE void tenantEntryCompleted();
    // The "Acerca de" page's controller (owned by the page).
    Q_INVOKABLE QObject *openAbout();
    Q_INVOKABLE void signOut();

signals:
    void screenChanged();
    // The sign-in screens are about to show at the root: every pushed page must close.
    void popToRoot();
    // A refused record's desktop message was activated: the window rises on that record's day.
    void recordOpened(const QString &recordId, const QString &day);

private:
    void onAuthStateChanged();
    void rebuild();
    QCoro::Task<> checkTenant();
    QCoro::Task<> checkStorage();

    PlatformServices m_services;
    AppSettings m_settings;
    std::shared_ptr<MessagePresenter> m_messages = std::make_shared<MessagePresenter>();
    std::shared_ptr<TenantLogoImages> m_tenantLogos = std::make_shared<TenantLogoImages>();
    std::shared_ptr<UpdateCubit> m_updateCubit;
    std::function<bool()> m_windowActive;
    std::shared_ptr<DeliveryNotices> m_news;
    std::unique_ptr<UpdateFacade> m_updateFacade;
    AssignOnce<std::shared_ptr<AppDatabase>> m_db{"m_db"};
    AssignOnce<std::shared_ptr<HttpClient>> m_apiClient{"m_apiClient"};
    // The signed-in session's request errors reach the bar through this while the session lasts.
    std::shared_ptr<UserErrorSink> m_sessionRequestErrors;
    AssignOnce<std::shared_ptr<AuthBloc>> m_authBloc{"m_authBloc"};
    AssignOnce<std::shared_ptr<TenantConfigService>> m_tenantConfig{"m_tenantConfig"};
    bool m_tenantChecked = false;
    bool m_tenantPresent = false;
    RootScreen::Value m_screen = RootScreen::Splash;
    std::unique_ptr<AuthenticatedApp> m_authenticatedApp;
    std::unique_ptr<AuthFacade> m_authFacade;
    std::unique_ptr<TenantController> m_tenantController;
    bool m_initialised = false;
};

} // namespace brindle
