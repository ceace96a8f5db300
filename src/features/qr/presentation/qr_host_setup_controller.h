#pragma once

#include "core/location/location_service.h"
#include "core/util/notice.h"
#include "features/qr/presentation/qr_host_bloc.h"
#include "features/sites/presentation/site_bloc.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace brindle {

// The QR host setup screen: a site, one of its check-in points, proof of being at the point, and
// the activation. Positions further than the point's radius are refused with the distance.
class QrHostSetupController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened from the supervisor dashboard")
    Q_PROPERTY(QString sitesKind READ sitesKind NOTIFY changed) // "progress", "list", "error"
    Q_PROPERTY(QStringList siteNames READ siteNames NOTIFY changed)
    Q_PROPERTY(QString sitesError READ sitesError NOTIFY changed)
    Q_PROPERTY(int selectedSite READ selectedSite WRITE selectSite NOTIFY changed)
    Q_PROPERTY(QString pointsKind READ pointsKind NOTIFY changed) // "progress", "empty", "list", "error"
    Q_PROPERTY(QStringList pointNames READ pointNames NOTIFY changed)
    Q_PROPERTY(QString pointsError READ pointsError NOTIFY changed)
    Q_PROPERTY(int selectedPoint READ selectedPoint WRITE selectPoint NOTIFY changed)
    Q_PROPERTY(bool validating READ isValidating NOTIFY changed)
public:
    struct Deps {
        std::shared_ptr<SiteBloc> sites;
        std::shared_ptr<CheckInPointBloc> points;
        std::shared_ptr<QrHostBloc> host;
        std::shared_ptr<LocationService> location;
        Notify notify;
        // The host screen's controller for an activated point.
        std::function<QObject *(const CheckInPoint &)> openHost;
        std::weak_ptr<UserErrorSink> errors;
    };
    explicit QrHostSetupController(Deps deps, QObject *parent = nullptr);

    // "Estás a 51m del punto. Acércate a menos de 50m" when `distance` is beyond the radius (the
    // distance rounded up, so it never reads as within it); none at the radius or inside.
    static std::optional<QString> presenceProblem(double distance, int radiusMeters);

    QString sitesKind() const;
    QStringList siteNames() const;
    QString sitesError() const;
    int selectedSite() const { return m_site; }
    QString pointsKind() const { return m_site < 0 ? QStringLiteral("none") : pointsKindOf(m_points); }
    QStringList pointNames() const;
    QString pointsError() const { return pointsErrorOf(m_points); }
    int selectedPoint() const { return m_point; }
    bool isValidating() const { return m_validating; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void close();
    Q_INVOKABLE void selectSite(int index);
    Q_INVOKABLE void selectPoint(int index);
    Q_INVOKABLE void activate();

signals:
    void changed();
    // The point passed the presence check and its activation was asked for: show the host screen.
    void hostOpened(QObject *controller);

private:
    QList<Site> loadedSites() const;
    void onPointsState();
    QCoro::Task<> runActivate(CheckInPoint point);

    Deps m_deps;
    bool m_shown = false;
    bool m_validating = false;
    int m_site = -1;
    int m_point = -1;
    CheckInPointState m_points = CheckInPointInitial{};
};

} // namespace brindle
