#pragma once

#include "core/util/notice.h"
#include "core/util/keyed_list_model.h"
#include "core/util/screen_controller.h"
#include "core/util/wall_clock.h"
#include "features/supervisor/presentation/supervisor_dashboard_bloc.h"

#include <QObject>
#include <QVariantMap>

#include <functional>
#include <QtQml/qqmlregistration.h>

namespace brindle {

// One active record as the dashboard lists it; detail: "{point} · hace {elapsed}", which moves on with the clock.
struct ActiveRecordRow {
    QString recordId;
    QString siteName;
    QString userName;
    QString detail;

    bool operator==(const ActiveRecordRow &) const = default;
};

// The active records grouped by site, one row each; siteName is the list's section, and each
// section's header reads its badge here.
class ActiveRecordListModel : public KeyedListModel<ActiveRecordRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the supervisor dashboard")
    // The badge of each site name: "2 activos".
    Q_PROPERTY(QVariantMap siteBadges READ siteBadges NOTIFY siteBadgesChanged)
public:
    enum Role {
        RecordIdRole = Qt::UserRole + 1,
        SiteNameRole,
        UserNameRole,
        DetailRole,
    };
    using KeyedListModel::KeyedListModel;

    void setRecords(QList<ActiveRecordRow> rows) { replaceRows(std::move(rows)); }
    QVariantMap siteBadges() const { return m_siteBadges; }
    void setSiteBadges(const QVariantMap &badges)
    {
        if (badges == m_siteBadges)
            return;
        m_siteBadges = badges;
        Q_EMIT siteBadgesChanged();
    }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void siteBadgesChanged();

protected:
    QString keyOf(const ActiveRecordRow &row) const override { return row.recordId; }

private:
    QVariantMap m_siteBadges;
};

// The supervisor dashboard screen over the session's dashboard state machine: the groups as the
// list shows them, the actions the session may use, and while it shows every error also in a red bar.
class SupervisorDashboardController : public brindle::ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the session root")
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(bool canClose READ canClose CONSTANT)
    Q_PROPERTY(bool canQrHost READ canQrHost CONSTANT)
    Q_PROPERTY(bool canManageTeam READ canManageTeam CONSTANT)
    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(brindle::ActiveRecordListModel *groups READ groups CONSTANT)
public:
    // In the order of the state's alternatives.
    enum Kind { Initial, Loading, Loaded, Error };
    Q_ENUM(Kind)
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
    Kind kind() const { return kindAs<Kind>(m_deps.dashboard->state()); }
    QString message() const;
    ActiveRecordListModel *groups() const { return m_groups; }

    Q_INVOKABLE void reload();
    // Null without the permission. Both screens belong to other features, whose headers this one
    // does not see: they stay plain objects.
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
    ActiveRecordListModel *m_groups;
};

// "{point} · hace {elapsed}" of a record at `now`.
QString activeDetail(const ActiveAttendance &record, const QDateTime &now);
// "{count} activos", the same for every count.
QString activeBadge(qsizetype count);

} // namespace brindle
