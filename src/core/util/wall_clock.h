#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <memory>

namespace brindle {

class TrustedClock;

// The time of day for what a screen shows by it ("hace 5m", "Hoy"): the time now, and one call
// when a given moment comes, from a timer set for that moment rather than a loop that looks.
// Tests put a hand-moved clock in its place. Given the session's trusted clock, it reads the back
// end's time, so a device clock hours off does not move "hace 5m" or "Hoy" with it.
class WallClock : public QObject {
    Q_OBJECT
public:
    explicit WallClock(QObject *parent = nullptr);
    explicit WallClock(std::shared_ptr<const TrustedClock> trusted, QObject *parent = nullptr);

    virtual QDateTime now() const;
    // `reached` comes once when `at` has come (soon for a moment already past); a later call
    // replaces the earlier one.
    virtual void wakeAt(const QDateTime &at);

signals:
    void reached();

private:
    std::shared_ptr<const TrustedClock> m_trusted;
    QTimer m_timer;
};

} // namespace brindle
