#pragma once

#include "dev_data.h"

#include <stdexcept>

namespace brindle::dev {

// What the back end starts with.
struct Seed {
    QList<Tenant> tenants;
    QList<User> users;
    QList<Site> sites;
    QList<CheckInPoint> points;
    QList<Crew> crews;
    QList<WorkOrder> workOrders;
};

// A seed file that is not what the back end can start with; the message says where and why.
class SeedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The seed data file as JSON; orders fall due `due_in_days` after `now`. `origin` names the file
// in the errors. Throws SeedError.
Seed readSeed(const QByteArray &json, const QDateTime &now, const QString &origin);
// The seed data built into the back end.
Seed builtInSeed(const QDateTime &now);

} // namespace brindle::dev
