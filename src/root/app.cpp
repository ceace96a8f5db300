#include "root/app.h"

#include "features/sites/data/site_local_datasource.h"

#include "features/auth/data/auth_local_datasource.h"
#include "features/auth/data/auth_remote_datasource.h"
#include "features/auth/data/auth_repository_impl.h"

#include "app/about_controller.h"
#include "app/storage_notice.h"
#include "core/async/detached.h"
#include "core/error/guard.h"
#include "core/util/private_files.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QPointer>

Q_LOGGING_CATEGORY(lcApp, "brindle.app")

namespace brindle {

std::shared_ptr<const PendingSignOut> pendingSignOutOf(const PlatformServices &services)
{
    return std::make_shared<const PendingSignOut>(services.appDataDirectory ? services.appDataDirectory->documentsPath()
                                                                            : QString());
}

App::App(PlatformServices services, AppSettings settings, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_settings(std::move(settings))
{
    m_updateCubit = std::make_shared<UpdateCubit>(createUpdateBridge({m_settings.reportUpdateAfter}),
                                                  m_services.connectivity);
    m_updateCubit->setErrorSink(m_messages);
    m_updateFacade = std::make_unique<UpdateFacade>(m_updateCubit);
    m_windowActive = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    QPointer<App> self(this);
    DeliveryNotices::Deps news;
    news.desktop = m_services.notifications;
    news.bar = m_messages;
    news.windowActive = [self] { return self && self->m_windowActive && self->m_windowActive(); };
    news.open = [self](const RefusedChange &change) {
        // Activated later, perhaps after a sign-out: only into the same person's session.
        if (!self || !self->m_authenticatedApp)
            return;
        const Session &session = self->m_authenticatedApp->session();
        if (EntryOwner{session.tenantId, QString::number(session.userId)} != change.owner)
            return;
        Q_EMIT self->recordOpened(change.recordId, change.at.date().toString(Qt::ISODate));
    };
    m_news = std::make_shared<DeliveryNotices>(std::move(news));
}

App::~App() = default;

void App::initialise()
{
    if (m_initialised)
        throw std::logic_error("App initialised twice");
    m_initialised = true;

    // 1. The database; it opens on its first statement. The folder it lives in is its user's
    // alone, an earlier install's included, from the start.
    auto dataDir = m_services.appDataDirectory;
    if (dataDir && !dataDir->documentsPath().isEmpty()) {
        try {
            keepFolderPrivate(dataDir->documentsPath());
        } catch (const std::runtime_error &e) {
            qCWarning(lcApp) << e.what();
        }
    }
    m_db.set(std::make_shared<AppDatabase>(openConnection([dataDir] {
        return dataDir ? dataDir->documentsPath() : QString();
    })));
    // An unreadable file set aside at the first open: the user learns where it is kept and what
    // was saved from it.
    connect(m_db.get()->notices(), &DatabaseNotices::recovered, this, [this](const QString &keptAt, int records, int entries) {
        m_messages->showStanding(unreadableDataNotice(keptAt, records, entries));
    });
    // A store that cannot be written is told at start, not at the first check-in.
    runDetached(checkStorage(), this, m_messages);

    // 2. The API client.
    auto api = createApiClient(m_settings.apiBaseUrl, m_services.secureStore, m_settings.logSink);
    m_apiClient.set(api);

    // 3. The sign-in stack, started at once with the session check.
    auto remote = std::make_shared<AuthRemoteDatasourceImpl>(api);
    auto local = std::make_shared<AuthLocalDatasource>(m_services.secureStore, m_services.packageInfo,
                                                       pendingSignOutOf(m_services));
    auto biometric = std::make_shared<BiometricService>(m_services.biometrics);
    auto repository = std::make_shared<AuthRepositoryImpl>(remote, local, biometric);
    auto bloc = std::make_shared<AuthBloc>(std::make_shared<AuthUseCases>(repository));
    m_authBloc.set(bloc);
    m_authFacade = std::make_unique<AuthFacade>(bloc, m_messages);
    m_authFacade->setBeforeSignOut([this](SignOutReason reason) -> QCoro::Task<> {
        if (m_authenticatedApp)
            co_await m_authenticatedApp->prepareSignOut(reason);
    });
    bloc->setErrorSink(m_messages);
    connect(bloc.get(), &BlocBase::stateChanged, this, &App::onAuthStateChanged);
    bloc->add(AuthSessionChecked{});

    // 4, 5. A 401 anywhere signs out, the way the user does; other failures show in the message bar.
    QPointer<App> self(this);
    attachUnauthorizedHook(*api, [self] {
        if (self)
            self->m_authFacade->logout(SignOutReason::SessionExpired);
    });
    attachRequestErrorHook(*api, m_messages);

    // 6, 7. A bare client for the brand lookup and the logo, and the tenant service on it.
    HttpClientOptions bare;
    bare.clock = api->clock();
    auto brandApi = std::make_shared<BrandApi>(std::make_shared<HttpClient>(bare), m_settings.apiBaseUrl);
    m_tenantConfig.set(std::make_shared<TenantConfigService>(m_services.secureStore, brandApi));
    m_tenantController = std::make_unique<TenantController>(m_tenantConfig.get(), m_tenantLogos, m_messages);
    connect(m_tenantController.get(), &TenantController::entryCompleted, this, &App::tenantEntryCompleted);

    // 8.
    runDetached(checkTenant(), this, m_messages); // the splash stays until it ends
}

QCoro::Task<> App::checkStorage()
{
    QPointer<App> self(this);
    auto db = m_db.get();
    auto tryWrite = [db] { return db->checkWritable(); }; // named: GCC 12 mishandles temporaries in co_await
    const Result<Unit> writable = co_await guard(tryWrite, Origin::Device);
    if (!self || !writable.isFailure())
        co_return;
    const QString folder = m_services.appDataDirectory ? m_services.appDataDirectory->documentsPath() : QString();
    m_messages->showStanding(unwritableDataNotice(folder));
}

QCoro::Task<> App::checkTenant()
{
    QPointer<App> self(this);
    auto tenant = m_tenantConfig.get();
    bool present = false;
    try {
        present = co_await tenant->hasTenant();
    } catch (const std::exception &e) {
        // An unreadable store is treated as no tenant: the entry screen asks for it again.
        qCWarning(lcApp) << "stored tenant could not be read:" << e.what();
    }
    if (!self)
        co_return;
    m_tenantChecked = true;
    m_tenantPresent = present;
    rebuild();
}

void App::tenantEntryCompleted()
{
    m_tenantPresent = true;
    rebuild();
}

QObject *App::openAbout()
{
    auto *about = new AboutController({
        .version = m_services.packageInfo ? m_services.packageInfo->version() : QString(),
        .buildNumber = m_services.packageInfo ? m_services.packageInfo->buildNumber() : QString(),
        .serviceHost = serviceHostOf(m_settings.apiBaseUrl),
        .licenceFolders = m_settings.licenceFolders.isEmpty() ? licenceFolders(QCoreApplication::applicationDirPath())
                                                              : m_settings.licenceFolders,
    });
    QQmlEngine::setObjectOwnership(about, QQmlEngine::JavaScriptOwnership);
    return about;
}

void App::signOut()
{
    m_authFacade->logout();
}

// The session's cached sites and points belong to its user: a sign-out forgets them once the
// session's own work has ended (it can no longer write them back).
static QCoro::Task<> disposeLater(std::unique_ptr<AuthenticatedApp> root, std::shared_ptr<AppDatabase> forgetSitesIn)
{
    const EntryOwner owner{root->session().tenantId, QString::number(root->session().userId)};
    co_await root->dispose();
    root.release()->deleteLater();
    if (forgetSitesIn)
        co_await forgetCachedSites(forgetSitesIn, owner);
}

void App::onAuthStateChanged()
{
    const AuthState &state = m_authBloc.get()->state();
    if (std::holds_alternative<AuthUnauthenticated>(state) || std::holds_alternative<AuthError>(state))
        Q_EMIT popToRoot();
    rebuild();
}

void App::rebuild()
{
    const AuthState &state = m_authBloc.get()->state();
    const RootScreen::Value next = selectScreen(state, m_tenantChecked, m_tenantPresent);

    // The session root lives exactly while the state is authenticated; the old one goes once
    // the screens have moved on.
    std::unique_ptr<AuthenticatedApp> leaving;
    if (next != RootScreen::Authenticated && m_authenticatedApp) {
        leaving = std::move(m_authenticatedApp);
        // Its failed requests, shown or still to come, are not the next person's.
        m_sessionRequestErrors.reset();
        m_messages->clearSession();
        m_updateFacade->followSync(nullptr);
        m_news->setOwner(std::nullopt);
    }
    if (next == RootScreen::Authenticated && !m_authenticatedApp) {
        const auto &session = std::get<AuthAuthenticated>(state).session;
        AuthenticatedApp::Services services;
        services.db = m_db.get();
        // The session's requests carry its own token and tenant, never what the key store holds
        // later: a pass still running after a sign-out cannot send one person's records as another's.
        const SessionCredentials credentials{session.accessToken, session.tenantId};
        // One knowledge of the back end's time for the whole process.
        const auto clock = m_apiClient.get()->clock();
        auto api = createSessionClient(m_settings.apiBaseUrl, credentials, m_settings.logSink, clock);
        // A 401 signs out only the session that got it, never one that signed in after it.
        QPointer<App> self(this);
        auto signedIn = std::make_shared<const Session>(session);
        attachUnauthorizedHook(*api, [self, signedIn] {
            if (!self || !self->m_authenticatedApp || self->m_authenticatedApp->session() != *signedIn)
                return;
            self->m_authFacade->logout(SignOutReason::SessionExpired);
        });
        m_sessionRequestErrors = std::make_shared<ForwardingErrorSink>(m_messages);
        attachRequestErrorHook(*api, m_sessionRequestErrors);
        services.apiClient = api;
        services.quietClient = createSessionClient(m_settings.apiBaseUrl, credentials, m_settings.logSink, clock);
        services.connectivity = m_services.connectivity;
        services.geolocation = m_services.geolocation;
        std::weak_ptr<MessagePresenter> messages = m_messages;
        services.notify = [messages](const Notice &notice) {
            if (auto presenter = messages.lock())
                presenter->showNotice(notice);
        };
        services.errors = m_messages;
        services.qrSharedSecret = m_settings.qrSharedSecret;
        services.update = m_updateCubit;
        services.letterhead = [config = m_tenantConfig.get(), logos = m_tenantLogos]() -> QCoro::Task<TimesheetLetterhead> {
            TimesheetLetterhead head;
            head.tenantName = (co_await config->getTenantName()).value_or(QString());
            head.logo = logos->latest();
            if (head.logo.isNull())
                if (const std::optional<QString> url = co_await config->getLogoUrl()) {
                    const Result<QImage> fetched = co_await config->fetchLogo(*url);
                    if (!fetched.isFailure())
                        head.logo = fetched.valueOrThrow();
                }
            co_return head;
        };
        services.news = m_news;
        m_news->setOwner(EntryOwner{session.tenantId, QString::number(session.userId)});
        m_authenticatedApp = std::make_unique<AuthenticatedApp>(std::move(services), session);
        m_authenticatedApp->initialise();
        m_updateFacade->followSync(m_authenticatedApp->syncEngine().get());
    }
    m_screen = next;
    Q_EMIT screenChanged();
    if (leaving) {
        const bool signedOut = std::holds_alternative<AuthUnauthenticated>(state) || std::holds_alternative<AuthError>(state);
        runDetached(disposeLater(std::move(leaving), signedOut ? m_db.get() : nullptr), this, m_messages);
    }
}

QCoro::Task<> App::dispose()
{
    auto update = m_updateCubit;
    co_await update->close();
    if (m_authenticatedApp) {
        auto root = std::move(m_authenticatedApp);
        co_await root->dispose();
    }
    if (m_authBloc.isSet())
        co_await m_authBloc.get()->close();
    if (m_db.isSet())
        co_await m_db.get()->close();
}

} // namespace brindle
