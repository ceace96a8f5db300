#pragma once

#include "core/session/session_context.h"
#include "features/qr/presentation/qr_host_bloc.h"
#include "features/sites/picker/site_point_picker.h"

namespace brindle {

// The supervisor's QR host: sessions of the tenant's back end, each with its own secret; against
// a back end that issues none, the in-app one hands every session the configured shared secret.
struct QrHostStack {
    std::shared_ptr<QrHostBloc> host;
    SessionContext context;

    // The host setup screen, choosing the point with `picker` (taken over); an activated point's
    // host screen comes from `openHost`.
    QObject *openSetup(SitePointPicker *picker, std::function<QObject *(const CheckInPoint &)> openHost) const;
    QObject *openHost(const CheckInPoint &point) const;
    QCoro::Task<> close() const;
};

QrHostStack makeQrHostStack(const SessionContext &context, QString sharedSecret);

} // namespace brindle
