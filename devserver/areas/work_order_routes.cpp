// The installer's work orders and the changes made to them, each made once per change id.
#include "areas.h"

#include <QJsonArray>

namespace brindle::dev {

namespace {

using M = QHttpServerRequest::Method;
using Change = std::function<Reply(WorkOrder &, const QJsonObject &)>;

// The common answer of a successful change: the whole order as it now stands, so the client need
// not fetch it again.
Reply orderAnswer(const WorkOrder &o)
{
    return data(200, workOrderJson(o));
}

Reply myWorkOrders(Call &c)
{
    QJsonArray out;
    for (const WorkOrder &o : c.store.workOrdersOf(c.caller.tenantId, c.caller.user->id))
        out.append(workOrderJson(o));
    return data(200, out);
}

// A change of one of the caller's orders, made once per client change id: a change id seen
// before for the same change answers what it answered then (a refusal included) and changes
// nothing; seen for another order or action, it is a conflict.
Reply change(Call &c, const Change &apply)
{
    const Caller &who = c.caller;
    // The path names the order, the action and, where there is one, the item, so it tells one
    // change from another.
    const QString target = c.request.url.path();
    const auto body = bodyObject(c.request);
    if (!body)
        return invalid(QStringLiteral("El cuerpo debe ser un objeto JSON"));
    const QJsonValue changeId = body->value(QStringLiteral("change_id"));
    // Blank ids are refused, but an accepted id is used exactly as sent, with any spaces around
    // it.
    if (!changeId.isString() || changeId.toString().trimmed().isEmpty() || changeId.toString().size() > 100)
        return invalid(QStringLiteral("change_id es obligatorio"));
    // This comes before the order is looked up, so a repeat gets its first answer even if the
    // order has since gone to someone else.
    if (const auto seen = c.store.changeAnswer(who.tenantId, changeId.toString())) {
        // The stored answer belongs to another user, so it is not replayed to this one.
        if (seen->userId != who.user->id)
            return invalid(QStringLiteral("change_id ya usado"));
        if (!seen->target.isEmpty() && seen->target != target) // answers stored before targets were kept match any
            return error(409, QStringLiteral("ERR_CHANGE_ID_REUSED"), QStringLiteral("change_id ya se usó para otro cambio"));
        return replayed(seen->status, seen->body);
    }
    const WorkOrder *found = c.store.workOrder(who.tenantId, c.param("order"));
    if (!found || found->assigneeId != who.user->id)
        return notFound(QStringLiteral("Orden no encontrada"));
    // apply works on a copy. If it refuses halfway, the stored order is untouched, since only a
    // status below 300 saves it.
    WorkOrder order = *found;
    const Reply reply = apply(order, *body);
    if (reply.status < 300)
        c.store.saveWorkOrder(order);
    // A 422 from apply is kept too: once the cause is put right, the client needs a new change id.
    // Other refusals are not stored, so the same id may be tried again.
    if (reply.status < 300 || reply.status == 422)
        c.store.saveChangeAnswer(who.tenantId, changeId.toString(), ChangeAnswer{who.user->id, reply.status, reply.body, target});
    return reply;
}

// Starts an order or resumes a blocked one, which is why the reason for the blockage is cleared as
// well.
Reply start(Call &c)
{
    return change(c, [](WorkOrder &o, const QJsonObject &) {
        if (o.status == QLatin1String("completed"))
            return invalid(QStringLiteral("La orden ya está completada"));
        o.status = QStringLiteral("in_progress");
        o.blockageReason.reset();
        return orderAnswer(o);
    });
}

Reply completeItem(Call &c)
{
    // The item id comes from the path, so it is captured here; change() passes on only the order
    // and the body.
    return change(c, [itemId = c.param("item")](WorkOrder &o, const QJsonObject &body) {
        const QJsonValue notes = body.value(QStringLiteral("notes"));
        if (!notes.isUndefined() && !notes.isNull() && (!notes.isString() || notes.toString().size() > 2000))
            return invalid(QStringLiteral("notes debe ser un texto de hasta 2000 caracteres"));
        auto item = std::find_if(o.items.begin(), o.items.end(), [&](const WorkOrderItem &i) { return i.id == itemId; });
        if (item == o.items.end())
            return notFound(QStringLiteral("Ítem no encontrado"));
        item->installed = true;
        // Notes are replaced, not merged: completing the item again without notes, or with null,
        // removes the earlier ones.
        item->notes = notes.isString() ? std::optional<QString>(notes.toString()) : std::nullopt;
        return orderAnswer(o);
    });
}

Reply complete(Call &c)
{
    return change(c, [](WorkOrder &o, const QJsonObject &) {
        // all_of is true for an empty list, so without the first test an order with no items could
        // be completed.
        const bool all = !o.items.isEmpty() &&
                         std::all_of(o.items.begin(), o.items.end(), [](const WorkOrderItem &i) { return i.installed; });
        if (!all)
            return invalid(QStringLiteral("Instala todos los ítems antes de completar la orden"));
        o.status = QStringLiteral("completed");
        return orderAnswer(o);
    });
}

Reply reportBlockage(Call &c)
{
    return change(c, [](WorkOrder &o, const QJsonObject &body) {
        // A missing reason or one that is not text becomes empty and is refused below. The length
        // limit applies after trimming.
        const QString reason = body.value(QStringLiteral("reason")).toString().trimmed();
        if (reason.isEmpty())
            return invalid(QStringLiteral("El motivo del bloqueo es obligatorio"));
        if (reason.size() > 2000)
            return invalid(QStringLiteral("El motivo del bloqueo admite hasta 2000 caracteres"));
        // A completed order cannot go back to blocked, just as start() does not reopen one.
        if (o.status == QLatin1String("completed"))
            return invalid(QStringLiteral("La orden ya está completada"));
        o.status = QStringLiteral("blocked");
        o.blockageReason = reason;
        return orderAnswer(o);
    });
}

} // namespace

// Only the listing is a GET. The four POST routes run through change(), so their bodies need a
// change_id.
void addWorkOrderRoutes(Router &router)
{
    router.add(M::Get, QStringLiteral("/api/v1/work-orders/mine"), myWorkOrders);
    router.add(M::Post, QStringLiteral("/api/v1/work-orders/{order}/start"), start);
    router.add(M::Post, QStringLiteral("/api/v1/work-orders/{order}/items/{item}/complete"), completeItem);
    router.add(M::Post, QStringLiteral("/api/v1/work-orders/{order}/complete"), complete);
    router.add(M::Post, QStringLiteral("/api/v1/work-orders/{order}/blockage"), reportBlockage);
}

} // namespace brindle::dev
