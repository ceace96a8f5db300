/*
 * Assembles the QR host: makeQrHostStack() layers data sources, repository, use cases and bloc,
 * and the stack's methods build the two screen controllers around that shared bloc. The setup
 * controller asks the bloc to activate and the host controller reads its state, so both have to
 * come from the same stack.
 */
#include "features/qr/qr_host_stack.h"

#include "core/async/detached.h"
#include "features/qr/data/qr_host_repository_impl.h"
#include "features/qr/presentation/qr_host_controller.h"
#include "features/qr/presentation/qr_host_setup_controller.h"

namespace brindle {

QrHostStack makeQrHostStack(const SessionContext &c, QString sharedSecret)
{
    QrHostStack s;
    s.context = c;
    auto remote = std::make_shared<QrHostRemoteDatasourceChoice>(std::make_shared<QrHostRemoteDatasourceImpl>(c.api),
                                                                 std::make_shared<QrHostRemoteDatasourceMock>(std::move(sharedSecret)));
    s.host = std::make_shared<QrHostBloc>(std::make_shared<QrHostUseCases>(std::make_shared<QrHostRepositoryImpl>(remote)));
    s.host->setErrorSink(c.errors);
    return s;
}

QObject *QrHostStack::openSetup(SitePointPicker *picker, std::function<QObject *(const CheckInPoint &)> openHost) const
{
    QrHostSetupController::Deps deps;
    deps.picker = picker;
    deps.host = host;
    deps.location = context.location;
    deps.notify = context.notify;
    deps.errors = context.errors;
    deps.openHost = std::move(openHost);
    // Created without a parent, so the caller has to see to its ownership.
    return new QrHostSetupController(std::move(deps));
}

QObject *QrHostStack::openHost(const CheckInPoint &point) const
{
    return new QrHostController(host, point.name);
}

QCoro::Task<> QrHostStack::close() const
{
    // The copy keeps the bloc alive across the await, even if this stack is destroyed meanwhile.
    auto h = host;
    if (!h)
        co_return;
    // A sign-out does not wait for the network: a session that could not be ended lapses with
    // its lease.
    runDetached(h->release(), h.get(), context.errors);
    // Comes after release() has been started, so that the session's end is requested before the
    // bloc closes.
    co_await h->close();
}

} // namespace brindle
