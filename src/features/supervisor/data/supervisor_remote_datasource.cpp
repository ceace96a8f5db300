#include "features/supervisor/data/supervisor_remote_datasource.h"

#include "core/async/pause.h"

namespace brindle {

QList<ActiveAttendance> SupervisorRemoteDatasourceMock::seed(const QDateTime &now)
{
    const QString north = QStringLiteral("Sitio Centro Comercial Norte");
    const QString entrance = QStringLiteral("Entrada principal");
    return {
        {QStringLiteral("a1"), QStringLiteral("u10"), QStringLiteral("Bruno Salcedo"), QStringLiteral("s1"), north,
         entrance, now.addSecs(-7980), std::nullopt},
        {QStringLiteral("a2"), QStringLiteral("u11"), QStringLiteral("Nuria Valcárcel"), QStringLiteral("s1"), north,
         QStringLiteral("Acceso bodega"), now.addSecs(-2820), std::nullopt},
        {QStringLiteral("a3"), QStringLiteral("u12"), QStringLiteral("Ovidio Zamarro"), QStringLiteral("s2"),
         QStringLiteral("Residencial Las Palmas"), entrance, now.addSecs(-3900), std::nullopt},
    };
}

QCoro::Task<QList<ActiveAttendance>> SupervisorRemoteDatasourceMock::getRecords()
{
    co_await pause(m_readDelay);
    QList<ActiveAttendance> open;
    for (const ActiveAttendance &r : seed(QDateTime::currentDateTime()))
        if (!m_closed.contains(r.id))
            open.append(r);
    co_return open;
}

QCoro::Task<> SupervisorRemoteDatasourceMock::closeRecord(QString recordId)
{
    co_await pause(m_closeDelay);
    m_closed.insert(recordId);
}

} // namespace brindle
