#include "root/app_runtime.h"
#include "plugin_registrant.h"
#include "window_placement.h"
#include "core/async/wait_for.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <ctime>

using namespace brindle;

// For the start-up benchmark: the moment of a frame on the system-wide monotonic clock, so the
// parent that started this process can tell how long it took (exiting takes time of its own).
static void reportFrameTime()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds are widened before the multiplication, which would not fit 32 bits: 5 s and 20 ns
    // print as 5000000020.
    std::printf("frame-monotonic-ns %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    // Flushed at once, so a parent reading through a pipe has the line before the process starts
    // to exit.
    std::fflush(stdout);
}

// The reason a start failed, in a window as well as on standard error. It stays until it is
// closed; in self-test mode it is only shown. Either way the app did not start: exit code 1.
static int showStartupFailure(const QString &reason, bool selfTest)
{
    StartupFailureWindow failure(reason);
    QQuickWindow *window = failure.window();
    if (!window)
        return 1;
    if (selfTest) {
        QObject::connect(window, &QQuickWindow::frameSwapped, qApp, [] { QCoreApplication::exit(0); },
                         Qt::SingleShotConnection);
        QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(0); });
    }
    window->show();
    QCoreApplication::exec();
    if (selfTest)
        std::printf("self-test: the start failed and its window was shown\n");
    return 1;
}

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("brindle_go"));
    QGuiApplication::setOrganizationName(QStringLiteral("Brindle"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Brindle GO"));

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption selfTest(QStringLiteral("self-test"), QStringLiteral("Start, show the first screen and exit."));
    QCommandLineOption firstFrame(QStringLiteral("exit-on-first-frame"),
                                  QStringLiteral("Exit once the window's first frame is drawn (start-up benchmark)."));
    QCommandLineOption nmea(QStringLiteral("nmea-file"), QStringLiteral("Replay positions from an NMEA log."),
                            QStringLiteral("file"), qEnvironmentVariable("BRINDLE_NMEA_FILE"));
    QCommandLineOption apiBase(QStringLiteral("api-base-url"), QStringLiteral("Base URL of the back end."),
                               QStringLiteral("url"), qEnvironmentVariable("BRINDLE_API_BASE_URL"));
    QCommandLineOption qrSecret(QStringLiteral("qr-shared-secret"),
                                QStringLiteral("Key of the in-app QR host's codes, for a back end that issues no host sessions (or BRINDLE_QR_SHARED_SECRET)."),
                                QStringLiteral("secret"), qEnvironmentVariable("BRINDLE_QR_SHARED_SECRET"));
    QCommandLineOption reportUpdate(QStringLiteral("report-update"),
                                    QStringLiteral("Report an app update as ready shortly after start, to show the update "
                                                   "banner (also BRINDLE_REPORT_UPDATE=1)."));
    parser.addOption(selfTest);
    parser.addOption(firstFrame);
    parser.addOption(nmea);
    parser.addOption(apiBase);
    parser.addOption(qrSecret);
    parser.addOption(reportUpdate);
    parser.process(application);

    HostSettings settings;
    settings.nmeaFile = parser.value(nmea);
    if (qEnvironmentVariableIsSet("BRINDLE_SECURE_STORE_ACCOUNT"))
        settings.secureStoreAccount = qEnvironmentVariable("BRINDLE_SECURE_STORE_ACCOUNT");

    PlatformServices services;
    registerGeneratedPlugins(services, settings);
    registerLibraryServices(services);

    std::unique_ptr<AppRuntime> runtime;
    try {
        AppSettings appSettings;
        if (!parser.value(apiBase).isEmpty())
            appSettings.apiBaseUrl = QUrl(parser.value(apiBase));
        if (!parser.value(qrSecret).isEmpty())
            appSettings.qrSharedSecret = parser.value(qrSecret);
        // The desktop has no update channel of its own: off unless asked for.
        if (parser.isSet(reportUpdate) || qEnvironmentVariable("BRINDLE_REPORT_UPDATE") == QLatin1String("1"))
            appSettings.reportUpdateAfter = std::chrono::seconds(2);
        runtime = AppRuntime::start(std::move(services), appSettings);
    } catch (const StartupError &e) {
        std::fprintf(stderr, "Brindle GO no puede iniciar: %s\n", e.what());
        return showStartupFailure(QString::fromUtf8(e.what()), parser.isSet(selfTest));
    }

    QQuickWindow *window = runtime->window();
    // a second app on this display (another profile) opens beside the first, not on top of it
    const WindowSlot slot(WindowSlot::defaultFolder());
    placeWindow(window, slot.index());
    if (parser.isSet(firstFrame))
        QObject::connect(window, &QQuickWindow::frameSwapped, &application, [] {
            reportFrameTime();
            QCoreApplication::exit(0);
        }, Qt::SingleShotConnection);
    window->show();

    if (parser.isSet(selfTest)) {
        // Done once the first screen after the splash has been drawn.
        auto check = [&] {
            if (runtime->app()->screen() != RootScreen::Splash) {
                QObject::connect(window, &QQuickWindow::frameSwapped, &application, [] {
                    reportFrameTime();
                    QCoreApplication::exit(0);
                }, Qt::SingleShotConnection);
                window->update();
            }
        };
        QObject::connect(runtime->app(), &App::screenChanged, &application, check);
        check();
        QTimer::singleShot(60000, &application, [] {
            std::fprintf(stderr, "self-test: the first screen did not show\n");
            QCoreApplication::exit(2);
        });
    }

    const int rc = application.exec();
    waitForTask(runtime->shutdown());
    if (parser.isSet(selfTest) && rc == 0)
        std::printf("self-test: first screen '%s' shown\n", qPrintable(screenName(runtime->app()->screen())));
    return rc;
}
