#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace brindle {

// A worker's open check-in as a supervisor sees it.
struct ActiveAttendance {
    QString id;
    QString userId;
    QString userName;
    QString siteId;
    QString siteName;
    QString checkInPointName;
    QDateTime checkInAt;
    std::optional<QDateTime> checkOutAt;

    QString toString() const
    {
        return QStringLiteral("ActiveAttendance(id: %1, userId: %2, userName: %3, siteId: %4, siteName: %5, "
                              "checkInPointName: %6, checkInAt: %7, checkOutAt: %8)")
            .arg(id, userId, userName, siteId, siteName, checkInPointName, checkInAt.toString(Qt::ISODateWithMs),
                 checkOutAt ? checkOutAt->toString(Qt::ISODateWithMs) : QStringLiteral("null"));
    }
    bool operator==(const ActiveAttendance &) const = default;
};

// The records of one site name, in the order received.
struct SiteGroup {
    QString siteName;
    QList<ActiveAttendance> records;
    bool operator==(const SiteGroup &) const = default;
};

// Groups by site name, names in order of first appearance (two sites with one name share a group).
inline QList<SiteGroup> groupBySite(const QList<ActiveAttendance> &records)
{
    QList<SiteGroup> groups;
    for (const ActiveAttendance &r : records) {
        auto it = std::find_if(groups.begin(), groups.end(), [&](const SiteGroup &g) { return g.siteName == r.siteName; });
        if (it == groups.end())
            groups.append(SiteGroup{r.siteName, {r}});
        else
            it->records.append(r);
    }
    return groups;
}

} // namespace brindle
