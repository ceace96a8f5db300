#include "core/util/wall_clock.h"

#include "core/util/trusted_clock.h"

#include <algorithm>

namespace brindle {

WallClock::WallClock(QObject *parent) : WallClock(nullptr, parent) {}

WallClock::WallClock(std::shared_ptr<const TrustedClock> trusted, QObject *parent)
    : QObject(parent), m_trusted(std::move(trusted))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &WallClock::reached);
}

QDateTime WallClock::now() const
{
    return m_trusted ? m_trusted->now() : QDateTime::currentDateTime();
}

void WallClock::wakeAt(const QDateTime &at)
{
    // A day at most: a longer wait is asked for again when it ends.
    m_timer.start(int(std::clamp<qint64>(now().msecsTo(at), 0, 24 * 3600 * 1000)));
}

} // namespace brindle
