#pragma once

#include "core/util/screen_controller.h"
#include "core/location/location_service.h"
#include "core/util/notice.h"
#include "features/qr/presentation/qr_host_bloc.h"
#include "features/sites/picker/site_point_picker.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace brindle {

// The QR host setup screen: a site, one of its check-in points, proof of being at the point, and
// the activation. Positions further than the point's radius are refused with the distance.
class QrHostSetupController : public brindle::ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened from the supervisor dashboard")
    Q_PROPERTY(brindle::SitePointPicker *picker READ picker CONSTANT)
    Q_PROPERTY(bool validating READ isValidating NOTIFY changed)
public:
    struct Deps {
        // The site and point to host; the controller takes it over.
        SitePointPicker *picker = nullptr;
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

    SitePointPicker *picker() const { return m_deps.picker; }
    bool isValidating() const { return m_validating; }

    Q_INVOKABLE void activate();

signals:
    void changed();
    // The point passed the presence check and its activation was asked for: show the host screen.
    void hostOpened(QObject *controller);

protected:
    void onStart() override;
    void onClose() override;

private:
    QCoro::Task<> runActivate(CheckInPoint point);

    Deps m_deps;
    bool m_validating = false;
};

} // namespace brindle
