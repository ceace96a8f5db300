#include "app/delivery_notices.h"

namespace brindle {

void DeliveryNotices::refused(const RefusedChange &change)
{
    if (!isOwn(change.owner))
        return;
    if (onDesktop()) {
        std::function<void()> open;
        if (m_deps.open)
            open = [open = m_deps.open, change] { open(change); };
        // The desktop did not take it: the bar tells it, and holds it until the person is back.
        std::weak_ptr<MessagePresenter> weakBar = m_deps.bar;
        auto inTheBar = [weakBar, text = change.text] {
            if (auto bar = weakBar.lock())
                bar->show(MessagePresenter::Bar{.text = text, .tone = QStringLiteral("error"), .persistent = true});
        };
        m_deps.desktop->show({change.summary, change.text}, std::move(open), std::move(inTheBar));
        return;
    }
    if (auto bar = m_deps.bar.lock())
        bar->showNotice(Notice{change.text, Notice::Kind::Error, 8000});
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
