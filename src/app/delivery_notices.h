#pragma once

#include "app/message_presenter.h"
#include "core/platform/desktop_notifications.h"
#include "core/sync/sync_news.h"

#include <functional>
#include <memory>
#include <optional>

namespace brindle {

// What became of the signed-in person's queued records, told to them: in the window's bar while
// the window is active, through the desktop's notifications while it is not. A refusal the desktop
// did not show goes to the bar and stays there until dismissed. Another person's records (a pass
// of an earlier session still ending) are never told.
class DeliveryNotices {
public:
    struct Deps {
        std::shared_ptr<DesktopNotifications> desktop; // none: the bar only
        std::weak_ptr<MessagePresenter> bar;
        std::function<bool()> windowActive;
        // A refused record's message was activated: the window rises on it.
        std::function<void(const RefusedChange &)> open;
    };
    explicit DeliveryNotices(Deps deps) : m_deps(std::move(deps)) {}

    // The person signed in now; none between sessions.
    void setOwner(std::optional<EntryOwner> owner) { m_owner = std::move(owner); }

    void refused(const RefusedChange &change);
    void sent(const EntryOwner &owner, int count);

private:
    bool isOwn(const EntryOwner &owner) const { return m_owner && *m_owner == owner; }
    bool onDesktop() const { return m_deps.desktop && !(m_deps.windowActive && m_deps.windowActive()); }

    Deps m_deps;
    std::optional<EntryOwner> m_owner;
};

} // namespace brindle
