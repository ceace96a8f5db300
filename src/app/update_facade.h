#pragma once

#include "core/update/update_cubit.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace brindle {

// What the update banner sees of the update flow, and its one action.
class UpdateFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the App root")
    // "idle", "ready", "syncing", "applying" or "blocked".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // The reason shown when blocked (the general one when the state has none); empty otherwise.
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY changed)
public:
    explicit UpdateFacade(std::shared_ptr<UpdateCubit> cubit, QObject *parent = nullptr);

    QString status() const { return updateStatusName(m_cubit->state().status); }
    QString message() const;
    int pendingCount() const { return m_cubit->state().pendingCount; }

    Q_INVOKABLE void applyUpdate();

signals:
    void changed();

private:
    std::shared_ptr<UpdateCubit> m_cubit;
};

} // namespace brindle
