#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <functional>

namespace brindle::test {

// Searches the visual tree (pages pushed on a StackView are not its QObject children). A shown
// item of that name wins over a hidden one, so the page on top is found during a push or a pop;
// with `shownOnly` a hidden one is not found at all.
inline QQuickItem *findItem(QQuickItem *root, const QString &name, bool shownOnly = false)
{
    QQuickItem *hidden = nullptr;
    std::function<QQuickItem *(QQuickItem *)> walk = [&](QQuickItem *item) -> QQuickItem * {
        if (item->objectName() == name) {
            if (item->isVisible())
                return item;
            if (!hidden)
                hidden = item;
        }
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = walk(child))
                return found;
        return nullptr;
    };
    QQuickItem *shown = walk(root);
    return shown || shownOnly ? shown : hidden;
}

// Drives the app's window as a user would: clicks and keys go through the window's events; a
// control that is hidden or disabled is refused; a page still sliding in is waited for.
class UiDriver {
public:
    // `shownOnly`: items that are not on screen count as absent.
    explicit UiDriver(std::function<QQuickWindow *()> window, bool shownOnly = false)
        : m_window(std::move(window)), m_shownOnly(shownOnly)
    {
    }

    static void showAndActivate(QQuickWindow *window)
    {
        window->show();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    QQuickItem *item(const QString &name) const { return findItem(m_window()->contentItem(), name, m_shownOnly); }
    bool waitFor(const QString &name, int ms = 5000) const
    {
        QDeadlineTimer deadline(ms);
        while (!item(name) && !deadline.hasExpired())
            QTest::qWait(10);
        return item(name) != nullptr;
    }
    // Empty while the item is not there (the splash replaces a screen meanwhile).
    QString text(const QString &name) const
    {
        QQuickItem *i = item(name);
        return i ? i->property("text").toString() : QString();
    }
    void usable(const QString &name) const
    {
        QVERIFY2(waitFor(name), qPrintable(name));
        QQuickItem *i = item(name);
        QVERIFY2(i->isVisible() && i->isEnabled(), qPrintable(name));
    }
    // A press and release at the item's centre, whatever state the item is in.
    void tap(const QString &name) const
    {
        QVERIFY2(waitFor(name), qPrintable(name));
        if (QQuickItem *stack = item(QStringLiteral("rootStack")))
            QTRY_VERIFY(!stack->property("busy").toBool()); // a page sliding in takes no input
        QQuickItem *i = item(name);
        QVERIFY2(i, qPrintable(name + QStringLiteral(" went away before the tap")));
        const QPointF centre = i->mapToScene(QPointF(i->width() / 2, i->height() / 2));
        QTest::mouseClick(m_window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    void click(const QString &name) const
    {
        usable(name);
        tap(name);
    }
    void type(const QString &field, const QString &value) const
    {
        click(field);
        QTRY_VERIFY2(item(field)->hasActiveFocus(), qPrintable(field));
        QTest::keyClick(m_window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_window(), Qt::Key_Delete);
        for (const QChar c : value)
            QTest::keyClick(m_window(), c.toLatin1());
        QCOMPARE(item(field)->property("text").toString(), value);
    }

private:
    std::function<QQuickWindow *()> m_window;
    bool m_shownOnly = false;
};

} // namespace brindle::test
