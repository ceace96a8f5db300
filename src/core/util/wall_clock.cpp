#include "core/util/wall_clock.h"

#include <algorithm>

namespace brindle {

WallClock::WallClock(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &WallClock::reached);
}

void WallClock::wakeAt(const QDateTime &at)
{
    // A day at most: a longer wait is asked for again when it ends.
    m_timer.start(int(std::clamp<qint64>(now().msecsTo(at), 0, 24 * 3600 * 1000)));
}

} // namespace brindle
