#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

namespace brindle {

// Where errors meant for the user go. The app shell shows them; core only reports.
class UserErrorSink {
public:
    virtual ~UserErrorSink() = default;
    // A failed request, shown so that the user can copy it for support.
    virtual void showRequestError(const QString &text) = 0;
    // The same, for the request `request` ("GET /path"): should that request later succeed, the
    // error is out of date and withdrawn.
    virtual void showFailedRequest(const QString &text, const QString &request)
    {
        Q_UNUSED(request);
        showRequestError(text);
    }
    virtual void requestSucceeded(const QString &request) { Q_UNUSED(request); }
    // A failure in words, in the error colour.
    virtual void showError(const QString &text) = 0;
};

// Passes everything on to `target` for as long as it is held: whoever holds it lets go when what
// it reports for has ended, and later reports of that (a request still in flight) show nothing.
class ForwardingErrorSink final : public UserErrorSink {
public:
    explicit ForwardingErrorSink(std::weak_ptr<UserErrorSink> target) : m_target(std::move(target)) {}
    void showRequestError(const QString &text) override
    {
        if (auto t = m_target.lock())
            t->showRequestError(text);
    }
    void showFailedRequest(const QString &text, const QString &request) override
    {
        if (auto t = m_target.lock())
            t->showFailedRequest(text, request);
    }
    void requestSucceeded(const QString &request) override
    {
        if (auto t = m_target.lock())
            t->requestSucceeded(request);
    }
    void showError(const QString &text) override
    {
        if (auto t = m_target.lock())
            t->showError(text);
    }

private:
    std::weak_ptr<UserErrorSink> m_target;
};

} // namespace brindle
