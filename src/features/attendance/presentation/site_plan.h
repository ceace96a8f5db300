#pragma once

#include "core/location/geofence.h"
#include "core/platform/geolocation_service.h"
#include "features/sites/domain/site.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace brindle {

// A flat picture of the ground around a site: equirectangular around `origin`, with the metres
// per degree of latitude and of longitude taken at the origin's latitude (WGS 84 ellipsoid). Over
// a site's few hundred metres it is off by far less than a pixel. A site across the antimeridian
// or near a pole is not drawn right (longitudes are not unwrapped, and a degree of longitude
// shrinks to nothing there); no site of ours lies there.
class LocalProjection {
public:
    explicit LocalProjection(GeoPoint origin);
    // Metres east (x) and north (y) of the origin.
    QPointF toMetres(GeoPoint p) const;
    double metresPerDegreeLat() const { return m_perLat; }
    double metresPerDegreeLng() const { return m_perLng; }

private:
    GeoPoint m_origin;
    double m_perLat;
    double m_perLng;
};

// What the plan is drawn from.
struct PlanInput {
    Geofence geofence;
    QList<CheckInPoint> points;
    QString selectedPointId;
    std::optional<GeoPosition> position;
};

// The plan in the view's pixels, north up: x grows east, y grows south.
struct PlanScene {
    struct Point {
        QString name;
        QPointF center;
        double radius = 0;
        bool selected = false;
        bool operator==(const Point &) const = default;
    };
    bool empty = true; // nothing to draw: no geofence and no points
    double pixelsPerMetre = 0;
    Geofence::Kind fenceKind = Geofence::Kind::None;
    QPointF fenceCenter;
    double fenceRadius = 0;
    QList<QPointF> fenceVertices; // in ring order, not closed
    QList<Point> points;
    std::optional<QPointF> position;
    bool positionBeyond = false; // a position too far off to draw with the site
    double accuracyRadius = 0; // 0 when the fix gave none
    double scaleBarPixels = 0;
    double scaleBarMetres = 0;
    QString scaleBarLabel;
    bool operator==(const PlanScene &) const = default;
};

// The site's centre: the circle's, the middle of the polygon's or the points' bounds; none when
// there is neither a geofence nor a point.
std::optional<GeoPoint> planCentre(const Geofence &geofence, const QList<CheckInPoint> &points);
// Whether the position is drawn: a position far from the site would shrink the site to a dot, so
// one farther than four times the site's reach from its middle (and than `planReachMetres`) is
// left off the plan, which says so.
enum class PositionOnPlan { None, Drawn, Beyond };
constexpr double planReachMetres = 500;
PositionOnPlan positionOnPlan(const PlanInput &input);
// The geofence, the points with their radii and a drawn position fit inside `view` less `margin`
// on each side, centred; the accuracy circle may run past the edges.
PlanScene planScene(const PlanInput &input, QSizeF view, double margin);
// The longest of 1, 2 or 5 times a power of ten metres that is not longer than `maxMetres`
// (at least 1).
double roundLength(double maxMetres);
// "50 m", "200 m", "1 km", "20 km".
QString lengthLabel(double metres);

// The check-in screen's plan of its site; the page sets the view's size and draws the scene.
class SitePlan : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the check-in screen")
    Q_PROPERTY(qreal viewWidth READ viewWidth WRITE setViewWidth NOTIFY viewChanged)
    Q_PROPERTY(qreal viewHeight READ viewHeight WRITE setViewHeight NOTIFY viewChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    Q_PROPERTY(Fence fenceKind READ fenceKind NOTIFY changed)
    Q_PROPERTY(QPointF fenceCenter READ fenceCenter NOTIFY changed)
    Q_PROPERTY(qreal fenceRadius READ fenceRadius NOTIFY changed)
    Q_PROPERTY(QVariantList fenceRing READ fenceRing NOTIFY changed) // closed: the first vertex again at the end
    Q_PROPERTY(QVariantList points READ points NOTIFY changed)       // {name, x, y, radius, selected}
    Q_PROPERTY(bool hasPosition READ hasPosition NOTIFY changed)
    Q_PROPERTY(QPointF position READ position NOTIFY changed)
    Q_PROPERTY(bool positionBeyond READ positionBeyond NOTIFY changed)
    Q_PROPERTY(qreal accuracyRadius READ accuracyRadius NOTIFY changed)
    Q_PROPERTY(qreal scaleBarLength READ scaleBarLength NOTIFY changed)
    Q_PROPERTY(QString scaleBarLabel READ scaleBarLabel NOTIFY changed)
public:
    // the geofence the plan draws
    enum Fence { NoFence, CircleFence, PolygonFence };
    Q_ENUM(Fence)
    static constexpr double margin = 20;

    SitePlan(QString siteName, Geofence geofence, QObject *parent = nullptr);

    void setPoints(const QList<CheckInPoint> &points, const QString &selectedId);
    void setPosition(const std::optional<GeoPosition> &position);
    const PlanScene &scene() const { return m_scene; }

    qreal viewWidth() const { return m_view.width(); }
    qreal viewHeight() const { return m_view.height(); }
    void setViewWidth(qreal width);
    void setViewHeight(qreal height);
    // Drawn when the site has a geofence or a point, whatever the view's size.
    bool shown() const { return planCentre(m_input.geofence, m_input.points).has_value(); }
    QString accessibleName() const;
    Fence fenceKind() const;
    QPointF fenceCenter() const { return m_scene.fenceCenter; }
    qreal fenceRadius() const { return m_scene.fenceRadius; }
    QVariantList fenceRing() const;
    QVariantList points() const;
    bool hasPosition() const { return m_scene.position.has_value(); }
    QPointF position() const { return m_scene.position.value_or(QPointF()); }
    bool positionBeyond() const { return positionOnPlan(m_input) == PositionOnPlan::Beyond; }
    qreal accuracyRadius() const { return m_scene.accuracyRadius; }
    qreal scaleBarLength() const { return m_scene.scaleBarPixels; }
    QString scaleBarLabel() const { return m_scene.scaleBarLabel; }

signals:
    void changed();
    void viewChanged();

private:
    void update();

    QString m_siteName;
    PlanInput m_input;
    QSizeF m_view;
    PlanScene m_scene;
};

} // namespace brindle
