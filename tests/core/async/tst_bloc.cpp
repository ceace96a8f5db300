#include "core/async/bloc.h"
#include "core/async/wait_for.h"
#include "support/fakes.h"

#include <QCoro/QCoroTimer>
#include <QtTest>

using namespace brindle;

namespace {

struct Idle {
    static constexpr const char *kind = "idle";
    QString toString() const { return QStringLiteral("TestState.idle()"); }
    bool operator==(const Idle &) const = default;
};
struct Done {
    static constexpr const char *kind = "done";
    QString label;
    QString toString() const { return QStringLiteral("TestState.done(label: %1)").arg(label); }
    bool operator==(const Done &) const = default;
};
using TestState = std::variant<Idle, Done>;

// Publishes Done(label) once its gate opens (at once without one).
struct Finish {
    static constexpr const char *kind = "finish";
    QString label;
    test::Latch *gate = nullptr;
    QString toString() const { return QStringLiteral("TestEvent.finish(label: %1)").arg(label); }
    bool operator==(const Finish &) const = default;
};
using TestEvent = std::variant<Finish>;

class TestBloc final : public Bloc<TestState, TestEvent> {
public:
    TestBloc() : Bloc(Idle{}) {}
    ~TestBloc() override { ++destroyed; }
    static inline int destroyed = 0;
    QStringList started, finished;

protected:
    QCoro::Task<> onEvent(TestEvent event) override
    {
        const Finish f = std::get<Finish>(event);
        started << f.label;
        if (f.gate)
            co_await f.gate->wait();
        else
            co_await test::yieldOnce();
        if (f.label == QLatin1String("throw"))
            throw std::runtime_error("handler failed");
        finished << f.label; // touches the bloc after the await
        publish(Done{f.label});
    }
};

// Fails on the next turn of the event loop; `failed` is set as it throws.
QCoro::Task<> failLater(bool *failed)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
    *failed = true;
    throw std::runtime_error("background work failed");
}

} // namespace

class TstBloc : public QObject {
    Q_OBJECT
private slots:
    void equalStatesAreNotRepublished()
    {
        auto bloc = std::make_shared<TestBloc>();
        QSignalSpy spy(bloc.get(), &BlocBase::stateChanged);
        QSignalSpy handled(bloc.get(), &BlocBase::eventHandled);
        bloc->add(Finish{"a"});
        QTRY_COMPARE(handled.count(), 1);
        QCOMPARE(spy.count(), 1);
        bloc->add(Finish{"a"});
        QTRY_COMPARE(handled.count(), 2);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(toString(bloc->state()), QStringLiteral("TestState.done(label: a)"));
        QCOMPARE(kindOf(bloc->state()), QStringLiteral("done"));
    }

    void handlersRunConcurrently()
    {
        auto bloc = std::make_shared<TestBloc>();
        QStringList published;
        connect(bloc.get(), &BlocBase::stateChanged, this,
                [&] { published << std::get<Done>(bloc->state()).label; });
        test::Latch first, second;
        bloc->add(Finish{"first", &first});
        bloc->add(Finish{"second", &second});
        // Both started before either finished; the one let through first publishes first.
        QCOMPARE(bloc->started, (QStringList{"first", "second"}));
        second.open();
        QCOMPARE(published, QStringList{"second"});
        first.open();
        QCOMPARE(published, (QStringList{"second", "first"}));
    }

    void nothingIsPublishedAfterClose()
    {
        auto bloc = std::make_shared<TestBloc>();
        QSignalSpy spy(bloc.get(), &BlocBase::stateChanged);
        test::Latch gate;
        bloc->add(Finish{"late", &gate});
        waitForTask(bloc->close());
        bloc->add(Finish{"ignored"});
        gate.open();
        QCOMPARE(bloc->finished, QStringList{"late"});
        QCOMPARE(spy.count(), 0);
        QVERIFY(std::holds_alternative<Idle>(bloc->state()));
        QCOMPARE(bloc->started, QStringList{"late"});
    }

    // A handler still awaiting when its owner closes and drops the bloc keeps it alive until it
    // resumes; under ASan a use-after-free here would abort the test.
    void handlerOutlivesItsOwner()
    {
        TestBloc::destroyed = 0;
        QPointer<BlocBase> watch;
        test::Latch gate;
        {
            auto bloc = std::make_shared<TestBloc>();
            watch = bloc.get();
            bloc->add(Finish{"pending", &gate});
            waitForTask(bloc->close());
        } // the owner's reference is gone here
        QCOMPARE(TestBloc::destroyed, 0);
        gate.open(); // the handler resumes, touches its bloc, and lets it go
        QTRY_COMPARE(TestBloc::destroyed, 1);
        QVERIFY(watch.isNull());
    }

    // Work nobody awaits: its error is logged and shown while its context lives, never lost.
    void detachedErrorsReachTheSink()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("brindle.tasks.warning=false"));
        auto sink = std::make_shared<test::RecordingSink>();
        auto context = std::make_unique<QObject>();
        bool failed = false;
        runDetached(failLater(&failed), context.get(), sink);
        QTRY_COMPARE(sink->shown, QStringList{unexpectedErrorMessage()});

        // the context is gone by the time the error comes: nothing to show it on
        failed = false;
        runDetached(failLater(&failed), context.get(), sink);
        context.reset();
        QTRY_VERIFY(failed); // the helper resumes as the task throws, before this check
        QCOMPARE(sink->shown.size(), 1);

        // a bloc handler is such work too
        auto bloc = std::make_shared<TestBloc>();
        bloc->setErrorSink(sink);
        bloc->add(Finish{"throw"});
        QTRY_COMPARE(sink->shown.size(), 2);
        QCOMPARE(bloc->state(), TestState(Idle{}));
    }
};

QTEST_GUILESS_MAIN(TstBloc)
#include "tst_bloc.moc"
