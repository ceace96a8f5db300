#include "core/platform/linux/nmea_replay_device.h"

#include <cstring>

namespace brindle {

namespace {

// Where a sentence keeps its time, and its date when it has one.
struct Stamps {
    int time = -1;
    int date = -1;    // RMC: "ddMMyy"
    int zdaDay = -1;  // ZDA: day, month, year in three fields
};

Stamps stampsOf(const QByteArray &type)
{
    const QByteArray kind = type.right(3);
    if (kind == "RMC")
        return {1, 9, -1};
    if (kind == "GGA" || kind == "GNS")
        return {1, -1, -1};
    if (kind == "GLL")
        return {5, -1, -1};
    if (kind == "ZDA")
        return {1, -1, 2};
    return {};
}

QTime timeOf(const QByteArray &body)
{
    const QByteArrayList fields = body.split(',');
    const int at = stampsOf(fields.value(0)).time;
    const QByteArray text = fields.value(at);
    if (at < 0 || text.size() < 6)
        return {};
    QTime t = QTime::fromString(QString::fromLatin1(text.left(6)), QStringLiteral("hhmmss"));
    if (t.isValid() && text.size() > 7 && text.at(6) == '.')
        t = t.addMSecs(int(QByteArray("0." + text.mid(7)).toDouble() * 1000));
    return t;
}

QByteArray sentence(const QByteArray &body)
{
    quint8 sum = 0;
    for (char c : body)
        sum ^= quint8(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

} // namespace

NmeaReplayDevice::NmeaReplayDevice(const QByteArray &log, QObject *parent) : QIODevice(parent)
{
    QList<QTime> times;
    for (QByteArray line : log.split('\n')) {
        line = line.trimmed();
        if (!line.startsWith('$'))
            continue;
        const qsizetype star = line.indexOf('*');
        const QByteArray body = line.mid(1, star < 0 ? -1 : star - 1);
        // a sentence without a time belongs to the fix before it
        if (const QTime t = timeOf(body); t.isValid() && (times.isEmpty() || t != times.last())) {
            m_fixes.append(Fix{});
            times.append(t);
        }
        if (!m_fixes.isEmpty())
            m_fixes.last().bodies.append(body);
    }
    // The log's own pace; where it has none (its end, a jump back) the pace of its first step.
    int step = 1000;
    for (qsizetype i = 1; i < times.size(); ++i)
        if (const int ms = times[i - 1].msecsTo(times[i]); ms > 0) {
            step = ms;
            break;
        }
    for (qsizetype i = 0; i < m_fixes.size(); ++i) {
        const int ms = i + 1 < times.size() ? times[i].msecsTo(times[i + 1]) : 0;
        m_fixes[i].delayMs = ms > 0 ? ms : step;
    }
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &NmeaReplayDevice::sendNext);
}

bool NmeaReplayDevice::open(OpenMode mode)
{
    if ((mode & WriteOnly) || !QIODevice::open(mode | Unbuffered))
        return false;
    m_next = 0;
    m_pending.clear();
    // The first fix goes out once the reader is listening, as a receiver's does.
    if (!m_fixes.isEmpty())
        m_timer.start(0);
    return true;
}

void NmeaReplayDevice::close()
{
    m_timer.stop();
    m_pending.clear();
    QIODevice::close();
}

qint64 NmeaReplayDevice::readData(char *data, qint64 maxSize)
{
    const qint64 n = std::min<qint64>(maxSize, m_pending.size());
    std::memcpy(data, m_pending.constData(), size_t(n));
    m_pending.remove(0, n);
    return n;
}

void NmeaReplayDevice::sendNext()
{
    // Readers take a fix only when it is newer than the one before.
    QDateTime now = QDateTime::currentDateTimeUtc();
    if (m_lastStamp.isValid() && now <= m_lastStamp.addMSecs(10))
        now = m_lastStamp.addMSecs(10);
    m_lastStamp = now;
    const Fix &fix = m_fixes.at(m_next);
    for (const QByteArray &body : fix.bodies)
        m_pending += sentence(restamped(body, now));
    // Nobody reading does not make the device grow without end: only the latest fixes are kept.
    if (m_pending.size() > 64 * 1024) {
        const qsizetype from = m_pending.indexOf('$', m_pending.size() - 4 * 1024);
        m_pending = from < 0 ? QByteArray() : m_pending.mid(from);
    }
    m_next = (m_next + 1) % m_fixes.size();
    m_timer.start(fix.delayMs);
    Q_EMIT readyRead();
}

QByteArray NmeaReplayDevice::restamped(const QByteArray &body, const QDateTime &at)
{
    QByteArrayList fields = body.split(',');
    const Stamps s = stampsOf(fields.value(0));
    const QDateTime utc = at.toUTC();
    auto set = [&fields](int i, const QString &text) {
        if (i > 0 && i < fields.size() && !fields[i].isEmpty())
            fields[i] = text.toLatin1();
    };
    set(s.time, utc.time().toString(QStringLiteral("hhmmss")) + QStringLiteral(".%1").arg(utc.time().msec() / 10, 2, 10, QLatin1Char('0')));
    set(s.date, utc.date().toString(QStringLiteral("ddMMyy")));
    if (s.zdaDay > 0) {
        set(s.zdaDay, utc.date().toString(QStringLiteral("dd")));
        set(s.zdaDay + 1, utc.date().toString(QStringLiteral("MM")));
        set(s.zdaDay + 2, utc.date().toString(QStringLiteral("yyyy")));
    }
    return fields.join(',');
}

} // namespace brindle
