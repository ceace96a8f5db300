// Typing into the app's text fields on the offscreen platform: the CPU time of each thousand
// keys typed one at a time (a frame every 50 keys), for the notes area and a name field with the
// limits the dialogs give them, and the password field, which has none. Qt's text controls lay
// out and shape the whole line or paragraph again on every key, so a field without a limit costs
// more per key the longer its text: typing is quadratic until the limit stops it.
// Usage: typing_bench [characters, 10000] [a word of the field's name: only that field]
#include "support/page_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>
#include <vector>

void qml_register_types_Brindle();

using namespace brindle;

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void waitForFrame(QQuickWindow *window)
{
    QEventLoop loop;
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    window->requestUpdate();
    loop.exec();
}

struct Run {
    std::vector<double> perThousand; // CPU seconds of each thousand characters
    qsizetype kept = 0;              // characters the field holds at the end
};

Run type(const QByteArray &field, const char *input, int characters)
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = test::showPage(engine, "Brindle.Ui", {}, "", field);
    if (!window)
        qFatal("the field could not be loaded");
    auto *target = window->findChild<QQuickItem *>(QString::fromLatin1(input));
    if (!target)
        qFatal("no field %s", input);
    window->requestActivate();
    target->forceActiveFocus();
    waitForFrame(window);

    Run run;
    const QString letters = QStringLiteral("abcdefghij klmnopqrst uvwxyz ");
    double start = cpuSeconds();
    for (int i = 0; i < characters; ++i) {
        const QChar c = letters.at(i % letters.size());
        const int key = c == u' ' ? Qt::Key_Space : Qt::Key_A + (c.unicode() - 'a');
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QGuiApplication::sendEvent(window, &press);
        QGuiApplication::sendEvent(window, &release);
        QCoreApplication::processEvents();
        if (i % 50 == 49)
            waitForFrame(window);
        if (i % 1000 == 999) {
            const double now = cpuSeconds();
            run.perThousand.push_back(now - start);
            start = now;
        }
    }
    run.kept = target->property("text").toString().size();
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qml_register_types_Brindle();
    const int characters = argc > 1 ? std::max(1000, QString::fromLatin1(argv[1]).toInt()) : 10000;

    struct Case {
        const char *name;
        const char *input;
        QByteArray qml;
    };
    const Case cases[] = {
        {"notes area (2 lines)", "notesInput",
         "AppTextArea { objectName: \"notes\"; width: 300; maxLines: 2; maximumLength: 2000 }"},
        {"one-line field", "name",
         "AppTextField { objectName: \"name\"; width: 300; maximumLength: 120 }"},
        {"password field", "password",
         "AppTextField { objectName: \"password\"; width: 300; echoMode: TextInput.Password }"},
    };
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const Case &c : cases) {
        if (!only.isEmpty() && !QString::fromLatin1(c.name).contains(only))
            continue;
        const Run run = type(c.qml, c.input, characters);
        double total = 0;
        std::printf("%s: %d keys, %lld characters kept\n  CPU s per thousand keys:", c.name, characters,
                    static_cast<long long>(run.kept));
        for (double s : run.perThousand) {
            std::printf(" %.2f", s);
            total += s;
        }
        std::printf("\n  total %.2f s\n", total);
    }
    return 0;
}
