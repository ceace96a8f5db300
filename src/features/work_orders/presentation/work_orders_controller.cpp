/*
 * Connects the order list and order detail screens to one shared WorkOrdersBloc. User actions add
 * events to it and return at once; results come back through stateChanged, where each controller's
 * onState rebuilds its rows and emits changed so that QML reads the properties again. The list
 * hands the same bloc to each detail it opens, so a change made in a detail reaches both screens.
 * The two models at the end only turn prepared rows into QML roles.
 */
#include "features/work_orders/presentation/work_orders_controller.h"

#include "features/work_orders/presentation/work_order_status_style.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQmlEngine>

namespace brindle {

namespace {
// Takes the part after the dot: "WorkOrderStatus.inProgress" gives "inProgress".
QString statusName(WorkOrderStatus status)
{
    return statusText(status).section(QLatin1Char('.'), 1);
}
} // namespace

WorkOrderListController::WorkOrderListController(std::shared_ptr<WorkOrdersBloc> orders, Notify notify,
                                                 SyncEngine *deliveries, QObject *parent)
    : ScreenController(parent), m_orders(std::move(orders)), m_notify(std::move(notify)),
      m_rows(new WorkOrderListModel(this))
{
    // Uses the member, since the `orders` parameter was moved from in the initialiser list.
    connect(m_orders.get(), &BlocBase::stateChanged, this, &WorkOrderListController::onState);
    // A change the back end refused for good shows on its order without leaving the screen.
    if (deliveries)
        connect(deliveries, &SyncEngine::delivered, this, [this] {
            // A hidden list can skip this, as onStart loads the orders when it opens again.
            if (isShown())
                reload();
        });
    // The bloc may already hold orders, and a state reached before the connection sends no signal
    // here, so the current one is read once.
    onState();
}

QString WorkOrderListController::message() const
{
    const auto *error = std::get_if<WorkOrdersError>(&m_orders->state());
    return error ? error->message : QString();
}

void WorkOrderListController::reload()
{
    m_orders->add(WorkOrdersLoadRequested{});
}

WorkOrderDetailController *WorkOrderListController::openOrder(const QString &orderId)
{
    // Created without a parent and given to JavaScript, so the QML engine deletes it once no
    // script refers to it. It holds its own shared_ptr to the bloc and does not need this list to
    // outlive it.
    auto *controller = new WorkOrderDetailController(m_orders, orderId, m_notify);
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::JavaScriptOwnership);
    return controller;
}

void WorkOrderListController::onState()
{
    // The list keeps its rows while a load runs, so a reload does not empty the screen underneath.
    if (const auto *loaded = std::get_if<WorkOrdersLoaded>(&m_orders->state())) {
        // Dates are written in Spanish whatever the device's locale: 16 December becomes "16 dic".
        const QLocale spanish(QLocale::Spanish);
        QList<WorkOrderRow> rows;
        for (const WorkOrder &order : loaded->orders) {
            const WorkOrderStatusStyle style = workOrderStatusStyle(order.status);
            // Filled by position, and the fields are all strings: label comes before tone here,
            // the reverse of WorkOrderStatusStyle, and a swap would still compile.
            rows << WorkOrderRow{order.id,
                                 order.title,
                                 style.label,
                                 style.tone,
                                 QCoreApplication::translate("WorkOrders", "%1/%2 ítems").arg(order.installedCount()).arg(order.items.size()),
                                 QCoreApplication::translate("WorkOrders", "Vence %1").arg(spanish.toString(order.dueDate.date(), QStringLiteral("d MMM"))),
                                 order.refusal.value_or(QString())};
        }
        m_rows->setOrders(std::move(rows));
    }
    // Emitted for every state, since kind and message can change while the rows do not.
    Q_EMIT changed();
}

WorkOrderDetailController::WorkOrderDetailController(std::shared_ptr<WorkOrdersBloc> orders, QString orderId,
                                                     Notify notify, QObject *parent)
    : ScreenController(parent), m_orders(std::move(orders)), m_orderId(std::move(orderId)), m_notify(std::move(notify)),
      m_items(new WorkOrderItemListModel(this))
{
    connect(m_orders.get(), &BlocBase::stateChanged, this, &WorkOrderDetailController::onState);
    onState();
}

void WorkOrderDetailController::onState()
{
    const WorkOrdersState &state = m_orders->state();
    // Only a loaded state replaces m_order. In any other state the title, status and allowed
    // actions keep their last values while kind() says Loading; a loaded list without this id
    // clears the order, and kind() becomes Missing.
    m_loaded = std::holds_alternative<WorkOrdersLoaded>(state);
    if (const auto *loaded = std::get_if<WorkOrdersLoaded>(&state)) {
        const WorkOrder *order = loaded->find(m_orderId);
        // Held as a copy, so it stays valid when the bloc moves to its next state.
        m_order = order ? std::optional<WorkOrder>(*order) : std::nullopt;
    }
    // Done before changed is emitted, so whoever reacts to the signal finds items that match the
    // order.
    updateItems();
    // Controllers share the bloc and all receive its error; the isShown check keeps hidden details
    // from raising the same notice.
    if (const auto *error = std::get_if<WorkOrdersError>(&state); error && isShown() && m_notify)
        m_notify(Notice::outcome(error->message, true));
    Q_EMIT changed();
}

