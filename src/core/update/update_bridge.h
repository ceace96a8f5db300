#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace brindle {

// The platform's hook for app updates: it says when an update is ready and applies it.
class UpdateBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QCoro::Task<> apply() = 0;

    // The platform (or the host) knows of an update that can be applied.
    void reportReady() { Q_EMIT updateReady(); }

signals:
    void updateReady();
};

// The desktop build has no update channel: applying does nothing, and nothing reports an update
// unless the host asks for one (to show the banner in a demo).
class DesktopUpdateBridge final : public UpdateBridge {
    Q_OBJECT
public:
    explicit DesktopUpdateBridge(std::optional<std::chrono::milliseconds> reportReadyAfter = std::nullopt,
                                 QObject *parent = nullptr);
    QCoro::Task<> apply() override;

private:
    QTimer m_report;
};

struct UpdateBridgeOptions {
    // Report an update as ready this long after start; none: never.
    std::optional<std::chrono::milliseconds> reportReadyAfter;
};

// The platform's bridge.
std::shared_ptr<UpdateBridge> createUpdateBridge(UpdateBridgeOptions options = {});

} // namespace brindle
