#pragma once

#include <QString>

namespace brindle {

// Where errors meant for the user go. The app shell shows them; core only reports.
class UserErrorSink {
public:
    virtual ~UserErrorSink() = default;
    // A failed request, shown so that the user can copy it for support.
    virtual void showRequestError(const QString &text) = 0;
    // A failure in words, in the error colour.
    virtual void showError(const QString &text) = 0;
};

} // namespace brindle
