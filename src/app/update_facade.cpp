/*
 * Presents the update cubit's state as a message, re-emits its state changes and hands the apply
 * request to it as an event.
 */
#include "app/update_facade.h"

namespace brindle {

UpdateFacade::UpdateFacade(std::shared_ptr<UpdateCubit> cubit, QObject *parent)
    : QObject(parent), m_cubit(std::move(cubit))
{
    connect(m_cubit.get(), &BlocBase::stateChanged, this, &UpdateFacade::changed);
}

QString UpdateFacade::message() const
{
    const UpdateState &state = m_cubit->state();
    if (state.status != UpdateStatus::Blocked)
        return QString();
    // A blocked state without its own message falls back to the general one.
    return state.message.value_or(UpdateCubit::failedMessage());
}

void UpdateFacade::applyUpdate()
{
    m_cubit->add(UpdateApplyRequested{});
}

} // namespace brindle
