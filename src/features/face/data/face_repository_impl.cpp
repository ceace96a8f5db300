/*
 * Wraps the remote calls in guard, so that callers get a Result where the data source gives a
 * plain value or throws. Each method puts its call in a small coroutine lambda and awaits the
 * guarded task.
 */
#include "features/face/data/face_repository_impl.h"

#include "core/error/guard.h"

namespace brindle {

QCoro::Task<Result<FaceEnrollmentStatus>> FaceRepositoryImpl::getStatus()
{
    // A copy of the shared pointer keeps the data source alive for the whole call, even if this
    // repository goes away.
    auto remote = m_remote;
    // A coroutine lambda's captures live in the lambda object, so it is a named local that
    // outlasts the await below.
    auto read = [remote]() -> QCoro::Task<FaceEnrollmentStatus> {
        QCoro::Task<FaceEnrollmentStatus> reading = remote->getStatus();
        co_return co_await std::move(reading);
    };
    QCoro::Task<Result<FaceEnrollmentStatus>> guarded = guard(read);
    co_return co_await std::move(guarded);
}

QCoro::Task<Result<Unit>> FaceRepositoryImpl::enroll(QDateTime consentAt, QStringList selfiesBase64)
{
    auto remote = m_remote;
    // Holds its own copies of the date and photos for as long as the call runs.
    auto send = [remote, consentAt, selfiesBase64]() -> QCoro::Task<> {
        QCoro::Task<> sending = remote->enroll(consentAt, selfiesBase64);
        co_await std::move(sending);
    };
    // A task without a value becomes a Result of Unit, which says only whether it succeeded.
    QCoro::Task<Result<Unit>> guarded = guard(send);
    co_return co_await std::move(guarded);
}

QCoro::Task<Result<Unit>> FaceRepositoryImpl::deleteEnrollment()
{
    auto remote = m_remote;
    auto remove = [remote]() -> QCoro::Task<> {
        QCoro::Task<> removing = remote->deleteEnrollment();
        co_await std::move(removing);
    };
    QCoro::Task<Result<Unit>> guarded = guard(remove);
    co_return co_await std::move(guarded);
}

} // namespace brindle
