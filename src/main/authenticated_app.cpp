#include "main/authenticated_app.h"

#include "app/app_launcher.h"

namespace brindle {

AuthenticatedApp::AuthenticatedApp(std::shared_ptr<AppDatabase> db, Session session, QObject *parent)
    : QObject(parent), m_db(std::move(db)), m_session(std::move(session))
{
}

void AuthenticatedApp::initialise()
{
    // The feature stacks of the session are built here as they are added.
}

QVariantList AuthenticatedApp::apps() const
{
    QVariantList out;
    for (const auto &app : visibleApps(m_session))
        out << app.toMap();
    return out;
}

void AuthenticatedApp::openApp(const QString &id)
{
    // The attendance screens are pushed from here once they exist; a locked card never opens.
    for (const auto &app : visibleApps(m_session))
        if (app.id == id && !app.comingSoon)
            Q_EMIT appOpened(id);
}

QCoro::Task<> AuthenticatedApp::dispose()
{
    co_return;
}

} // namespace brindle
