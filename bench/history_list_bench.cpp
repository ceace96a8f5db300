// The attendance home's list on the offscreen platform: time from the loaded state of N records
// to the first frame that shows them, and the longest frame while the list is scrolled to its
// end one step per frame; for 200 records next to the same for none, the median of a few pages each.
// Usage: history_list_bench [pages of each, 5]
#include "features/attendance/presentation/attendance_home_controller.h"
#include "support/page_window.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <sys/resource.h>
#include <cstdio>
#include <vector>

void qml_register_types_Brindle();

using namespace brindle;

namespace {

// The history the list is given: a working week of records, a few of them open or unsynced.
class FixedHistory final : public AttendanceRepository {
public:
    explicit FixedHistory(int count) : m_count(count) {}
    QCoro::Task<Result<AttendanceRecord>> checkIn(CheckInRequest) override { throw std::logic_error("unused"); }
    QCoro::Task<Result<AttendanceRecord>> checkInWithFace(FaceCheckInRequest) override { throw std::logic_error("unused"); }
    QCoro::Task<Result<AttendanceRecord>> checkOut(QString) override { throw std::logic_error("unused"); }
    QCoro::Task<Result<std::optional<AttendanceRecord>>> getActiveRecord(QString, QString) override
    {
        throw std::logic_error("unused");
    }
    QCoro::Task<Result<std::optional<GeofenceStatus>>> geofenceStatus(QString, double, double) override
    {
        throw std::logic_error("unused");
    }
    QCoro::Task<Result<AttendanceHistory>> getHistory(QDateTime, int, QDateTime, QString) override
    {
        QList<AttendanceRecord> records;
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < m_count; ++i) {
            AttendanceRecord r;
            r.id = QStringLiteral("r%1").arg(i);
            r.siteId = QStringLiteral("s%1").arg(i % 3);
            r.checkInAt = now.addSecs(-i * 2400); // newest first, about 30 a day
            if (i % 17 != 0)
                r.checkOutAt = r.checkInAt.addSecs(1800 + (i % 7) * 300);
            r.method = i % 2 ? CheckInMethod::Qr : CheckInMethod::Gps;
            r.isSynced = i % 5 != 0;
            if (i % 23 == 0)
                r.status = QStringLiteral("voided");
            records.append(r);
        }
        co_return Result<AttendanceHistory>::value({records, std::nullopt});
    }

private:
    int m_count;
};

// Page faults of the process so far: the first use of memory and code costs one each, and on a
// virtual machine one can cost over 10 us.
long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

struct Figures {
    double firstFrameMs = 0;
    long firstFrameFaults = 0;
    double longestFrameMs = 0; // from a scroll step to the frame that shows it
    double totalFrameMs = 0;
    int frames = 0;
    double meanFrameMs() const { return frames ? totalFrameMs / frames : 0; }
};

Figures measure(int count)
{
    auto bloc = std::make_shared<AttendanceHistoryBloc>(
        std::make_shared<AttendanceUseCases>(std::make_shared<FixedHistory>(count)));
    AttendanceHomeController::Deps deps;
    deps.history = bloc;
    deps.userId = QStringLiteral("101");
    deps.displayName = QStringLiteral("Ana");
    AttendanceHomeController home(std::move(deps));

    QQmlApplicationEngine engine;
    QQuickWindow *window = test::showPage(engine, "Brindle.Attendance", {{QStringLiteral("home"), QVariant::fromValue(&home)}},
                                          "required property AttendanceHomeController home",
                                          "AttendanceHomePage { anchors.fill: parent; home: w.home; sites: null; auth: null }");
    if (!window)
        qFatal("the page could not be loaded");

    Figures out;
    QElapsedTimer clock;
    long faultsAtLoad = 0;
    bool waitingFirst = false;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] {
        if (std::holds_alternative<AttendanceHistoryLoaded>(bloc->state())) {
            faultsAtLoad = pageFaults();
            clock.start();
            waitingFirst = true;
        }
    });
    QEventLoop loop;
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (waitingFirst) {
            out.firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
            out.firstFrameFaults = pageFaults() - faultsAtLoad;
            waitingFirst = false;
            loop.quit();
        }
    });
    loop.exec(); // the page's first load runs after its first frame

    QQuickItem *list = window->findChild<QQuickItem *>(QStringLiteral("historyList"));
    if (!list)
        qFatal("no history list");
    bool scrolling = true;
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (!scrolling)
            return;
        if (out.frames > 0) {
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            out.longestFrameMs = std::max(out.longestFrameMs, ms);
            out.totalFrameMs += ms;
        }
        if (list->property("atYEnd").toBool() || out.frames > 5000) {
            scrolling = false;
            loop.quit();
            return;
        }
        ++out.frames;
        clock.start();
        list->setProperty("contentY", list->property("contentY").toReal() + 24);
    });
    window->requestUpdate();
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    QGuiApplication app(argc, argv);
    qml_register_types_Brindle();
    // One page's figures move with whatever else the machine runs: each is the median of a few
    // pages, the empty list and the full one taking turns.
    const int rounds = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 5;
    // The first pages of the process also load the list's components and glyphs for the first time.
    const Figures coldNone = measure(0);
    const Figures coldFull = measure(200);
    std::vector<Figures> none, full;
    for (int i = 0; i < rounds; ++i) {
        none.push_back(measure(0));
        full.push_back(measure(200));
    }
    const auto median = [](const std::vector<Figures> &runs, double Figures::*field) {
        std::vector<double> values;
        for (const Figures &f : runs)
            values.push_back(f.*field);
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    };
    std::printf("first pages of the process: first frame %.1f ms (200 records, %ld page faults), %.1f ms (none, %ld page faults)\n",
                coldFull.firstFrameMs, coldFull.firstFrameFaults, coldNone.firstFrameMs, coldNone.firstFrameFaults);
    std::printf("then medians of %d pages each\n", rounds);
    std::printf("records  first frame (ms)  scrolling: longest frame (ms)  mean frame (ms)  frames\n");
    for (const auto &[count, runs] : {std::pair{0, &none}, std::pair{200, &full}}) {
        std::vector<Figures> withMeans = *runs;
        for (Figures &f : withMeans)
            f.totalFrameMs = f.meanFrameMs(); // the median of the means
        std::printf("%7d  %16.1f  %29.1f  %15.1f  %6d\n", count, median(*runs, &Figures::firstFrameMs),
                    median(*runs, &Figures::longestFrameMs), median(withMeans, &Figures::totalFrameMs), runs->back().frames);
    }
    const double gap = median(full, &Figures::firstFrameMs) - median(none, &Figures::firstFrameMs);
    std::printf("first frame of 200 records beyond the empty list's: %.1f ms\n", gap);
    return 0;
}
