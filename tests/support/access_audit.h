#pragma once

#include <QAccessible>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

namespace brindle::test {

// What a screen reader would call an item: its accessible name, or the text a button exposes.
inline QString accessibleName(QQuickItem *item)
{
    QString name;
    if (QQmlContext *context = qmlContext(item)) {
        QQmlExpression expression(context, item, QStringLiteral("Accessible.ignored ? \"\" : Accessible.name"));
        name = expression.evaluate().toString();
    }
    if (name.isEmpty()) // a password field's, which the toolkit takes over
        if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item))
            name = iface->text(QAccessible::Name);
    if (name.isEmpty() && item->inherits("QQuickAbstractButton"))
        name = item->property("text").toString();
    return name.trimmed();
}

inline bool accessibleIgnored(QQuickItem *item)
{
    QQmlContext *context = qmlContext(item);
    if (!context)
        return false;
    QQmlExpression expression(context, item, QStringLiteral("Accessible.ignored"));
    return expression.evaluate().toBool();
}

// Does what a screen reader does with `action` ("Press", "Toggle") on `item`; false when the item
// offers no such action.
inline bool accessibleAction(QQuickItem *item, const QString &action)
{
    QAccessible::setActive(true);
    QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(action))
        return false;
    actions->doAction(action);
    return true;
}

// An item a person can click or tap: a mouse area, a control, a text field, or one with a tap handler.
inline bool takesClicks(QQuickItem *item)
{
    if (item->width() <= 0 || item->height() <= 0)
        return false;
    if (item->inherits("QQuickMouseArea"))
        return item->acceptedMouseButtons() != Qt::NoButton;
    for (const char *type : {"QQuickAbstractButton", "QQuickComboBox", "QQuickTextInput", "QQuickTextEdit",
                             "QQuickSlider", "QQuickSpinBox"})
        if (item->inherits(type))
            return !(item->inherits("QQuickTextEdit") || item->inherits("QQuickTextInput"))
                   || !item->property("readOnly").toBool();
    for (QObject *child : item->children())
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool())
            return true;
    return false;
}

inline QString describe(QQuickItem *item)
{
    QStringList path;
    for (QQuickItem *i = item; i && path.size() < 4; i = i->parentItem())
        path.prepend(i->objectName().isEmpty() ? QString::fromLatin1(i->metaObject()->className()) : i->objectName());
    return path.join(QLatin1Char('/'));
}

// Shown, enabled items that take clicks and lie under `cover` (a bar on show), but for its own.
inline QStringList coveredControls(QQuickWindow *window, QQuickItem *cover)
{
    QStringList covered;
    const QRectF over = cover->mapRectToScene(QRectF(0, 0, cover->width(), cover->height()));
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (item == cover || !item->isVisible() || item->opacity() == 0)
            return;
        // what lies beyond its clipping parent is not on show
        if (item->isEnabled() && takesClicks(item)) {
            QRectF at = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            for (QQuickItem *p = item->parentItem(); p; p = p->parentItem())
                if (p->clip())
                    at &= p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
            if (!at.isEmpty() && at.intersects(over))
                covered << describe(item);
        }
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(window->contentItem());
    covered.removeDuplicates();
    return covered;
}

// Every shown, enabled item that takes clicks must be reachable with Tab (itself or the card or
// row it belongs to) and that control must have a name a screen reader can say.
inline QStringList accessProblems(QQuickWindow *window)
{
    QStringList problems;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (!item->isVisible() || accessibleIgnored(item))
            return;
        if (item->isEnabled() && takesClicks(item)) {
            QQuickItem *control = item;
            for (int up = 0; control && !control->activeFocusOnTab() && up < 3; ++up)
                control = control->parentItem();
            if (!control || !control->activeFocusOnTab())
                problems << describe(item) + QStringLiteral(": cannot take focus from the keyboard");
            else if (accessibleName(control).isEmpty())
                problems << describe(control) + QStringLiteral(": has no accessible name");
        }
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(window->contentItem());
    problems.removeDuplicates();
    return problems;
}

// What a screen reader is told of the items on show, through the accessibility tree: an alert is
// never spoken as it shows (a bar or banner is a notification), a notification has its text, a
// disabled control says so, a dialog or sheet is named, a password field gives no password.
inline QStringList treeProblems(QQuickWindow *window, const QString &password = {})
{
    QAccessible::setActive(true);
    QStringList problems;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (!item->isVisible() || item->opacity() == 0)
            return;
        if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item); iface && !accessibleIgnored(item)) {
            const QString name = iface->text(QAccessible::Name);
            const auto role = iface->role();
            if (role == QAccessible::AlertMessage)
                problems << describe(item) + QStringLiteral(": an alert, not spoken as it shows");
            if (role == QAccessible::Graphic && name.trimmed().isEmpty())
                problems << describe(item) + QStringLiteral(": a picture without a name");
            if (role == QAccessible::Notification && name.trimmed().isEmpty())
                problems << describe(item) + QStringLiteral(": a notification without text");
            if (!item->isEnabled() && takesClicks(item) && !iface->state().disabled)
                problems << describe(item) + QStringLiteral(": disabled, but not said so");
            if (item->inherits("QQuickPopupItem") && (role != QAccessible::Dialog || name.isEmpty()))
                problems << describe(item) + QStringLiteral(": a dialog without its role or title");
            if (!password.isEmpty() && item->inherits("QQuickTextInput")) {
                QAccessibleTextInterface *text = iface->textInterface();
                if (iface->text(QAccessible::Value).contains(password)
                    || (text && text->text(0, text->characterCount()).contains(password)))
                    problems << describe(item) + QStringLiteral(": gives away the password");
            }
        }
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(window->contentItem());
    problems.removeDuplicates();
    return problems;
}

// Each list on show gives a screen reader its rows as items of the list, in the order of its
// model, and every child knows its own place ("2 de 5").
inline QStringList listProblems(QQuickWindow *window)
{
    QAccessible::setActive(true);
    QStringList problems;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(item);
        if (item->inherits("QQuickItemView") && list && list->role() == QAccessible::List) {
            QList<QObject *> children;
            for (int i = 0; i < list->childCount(); ++i) {
                QAccessibleInterface *child = list->child(i);
                children << (child ? child->object() : nullptr);
                if (!child || list->indexOfChild(child) != i)
                    problems << describe(item) + QStringLiteral(": child %1 does not know its place").arg(i);
            }
            qsizetype last = -1;
            for (int row = 0; row < item->property("count").toInt(); ++row) {
                QQuickItem *shown = nullptr;
                QMetaObject::invokeMethod(item, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, shown), Q_ARG(int, row));
                if (!shown || !shown->isVisible())
                    continue;
                const qsizetype at = children.indexOf(shown);
                QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(shown);
                if (at < 0 || !iface || iface->role() != QAccessible::ListItem)
                    problems << describe(shown) + QStringLiteral(": row %1 is not an item of its list").arg(row);
                else if (at < last)
                    problems << describe(shown) + QStringLiteral(": row %1 comes before the row above it").arg(row);
                last = std::max(last, at);
            }
        }
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(window->contentItem());
    problems.removeDuplicates();
    return problems;
}

} // namespace brindle::test
