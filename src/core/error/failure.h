#pragma once

#include <QString>

#include <optional>

namespace brindle {

// A failure is a plain value: a kind and a message fit for display.
class Failure {
public:
    enum class Kind { Server, Network, Auth, Cache, TenantNotFound, WorkOrder };

    static Failure server(QString message, std::optional<int> statusCode = std::nullopt)
    {
        return Failure(Kind::Server, std::move(message), statusCode);
    }
    static Failure network(); // always "Sin conexión a internet"
    // The request never left for another reason (the session could not be read): handled like
    // a missing connection, told in its own words.
    static Failure unsent(QString message) { return Failure(Kind::Network, std::move(message)); }
    static Failure auth(QString message) { return Failure(Kind::Auth, std::move(message)); }
    static Failure cache(QString message) { return Failure(Kind::Cache, std::move(message)); }
    static Failure tenantNotFound(QString message)
    {
        return Failure(Kind::TenantNotFound, std::move(message));
    }
    static Failure workOrder(QString message) { return Failure(Kind::WorkOrder, std::move(message)); }

    Kind kind() const noexcept { return m_kind; }
    const QString &message() const noexcept { return m_message; }
    std::optional<int> statusCode() const noexcept { return m_statusCode; }

    QString toString() const;
    bool operator==(const Failure &) const = default;

private:
    Failure(Kind kind, QString message, std::optional<int> statusCode = std::nullopt)
        : m_kind(kind), m_message(std::move(message)), m_statusCode(statusCode) {}

    Kind m_kind;
    QString m_message;
    std::optional<int> m_statusCode;
};

QString kindName(Failure::Kind kind);

} // namespace brindle
