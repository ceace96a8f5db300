/*
 * Gives the host screen its link, error message and renewal countdown, derived on demand from the
 * bloc's state and the clock. Both a bloc state change and the timer emit changed. The constructor
 * leaves the timer unarmed; the first tick() starts the chain, and each tick arms the next.
 */
#include "features/qr/presentation/qr_host_controller.h"

#include "core/crypto/totp.h"
#include "core/qr/qr_check_in_payload.h"

namespace brindle {

QrHostController::QrHostController(std::shared_ptr<QrHostBloc> host, QString pointName, Clock clock, QObject *parent)
    : ScreenController(parent), m_host(std::move(host)), m_pointName(std::move(pointName)), m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTimeUtc(); };
    m_tick.setSingleShot(true);
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, &QrHostController::tick);
    connect(m_host.get(), &BlocBase::stateChanged, this, &QrHostController::changed);
}

int QrHostController::secondsToRenewal(const QDateTime &now)
{
    const qint64 seconds = now.toSecsSinceEpoch();
    // The second modulo keeps times before the epoch in 0 to 9. Second 17 gives 7, so 3 remain;
    // second 20 gives 10, never 0.
    const qint64 into = ((seconds % 10) + 10) % 10;
    return int(10 - into);
}

QString QrHostController::message() const
{
    const auto *error = std::get_if<QrHostError>(&m_host->state());
    return error ? error->message : QString();
}

QString QrHostController::link() const
{
    const auto *active = std::get_if<QrHostActive>(&m_host->state());
    if (!active)
        return QString();
    const QString token = Totp::generate(m_clock(), active->session.secret);
    return QrCheckInPayload::link(active->session.checkInPointId, token);
}

void QrHostController::stop()
{
    m_host->add(QrHostStopRequested{});
}

void QrHostController::tick()
{
    Q_EMIT changed();
    // the next redraw at the next whole second of the clock
    const int intoSecond = int(m_clock().time().msec());
    // At 250 ms into a second this waits 755 ms, landing 5 ms past the boundary so the redraw
    // reads the new second.
    m_tick.start(1000 - intoSecond + 5);
}

} // namespace brindle
