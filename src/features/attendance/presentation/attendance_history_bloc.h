/*
 * Defines the event, the states and the bloc behind the attendance history list. One event asks
 * for a user's records between two moments; the bloc answers with loading and then with the
 * records or an error message. The states name neither user nor range, so whoever adds the event
 * has to remember what was asked for. AttendanceHomeController::Kind follows the order of the
 * state variant's alternatives, so the two have to change together.
 */
#pragma once

#include "core/async/bloc.h"
#include "features/attendance/domain/attendance_use_cases.h"

#include <QStringList>

namespace brindle {

struct AttendanceHistoryLoadRequested {
    static constexpr const char *kind = "loadRequested";
    QString userId;
    QDateTime from;
    QDateTime to;
    QString toString() const
    {
        // Qt::ISODate writes whole seconds, so ranges that differ by milliseconds print alike but
        // do not compare equal.
        return QStringLiteral("AttendanceHistoryEvent.loadRequested(userId: %1, from: %2, to: %3)")
            .arg(userId, from.toString(Qt::ISODate), to.toString(Qt::ISODate));
    }
    bool operator==(const AttendanceHistoryLoadRequested &) const = default;
};
using AttendanceHistoryEvent = std::variant<AttendanceHistoryLoadRequested>;

struct AttendanceHistoryInitial {
    static constexpr const char *kind = "initial";
    QString toString() const { return QStringLiteral("AttendanceHistoryState.initial()"); }
    bool operator==(const AttendanceHistoryInitial &) const = default;
};
struct AttendanceHistoryLoading {
    static constexpr const char *kind = "loading";
    QString toString() const { return QStringLiteral("AttendanceHistoryState.loading()"); }
    bool operator==(const AttendanceHistoryLoading &) const = default;
};
// An empty list is a normal answer: the load succeeded and found no records.
struct AttendanceHistoryLoaded {
    static constexpr const char *kind = "loaded";
    QList<AttendanceRecord> records;
    std::optional<QDateTime> cutAt; // the list may lack records up to here (AttendanceHistory)
    QString toString() const
    {
        QStringList parts;
        for (const auto &r : records)
            parts << r.toString();
        // Written only when the list may be cut; an empty, complete answer reads "loaded(records:
        // [])".
        const QString cut = cutAt ? QStringLiteral(", cutAt: ") + cutAt->toString(Qt::ISODate) : QString();
        return QStringLiteral("AttendanceHistoryState.loaded(records: [%1]%2)").arg(parts.join(QStringLiteral(", ")), cut);
    }
    bool operator==(const AttendanceHistoryLoaded &) const = default;
};
struct AttendanceHistoryError {
    static constexpr const char *kind = "error";
    QString message;
    QString toString() const { return QStringLiteral("AttendanceHistoryState.error(message: %1)").arg(message); }
    bool operator==(const AttendanceHistoryError &) const = default;
};
using AttendanceHistoryState =
    std::variant<AttendanceHistoryInitial, AttendanceHistoryLoading, AttendanceHistoryLoaded, AttendanceHistoryError>;

class AttendanceHistoryBloc final : public Bloc<AttendanceHistoryState, AttendanceHistoryEvent> {
public:
    explicit AttendanceHistoryBloc(std::shared_ptr<AttendanceUseCases> useCases)
        : Bloc(AttendanceHistoryInitial{}), m_useCases(std::move(useCases))
    {
    }

protected:
    QCoro::Task<> onEvent(AttendanceHistoryEvent event) override;

private:
    std::shared_ptr<AttendanceUseCases> m_useCases;
    // Raised by each load before it waits; an answer is published only if its own number still
    // stands here.
    quint64 m_latest = 0; // a reload for an older range that answers late is dropped
};

} // namespace brindle
