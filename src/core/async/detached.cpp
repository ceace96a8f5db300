/*
 * Awaits tasks that have no other waiter, so an escaping exception reaches the log and, where
 * possible, the user as a general message.
 */
#include "core/async/detached.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcTasks, "brindle.tasks")

namespace brindle {

QString unexpectedErrorMessage()
{
    return QCoreApplication::translate("Errors", "Ocurrió un error inesperado. Intenta de nuevo.");
}

namespace {
QCoro::Task<> settle(QCoro::Task<> task, QPointer<QObject> context, std::weak_ptr<UserErrorSink> sink)
{
    QString what;
    try {
        co_await std::move(task);
        co_return;
    } catch (const std::exception &e) {
        what = QString::fromUtf8(e.what());
    } catch (...) {
        what = QStringLiteral("unknown error");
    }
    qCWarning(lcTasks) << "a background task ended with an error:" << what;
    // Checked after the await, since the context may have been destroyed meanwhile; the error is
    // logged either way.
    if (!context)
        co_return;
    if (auto s = sink.lock())
        s->showError(unexpectedErrorMessage());
}
} // namespace

void runDetached(QCoro::Task<> task, QObject *context, std::weak_ptr<UserErrorSink> sink)
{
    // The returned task is dropped: the coroutine's frame holds its by-value arguments until the
    // work ends.
    settle(std::move(task), QPointer<QObject>(context), std::move(sink));
}

} // namespace brindle