WorkOrderDetailController::Kind WorkOrderDetailController::kind() const
{
    if (!m_loaded)
        return Loading;
    return m_order ? Found : Missing;
}

QString WorkOrderDetailController::status() const
{
    return m_order ? statusName(m_order->status) : QString();
}

QString WorkOrderDetailController::statusLabel() const
{
    return m_order ? workOrderStatusStyle(m_order->status).label : QString();
}

QString WorkOrderDetailController::statusTone() const
{
    return m_order ? workOrderStatusStyle(m_order->status).tone : QString();
}

QString WorkOrderDetailController::progressText() const
{
    if (!m_order)
        return {};
    return QCoreApplication::translate("WorkOrders", "%1/%2 ítems instalados").arg(m_order->installedCount()).arg(m_order->items.size());
}

void WorkOrderDetailController::updateItems()
{
    // With no order the list stays empty, which clears the rows of an order that has gone.
    QList<WorkOrderItemRow> rows;
    if (m_order) {
        // Items can be installed only while the order is in progress: a pending order must be
        // started first, and a completed or blocked one offers no install.
        const bool open = m_order->status == WorkOrderStatus::inProgress;
        for (const WorkOrderItem &item : m_order->items) {
            QString subtitle = QCoreApplication::translate("WorkOrders", "Cantidad: %1").arg(item.quantity);
            // Notes are appended after arg() has run, so a "%1" typed in them stays as written.
            // Quantity 2 with notes "norte" gives "Cantidad: 2 · norte".
            if (item.notes && !item.notes->isEmpty())
                subtitle += QStringLiteral(" · ") + *item.notes;
            const bool installed = item.status == ItemStatus::installed;
            rows << WorkOrderItemRow{item.id, item.description, subtitle, installed, open && !installed};
        }
    }
    m_items->setItems(std::move(rows));
}

void WorkOrderDetailController::startWork()
{
    // Checked again here because QML can call this at any time, for instance on a second tap after
    // the status has changed.
    if (canStart())
        m_orders->add(WorkOrdersStartRequested{m_orderId});
}

QString WorkOrderDetailController::install(const QString &itemId, const QString &notes)
{
    const QString trimmed = notes.trimmed();
    // Blank notes become nullopt, so "no notes" has a single form in the event.
    const std::optional<QString> given = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    if (QString problem = WorkOrderUseCases::notesProblem(given); !problem.isEmpty())
        return problem;
    // The empty text returned next means only that the event was added; a later failure arrives
    // through onState as a notice.
    m_orders->add(WorkOrdersItemCompleted{itemId, given});
    return {};
}

void WorkOrderDetailController::complete()
{
    if (canComplete())
        m_orders->add(WorkOrdersOrderCompleted{m_orderId});
}

QString WorkOrderDetailController::reportBlockage(const QString &reason)
{
    const QString trimmed = reason.trimmed();
    // Tested first so that the dialog shows this shorter text; reasonProblem below can then only
    // report a reason that is too long.
    if (trimmed.isEmpty())
        return QCoreApplication::translate("WorkOrders", "El motivo es obligatorio");
    if (QString problem = WorkOrderUseCases::reasonProblem(trimmed); !problem.isEmpty())
        return problem;
    m_orders->add(WorkOrdersBlockageReported{m_orderId, trimmed});
    return {};
}

QVariant WorkOrderListModel::data(const QModelIndex &index, int role) const
{
    // An index without a row yields an empty QVariant, as does an unknown role.
    const WorkOrderRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case OrderIdRole:
        return row->orderId;
    case TitleRole:
        return row->title;
    case StatusLabelRole:
        return row->statusLabel;
    case StatusToneRole:
        return row->statusTone;
    case ItemsTextRole:
        return row->itemsText;
    case DueTextRole:
        return row->dueText;
    case RefusalRole:
        return row->refusal;
    default:
        return {};
    }
}

// QML delegates refer to these names as text, so a renamed one fails at run time, not at compile
// time. A new role needs an entry here and a case in data().
QHash<int, QByteArray> WorkOrderListModel::roleNames() const
{
    return {
        {OrderIdRole, "orderId"},
        {TitleRole, "title"},
        {StatusLabelRole, "statusLabel"},
        {StatusToneRole, "statusTone"},
        {ItemsTextRole, "itemsText"},
        {DueTextRole, "dueText"},
        {RefusalRole, "refusal"},
    };
}

QVariant WorkOrderItemListModel::data(const QModelIndex &index, int role) const
{
    const WorkOrderItemRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case ItemIdRole:
        return row->itemId;
    case DescriptionRole:
        return row->description;
    case SubtitleRole:
        return row->subtitle;
    case InstalledRole:
        return row->installed;
    case CanInstallRole:
        // Decided in updateItems from the order's status and the item's own, so it changes only
        // when the rows are rebuilt.
        return row->canInstall;
    default:
        return {};
    }
}

QHash<int, QByteArray> WorkOrderItemListModel::roleNames() const
{
    return {
        {ItemIdRole, "itemId"},
        {DescriptionRole, "description"},
        {SubtitleRole, "subtitle"},
        {InstalledRole, "installed"},
        {CanInstallRole, "canInstall"},
    };
}

} // namespace brindle
