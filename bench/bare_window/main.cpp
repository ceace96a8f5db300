// The floor that the host's cold start is measured against (see cold_start_bench.cpp): a bare
// Qt Quick window, compiled the same way as the app's QML, that exits on its first frame.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>
#include <ctime>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &application, [](QObject *object) {
        auto *window = qobject_cast<QQuickWindow *>(object);
        if (!window) {
            QCoreApplication::exit(1);
            return;
        }
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
            timespec now{}; // as the host reports it
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("frame-monotonic-ns %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }, Qt::SingleShotConnection);
    });
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/BareWindow/bare_window/BareWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return application.exec();
}
