#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

namespace brindle {

// The time of day for what a screen shows by it ("hace 5m", "Hoy"): the time now, and one call
// when a given moment comes, from a timer set for that moment rather than a loop that looks.
// Tests put a hand-moved clock in its place.
class WallClock : public QObject {
    Q_OBJECT
public:
    explicit WallClock(QObject *parent = nullptr);

    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
    // `reached` comes once when `at` has come (soon for a moment already past); a later call
    // replaces the earlier one.
    virtual void wakeAt(const QDateTime &at);

signals:
    void reached();

private:
    QTimer m_timer;
};

} // namespace brindle
