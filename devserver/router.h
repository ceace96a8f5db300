#pragma once

#include "answers.h"

#include <QHash>
#include <QHttpServerRequest>
#include <QRegularExpression>

#include <functional>
#include <optional>
#include <variant>

namespace brindle::dev {

class DevServer;
class DevStore;
struct DevRequest;
struct User;
struct ServerState;

// Who is calling, from a valid access token.
struct Caller {
    const User *user = nullptr;
    QString tenantId;

    bool canAny(std::initializer_list<const char *> keys) const;
};

// One request on its way through a handler.
struct Call {
    DevServer &server;
    DevStore &store;
    ServerState &state;
    const DevRequest &request;
    Caller caller; // none on routes anyone may call
    QHash<QString, QString> params;

    QString param(const char *name) const { return params.value(QLatin1String(name)); }
};

// Method and path to handler. A path pattern is literal but for "{name}" (one path segment,
// read with Call::param), "{name:regex}" (the part of a segment the expression matches) and a
// final "*" (any rest). Routes are tried in the order they were added.
class Router {
public:
    using Method = QHttpServerRequest::Method;
    using Handler = std::function<Reply(Call &)>;
    // A caller from the request's token, or the refusal to answer.
    using Authenticate = std::function<std::variant<Caller, Reply>(Call &)>;

    explicit Router(Authenticate authenticate) : m_authenticate(std::move(authenticate)) {}

    // A route for signed-in callers: a request with a valid token gets the handler's answer; one
    // with another method gets 405.
    void add(Method method, const QString &pattern, Handler handler);
    // A route anyone may call; `method` none: any. A request with another method is as unknown.
    void addOpen(std::optional<Method> method, const QString &pattern, Handler handler);

    // The answer of the route the request matches, or 404 / 405.
    Reply dispatch(Call &call) const;

private:
    struct Route {
        std::optional<Method> method;
        QRegularExpression path;
        QStringList names;
        bool signedIn = false;
        Handler handler;
    };
    void addRoute(std::optional<Method> method, const QString &pattern, bool signedIn, Handler handler);

    Authenticate m_authenticate;
    QList<Route> m_routes;
};

} // namespace brindle::dev
