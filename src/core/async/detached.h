#pragma once

#include "core/error/user_error_sink.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>

namespace brindle {

// The text the user sees when a task nobody waits for fails.
QString unexpectedErrorMessage();

// Starts work nobody waits for (a Q_INVOKABLE, a timer, a signal). `task` is already running; an
// exception that escapes it is logged and, while `context` still exists, shown through `sink`.
// It is never rethrown into a task nobody awaits.
void runDetached(QCoro::Task<> task, QObject *context, std::weak_ptr<UserErrorSink> sink = {});

template<typename T>
void runDetached(QCoro::Task<T> task, QObject *context, std::weak_ptr<UserErrorSink> sink = {})
{
    // The value is nobody's business; only its error matters.
    auto discard = [](QCoro::Task<T> t) -> QCoro::Task<> { co_await std::move(t); };
    auto discarding = discard(std::move(task));
    runDetached(std::move(discarding), context, std::move(sink));
}

} // namespace brindle
