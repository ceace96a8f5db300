#pragma once

#include <QCoreApplication>
#include <QString>

namespace brindle {

// What the user is told when the local data could not be read and a fresh store was started,
// with what could still be read from the old file.
inline QString unreadableDataNotice(const QString &keptAt, int records, int entries)
{
    QString text = QCoreApplication::translate("StorageNotice", "No se pudieron leer los datos locales. El archivo anterior quedó guardado en %1.").arg(keptAt);
    if (records == 0 && entries == 0)
        return QCoreApplication::translate("StorageNotice", "%1 No se pudo recuperar nada de él.").arg(text);
    const QString recordsText = records == 1 ? QCoreApplication::translate("StorageNotice", "1 registro de asistencia")
                                             : QCoreApplication::translate("StorageNotice", "%1 registros de asistencia").arg(records);
    const QString entriesText = entries == 1 ? QCoreApplication::translate("StorageNotice", "1 cambio por enviar")
                                             : QCoreApplication::translate("StorageNotice", "%1 cambios por enviar").arg(entries);
    return QCoreApplication::translate("StorageNotice", "%1 Se recuperaron de él %2 y %3.").arg(text, recordsText, entriesText);
}

// What the user is told at start when the local data cannot be written: where, and what to do.
inline QString unwritableDataNotice(const QString &folder)
{
    const QString where = folder.isEmpty() ? QCoreApplication::translate("StorageNotice", "la carpeta de datos de la aplicación")
                                           : QCoreApplication::translate("StorageNotice", "la carpeta de datos de la aplicación (%1)").arg(folder);
    return QCoreApplication::translate("StorageNotice", "No se pueden guardar registros en este equipo: no se puede escribir en %1. Revisa los "
                          "permisos de la carpeta y el espacio libre del disco, y vuelve a abrir la aplicación.")
        .arg(where);
}

} // namespace brindle
