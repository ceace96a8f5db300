#pragma once

#include "features/sites/domain/site.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace brindle {

class SiteBloc;
class CheckInPointBloc;
class ConnectivityMonitor;

// A site and one of its check-in points, chosen on one screen over the session's site and point
// state machines. The choice is kept by id: a reload that reorders or drops sites or points never
// leaves another one chosen, and a point is only ever one of the chosen site's. A list that could
// not be loaded is asked for again when the network returns, so its error does not outstay it.
class SitePointPicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made for a screen by the session")
    Q_PROPERTY(SitesKind sitesKind READ sitesKind NOTIFY changed)
    Q_PROPERTY(QStringList siteNames READ siteNames NOTIFY changed)
    Q_PROPERTY(QString sitesError READ sitesError NOTIFY changed)
    Q_PROPERTY(int selectedSite READ selectedSite WRITE selectSite NOTIFY changed)
    Q_PROPERTY(PointsKind pointsKind READ pointsKind NOTIFY changed)
    Q_PROPERTY(QStringList pointNames READ pointNames NOTIFY changed)
    Q_PROPERTY(QString pointsError READ pointsError NOTIFY changed)
    Q_PROPERTY(int selectedPoint READ selectedPoint WRITE selectPoint NOTIFY changed)
public:
    enum SitesKind { SitesProgress, SitesList, SitesError };
    Q_ENUM(SitesKind)
    // None until a site is chosen.
    enum PointsKind { PointsNone, PointsProgress, PointsEmpty, PointsList, PointsError };
    Q_ENUM(PointsKind)

    // `sites` may be none for a screen whose site is fixed; without `network`, nothing is asked again.
    SitePointPicker(std::shared_ptr<SiteBloc> sites, std::shared_ptr<CheckInPointBloc> points,
                    std::shared_ptr<ConnectivityMonitor> network = nullptr, QObject *parent = nullptr);
    ~SitePointPicker() override;

    // A screen for one site: only its points are chosen from, and the sites are not asked for.
    void fixSite(const Site &site);

    // Asks for what the screen shows (the sites, or the fixed site's points); until then and
    // after stop(), answers about points are not taken.
    void start();
    void stop();

    // The loaded sites (none while they load or failed).
    QList<Site> sites() const;
    std::optional<Site> site() const;
    std::optional<CheckInPoint> point() const;
    // The chosen site's loaded points (none while they load or failed).
    QList<CheckInPoint> points() const { return m_points; }

    SitesKind sitesKind() const;
    QStringList siteNames() const;
    QString sitesError() const;
    int selectedSite() const;
    PointsKind pointsKind() const { return m_pointsKind; }
    QStringList pointNames() const;
    QString pointsError() const { return m_pointsError; }
    int selectedPoint() const;

    Q_INVOKABLE void selectSite(int index);
    Q_INVOKABLE void selectPoint(int index);

signals:
    void changed();

private:
    QString chosenSiteId() const { return m_fixed ? m_fixed->id : m_siteId; }
    void askForPoints(const QString &siteId);
    void onSites();
    void onPoints();
    void retryFailed();

    std::shared_ptr<SiteBloc> m_sitesBloc;
    std::shared_ptr<CheckInPointBloc> m_pointsBloc;
    std::shared_ptr<ConnectivityMonitor> m_network;
    std::optional<Site> m_fixed;
    QString m_siteId;
    QString m_pointId;
    PointsKind m_pointsKind = PointsNone;
    QList<CheckInPoint> m_points;
    QString m_pointsError;
    bool m_started = false;
};

} // namespace brindle
