/*
 * Supplies positions from the system's default source or, when a file name is given, from a
 * replayed NMEA log. The source is created on first use and kept until destruction, so the
 * availability check and position requests share it. A position request waits for an update within
 * a time limit and throws LocationUnavailableError when no valid position results.
 */
#include "core/platform/linux/qt_geolocation_service.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>
#include <QPointer>

namespace brindle {

QtGeolocationService::QtGeolocationService(QString nmeaFile) : m_nmeaFile(std::move(nmeaFile)) {}

QtGeolocationService::~QtGeolocationService()
{
    delete m_source;
}

QGeoPositionInfoSource *QtGeolocationService::source()
{
    if (m_source)
        return m_source;
    if (!m_nmeaFile.isEmpty()) {
        auto file = std::make_unique<QFile>(m_nmeaFile);
        // A file that cannot be opened leaves m_source unset, so the next call tries again; the
        // unique_ptr frees the file.
        if (!file->open(QIODevice::ReadOnly))
            return nullptr;
        auto *nmea = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode);
        // The file becomes a child of the source, which deletes it along with itself; release()
        // then gives up the second ownership.
        file->setParent(nmea);
        nmea->setDevice(file.release());
        m_source = nmea;
    } else {
        m_source = QGeoPositionInfoSource::createDefaultSource(nullptr);
    }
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
    // The pointer turns null if the source is destroyed during a wait, which is why it is tested
    // again after each one.
    QPointer<QGeoPositionInfoSource> src = source();
    if (!src)
        throw LocationUnavailableError("no position source");
    bool failed = false;
    QGeoPositionInfo info;
    // Connected before the request, so an early answer is caught, and before the wait's own
    // connection, so info is filled when the coroutine resumes.
    auto updated = QObject::connect(src, &QGeoPositionInfoSource::positionUpdated, src,
                                    [&info](const QGeoPositionInfo &i) { info = i; });
    auto errored = QObject::connect(src, &QGeoPositionInfoSource::errorOccurred, src,
                                    [&failed](QGeoPositionInfoSource::Error) { failed = true; });
    src->requestUpdate(0);
    // A replayed route that has ended sends nothing more: its last position stands after a short
    // wait. A live source gets longer, and the wait always ends.
    const auto limit = std::chrono::steady_clock::now() + (m_nmeaFile.isEmpty() ? std::chrono::seconds(30)
                                                                                 : std::chrono::seconds(2));
    // Waiting in slices of at most one second lets the loop notice an error or a vanished source,
    // neither of which emits positionUpdated. A live source gets about 30 such slices, a replay
    // about 2.
    while (src && !info.isValid() && !failed && std::chrono::steady_clock::now() < limit) {
        co_await qCoro(src.data(), &QGeoPositionInfoSource::positionUpdated, std::chrono::seconds(1));
        if (src && src->error() != QGeoPositionInfoSource::NoError)
            failed = true;
    }
    QObject::disconnect(updated);
    QObject::disconnect(errored);
    // A replayed route that has ended leaves the device standing at its last position.
    if (!info.isValid() && src && !m_nmeaFile.isEmpty())
        info = src->lastKnownPosition();
    if (!info.isValid())
        throw LocationUnavailableError("the position source gave no position");
    GeoPosition pos;
    pos.latitude = info.coordinate().latitude();
    pos.longitude = info.coordinate().longitude();
    // Without this attribute, accuracy keeps its default of 0, meaning unknown.
    if (info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy))
        pos.accuracy = info.attribute(QGeoPositionInfo::HorizontalAccuracy);
    pos.timestamp = info.timestamp().toLocalTime();
    co_return pos;
}

} // namespace brindle
