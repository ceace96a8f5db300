#pragma once

#include "core/database/app_database.h"
#include "features/auth/domain/session.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace brindle {

// The session root: exists while a session is signed in and owns that session's feature stacks.
class AuthenticatedApp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the App root")
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QVariantList apps READ apps CONSTANT)
public:
    AuthenticatedApp(std::shared_ptr<AppDatabase> db, Session session, QObject *parent = nullptr);

    void initialise();
    QCoro::Task<> dispose();

    const Session &session() const { return m_session; }
    QString displayName() const { return m_session.displayName; }
    QVariantList apps() const;

    // A launcher card was tapped.
    Q_INVOKABLE void openApp(const QString &id);

signals:
    void appOpened(const QString &id);

private:
    std::shared_ptr<AppDatabase> m_db;
    Session m_session;
};

} // namespace brindle
