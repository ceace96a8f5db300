#pragma once

#include "core/network/input_limits.h"
#include "core/util/notice.h"
#include "core/util/keyed_list_model.h"
#include "core/util/screen_controller.h"
#include "features/team/presentation/team_bloc.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brindle {

// A user as the team list shows them; initial: "N" or "?", subtitle: "@user · Activo".
struct TeamUserRow {
    QString userId;
    QString displayName;
    QString username;
    bool active = false;
    bool isSupervisor = false;
    QString initial;
    QString subtitle;

    bool operator==(const TeamUserRow &) const = default;
};

// The team's users, keyed by id.
class TeamUserListModel : public KeyedListModel<TeamUserRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the team screen")
public:
    enum Role {
        UserIdRole = Qt::UserRole + 1,
        DisplayNameRole,
        UsernameRole,
        ActiveRole,
        IsSupervisorRole,
        InitialRole,
        SubtitleRole,
    };
    using KeyedListModel::KeyedListModel;

    void setUsers(QList<TeamUserRow> rows) { replaceRows(std::move(rows)); }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const TeamUserRow &row) const override { return row.userId; }
};

// A crew as its row shows it; supervisorsLine: "Supervisores: …".
struct CrewRow {
    QString crewId;
    QString name;
    QStringList supervisorIds;
    QString supervisorsLine;

    bool operator==(const CrewRow &) const = default;
};

// The team's crews, keyed by id.
class CrewListModel : public KeyedListModel<CrewRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the team screen")
public:
    enum Role {
        CrewIdRole = Qt::UserRole + 1,
        NameRole,
        SupervisorIdsRole,
        SupervisorsLineRole,
    };
    using KeyedListModel::KeyedListModel;

    void setCrews(QList<CrewRow> rows) { replaceRows(std::move(rows)); }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const CrewRow &row) const override { return row.crewId; }
};

// A user who may be assigned to a crew.
struct CandidateRow {
    QString userId;
    QString displayName;
    QString username;

    bool operator==(const CandidateRow &) const = default;
};

// The assign dialog's candidates: supervisors that are active, in list order.
class CandidateListModel : public KeyedListModel<CandidateRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the team screen")
public:
    enum Role {
        UserIdRole = Qt::UserRole + 1,
        DisplayNameRole,
        UsernameRole,
    };
    using KeyedListModel::KeyedListModel;

    void setCandidates(QList<CandidateRow> rows) { replaceRows(std::move(rows)); }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const CandidateRow &row) const override { return row.userId; }
};

// The team screen over the session's team state machine: users and crews as the tabs show them,
// the checks of the create dialogs, the assign dialog's candidates, and every error also in a
// red bar.
class TeamController : public brindle::ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the session root")
    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(brindle::TeamUserListModel *users READ users CONSTANT)
    Q_PROPERTY(brindle::CrewListModel *crews READ crews CONSTANT)
    Q_PROPERTY(brindle::CandidateListModel *candidates READ candidates CONSTANT)
    // The longest names the back end takes: the create dialogs' fields stop there.
    Q_PROPERTY(int nameMaxLength READ nameMaxLength CONSTANT)
    Q_PROPERTY(int usernameMaxLength READ usernameMaxLength CONSTANT)
    Q_PROPERTY(int crewNameMaxLength READ crewNameMaxLength CONSTANT)
public:
    // In the order of the state's alternatives.
    enum Kind { Initial, Loading, Loaded, Error };
    Q_ENUM(Kind)
    TeamController(std::shared_ptr<TeamBloc> team, Notify notify, QObject *parent = nullptr);

    Kind kind() const { return kindAs<Kind>(m_team->state()); }
    QString message() const;
    TeamUserListModel *users() const { return m_users; }
    CrewListModel *crews() const { return m_crews; }
    CandidateListModel *candidates() const { return m_candidates; }

    static int nameMaxLength() { return inputLimits::personName; }
    static int usernameMaxLength() { return inputLimits::username; }
    static int crewNameMaxLength() { return inputLimits::crewName; }

    Q_INVOKABLE void reload();
    // False (and nothing sent) while a trimmed field is empty, or holds what the back end would
    // refuse (told in a red bar): the dialog stays open with what was typed.
    Q_INVOKABLE bool createUser(const QString &name, const QString &username, bool isSupervisor);
    Q_INVOKABLE bool createCrew(const QString &name);
    Q_INVOKABLE void setActive(const QString &userId, bool active);
    Q_INVOKABLE void assignSupervisors(const QString &crewId, const QStringList &supervisorIds);

protected:
    void onStart() override { reload(); }

signals:
    void changed();

private:
    const TeamLoaded *loaded() const { return std::get_if<TeamLoaded>(&m_team->state()); }
    // Also while the page is not shown: a page that opens later finds the rows of the state.
    void updateRows();
    // Tells the problem, if any; true when there is none.
    bool acceptable(const QString &problem) const;

    std::shared_ptr<TeamBloc> m_team;
    Notify m_notify;
    TeamUserListModel *m_users;
    CrewListModel *m_crews;
    CandidateListModel *m_candidates;
};

} // namespace brindle
