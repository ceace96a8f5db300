#include "app/update_facade.h"

namespace brindle {

UpdateFacade::UpdateFacade(std::shared_ptr<UpdateCubit> cubit, QObject *parent)
    : QObject(parent), m_cubit(std::move(cubit))
{
    connect(m_cubit.get(), &BlocBase::stateChanged, this, &UpdateFacade::changed);
    // the count is shown only while the flush runs, so it follows the status too
    connect(this, &UpdateFacade::changed, this, &UpdateFacade::progressChanged);
}

UpdateFacade::Status UpdateFacade::status() const
{
    switch (m_cubit->state().status) {
    case UpdateStatus::Idle: return Idle;
    case UpdateStatus::Ready: return Ready;
    case UpdateStatus::Syncing: return Syncing;
    case UpdateStatus::Applying: return Applying;
    case UpdateStatus::Blocked: return Blocked;
    }
    return Idle;
}

QString UpdateFacade::message() const
{
    const UpdateState &state = m_cubit->state();
    if (state.status != UpdateStatus::Blocked)
        return QString();
    // A blocked state without its own message falls back to the general one.
    return state.message.value_or(UpdateCubit::failedMessage());
}

QString UpdateFacade::progress() const
{
    // Only the flush's passes: a background pass while the banner offers the update says nothing.
    if (!m_engine || m_cubit->state().status != UpdateStatus::Syncing)
        return QString();
    return sendingText(m_engine->progress());
}

void UpdateFacade::followSync(SyncEngine *engine)
{
    disconnect(m_following);
    m_engine = engine;
    if (engine)
        m_following = connect(engine, &SyncEngine::progressChanged, this, &UpdateFacade::progressChanged);
    Q_EMIT changed();
}

void UpdateFacade::applyUpdate()
{
    m_cubit->add(UpdateApplyRequested{});
}

} // namespace brindle
