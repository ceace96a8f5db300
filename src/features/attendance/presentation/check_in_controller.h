#pragma once

#include "core/util/screen_controller.h"
#include "core/error/user_error_sink.h"
#include "core/location/location_service.h"
#include "core/platform/connectivity_monitor.h"
#include "core/util/notice.h"
#include "features/attendance/domain/attendance_use_cases.h"
#include "features/attendance/presentation/attendance_bloc.h"
#include "features/attendance/presentation/check_in_texts.h"
#include "features/attendance/presentation/site_plan.h"
#include "features/sites/picker/site_point_picker.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace brindle {

// One check-in screen for one site: it follows the session's attendance state machine (ignoring
// what it answers for other sites), offers the site's check-in points through its picker, reads
// the geofence status once (again when the network returns without one), and sends the screen's
// check-in and check-out. While one of them
// runs, further taps do nothing.
class CheckInController : public brindle::ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened from the site list")
    Q_PROPERTY(QString siteName READ siteName CONSTANT)
    Q_PROPERTY(Panel panel READ panel NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasRecord READ hasRecord NOTIFY changed)
    Q_PROPERTY(QString sinceText READ since NOTIFY changed)
    Q_PROPERTY(Banner bannerKind READ bannerKind NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)
    Q_PROPERTY(brindle::SitePointPicker *picker READ picker CONSTANT)
    // The site, its points and the position the banner was asked with.
    Q_PROPERTY(brindle::SitePlan *plan READ plan CONSTANT)
    Q_PROPERTY(bool busy READ isBusy NOTIFY changed)
public:
    // What the screen shows: a spinner, the error, or the check-in panel.
    enum Panel { Spinner, ErrorPanel, CheckInPanel };
    Q_ENUM(Panel)
    // the geofence banner over the panel: none, still checking, inside the site, outside it
    enum Banner { NoBanner, CheckingBanner, InsideBanner, OutsideBanner };
    Q_ENUM(Banner)
    struct Deps {
        std::shared_ptr<AttendanceBloc> attendance;
        // The site's points; the controller takes it over.
        SitePointPicker *picker = nullptr;
        std::shared_ptr<LocationService> location;
        // Asked for the geofence status.
        std::shared_ptr<AttendanceUseCases> useCases;
        // none: the geofence status is asked for once only
        std::shared_ptr<ConnectivityMonitor> network;
        Notify notify;
        std::weak_ptr<UserErrorSink> errors;
    };
    CheckInController(Deps deps, Site site, QString userId, QString tenantId, QObject *parent = nullptr);

    QString siteName() const { return m_site.name; }
    Panel panel() const;
    QString errorText() const;
    bool hasRecord() const { return openRecord().has_value(); }
    QString since() const;
    Banner bannerKind() const;
    QString bannerText() const { return geofenceBanner(m_checkingGeofence, m_status).text; }
    SitePointPicker *picker() const { return m_deps.picker; }
    SitePlan *plan() const { return m_plan; }
    bool isBusy() const { return m_busy; }

    Q_INVOKABLE void checkIn();
    // The scanner's result: null when it was left without a code.
    Q_INVOKABLE void submitScan(const QVariant &text);
    Q_INVOKABLE void checkOut();

signals:
    void changed();

protected:
    // Points, the open record and the geofence status are asked for.
    void onStart() override;
    // Nothing after an await touches the screen any more.
    void onClose() override;

private:
    void onAttendanceState();
    void onNetwork(const QList<ConnectionKind> &kinds);
    std::optional<AttendanceRecord> openRecord() const;
    QCoro::Task<> loadGeofence();
    QCoro::Task<> checkInTask();

    Deps m_deps;
    Site m_site;
    QString m_userId;
    QString m_tenantId;
    AttendanceState m_state = AttendanceInitial{};
    bool m_checkingGeofence = true;
    std::optional<GeofenceStatus> m_status;
    bool m_busy = false;
    SitePlan *m_plan = nullptr;
};

} // namespace brindle
