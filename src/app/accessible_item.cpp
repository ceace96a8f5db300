#include "app/accessible_item.h"

#include <QAccessible>
#include <algorithm>
#include <QQuickItem>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickaccessibleattached_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuickTemplates2/private/qquickpopup_p.h>
#include <QtQuickTemplates2/private/qquickpopupitem_p_p.h>

namespace brindle {

namespace {

class AccessibleItem : public QAccessibleQuickItem {
public:
    explicit AccessibleItem(QQuickItem *item) : QAccessibleQuickItem(item)
    {
        // The reader hears a control become usable, or stop being, while it has it in hand.
        QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
            QAccessible::State changed;
            changed.disabled = true;
            QAccessibleStateChangeEvent event(item, changed);
            QAccessible::updateAccessibility(&event);
        });
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleQuickItem::state();
        if (!item()->isEnabled())
            s.disabled = true;
        if (hidesText())
            s.passwordEdit = true;
        return s;
    }

    // A list's rows, cards and headers in the order they are shown: the view makes and reuses
    // its delegates in any order, and keeps spare ones hidden, so a reader would count them wrong.
    QAccessibleInterface *child(int index) const override
    {
        if (!isView())
            return QAccessibleQuickItem::child(index);
        const QList<QQuickItem *> rows = shownChildren();
        return index >= 0 && index < rows.size() ? QAccessible::queryAccessibleInterface(rows.at(index)) : nullptr;
    }
    int childCount() const override
    {
        return isView() ? int(shownChildren().size()) : QAccessibleQuickItem::childCount();
    }
    int indexOfChild(const QAccessibleInterface *iface) const override
    {
        if (!isView())
            return QAccessibleQuickItem::indexOfChild(iface);
        return iface ? int(shownChildren().indexOf(qobject_cast<QQuickItem *>(iface->object()))) : -1;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && item()->inherits("QQuickPopupItem"))
            return popupTitle();
        if (!hidesText())
            return QAccessibleQuickItem::text(kind);
        // the toolkit clears the name of a password field: its placeholder names it then
        if (kind == QAccessible::Name) {
            const QString name = QQuickAccessibleAttached::property(item(), "name").toString();
            return name.isEmpty() ? item()->property("placeholderText").toString() : name;
        }
        if (kind == QAccessible::Value)
            return shown();
        return QAccessibleQuickItem::text(kind);
    }

    // The text interface reads what is shown (the bullets) in a password field.
    QString text(int start, int end) const override
    {
        return hidesText() ? shown().mid(start, end - start) : QAccessibleQuickItem::text(start, end);
    }
    int characterCount() const override
    {
        return hidesText() ? int(shown().size()) : QAccessibleQuickItem::characterCount();
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        if (!hidesText())
            return QAccessibleQuickItem::textAtOffset(offset, boundary, start, end);
        return whole(start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        if (!hidesText())
            return QAccessibleQuickItem::textBeforeOffset(offset, boundary, start, end);
        *start = *end = -1;
        return QString();
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        if (!hidesText())
            return QAccessibleQuickItem::textAfterOffset(offset, boundary, start, end);
        *start = *end = -1;
        return QString();
    }

private:
    bool isView() const { return item()->inherits("QQuickItemView"); }
    QList<QQuickItem *> shownChildren() const
    {
        QList<QQuickItem *> rows = childItems();
        rows.removeIf([](QQuickItem *row) {
            auto *attached = QQuickAccessibleAttached::attachedProperties(row);
            return !row->isVisible() || (attached && attached->ignored());
        });
        QQuickItem *view = item();
        std::stable_sort(rows.begin(), rows.end(), [view](QQuickItem *a, QQuickItem *b) {
            const QPointF pa = a->mapToItem(view, QPointF()), pb = b->mapToItem(view, QPointF());
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        return rows;
    }
    // A dialog, sheet or picker is named by its title: the dialog's own, or a `title` property
    // declared on a popup that has none.
    QString popupTitle() const
    {
        const QString named = QAccessibleQuickItem::text(QAccessible::Name);
        if (!named.isEmpty())
            return named;
        auto *d = static_cast<QQuickPopupItemPrivate *>(QQuickItemPrivate::get(item()));
        if (!d->popup)
            return QString();
        const QString title = d->popup->property("title").toString();
        // a drop-down's list: the drop-down's own name
        QQuickItem *opener = d->popup->parentItem();
        QAccessibleInterface *openerIface = title.isEmpty() && opener ? QAccessible::queryAccessibleInterface(opener) : nullptr;
        return openerIface ? openerIface->text(QAccessible::Name) : title;
    }
    // A text input that shows something other than what was typed (TextInput.Password,
    // PasswordEchoOnEdit, NoEcho).
    bool hidesText() const
    {
        return item()->inherits("QQuickTextInput") && item()->property("echoMode").toInt() != 0;
    }
    QString shown() const { return item()->property("displayText").toString(); }
    QString whole(int *start, int *end) const
    {
        const QString text = shown();
        *start = 0;
        *end = int(text.size());
        return text;
    }
};

QAccessibleInterface *accessibleItemFactory(const QString &, QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    // as the toolkit's own: only items that carry accessibility (their own or a child's)
    if (!item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    return new AccessibleItem(item);
}

} // namespace

void installAccessibleItems()
{
    QAccessible::installFactory(accessibleItemFactory);
}

} // namespace brindle
