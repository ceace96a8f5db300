/*
 * Turns path patterns into anchored regular expressions and hands each request to the first route
 * whose path and method both fit. add() and addOpen() differ only in the signedIn mark that
 * addRoute() stores; dispatch() reads it to decide whether the caller must be authenticated before
 * the handler runs.
 */
#include "router.h"

#include "dev_data.h"
#include "dev_server.h"

namespace brindle::dev {

// One matching permission is enough; an empty list gives false. Needs a signed-in caller, as user
// is null on open routes.
bool Caller::canAny(std::initializer_list<const char *> keys) const
{
    for (const char *k : keys)
        if (user->can(QString::fromLatin1(k)))
            return true;
    return false;
}

void Router::add(Method method, const QString &pattern, Handler handler)
{
    addRoute(method, pattern, true, std::move(handler));
}

void Router::addOpen(std::optional<Method> method, const QString &pattern, Handler handler)
{
    addRoute(method, pattern, false, std::move(handler));
}

void Router::addRoute(std::optional<Method> method, const QString &pattern, bool signedIn, Handler handler)
{
    static const QRegularExpression parameter(QStringLiteral(R"(\{([a-z_]+)(?::([^}]+))?\})"));
    QString expression;
    QStringList names;
    qsizetype done = 0;
    const bool rest = pattern.endsWith(u'*');
    const QString fixed = rest ? pattern.chopped(1) : pattern;
    for (auto it = parameter.globalMatch(fixed); it.hasNext();) {
        const auto m = it.next();
        expression += QRegularExpression::escape(fixed.mid(done, m.capturedStart() - done));
        // "/a/{id}/b" becomes the literal "/a/", the group ([^/]+) and the literal "/b".
        // dispatch() pairs name i with group i + 1, so a custom expression must not hold capturing
        // groups of its own.
        expression += u'(' + (m.hasCaptured(2) ? m.captured(2) : QStringLiteral("[^/]+")) + u')';
        names << m.captured(1);
        done = m.capturedEnd();
    }
    expression += QRegularExpression::escape(fixed.mid(done));
    if (rest)
        expression += QStringLiteral(".*");
    QRegularExpression path(QRegularExpression::anchoredPattern(expression), QRegularExpression::DotMatchesEverythingOption);
    Q_ASSERT_X(path.isValid(), "Router", qPrintable(pattern));
    m_routes.append({method, std::move(path), names, signedIn, std::move(handler)});
}

Reply Router::dispatch(Call &call) const
{
    const QString path = call.request.url.path();
    bool pathKnown = false;
    for (const Route &route : m_routes) {
        const auto m = route.path.match(path);
        if (!m.hasMatch())
            continue;
        // Only remembered, not answered yet: a later route may have the same path and the right
        // method.
        pathKnown = pathKnown || route.signedIn;
        if (route.method && *route.method != call.request.method)
            continue;
        for (qsizetype i = 0; i < route.names.size(); ++i)
            call.params.insert(route.names[i], m.captured(int(i) + 1));
        if (route.signedIn) {
            // A refusal is the answer itself, and the handler does not run.
            auto caller = m_authenticate(call);
            if (auto *refused = std::get_if<Reply>(&caller))
                return *refused;
            call.caller = std::get<Caller>(caller);
        }
        return route.handler(call);
    }
    if (pathKnown)
        return error(405, QStringLiteral("ERR_METHOD"), QStringLiteral("Método no permitido"));
    return error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("Ruta no encontrada"));
}

} // namespace brindle::dev
