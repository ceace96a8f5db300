#pragma once

#include <QString>

#include <functional>

namespace brindle {

// A floating message for the user, shown by the app shell.
struct Notice {
    enum class Kind { Info, Success, Error };
    QString text;
    Kind kind = Kind::Success;
    int durationMs = 4000;

    // The outcome of an action: green, or red when it failed.
    static Notice outcome(QString text, bool error)
    {
        return Notice{std::move(text), error ? Kind::Error : Kind::Success};
    }
};

using Notify = std::function<void(const Notice &)>;

} // namespace brindle
