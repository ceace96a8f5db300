#pragma once

#include "features/qr/data/qr_host_remote_datasource.h"
#include "features/qr/domain/qr_host_repository.h"

#include <memory>

namespace brindle {

class QrHostRepositoryImpl final : public QrHostRepository {
public:
    explicit QrHostRepositoryImpl(std::shared_ptr<QrHostRemoteDatasource> remote) : m_remote(std::move(remote)) {}

    QCoro::Task<Result<QrHostSession>> activate(QString checkInPointId) override;
    QCoro::Task<Result<QDateTime>> heartbeat(QString sessionId) override;
    QCoro::Task<Result<Unit>> end(QString sessionId) override;

    // The key is the secret text's own UTF-8 bytes, not a hex decoding of it.
    static QByteArray decodeSecret(const QString &secret) { return secret.toUtf8(); }

private:
    std::shared_ptr<QrHostRemoteDatasource> m_remote;
};

} // namespace brindle
