#pragma once

#include "core/database/owner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

namespace brindle {

// A queued change the back end refused for good, as its owner is told of it.
struct RefusedChange {
    EntryOwner owner;   // whose change it was, from its queued entry
    QString recordId;
    QDateTime at;       // the moment the change was about (the check-in's time)
    QString summary;    // "Check-in rechazado"
    QString text;       // "Tu check-in de las 08:02 en Planta Vallejo fue rechazado: …"
    bool operator==(const RefusedChange &) const = default;
};

// "3 registros enviados" ("1 registro enviado").
inline QString sentSummary(int count)
{
    return count == 1 ? QCoreApplication::translate("Sync", "1 registro enviado") : QCoreApplication::translate("Sync", "%1 registros enviados").arg(count);
}

} // namespace brindle
