#pragma once

#include <QString>

namespace brindle {

// What the user is told when the local data could not be read and a fresh store was started,
// with what could still be read from the old file.
inline QString unreadableDataNotice(const QString &keptAt, int records, int entries)
{
    QString text = QStringLiteral("No se pudieron leer los datos locales. El archivo anterior quedó guardado en %1.").arg(keptAt);
    if (records == 0 && entries == 0)
        return text + QStringLiteral(" No se pudo recuperar nada de él.");
    const QString recordsText = records == 1 ? QStringLiteral("1 registro de asistencia")
                                             : QStringLiteral("%1 registros de asistencia").arg(records);
    const QString entriesText = entries == 1 ? QStringLiteral("1 cambio por enviar")
                                             : QStringLiteral("%1 cambios por enviar").arg(entries);
    return text + QStringLiteral(" Se recuperaron de él %1 y %2.").arg(recordsText, entriesText);
}

// What the user is told at start when the local data cannot be written: where, and what to do.
inline QString unwritableDataNotice(const QString &folder)
{
    const QString where = folder.isEmpty() ? QStringLiteral("la carpeta de datos de la aplicación")
                                           : QStringLiteral("la carpeta de datos de la aplicación (%1)").arg(folder);
    return QStringLiteral("No se pueden guardar registros en este equipo: no se puede escribir en %1. Revisa los "
                          "permisos de la carpeta y el espacio libre del disco, y vuelve a abrir la aplicación.")
        .arg(where);
}

} // namespace brindle
