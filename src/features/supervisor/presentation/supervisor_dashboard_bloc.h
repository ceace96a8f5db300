/*
 * Defines the dashboard's events and states as two variants, and the bloc that leads from one to
 * the other. An event enters through onEvent, which first closes a record if asked and then runs
 * load. That publishes loading, followed by either the grouped records or an error. Events and
 * states are plain values that compare equal when their contents do.
 */
#pragma once

#include "core/async/bloc.h"
#include "features/supervisor/domain/supervisor_use_cases.h"

#include <QStringList>

namespace brindle {

struct SupervisorLoadRequested {
    static constexpr const char *kind = "loadRequested";
    QString toString() const { return QStringLiteral("SupervisorDashboardEvent.loadRequested()"); }
    bool operator==(const SupervisorLoadRequested &) const = default;
};
struct SupervisorCloseRequested {
    static constexpr const char *kind = "closeRequested";
    QString recordId;
    QString toString() const { return QStringLiteral("SupervisorDashboardEvent.closeRequested(recordId: %1)").arg(recordId); }
    bool operator==(const SupervisorCloseRequested &) const = default;
};
using SupervisorDashboardEvent = std::variant<SupervisorLoadRequested, SupervisorCloseRequested>;

// The bloc starts in this state, and load does not publish it again.
struct SupervisorInitial {
    static constexpr const char *kind = "initial";
    QString toString() const { return QStringLiteral("SupervisorDashboardState.initial()"); }
    bool operator==(const SupervisorInitial &) const = default;
};
// Carries no records, so during a load, also the one after a close, the earlier groups are not in
// the state.
struct SupervisorLoading {
    static constexpr const char *kind = "loading";
    QString toString() const { return QStringLiteral("SupervisorDashboardState.loading()"); }
    bool operator==(const SupervisorLoading &) const = default;
};
struct SupervisorLoaded {
    static constexpr const char *kind = "loaded";
    // Keeps the order groupBySite gave; both toString and the controller's rows follow it.
    QList<SiteGroup> bySite;
    QString toString() const
    {
        QStringList parts;
        for (const SiteGroup &g : bySite) {
            QStringList records;
            for (const ActiveAttendance &r : g.records)
                records << r.toString();
            // Both texts go into one arg call, which fills the places in a single pass, so a "%2"
            // within a site name is not taken for a placeholder. A site North with records a and b
            // gives "North: [a, b]".
            parts << QStringLiteral("%1: [%2]").arg(g.siteName, records.join(QStringLiteral(", ")));
        }
        return QStringLiteral("SupervisorDashboardState.loaded(bySite: {%1})").arg(parts.join(QStringLiteral(", ")));
    }
    bool operator==(const SupervisorLoaded &) const = default;
};
struct SupervisorError {
    static constexpr const char *kind = "error";
    // Comes from a failed close or a failed load alike; the state does not tell which.
    QString message;
    QString toString() const { return QStringLiteral("SupervisorDashboardState.error(message: %1)").arg(message); }
    bool operator==(const SupervisorError &) const = default;
};
using SupervisorDashboardState = std::variant<SupervisorInitial, SupervisorLoading, SupervisorLoaded, SupervisorError>;

// Who is on site right now, grouped by site name; a close is followed by a fresh load.
class SupervisorDashboardBloc final : public Bloc<SupervisorDashboardState, SupervisorDashboardEvent> {
public:
    explicit SupervisorDashboardBloc(std::shared_ptr<SupervisorUseCases> useCases)
        : Bloc(SupervisorInitial{}), m_useCases(std::move(useCases))
    {
    }

protected:
    QCoro::Task<> onEvent(SupervisorDashboardEvent event) override;

private:
    QCoro::Task<> load();

    std::shared_ptr<SupervisorUseCases> m_useCases;
};

} // namespace brindle
