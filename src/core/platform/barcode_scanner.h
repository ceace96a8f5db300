#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

namespace brindle {

struct BarcodeScannerSettings {
    bool rearCamera = true;
    bool qrOnly = true;
    bool noDuplicates = true;
    bool torchOn = false;
};

// One camera session: started by the view that shows its preview, ended by its disposal.
class BarcodeScannerController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void toggleTorch() = 0;
    virtual bool torchOn() const = 0;

signals:
    // Raw texts of the codes seen in one frame, in the scanner's order.
    void detected(const QStringList &rawValues);
    void failed(const QString &message);
};

class BarcodeScanner {
public:
    virtual ~BarcodeScanner() = default;
    virtual bool isAvailable() const = 0;
    virtual std::unique_ptr<BarcodeScannerController> createController(BarcodeScannerSettings settings) = 0;
};

} // namespace brindle
