/*
 * Turns a geofence, check-in points and an optional position into pixel geometry that a page can
 * draw. planCentre picks an origin, LocalProjection turns degrees into metres around it,
 * siteGround bounds what has to fit, and planScene scales that box into the view. positionOnPlan
 * decides beforehand whether the position takes part in the scaling. SitePlan keeps the input, the
 * view's size and the last scene; its setters store a new value and call update(), which rebuilds
 * the whole scene before it signals.
 */
#include "features/attendance/presentation/site_plan.h"

#include <QCoreApplication>
#include <QLineF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brindle {

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// A single NaN or infinite coordinate could spoil the bounds, and with them the scale of
// everything drawn.
bool finite(GeoPoint p) { return std::isfinite(p.lat) && std::isfinite(p.lng); }

// Grows `box` to hold a circle around `c` (a bare point when the radius is 0); a first call sets it.
void include(std::optional<QRectF> &box, QPointF c, double radius = 0)
{
    if (!box) {
        box = QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
        return;
    }
    // QRectF's edge setters move one edge and leave the opposite one in place, so the box can only
    // grow. In metres y points north, so top() is the southern edge here.
    box->setLeft(std::min(box->left(), c.x() - radius));
    box->setRight(std::max(box->right(), c.x() + radius));
    box->setTop(std::min(box->top(), c.y() - radius));
    box->setBottom(std::max(box->bottom(), c.y() + radius));
}

std::optional<QPointF> positionMetres(const LocalProjection &projection, const PlanInput &input)
{
    if (!input.position || !finite(GeoPoint{input.position->latitude, input.position->longitude}))
        return std::nullopt;
    return projection.toMetres(GeoPoint{input.position->latitude, input.position->longitude});
}

// The ground the geofence and the points with their radii cover, in metres.
std::optional<QRectF> siteGround(const LocalProjection &projection, const PlanInput &input)
{
    // Stays unset when there is no geofence and no point with finite coordinates. Negative radii
    // count as 0, so they cannot turn the box inside out.
    std::optional<QRectF> box;
    const Geofence &fence = input.geofence;
    if (fence.kind == Geofence::Kind::Circle)
        include(box, projection.toMetres(fence.center), std::max(0.0, fence.radiusMeters));
    if (fence.kind == Geofence::Kind::Polygon)
        for (GeoPoint p : fence.points)
            if (finite(p))
                include(box, projection.toMetres(p));
    for (const CheckInPoint &p : input.points)
        if (finite(GeoPoint{p.lat, p.lng}))
            include(box, projection.toMetres(GeoPoint{p.lat, p.lng}), std::max(0, p.radiusMeters));
    return box;
}

} // namespace

LocalProjection::LocalProjection(GeoPoint origin) : m_origin(origin)
{
    // Length of a degree on the WGS 84 ellipsoid at this latitude.
    const double phi = radians(origin.lat);
    // The cosines take radians, hence phi. At the equator the two sums give about 110574 m per
    // degree of latitude and 111319 m per degree of longitude.
    m_perLat = 111132.92 - 559.82 * std::cos(2 * phi) + 1.175 * std::cos(4 * phi) - 0.0023 * std::cos(6 * phi);
    m_perLng = 111412.84 * std::cos(phi) - 93.5 * std::cos(3 * phi) + 0.118 * std::cos(5 * phi);
}

QPointF LocalProjection::toMetres(GeoPoint p) const
{
    return {(p.lng - m_origin.lng) * m_perLng, (p.lat - m_origin.lat) * m_perLat};
}

std::optional<GeoPoint> planCentre(const Geofence &geofence, const QList<CheckInPoint> &points)
{
    // A circle whose centre is not finite falls through to the check-in points, as does a polygon
    // without vertices.
    if (geofence.kind == Geofence::Kind::Circle && finite(geofence.center))
        return geofence.center;
    QList<GeoPoint> spots;
    if (geofence.kind == Geofence::Kind::Polygon)
        spots = geofence.points;
    if (spots.isEmpty())
        for (const CheckInPoint &p : points)
            spots << GeoPoint{p.lat, p.lng};
    spots.removeIf([](GeoPoint p) { return !finite(p); });
    if (spots.isEmpty())
        return std::nullopt;
    // The middle of the bounds in degrees: longitudes are not unwrapped across the antimeridian.
    double south = spots.first().lat, north = south, west = spots.first().lng, east = west;
    for (GeoPoint p : spots) {
        south = std::min(south, p.lat);
        north = std::max(north, p.lat);
        west = std::min(west, p.lng);
        east = std::max(east, p.lng);
    }
    // The middle of the extremes, not the mean: latitudes 10, 12 and 12 give 11, so a cluster of
    // vertices on one side does not pull the centre over.
    return GeoPoint{(south + north) / 2, (west + east) / 2};
}

