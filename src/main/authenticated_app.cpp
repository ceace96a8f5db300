#include "main/authenticated_app.h"

namespace brindle {

AuthenticatedApp::AuthenticatedApp(std::shared_ptr<AppDatabase> db, Session session, QObject *parent)
    : QObject(parent), m_db(std::move(db)), m_session(std::move(session))
{
}

void AuthenticatedApp::initialise()
{
    // The feature stacks of the session are built here as they are added.
}

QCoro::Task<> AuthenticatedApp::dispose()
{
    co_return;
}

} // namespace brindle
