#pragma once

#include "core/network/input_limits.h"
#include "core/util/notice.h"
#include "core/util/row_list_model.h"
#include "core/util/screen_controller.h"
#include "features/team/presentation/team_bloc.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brindle {

// The team screen over the session's team state machine: users and crews as the tabs show them,
// the checks of the create dialogs, the assign dialog's candidates, and every error also in a
// red bar.
class TeamController : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the session root")
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    // id, displayName, username, active, isSupervisor, initial ("N" or "?"), subtitle ("@user · Activo")
    Q_PROPERTY(brindle::RowListModel *users READ users CONSTANT)
    // id, name, supervisorIds, supervisorsLine ("Supervisores: …")
    Q_PROPERTY(brindle::RowListModel *crews READ crews CONSTANT)
    // Users who may be assigned to a crew: supervisors that are active, in list order (id,
    // displayName, username).
    Q_PROPERTY(brindle::RowListModel *candidates READ candidates CONSTANT)
    // The longest names the back end takes: the create dialogs' fields stop there.
    Q_PROPERTY(int nameMaxLength READ nameMaxLength CONSTANT)
    Q_PROPERTY(int usernameMaxLength READ usernameMaxLength CONSTANT)
    Q_PROPERTY(int crewNameMaxLength READ crewNameMaxLength CONSTANT)
public:
    TeamController(std::shared_ptr<TeamBloc> team, Notify notify, QObject *parent = nullptr);

    QString kind() const { return kindOf(m_team->state()); }
    QString message() const;
    RowListModel *users() const { return m_users; }
    RowListModel *crews() const { return m_crews; }
    RowListModel *candidates() const { return m_candidates; }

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
    RowListModel *m_users;
    RowListModel *m_crews;
    RowListModel *m_candidates;
};

} // namespace brindle
