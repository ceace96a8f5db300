/*
 * Builds the no-connection failure in the user's language and renders a failure as its kind and
 * message, such as AuthFailure(text).
 */
#include "core/error/failure.h"

#include "core/error/exceptions.h"

namespace brindle {

Failure Failure::network()
{
    return Failure(Kind::Network, messages::text(messages::noConnection));
}

QString kindName(Failure::Kind kind)
{
    switch (kind) {
    case Failure::Kind::Server: return QStringLiteral("ServerFailure");
    case Failure::Kind::Network: return QStringLiteral("NetworkFailure");
    case Failure::Kind::Auth: return QStringLiteral("AuthFailure");
    case Failure::Kind::Cache: return QStringLiteral("CacheFailure");
    case Failure::Kind::TenantNotFound: return QStringLiteral("TenantNotFoundFailure");
    case Failure::Kind::WorkOrder: return QStringLiteral("WorkOrderFailure");
    }
    return QStringLiteral("Failure");
}

QString Failure::toString() const
{
    // Both arguments go into one arg() call, so a message that itself contains %1 is inserted as
    // it stands, not substituted again.
    return QStringLiteral("%1(%2)").arg(kindName(m_kind), m_message);
}

} // namespace brindle
