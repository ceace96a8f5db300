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
        m_deps.desktop->show({change.summary, change.text}, std::move(open));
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