double roundLength(double maxMetres)
{
    // Written as a negation so that NaN also ends here; log10 below needs a positive number.
    if (!(maxMetres >= 1))
        return 1;
    const double limit = maxMetres * (1 + 1e-9); // 1000 is 1000, whatever log10 rounds to
    // For 340 the power is 100: 500 is too long, 200 fits, and 200 is returned. The steps run from
    // the largest down, so the first that fits is the longest.
    const double power = std::pow(10.0, std::floor(std::log10(limit)));
    for (const double step : {5.0, 2.0, 1.0})
        if (step * power <= limit)
            return step * power;
    // Reached only if rounding in pow or log10 leaves even one times the power above the limit.
    return power;
}

QString lengthLabel(double metres)
{
    // Rounds to whole kilometres, which loses nothing for the lengths roundLength gives from 1000
    // up; 1500 would read as 2 km.
    if (metres >= 1000)
        return QCoreApplication::translate("SitePlan", "%1 km").arg(std::llround(metres / 1000));
    return QCoreApplication::translate("SitePlan", "%1 m").arg(std::llround(metres));
}

PositionOnPlan positionOnPlan(const PlanInput &input)
{
    const auto centre = planCentre(input.geofence, input.points);
    if (!centre)
        return PositionOnPlan::None;
    const LocalProjection projection(*centre);
    const auto position = positionMetres(projection, input);
    const auto ground = siteGround(projection, input);
    if (!position || !ground)
        return PositionOnPlan::None;
    // Reach is half the diagonal of the ground. A ground of 300 by 400 m has a reach of 250 and
    // draws positions up to 1000 m away; one of 60 by 80 m has a reach of 50, so planReachMetres
    // sets the limit at 500 m.
    const double reach = std::max(QLineF(ground->topLeft(), ground->bottomRight()).length() / 2, 10.0);
    const double away = QLineF(ground->center(), *position).length();
    return away <= std::max(planReachMetres, 4 * reach) ? PositionOnPlan::Drawn : PositionOnPlan::Beyond;
}

PlanScene planScene(const PlanInput &input, QSizeF view, double margin)
{
    PlanScene scene;
    const auto centre = planCentre(input.geofence, input.points);
    if (!centre)
        return scene;
    scene.empty = false;
    const LocalProjection projection(*centre);
    const Geofence &fence = input.geofence;

    // Settled before the view's size is looked at, so positionBeyond is right even in a scene that
    // has no geometry yet.
    const PositionOnPlan placed = positionOnPlan(input);
    scene.positionBeyond = placed == PositionOnPlan::Beyond;
    std::optional<QPointF> position;
    if (placed == PositionOnPlan::Drawn)
        position = positionMetres(projection, input);
    // Only a position that is to be drawn widens the box. Its accuracy circle is left out, so a
    // poor fix does not shrink the site.
    std::optional<QRectF> box = siteGround(projection, input);
    if (position)
        include(box, *position);

    const double width = view.width() - 2 * margin;
    const double height = view.height() - 2 * margin;
    // Without room inside the margins the scale would be zero or negative. The scene goes back
    // with empty false but no fence, points or scale.
    if (!box || width <= 0 || height <= 0)
        return scene;
    // A lone spot still gets a few metres of ground around it.
    constexpr double least = 20;
    QRectF ground = *box;
    // A box 6 m wide grows by 7 m on each side to 20 m. This also keeps the divisions below away
    // from zero when the box is a bare point.
    if (ground.width() < least)
        ground.adjust(-(least - ground.width()) / 2, 0, (least - ground.width()) / 2, 0);
    if (ground.height() < least)
        ground.adjust(0, -(least - ground.height()) / 2, 0, (least - ground.height()) / 2);

    // The tighter direction sets one scale for both axes. A view of 340 by 240 with a margin of 20
    // leaves 300 by 200; a ground of 100 by 50 m allows 3 and 4 pixels per metre, so 3 is used.
    const double ppm = std::min(width / ground.width(), height / ground.height());
    scene.pixelsPerMetre = ppm;
    const QPointF middle = ground.center();
    // The middle of the ground lands on the middle of the view. The minus sign on y turns north-up
    // metres into pixels that grow downwards.
    const auto toView = [&](QPointF m) {
        return QPointF(view.width() / 2 + (m.x() - middle.x()) * ppm, view.height() / 2 - (m.y() - middle.y()) * ppm);
    };

    scene.fenceKind = fence.kind;
    if (fence.kind == Geofence::Kind::Circle) {
        scene.fenceCenter = toView(projection.toMetres(fence.center));
        scene.fenceRadius = std::max(0.0, fence.radiusMeters) * ppm;
    } else if (fence.kind == Geofence::Kind::Polygon) {
        for (GeoPoint p : fence.points)
            if (finite(p))
                scene.fenceVertices << toView(projection.toMetres(p));
    }
    // Points without finite coordinates are skipped, so indexes here need not match those of
    // input.points. An empty selectedPointId selects nothing.
    for (const CheckInPoint &p : input.points)
        if (finite(GeoPoint{p.lat, p.lng}))
            scene.points << PlanScene::Point{p.name, toView(projection.toMetres(GeoPoint{p.lat, p.lng})),
                                             std::max(0, p.radiusMeters) * ppm,
                                             !input.selectedPointId.isEmpty() && p.id == input.selectedPointId};
    if (position) {
        scene.position = toView(*position);
        const double accuracy = input.position->accuracy;
        scene.accuracyRadius = std::isfinite(accuracy) && accuracy > 0 ? accuracy * ppm : 0;
    }
    // The bar takes up to a third of the view's width.
    scene.scaleBarMetres = roundLength(view.width() / 3 / ppm);
    // With a view 340 wide at 3 pixels per metre, a third of the width is about 37.8 m;
    // roundLength makes it 20 m and the bar is 60 pixels long.
    scene.scaleBarPixels = scene.scaleBarMetres * ppm;
    scene.scaleBarLabel = lengthLabel(scene.scaleBarMetres);
    return scene;
}

