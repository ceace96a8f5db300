#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace brindle {

// A moment as the device recorded it: its time then, and where it lay on the clock that counts
// from the device's start (which no one sets), so it can be placed again once the wall clock is
// known to have been wrong.
struct ClockMoment {
    QDateTime at;
    QString bootId;
    qint64 sinceBootMs = 0;

    QJsonObject toJson() const;
    // None when `value` is not a moment written by toJson.
    static std::optional<ClockMoment> fromJson(const QJsonValue &value);
};

// The time the back end keeps, learnt from the "Date" of its answers. A device clock set hours
// wrong would otherwise book hours nobody worked, or have a queued check-in refused as being in
// the future. Once an answer has been seen, the back end's time goes on from it by the boot clock,
// so setting the device clock afterwards changes nothing; a device clock within a minute of it is
// taken as it is (the header has whole seconds, and an answer takes its time).
class TrustedClock {
public:
    struct Source {
        std::function<QDateTime()> deviceNow;
        std::function<qint64()> sinceBootMs; // counts on through suspend
        QString bootId;                      // changes with every start of the device
    };
    static Source system();

    static constexpr qint64 toleranceSeconds = 60;

    explicit TrustedClock(Source source = system());

    // An answer said the back end's time was `serverDate` when it arrived.
    void learn(const QDateTime &serverDate);
    bool knowsServerTime() const { return m_anchor.has_value(); }

    QDateTime now() const;
    // Now, with its place on the boot clock.
    ClockMoment stamp() const;
    // When `moment` happened by today's best knowledge: counted back from now on the boot clock
    // when the device has not restarted since; else the time recorded then.
    QDateTime placed(const ClockMoment &moment) const;

private:
    struct Anchor {
        QDateTime server;
        qint64 sinceBootMs = 0;
    };
    Source m_source;
    std::optional<Anchor> m_anchor;
};

// The "Date" of an HTTP answer (IMF-fixdate, as RFC 9110 writes it); invalid when it is not one.
QDateTime parseHttpDate(const QByteArray &value);

} // namespace brindle
