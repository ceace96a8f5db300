#pragma once

#include "core/async/bloc.h"
#include "features/face/domain/face_use_cases.h"

#include <QDateTime>
#include <QStringList>

#include <functional>

namespace brindle {

struct FaceStatusRequested {
    static constexpr const char *kind = "statusRequested";
    QString toString() const { return QStringLiteral("FaceEvent.statusRequested()"); }
    bool operator==(const FaceStatusRequested &) const = default;
};
struct FaceEnrollRequested {
    static constexpr const char *kind = "enrollRequested";
    QStringList selfiesBase64;
    QDateTime consentAt;
    // The photos are biometric data: the text form names how many, never their content.
    QString toString() const
    {
        return QStringLiteral("FaceEvent.enrollRequested(selfiesBase64: [%1 photos], consentAt: %2)")
            .arg(selfiesBase64.size())
            .arg(consentAt.toString(Qt::ISODateWithMs));
    }
    bool operator==(const FaceEnrollRequested &) const = default;
};
struct FaceDeleteRequested {
    static constexpr const char *kind = "deleteRequested";
    QString toString() const { return QStringLiteral("FaceEvent.deleteRequested()"); }
    bool operator==(const FaceDeleteRequested &) const = default;
};
using FaceEvent = std::variant<FaceStatusRequested, FaceEnrollRequested, FaceDeleteRequested>;

struct FaceInitial {
    static constexpr const char *kind = "initial";
    QString toString() const { return QStringLiteral("FaceState.initial()"); }
    bool operator==(const FaceInitial &) const = default;
};
struct FaceLoading {
    static constexpr const char *kind = "loading";
    QString toString() const { return QStringLiteral("FaceState.loading()"); }
    bool operator==(const FaceLoading &) const = default;
};
struct FaceSubmitting {
    static constexpr const char *kind = "submitting";
    QString toString() const { return QStringLiteral("FaceState.submitting()"); }
    bool operator==(const FaceSubmitting &) const = default;
};
struct FaceLoaded {
    static constexpr const char *kind = "loaded";
    FaceEnrollmentStatus status;
    QString toString() const { return QStringLiteral("FaceState.loaded(status: %1)").arg(status.toString()); }
    bool operator==(const FaceLoaded &) const = default;
};
struct FaceRetrying {
    static constexpr const char *kind = "retrying";
    QString message;
    int secondsRemaining = 0;
    int attempt = 0;
    QString toString() const
    {
        return QStringLiteral("FaceState.retrying(message: %1, secondsRemaining: %2, attempt: %3)")
            .arg(message)
            .arg(secondsRemaining)
            .arg(attempt);
    }
    bool operator==(const FaceRetrying &) const = default;
};
struct FaceError {
    static constexpr const char *kind = "error";
    QString message;
    QString toString() const { return QStringLiteral("FaceState.error(message: %1)").arg(message); }
    bool operator==(const FaceError &) const = default;
};
using FaceState = std::variant<FaceInitial, FaceLoading, FaceSubmitting, FaceLoaded, FaceRetrying, FaceError>;

// The worker's face enrollment. A failed status read is never an error state: it counts down a
// growing pause (2, 4, … capped at 60 s) in one-second steps and reads again, without end; a newer
// status read silently ends an older one.
class FaceBloc final : public Bloc<FaceState, FaceEvent> {
public:
    // Waits one second of the countdown (tests pass a quicker or a gated one).
    using Tick = std::function<QCoro::Task<>()>;

    explicit FaceBloc(std::shared_ptr<FaceUseCases> useCases, Tick tick = {});

    // The pause before read number `attempt + 1`, after `attempt` failures in a row.
    static int retryPauseSeconds(int attempt);

protected:
    QCoro::Task<> onEvent(FaceEvent event) override;

private:
    QCoro::Task<> readStatus();
    QCoro::Task<Result<Unit>> startChange(const FaceEvent &event);
    bool isCurrent(quint64 generation) const { return generation == m_generation && !isClosed(); }

    std::shared_ptr<FaceUseCases> m_useCases;
    Tick m_tick;
    quint64 m_generation = 0; // bumped by every status read
    int m_attempt = 0;        // failed status reads in a row
};

} // namespace brindle
