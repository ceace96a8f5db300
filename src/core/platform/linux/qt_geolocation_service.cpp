#include "core/platform/linux/qt_geolocation_service.h"

#include "core/platform/linux/nmea_replay_device.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>
#include <QPointer>
#include <QTimer>

namespace brindle {

namespace {

// One request's wait: it ends at the source's first position, at its first error, or when the
// limit is up, whichever comes first, and only once.
class PositionWait final : public QObject {
    Q_OBJECT
public:
    PositionWait(QGeoPositionInfoSource *source, std::chrono::milliseconds limit)
    {
        connect(source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo &info) {
            if (info.isValid())
                end(info, {});
        });
        connect(source, &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error error) {
            end({}, error == QGeoPositionInfoSource::UpdateTimeoutError ? "the position source gave no position in time"
                                                                        : "the position source failed");
        });
        m_limit.setSingleShot(true);
        m_limit.setTimerType(Qt::PreciseTimer);
        connect(&m_limit, &QTimer::timeout, this, [this] { end({}, "the position source gave no position in time"); });
        m_limit.start(limit);
    }
    bool hasEnded() const { return m_ended; }
    QGeoPositionInfo position() const { return m_position; }
    const char *problem() const { return m_problem; }

signals:
    void ended();

private:
    void end(const QGeoPositionInfo &position, const char *problem)
    {
        if (m_ended)
            return;
        m_ended = true;
        m_position = position;
        m_problem = problem;
        m_limit.stop();
        Q_EMIT ended();
    }

    QTimer m_limit;
    bool m_ended = false;
    QGeoPositionInfo m_position;
    const char *m_problem = nullptr;
};

bool isFresh(const QGeoPositionInfo &info)
{
    if (!info.isValid() || !info.timestamp().isValid())
        return false;
    const qint64 age = info.timestamp().msecsTo(QDateTime::currentDateTimeUtc());
    return age >= -1000 && age <= std::chrono::milliseconds(QtGeolocationService::freshFix).count();
}

GeoPosition toPosition(const QGeoPositionInfo &info)
{
    GeoPosition pos;
    pos.latitude = info.coordinate().latitude();
    pos.longitude = info.coordinate().longitude();
    if (info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy))
        pos.accuracy = info.attribute(QGeoPositionInfo::HorizontalAccuracy);
    pos.timestamp = info.timestamp().toLocalTime();
    return pos;
}

QGeoPositionInfoSource *replayOf(const QString &nmeaFile)
{
    QFile file(nmeaFile);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    auto device = std::make_unique<NmeaReplayDevice>(file.readAll());
    if (!device->hasFixes())
        return nullptr;
    // A receiver's stream, not a recording: the replay keeps the pace itself.
    auto *nmea = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::RealTimeMode);
    device->setParent(nmea);
    nmea->setDevice(device.release());
    // A log gives the dilution of precision, not metres: a consumer receiver's typical range error
    // turns it into the horizontal accuracy a live fix would carry.
    nmea->setUserEquivalentRangeError(5.1);
    return nmea;
}

} // namespace

QtGeolocationService::QtGeolocationService(QString nmeaFile)
    : QtGeolocationService(
          nmeaFile.isEmpty() ? SourceFactory([] { return QGeoPositionInfoSource::createDefaultSource(nullptr); })
                             : SourceFactory([nmeaFile] { return replayOf(nmeaFile); }),
          // a replay has its next fix within a second; a live receiver may need a while for its first
          nmeaFile.isEmpty() ? std::chrono::seconds(30) : std::chrono::seconds(2))
{
}

QtGeolocationService::QtGeolocationService(SourceFactory makeSource, std::chrono::milliseconds limit)
    : m_makeSource(std::move(makeSource)), m_limit(limit)
{
}

QtGeolocationService::~QtGeolocationService()
{
    delete m_source;
}

QGeoPositionInfoSource *QtGeolocationService::source()
{
    if (m_source || !m_makeSource)
        return m_source;
    m_source = m_makeSource();
    m_makeSource = nullptr;
    if (m_source)
        m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
    return m_source;
}

QCoro::Task<bool> QtGeolocationService::isServiceEnabled()
{
    co_return source() != nullptr;
}

QCoro::Task<LocationPermission> QtGeolocationService::checkPermission()
{
    // A desktop grants location per session, not per app: while the source answers it is usable.
    co_return LocationPermission::WhileInUse;
}

QCoro::Task<LocationPermission> QtGeolocationService::requestPermission()
{
    co_return LocationPermission::WhileInUse;
}

QCoro::Task<GeoPosition> QtGeolocationService::currentPosition()
{
    QPointer<QGeoPositionInfoSource> src = source();
    if (!src)
        throw LocationUnavailableError("no position source");
    // A source that keeps reporting (a receiver, the replay) has the current position already.
    if (const QGeoPositionInfo last = src->lastKnownPosition(); isFresh(last))
        co_return toPosition(last);
    PositionWait wait(src, m_limit);
    src->requestUpdate(int(m_limit.count()));
    if (!wait.hasEnded())
        co_await qCoro(&wait, &PositionWait::ended);
    if (!wait.position().isValid())
        throw LocationUnavailableError(wait.problem());
    co_return toPosition(wait.position());
}

} // namespace brindle

#include "qt_geolocation_service.moc"
