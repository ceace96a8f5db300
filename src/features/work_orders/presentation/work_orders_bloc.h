/*
 * Defines the events the order screens send, the states they read back, and the bloc between them.
 * Events and states are plain values in two variants: onEvent picks the work by the event's type,
 * and exactly one state holds at a time. A load passes through WorkOrdersLoading and ends in
 * WorkOrdersLoaded or WorkOrdersError.
 */
#pragma once

#include "core/async/bloc.h"
#include "features/work_orders/domain/work_order_use_cases.h"

#include <QStringList>

namespace brindle {

struct WorkOrdersLoadRequested {
    QString toString() const { return QStringLiteral("WorkOrdersEvent.loadRequested()"); }
    bool operator==(const WorkOrdersLoadRequested &) const = default;
};
struct WorkOrdersStartRequested {
    QString orderId;
    QString toString() const { return QStringLiteral("WorkOrdersEvent.startRequested(orderId: %1)").arg(orderId); }
    bool operator==(const WorkOrdersStartRequested &) const = default;
};
// Missing notes and empty notes are different values here; toString prints missing ones as "null".
struct WorkOrdersItemCompleted {
    QString itemId;
    std::optional<QString> notes;
    QString toString() const
    {
        return QStringLiteral("WorkOrdersEvent.itemCompleted(itemId: %1, notes: %2)")
            .arg(itemId, notes ? *notes : QStringLiteral("null"));
    }
    bool operator==(const WorkOrdersItemCompleted &) const = default;
};
// Carries only the id: the bloc looks the order up in its loaded state, because the completion
// rule needs the items.
struct WorkOrdersOrderCompleted {
    QString orderId;
    QString toString() const { return QStringLiteral("WorkOrdersEvent.orderCompleted(orderId: %1)").arg(orderId); }
    bool operator==(const WorkOrdersOrderCompleted &) const = default;
};
// A blank reason is turned down by the use case and leaves the bloc in the error state.
struct WorkOrdersBlockageReported {
    QString orderId;
    QString reason;
    QString toString() const
    {
        return QStringLiteral("WorkOrdersEvent.blockageReported(orderId: %1, reason: %2)").arg(orderId, reason);
    }
    bool operator==(const WorkOrdersBlockageReported &) const = default;
};
using WorkOrdersEvent = std::variant<WorkOrdersLoadRequested, WorkOrdersStartRequested, WorkOrdersItemCompleted,
                                     WorkOrdersOrderCompleted, WorkOrdersBlockageReported>;

// Holds from construction until the first event publishes something else.
struct WorkOrdersInitial {
    static constexpr const char *kind = "initial";
    QString toString() const { return QStringLiteral("WorkOrdersState.initial()"); }
    bool operator==(const WorkOrdersInitial &) const = default;
};
struct WorkOrdersLoading {
    static constexpr const char *kind = "loading";
    QString toString() const { return QStringLiteral("WorkOrdersState.loading()"); }
    bool operator==(const WorkOrdersLoading &) const = default;
};
// The full list as last read; a later load replaces it whole.
struct WorkOrdersLoaded {
    static constexpr const char *kind = "loaded";
    QList<WorkOrder> orders;
    // The result points into orders, so it is valid only as long as this state object and must be
    // copied to be kept. An unknown id gives null.
    const WorkOrder *find(const QString &id) const
    {
        for (const WorkOrder &order : orders)
            if (order.id == id)
                return &order;
        return nullptr;
    }
    QString toString() const
    {
        QStringList texts;
        for (const WorkOrder &order : orders)
            texts << order.toString();
        return QStringLiteral("WorkOrdersState.loaded(orders: [%1])").arg(texts.join(QStringLiteral(", ")));
    }
    bool operator==(const WorkOrdersLoaded &) const = default;
};
// Holds only the message, not the orders, so a screen that wants to go on showing them must keep
// its own rows or copy.
struct WorkOrdersError {
    static constexpr const char *kind = "error";
    QString message;
    QString toString() const { return QStringLiteral("WorkOrdersState.error(message: %1)").arg(message); }
    bool operator==(const WorkOrdersError &) const = default;
};
using WorkOrdersState = std::variant<WorkOrdersInitial, WorkOrdersLoading, WorkOrdersLoaded, WorkOrdersError>;

// The installer's orders: one state machine for the list and every detail screen. A change waits
// for its use case, then loads again.
class WorkOrdersBloc final : public Bloc<WorkOrdersState, WorkOrdersEvent> {
public:
    // Construction loads nothing; the list controller asks for the first load when it starts.
    explicit WorkOrdersBloc(std::shared_ptr<WorkOrderUseCases> useCases)
        : Bloc(WorkOrdersInitial{}), m_useCases(std::move(useCases))
    {
    }

protected:
    QCoro::Task<> onEvent(WorkOrdersEvent event) override;

private:
    QCoro::Task<> load();
    // Takes over a task that is already running, awaits its result, and then either publishes the
    // error or loads again.
    QCoro::Task<> afterChange(QCoro::Task<Result<Unit>> change);

    std::shared_ptr<WorkOrderUseCases> m_useCases;
};

} // namespace brindle
