#pragma once

#include "core/session/session_context.h"
#include "features/qr/presentation/qr_host_bloc.h"

namespace brindle {

// The supervisor's QR host: the in-app back end hands every session the shared secret.
struct QrHostStack {
    std::shared_ptr<QrHostBloc> host;

    QCoro::Task<> close() const;
};

QrHostStack makeQrHostStack(const SessionContext &context, QString sharedSecret);

} // namespace brindle