SitePlan::SitePlan(QString siteName, Geofence geofence, QObject *parent)
    : QObject(parent), m_siteName(std::move(siteName))
{
    m_input.geofence = std::move(geofence);
    // The view has no size yet, so this scene carries no geometry until both setters have given it
    // room.
    update();
}

void SitePlan::setPoints(const QList<CheckInPoint> &points, const QString &selectedId)
{
    // Equal input neither rebuilds the scene nor signals.
    if (points == m_input.points && selectedId == m_input.selectedPointId)
        return;
    m_input.points = points;
    m_input.selectedPointId = selectedId;
    update();
}

void SitePlan::setPosition(const std::optional<GeoPosition> &position)
{
    // Not compared with the old value: each call rebuilds the scene and emits changed().
    m_input.position = position;
    update();
}

void SitePlan::setViewWidth(qreal width)
{
    if (width == m_view.width())
        return;
    m_view.setWidth(width);
    // Sent before the scene is rebuilt, so a slot called directly from it still reads the old
    // geometry; changed() follows once the scene fits the new size.
    Q_EMIT viewChanged();
    update();
}

void SitePlan::setViewHeight(qreal height)
{
    if (height == m_view.height())
        return;
    m_view.setHeight(height);
    Q_EMIT viewChanged();
    update();
}

void SitePlan::update()
{
    // The scene is replaced before the signal, so bindings that re-read on changed() see one
    // consistent state.
    m_scene = planScene(m_input, m_view, margin);
    Q_EMIT changed();
}

QString SitePlan::accessibleName() const
{
    // Asks the input rather than the scene, so the name mentions a position that can be drawn even
    // before the view has a size.
    const bool withPosition = positionOnPlan(m_input) == PositionOnPlan::Drawn;
    return withPosition ? QCoreApplication::translate("SitePlan", "Plano de %1 con tu posición").arg(m_siteName) : QCoreApplication::translate("SitePlan", "Plano de %1").arg(m_siteName);
}

SitePlan::Fence SitePlan::fenceKind() const
{
    // Reads the scene, so this is NoFence until the view has room, even if the input has a
    // geofence.
    switch (m_scene.fenceKind) {
    case Geofence::Kind::Circle: return CircleFence;
    case Geofence::Kind::Polygon: return PolygonFence;
    case Geofence::Kind::None: break;
    }
    return NoFence;
}

QVariantList SitePlan::fenceRing() const
{
    QVariantList ring;
    for (const QPointF &p : m_scene.fenceVertices)
        ring << p;
    // Three vertices give four entries, the last equal to the first; without vertices the ring
    // stays empty.
    if (!m_scene.fenceVertices.isEmpty())
        ring << m_scene.fenceVertices.first();
    return ring;
}

QVariantList SitePlan::points() const
{
    QVariantList list;
    for (const PlanScene::Point &p : m_scene.points)
        list << QVariantMap{{QStringLiteral("name"), p.name},
                            {QStringLiteral("x"), p.center.x()},
                            {QStringLiteral("y"), p.center.y()},
                            {QStringLiteral("radius"), p.radius},
                            {QStringLiteral("selected"), p.selected}};
    return list;
}

} // namespace brindle
