#include <QCoreApplication>
#include "app/delivery_notices.h"

namespace brindle {

void DeliveryNotices::refused(const RefusedChange &change)
{
    if (!isOwn(change.owner))
        return;
    std::function<void()> open;
    if (m_deps.open)
        open = [open = m_deps.open, change] { open(change); };
    // In the bar, "Abrir" goes to the record as the desktop's message does.
    auto barFor = [open, text = change.text](bool persistent) {
        MessagePresenter::Bar bar;
        bar.text = text;
        bar.tone = QStringLiteral("error");
        bar.durationMs = 8000;
        bar.persistent = persistent;
        if (open) {
            bar.actionText = QCoreApplication::translate("DeliveryNotices", "Abrir");
            bar.action = open;
        }
        return bar;
    };
    if (onDesktop()) {
        // The desktop did not take it: the bar tells it, and holds it until the person is back.
        std::weak_ptr<MessagePresenter> weakBar = m_deps.bar;
        auto inTheBar = [weakBar, barFor] {
            if (auto bar = weakBar.lock())
                bar->show(barFor(true));
        };
        m_deps.desktop->show({change.summary, change.text}, std::move(open), std::move(inTheBar));
        return;
    }
    if (auto bar = m_deps.bar.lock())
        bar->show(barFor(false));
}

void DeliveryNotices::sent(const EntryOwner &owner, int count)
{
    if (count < 1 || !isOwn(owner))
        return;
    if (onDesktop()) {
        m_deps.desktop->show({sentSummary(count), QString()});
        return;
    }
    if (auto bar = m_deps.bar.lock())
        bar->showNotice(Notice::outcome(sentSummary(count), false));
}

} // namespace brindle
