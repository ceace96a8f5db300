#pragma once

#include "core/util/screen_controller.h"
#include "features/qr/presentation/qr_host_bloc.h"

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace brindle {

// One host screen: the session's rotating link, redrawn at every wall-clock second so the
// countdown and the code change together when a 10-second window ends.
class QrHostController : public brindle::ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the QR host setup")
    Q_PROPERTY(QString pointName READ pointName CONSTANT)
    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString link READ link NOTIFY changed)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY changed)
public:
    // The host state, in the order of its alternatives.
    enum Kind { Initial, Loading, Active, Error };
    Q_ENUM(Kind)
    using Clock = std::function<QDateTime()>;
    QrHostController(std::shared_ptr<QrHostBloc> host, QString pointName, Clock clock = {}, QObject *parent = nullptr);

    // 10 at the start of a token window, 1 in its last second.
    static int secondsToRenewal(const QDateTime &now);

    QString pointName() const { return m_pointName; }
    Kind kind() const { return kindAs<Kind>(m_host->state()); }
    QString message() const;
    // The check-in link of the current window; empty unless active.
    QString link() const;
    int secondsLeft() const { return secondsToRenewal(m_clock()); }

    // "Detener": the session ends (nothing is sent).
    Q_INVOKABLE void stop();

signals:
    void changed();

protected:
    // The code is redrawn every second while the screen shows.
    void onStart() override { tick(); }
    void onClose() override { m_tick.stop(); }

private:
    void tick();

    std::shared_ptr<QrHostBloc> m_host;
    QString m_pointName;
    Clock m_clock;
    QTimer m_tick;
};

} // namespace brindle
