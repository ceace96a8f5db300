/*
 * Tells the time from the server's clock when the device's own is too far off. learn ties a server
 * date to the boot clock and now counts on from there; until learn gets a valid date, now is plain
 * device time. stamp records a moment with its boot clock reading, which placed uses to work the
 * moment out again within the same boot.
 */
#include "core/util/trusted_clock.h"

#include "core/util/iso_time.h"

#include <QFile>
#include <QLocale>

#include <cstdlib>
#include <ctime>

namespace brindle {

QJsonObject ClockMoment::toJson() const
{
    return {{QStringLiteral("at"), isoUtcText(at)},
            {QStringLiteral("boot"), bootId},
            {QStringLiteral("since_boot_ms"), double(sinceBootMs)}};
}

std::optional<ClockMoment> ClockMoment::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue at = o.value(QStringLiteral("at"));
    const QJsonValue boot = o.value(QStringLiteral("boot"));
    const QJsonValue since = o.value(QStringLiteral("since_boot_ms"));
    if (!at.isString() || !boot.isString() || !since.isDouble())
        return std::nullopt;
    // The range test comes before the cast because converting a double outside qint64 is
    // undefined; 1.5 casts to 1, differs and is refused.
    const double ms = since.toDouble();
    // whole milliseconds within what a double holds exactly
    if (ms < 0 || ms > 9007199254740992.0 || ms != double(qint64(ms)))
        return std::nullopt;
    ClockMoment m{parseIsoToLocal(at.toString()), boot.toString(), qint64(ms)};
    if (!m.at.isValid())
        return std::nullopt;
    return m;
}

TrustedClock::Source TrustedClock::system()
{
    Source s;
    s.deviceNow = [] { return QDateTime::currentDateTime(); };
    s.sinceBootMs = [] {
        timespec t{};
#ifdef CLOCK_BOOTTIME
        // Counts time spent suspended, which CLOCK_MONOTONIC leaves out on Linux, so an anchor
        // holds across sleep.
        clock_gettime(CLOCK_BOOTTIME, &t);
#else
        clock_gettime(CLOCK_MONOTONIC, &t);
#endif
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    };
    QFile id(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    // If the file can't be opened the id stays empty, and placed then returns moments as recorded.
    if (id.open(QIODevice::ReadOnly))
        s.bootId = QString::fromLatin1(id.readAll().trimmed());
    return s;
}

TrustedClock::TrustedClock(Source source) : m_source(std::move(source)) {}

void TrustedClock::learn(const QDateTime &serverDate)
{
    if (!serverDate.isValid())
        return;
    // The header's seconds are cut, not rounded: half a second comes closest.
    m_anchor = Anchor{serverDate.addMSecs(500), m_source.sinceBootMs()};
}

QDateTime TrustedClock::now() const
{
    const QDateTime device = m_source.deviceNow();
    if (!m_anchor)
        return device;
    // A date of 08:00:00 learned at 10000 ms and read at 70000 ms gives 08:01:00.5.
    const QDateTime server = m_anchor->server.addMSecs(m_source.sinceBootMs() - m_anchor->sinceBootMs).toLocalTime();
    return std::abs(device.secsTo(server)) < toleranceSeconds ? device : server;
}

ClockMoment TrustedClock::stamp() const
{
    return ClockMoment{now(), m_source.bootId, m_source.sinceBootMs()};
}

QDateTime TrustedClock::placed(const ClockMoment &moment) const
{
    if (moment.bootId.isEmpty() || moment.bootId != m_source.bootId)
        return moment.at; // the device restarted: the boot clock began again
    // Stamped at 100000 ms and placed at 400000 ms, a moment lies five minutes before now(), which
    // may have learned the server's time since.
    const qint64 ago = m_source.sinceBootMs() - moment.sinceBootMs;
    if (ago < 0)
        return moment.at;
    const QDateTime placed = now().addMSecs(-ago);
    return std::abs(placed.secsTo(moment.at)) < toleranceSeconds ? moment.at : placed;
}

QDateTime parseHttpDate(const QByteArray &value)
{
    // "Sun, 03 Jan 2027 08:02:00 GMT"
    QDateTime t = QLocale::c().toDateTime(QString::fromLatin1(value).trimmed(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    if (!t.isValid())
        return {};
    // Relabels without shifting: 08:02 read as local time becomes 08:02 UTC, where toUTC would
    // move it by the zone's offset.
    t.setTimeSpec(Qt::UTC);
    return t;
}

} // namespace brindle
