#pragma once

#include "core/sync/sync_engine.h"
#include "core/update/update_cubit.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace brindle {

// What the update banner sees of the update flow, and its one action.
class UpdateFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the App root")
    Q_PROPERTY(Status status READ status NOTIFY changed)
    // The reason shown when blocked (the general one when the state has none); empty otherwise.
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY changed)
    // "Enviando 3 de 12…" while the flush before the update sends a long queue; empty otherwise.
    Q_PROPERTY(QString progress READ progress NOTIFY progressChanged)
public:
    // The flow's status, as the strip tells it apart.
    enum Status { Idle, Ready, Syncing, Applying, Blocked };
    Q_ENUM(Status)
    explicit UpdateFacade(std::shared_ptr<UpdateCubit> cubit, QObject *parent = nullptr);

    Status status() const;
    QString message() const;
    int pendingCount() const { return m_cubit->state().pendingCount; }

    QString progress() const;

    Q_INVOKABLE void applyUpdate();
    // The signed-in session's engine, whose passes the flush runs; none between sessions.
    void followSync(SyncEngine *engine);

signals:
    void changed();
    // each entry of the flush: only the count follows it
    void progressChanged();

private:
    std::shared_ptr<UpdateCubit> m_cubit;
    QPointer<SyncEngine> m_engine;
    QMetaObject::Connection m_following;
};

} // namespace brindle
