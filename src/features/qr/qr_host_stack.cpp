#include "features/qr/qr_host_stack.h"

#include "features/qr/data/qr_host_repository_impl.h"

namespace brindle {

QrHostStack makeQrHostStack(const SessionContext &c, QString sharedSecret)
{
    QrHostStack s;
    s.host = std::make_shared<QrHostBloc>(std::make_shared<QrHostUseCases>(std::make_shared<QrHostRepositoryImpl>(
        std::make_shared<QrHostRemoteDatasourceMock>(std::move(sharedSecret)))));
    s.host->setErrorSink(c.errors);
    return s;
}

QCoro::Task<> QrHostStack::close() const
{
    auto h = host;
    if (h)
        co_await h->close();
}

} // namespace brindle
