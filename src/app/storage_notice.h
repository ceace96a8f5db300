#pragma once

#include <QString>

namespace brindle {

// What the user is told when the local data could not be read and a fresh store was started.
inline QString unreadableDataNotice(const QString &keptAt)
{
    return QStringLiteral("No se pudieron leer los datos locales. El archivo anterior quedó guardado en %1.").arg(keptAt);
}

} // namespace brindle
