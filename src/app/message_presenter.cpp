/*
 * Decides which message bar is on show and which failed request's bar waits behind it. Texts,
 * notices and failures become a Bar passed to show(), which settles precedence by tone; present()
 * then puts it up and sets the single timer. Timeouts and explicit dismissals both end in
 * dismiss(), which brings a waiting bar back. The standing text stays apart from this flow.
 */
#include "app/message_presenter.h"

#include <QCoreApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace brindle {

MessagePresenter::MessagePresenter(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MessagePresenter::dismiss);
}

void MessagePresenter::show(Bar bar)
{
    if (m_visible && isRequestBar(bar) && !isRequestBar(m_bar)) {
        m_waiting = std::move(bar); // the outcome on show comes first
        return;
    }
    // An outcome that replaces another outcome takes neither branch, so a request's bar already
    // waiting keeps its place.
    if (m_visible && isRequestBar(m_bar) && !isRequestBar(bar))
        m_waiting = m_bar; // steps aside for the outcome, and comes back after it
    else if (isRequestBar(bar))
        m_waiting.reset(); // a newer failure says more than the older one
    present(std::move(bar));
}

void MessagePresenter::present(Bar bar)
{
    m_bar = std::move(bar);
    m_visible = true;
    // A persistent bar stays until dismissed, used or replaced.
    if (m_bar.persistent)
        m_timer.stop();
    else
        m_timer.start(m_bar.durationMs);
    Q_EMIT changed();
}

void MessagePresenter::showText(const QString &text, const QString &kind)
{
    // A kind other than "error" or "success" stays Info, which showNotice() leaves in the neutral
    // tone.
    Notice notice{text, Notice::Kind::Info};
    if (kind == QLatin1String("error"))
        notice.kind = Notice::Kind::Error;
    else if (kind == QLatin1String("success"))
        notice.kind = Notice::Kind::Success;
    showNotice(notice);
}

void MessagePresenter::showNotice(const Notice &notice)
{
    Bar bar;
    bar.text = notice.text;
    bar.durationMs = notice.durationMs;
    if (notice.kind == Notice::Kind::Error)
        bar.tone = QStringLiteral("error");
    else if (notice.kind == Notice::Kind::Success)
        bar.tone = QStringLiteral("success");
    show(std::move(bar));
}

void MessagePresenter::showRequestError(const QString &text)
{
    // With no request named, requestSucceeded() cannot withdraw this bar while it is on show.
    showFailedRequest(text, QString());
}

void MessagePresenter::requestSucceeded(const QString &request)
{
    if (m_waiting && m_waiting->request == request)
        m_waiting.reset();
    if (m_visible && isRequestBar(m_bar) && !m_bar.request.isEmpty() && m_bar.request == request)
        dismiss();
}

void MessagePresenter::clearSession()
{
    // The failed requests were the session's; an outcome on show (the sign-out's own) stays.
    m_waiting.reset();
    if (!m_visible || !isRequestBar(m_bar))
        return;
    m_timer.stop();
    m_visible = false;
    Q_EMIT changed();
}

void MessagePresenter::showFailedRequest(const QString &text, const QString &request)
{
    if (!m_attached)
        return;
    Bar bar;
    bar.request = request;
    bar.text = text;
    bar.fontSize = 12;
    bar.tone = QStringLiteral("request");
    bar.durationMs = 60000;
    bar.persistent = true;
    bar.actionText = QCoreApplication::translate("MessagePresenter", "Copiar");
    // The action can be copied out of the bar and outlive the presenter, so it checks a guarded
    // pointer before touching it; the copy to the clipboard needs no presenter.
    QPointer<MessagePresenter> self(this);
    bar.action = [self, text] {
        if (auto *clipboard = QGuiApplication::clipboard())
            clipboard->setText(text);
        if (!self)
            return;
        // Must come before show(): with the request's bar still visible, show() would move it to
        // m_waiting and it would return once the 2000 ms confirmation ended.
        self->dismiss();
        Bar copied;
        copied.text = QCoreApplication::translate("MessagePresenter", "Error copiado al portapapeles");
        copied.durationMs = 2000;
        self->show(copied);
    };
    show(std::move(bar));
}

void MessagePresenter::showError(const QString &text)
{
    if (m_attached)
        showText(text, QStringLiteral("error"));
}

void MessagePresenter::showStanding(const QString &text)
{
    if (m_standingText == text)
        return;
    m_standingText = text;
    Q_EMIT standingChanged();
}

void MessagePresenter::dismiss()
{
    if (!m_visible)
        return;
    m_timer.stop();
    // An outcome has had its time: a request's bar waiting behind it shows now.
    if (!isRequestBar(m_bar) && m_waiting) {
        Bar waiting = std::move(*m_waiting);
        // Moving the bar out leaves the optional engaged, so it is cleared explicitly.
        m_waiting.reset();
        // Not show(): m_visible is still true and m_bar still the outcome, so show() would put the
        // bar back in m_waiting.
        present(std::move(waiting));
        return;
    }
    m_visible = false;
    Q_EMIT changed();
}

void MessagePresenter::triggerAction()
{
    // Runs a copy because the action may replace m_bar, as "Copiar" does, which would destroy the
    // function while it executes.
    auto action = m_bar.action;
    if (action)
        action();
}

} // namespace brindle
