#include "root/app_runtime.h"

#include "app/accessible_item.h"
#include "app/bundled_images.h"

#include "features/auth/data/auth_local_datasource.h"

#include "core/async/wait_for.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QGuiApplication>
#include <QTranslator>
#include <QQmlComponent>
#include <QQuickWindow>

#include <future>
#include <mutex>

namespace brindle {

// Inter for all text, the Material icon font for icons; both travel inside the app. Reading them
// is slow, and QFontDatabase is thread-safe: they load on a worker while the QML types load.
static std::future<void> loadBundledFonts()
{
    static std::once_flag once;
    return std::async(std::launch::async, [] {
        std::call_once(once, [] {
            for (const char *file : {":/fonts/Inter-Regular.otf", ":/fonts/Inter-Medium.otf",
                                     ":/fonts/Inter-SemiBold.otf", ":/fonts/Inter-Bold.otf",
                                     ":/fonts/MaterialIcons-Regular.ttf"})
                if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0)
                    qWarning("font %s could not be loaded", file);
        });
    });
}

// Every text, the toolkit's and the app's own, is in Inter unless it says otherwise: set once.
static void useAppFont()
{
    QFont font = QGuiApplication::font();
    font.setFamilies({QStringLiteral("Inter")});
    QGuiApplication::setFont(font);
}

// Qt's own texts (the file dialog's buttons and filter, a text field's menu) in the app's
// language, from the catalogs the system's Qt ships.
static void installQtTranslations()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::Spanish), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        qInfo("Qt's Spanish translations are not installed (qt6-translations-l10n): its own texts stay in English");
        delete translator;
    }
}

// The app's own texts are written in Spanish; a person whose desktop speaks another language gets
// its catalogue when the app carries one (:/i18n), and the Spanish texts otherwise.
static void installAppTranslation()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale::system(), QStringLiteral("brindle_go"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

// Once per process, before the first text is made: a refused start is told in the same language.
static void installTranslations()
{
    static bool installed = false;
    if (installed)
        return;
    installQtTranslations();
    installAppTranslation();
    installed = true;
}

// The bundled pictures, Qt's own texts and the folders of the modules loaded later.
static void prepareEngine(QQmlApplicationEngine &engine)
{
    static bool registered = false;
    if (!registered) {
        installAccessibleItems();
        installTranslations();
        registered = true;
    }
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    installBundledImages(engine);
    // Modules loaded on first use are plugins on disk: in qml/ beside the program's folder in the
    // build tree, in the private library folder once installed.
    const QString programDir = QCoreApplication::applicationDirPath();
    engine.addImportPath(programDir + QStringLiteral("/../qml"));
    engine.addImportPath(programDir + QStringLiteral("/../" BRINDLE_PRIVATE_QML_DIR));
}

QCoro::Task<> runVersionGate(std::shared_ptr<SecureStore> store, std::shared_ptr<PackageInfo> packageInfo,
                             std::shared_ptr<const PendingSignOut> owed)
{
    AuthLocalDatasource local(std::move(store), std::move(packageInfo), std::move(owed));
    co_await local.clearSessionIfVersionChanged();
}

std::unique_ptr<AppRuntime> AppRuntime::start(PlatformServices services, AppSettings settings)
{
    // Dates and the toolkit's own texts in Spanish.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    installTranslations();
    if (!isAcceptableBaseUrl(settings.apiBaseUrl))
        throw StartupError(QCoreApplication::translate("AppRuntime", "La dirección del servicio debe usar https (http sólo en este equipo): %1")
                               .arg(settings.apiBaseUrl.toString()).toStdString());

    if (!services.secureStore)
        throw StartupError(QCoreApplication::translate("AppRuntime", "No hay almacén seguro de claves: el llavero del sistema no se pudo registrar.")
                               .toStdString());
    if (!services.packageInfo)
        throw StartupError(QCoreApplication::translate("AppRuntime", "No hay información del paquete (versión) disponible.").toStdString());

    // The version gate waits for the key store, the fonts for the disk: both run while the window
    // loads. Nothing reads the store before the gate has ended (initialise comes after it), and
    // the window shows the splash until then, which needs neither.
    auto gate = runVersionGate(services.secureStore, services.packageInfo, pendingSignOutOf(services));
    auto fonts = loadBundledFonts();

    std::unique_ptr<AppRuntime> rt(new AppRuntime);
    rt->m_app = std::make_unique<App>(std::move(services), std::move(settings));
    rt->m_app->messages()->setAttached(true);

    const QUrl main(QStringLiteral("qrc:/qt/qml/Brindle/Main.qml"));
    prepareEngine(rt->m_engine);
    installTenantLogos(rt->m_engine, rt->m_app->tenantLogos());
    // Compiles the window's types into the engine's cache while the fonts load; the window itself
    // is built once they are in, so its first text is laid out in Inter.
    const QQmlComponent types(&rt->m_engine, main);
    fonts.get();
    useAppFont();
    rt->m_engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(rt->m_app.get())}});
    rt->m_engine.load(main);
    if (rt->m_engine.rootObjects().isEmpty())
        throw StartupError(QCoreApplication::translate("AppRuntime", "No se pudo cargar la ventana principal.").toStdString());

    try {
        waitForTask(std::move(gate));
    } catch (const std::exception &e) {
        throw StartupError(e.what());
    }
    rt->m_app->initialise();
    return rt;
}

AppRuntime::~AppRuntime() = default;

QQuickWindow *AppRuntime::window() const
{
    const auto roots = m_engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

QCoro::Task<> AppRuntime::shutdown()
{
    co_await m_app->dispose();
}

StartupFailureWindow::StartupFailureWindow(const QString &reason)
{
    auto fonts = loadBundledFonts();
    prepareEngine(m_engine);
    fonts.get();
    useAppFont();
    m_engine.setInitialProperties({{QStringLiteral("reason"), reason}});
    m_engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brindle/StartupFailureWindow.qml")));
}

StartupFailureWindow::~StartupFailureWindow() = default;

QQuickWindow *StartupFailureWindow::window() const
{
    const auto roots = m_engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

} // namespace brindle
