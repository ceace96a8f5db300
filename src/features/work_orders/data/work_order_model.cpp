/*
 * Turns work orders from the back end's JSON into domain objects, and domain objects into database
 * rows and back. JSON is read strictly: one unreadable member or item refuses the whole order.
 * Rows are read leniently: a status text that is not recognised becomes pending, so a stored order
 * can still be shown. The status texts are the same in JSON and in the tables, which is why the
 * strict checks compare against the texts the rows are written with.
 */
#include "features/work_orders/data/work_order_model.h"

#include "core/util/json_fields.h"

namespace brindle {

// The strict counterpart of statusFrom: "in_progress" gives inProgress, but "cancelled" gives
// none, where statusFrom would give pending. A status added to the enum has to join this list too,
// or fromJson refuses the orders that carry it.
static std::optional<WorkOrderStatus> knownStatus(const QString &text)
{
    for (WorkOrderStatus status : {WorkOrderStatus::pending, WorkOrderStatus::inProgress, WorkOrderStatus::completed,
                                   WorkOrderStatus::blocked})
        if (WorkOrderModel::storedText(status) == text)
            return status;
    return std::nullopt;
}

// Empty text is no text: absent notes.
static std::optional<QString> notesFrom(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

std::optional<WorkOrder> WorkOrderModel::fromJson(const QJsonObject &json, const QString &tenantId)
{
    using namespace JsonFields;
    // Qualified because the local `id` hides the function of that name from its own initializer
    // onwards.
    const auto id = JsonFields::id(json, "id");
    const auto title = text(json, "title");
    const auto siteId = JsonFields::id(json, "site_id");
    const auto assignee = JsonFields::id(json, "assigned_to_id");
    const auto status = text(json, "status");
    const auto due = moment(json, "due_date");
    // Two levels of absence: an empty optional refuses the order below, while empty text is
    // accepted and becomes absent notes.
    const auto notes = optionalText(json, "notes");
    const QJsonValue items = json.value(QStringLiteral("items"));
    if (!id || !title || !siteId || !assignee || !status || !due || !notes || !items.isArray())
        return std::nullopt;
    const auto orderStatus = knownStatus(*status);
    if (!orderStatus)
        return std::nullopt;
    // The tenant comes from the caller, not from the JSON, and the refusal keeps its default,
    // since only this device records one.
    WorkOrder order{*id, tenantId, *title, *siteId, *assignee, *orderStatus, *due, notesFrom(*notes), {}};
    for (const QJsonValue &value : items.toArray()) {
        if (!value.isObject())
            return std::nullopt;
        const QJsonObject item = value.toObject();
        const auto itemId = JsonFields::id(item, "id");
        const auto description = text(item, "description");
        const auto itemStatus = text(item, "status");
        const auto itemNotes = optionalText(item, "notes");
        const QJsonValue quantity = item.value(QStringLiteral("quantity"));
        // Another order's item in this one would be installed under the wrong order.
        const QJsonValue owner = item.value(QStringLiteral("work_order_id"));
        // An item may leave its order out, but a member that is present and unreadable compares as
        // unequal and refuses the order.
        const bool ownOrder = owner.isUndefined() || JsonFields::id(item, "work_order_id") == *id;
        if (!itemId || !description || !itemStatus || !itemNotes || !ownOrder || !quantity.isDouble())
            return std::nullopt;
        const double amount = quantity.toDouble();
        // The range is tested before the cast, since casting a double outside qint64's range is
        // undefined; NaN fails it too. Then 2.0 passes, while 2.5 casts to 2, differs and is
        // refused. Zero is accepted.
        if (!(amount >= 0 && amount <= 1e9) || amount != double(qint64(amount)))
            return std::nullopt;
        // Checked here because itemStatusFrom would quietly read an unknown text as pending.
        if (*itemStatus != storedText(ItemStatus::pending) && *itemStatus != storedText(ItemStatus::installed))
            return std::nullopt;
        order.items.append(WorkOrderItem{*itemId, *id, *description, qint64(amount), itemStatusFrom(*itemStatus),
                                         notesFrom(*itemNotes)});
    }
    return order;
}

// "pending" has no branch of its own: it falls to the last return together with the unknown texts.
WorkOrderStatus WorkOrderModel::statusFrom(const QString &stored)
{
    if (stored == QLatin1String("in_progress"))
        return WorkOrderStatus::inProgress;
    if (stored == QLatin1String("completed"))
        return WorkOrderStatus::completed;
    if (stored == QLatin1String("blocked"))
        return WorkOrderStatus::blocked;
    return WorkOrderStatus::pending;
}

ItemStatus WorkOrderModel::itemStatusFrom(const QString &stored)
{
    return stored == QLatin1String("installed") ? ItemStatus::installed : ItemStatus::pending;
}

// statusFrom repeats these texts, so the two change together: a text altered only here would be
// written to rows that then read back as pending.
QString WorkOrderModel::storedText(WorkOrderStatus status)
{
    switch (status) {
    case WorkOrderStatus::pending: return QStringLiteral("pending");
    case WorkOrderStatus::inProgress: return QStringLiteral("in_progress");
    case WorkOrderStatus::completed: return QStringLiteral("completed");
    case WorkOrderStatus::blocked: return QStringLiteral("blocked");
    }
    return QStringLiteral("pending");
}

QString WorkOrderModel::storedText(ItemStatus status)
{
    return status == ItemStatus::installed ? QStringLiteral("installed") : QStringLiteral("pending");
}

// Items keep the order of `items` and are not matched against the order's id, so the caller passes
// only the rows of this order.
WorkOrder WorkOrderModel::fromRows(const WorkOrdersTableData &order, const std::vector<WorkOrderItemsTableData> &items)
{
    WorkOrder out{order.id, order.tenantId, order.title, order.siteId, order.assignedToId,
                  statusFrom(order.status), order.dueDate, order.notes, {}, order.refusal};
    out.items.reserve(qsizetype(items.size()));
    for (const WorkOrderItemsTableData &row : items)
        out.items.append(WorkOrderItem{row.id, row.workOrderId, row.description, row.quantity,
                                       itemStatusFrom(row.status), row.notes});
    return out;
}

WorkOrdersTableCompanion WorkOrderModel::orderCompanion(const WorkOrder &order)
{
    WorkOrdersTableCompanion c;
    c.id = order.id;
    c.tenantId = order.tenantId;
    c.title = order.title;
    c.siteId = order.siteId;
    c.assignedToId = order.assignedToId;
    c.status = storedText(order.status);
    c.dueDate = order.dueDate;
    c.notes = Value<std::optional<QString>>(std::in_place, order.notes); // NULL when absent
    // The device's clock at the moment of conversion, not a time the back end gave.
    c.updatedAt = QDateTime::currentDateTime();
    return c;
}

// Tenant and user are passed in because the item built by fromJson carries neither.
WorkOrderItemsTableCompanion WorkOrderModel::itemCompanion(const WorkOrderItem &item, const QString &tenantId,
                                                          const QString &userId)
{
    WorkOrderItemsTableCompanion c;
    c.id = item.id;
    c.workOrderId = item.workOrderId;
    c.tenantId = tenantId;
    c.userId = userId;
    c.description = item.description;
    c.quantity = item.quantity;
    c.status = storedText(item.status);
    c.notes = Value<std::optional<QString>>(std::in_place, item.notes);
    return c;
}

} // namespace brindle
