#pragma once

#include "core/error/user_error_sink.h"
#include "core/util/notice.h"

#include <QString>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace brindle {

// The app-wide message presenter: one floating message bar at a time, shown over every screen.
// C++ (the HTTP error hook) and QML both show bars through it. The outcome of what the person
// just did always shows: a failed request's bar waits behind it (or steps aside for it) and comes
// back when it ends. A request's bar is withdrawn once the same request succeeds, and every bar of
// a session goes with the session.
class MessagePresenter : public QObject, public UserErrorSink {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the App root")
    Q_PROPERTY(bool visible READ isVisible NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString actionText READ actionText NOTIFY changed)
    // "neutral", "error", "success" or "request" (a request error to copy)
    Q_PROPERTY(QString tone READ tone NOTIFY changed)
    Q_PROPERTY(int fontSize READ fontSize NOTIFY changed)
    Q_PROPERTY(bool persistent READ isPersistent NOTIFY changed)
    Q_PROPERTY(QString standingText READ standingText NOTIFY standingChanged)
public:
    struct Bar {
        QString text;
        QString tone = QStringLiteral("neutral");
        int durationMs = 4000;
        bool persistent = false;
        int fontSize = 14;
        QString actionText;
        std::function<void()> action;
        QString request; // a failed request's bar: the request it is about
    };

    explicit MessagePresenter(QObject *parent = nullptr);

    // Replaces whatever bar is showing.
    void show(Bar bar);
    Q_INVOKABLE void showText(const QString &text, const QString &kind = QStringLiteral("info"));
    void showNotice(const Notice &notice);
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void triggerAction();

    bool isVisible() const { return m_visible; }
    QString text() const { return m_bar.text; }
    QString actionText() const { return m_bar.actionText; }
    QString tone() const { return m_bar.tone; }
    int fontSize() const { return m_bar.fontSize; }
    bool isPersistent() const { return m_bar.persistent; }

    // A failed request: a dark, persistent bar with "Copiar".
    void showRequestError(const QString &text) override;
    void showFailedRequest(const QString &text, const QString &request) override;
    void requestSucceeded(const QString &request) override;
    void showError(const QString &text) override;
    // The session has ended: none of its failed requests stays on show for the next person.
    void clearSession();

    // A red bar of its own that stays for the rest of the run: no timer, tap or newer bar removes it.
    void showStanding(const QString &text);
    QString standingText() const { return m_standingText; }

    // Whether a screen is mounted to show bars on (no bar is shown before).
    void setAttached(bool attached) { m_attached = attached; }
    bool isAttached() const { return m_attached; }

signals:
    void changed();
    void standingChanged();

private:
    static bool isRequestBar(const Bar &bar) { return bar.tone == QLatin1String("request"); }
    void present(Bar bar);

    Bar m_bar;
    std::optional<Bar> m_waiting; // a request's bar behind an outcome
    bool m_visible = false;
    bool m_attached = false;
    QTimer m_timer;
    QString m_standingText;
};

} // namespace brindle
