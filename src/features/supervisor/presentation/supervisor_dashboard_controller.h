#pragma once

#include "core/util/notice.h"
#include "core/util/row_list_model.h"
#include "core/util/screen_controller.h"
#include "core/util/wall_clock.h"
#include "features/supervisor/presentation/supervisor_dashboard_bloc.h"

#include <QObject>
#include <QVariantMap>

#include <functional>
#include <QtQml/qqmlregistration.h>

namespace brindle {

// The supervisor dashboard screen over the session's dashboard state machine: the groups as the
// list shows them, the actions the session may use, and while it shows every error also in a red bar.
class SupervisorDashboardController : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the session root")
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(bool canClose READ canClose CONSTANT)
    Q_PROPERTY(bool canQrHost READ canQrHost CONSTANT)
    Q_PROPERTY(bool canManageTeam READ canManageTeam CONSTANT)
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    // The active records grouped by site, one row each: id, siteName (the list's section),
    // userName, and detail ("{point} · hace {elapsed}", which moves on with the clock).
    Q_PROPERTY(brindle::RowListModel *groups READ groups CONSTANT)
    // The badge of each site name for the sections' headers: "2 activos".
    Q_PROPERTY(QVariantMap siteBadges READ siteBadges NOTIFY changed)
public:
    struct Deps {
        std::shared_ptr<SupervisorDashboardBloc> dashboard;
        QString displayName;
        bool canClose = false;
        bool canQrHost = false;
        bool canManageTeam = false;
        Notify notify;
        // The QR host setup screen's controller.
        std::function<QObject *()> openQrHostSetup;
        // The team screen's controller.
        std::function<QObject *()> openTeam;
        // The time the elapsed texts count to; none: the device's.
        std::shared_ptr<WallClock> clock;
    };
    explicit SupervisorDashboardController(Deps deps, QObject *parent = nullptr);

    QString displayName() const { return m_deps.displayName; }
    bool canClose() const { return m_deps.canClose; }
    bool canQrHost() const { return m_deps.canQrHost; }
    bool canManageTeam() const { return m_deps.canManageTeam; }
    QString kind() const { return kindOf(m_deps.dashboard->state()); }
    QString message() const;
    RowListModel *groups() const { return m_groups; }
    QVariantMap siteBadges() const { return m_siteBadges; }

    Q_INVOKABLE void reload();
    // Null without the permission.
    Q_INVOKABLE QObject *openQrHostSetup();
    Q_INVOKABLE QObject *openTeam();
    // After the user confirmed it.
    Q_INVOKABLE void closeRecord(const QString &recordId);

signals:
    void changed();

protected:
    void onStart() override { showRows(); }

private:
    void onState(bool entered);
    // The rows for the clock's time; while the screen shows, the clock wakes it when the first
    // elapsed text moves on.
    void showRows();

    Deps m_deps;
    QList<SiteGroup> m_bySite;
    RowListModel *m_groups;
    QVariantMap m_siteBadges;
};

// "{point} · hace {elapsed}" of a record at `now`.
QString activeDetail(const ActiveAttendance &record, const QDateTime &now);
// "{count} activos", the same for every count.
QString activeBadge(qsizetype count);

} // namespace brindle
