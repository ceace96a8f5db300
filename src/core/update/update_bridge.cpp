/*
 * Implements a desktop bridge whose only activity is an optional one-shot timer that ends in
 * updateReady.
 */
#include "core/update/update_bridge.h"

namespace brindle {

DesktopUpdateBridge::DesktopUpdateBridge(std::optional<std::chrono::milliseconds> reportReadyAfter, QObject *parent)
    : UpdateBridge(parent)
{
    // Without a delay the timer is neither connected nor started; a delay of zero still counts as
    // given.
    if (reportReadyAfter) {
        m_report.setSingleShot(true);
        connect(&m_report, &QTimer::timeout, this, &UpdateBridge::reportReady);
        m_report.start(*reportReadyAfter);
    }
}

QCoro::Task<> DesktopUpdateBridge::apply()
{
    co_return;
}

std::shared_ptr<UpdateBridge> createUpdateBridge(UpdateBridgeOptions options)
{
    return std::make_shared<DesktopUpdateBridge>(options.reportReadyAfter);
}

} // namespace brindle
