#include "core/database/typed_table.h"
#include "features/attendance/data/attendance_record_model.h"
#include "features/work_orders/data/work_order_model.h"
#include "fuzz_common.h"

#include <QVariant>

#include <vector>

namespace {

// A JSON value as a value SQLite hands back: the file keeps any kind of value in any column.
brindle::SqlValue sqlValue(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isBool())
        return qint64(v.toBool() ? 1 : 0);
    if (v.isDouble()) {
        // Qt keeps a number written without a fraction or exponent as an integer.
        if (v.toVariant().typeId() == QMetaType::LongLong)
            return v.toInteger();
        return v.toDouble();
    }
    return std::monostate{};
}

// One row of `Table` from a JSON array of its column values in the table's order; missing ones
// are NULL.
template<typename Table>
typename Table::Data tableRow(const QJsonValue &value)
{
    brindle::SqlRow values;
    for (const QJsonValue &v : value.toArray())
        values.push_back(sqlValue(v));
    const auto columns = size_t(brindle::sql::columnNames<Table>().size());
    if (values.size() < columns)
        values.resize(columns);
    return brindle::sql::fromRow<Table>(values);
}

} // namespace

// Rows read back from the device's database: the first byte picks the table (attendance records,
// or one work order followed by its items), the rest is a JSON array of rows, each an array of
// column values. A value of a kind its column cannot take is a DatabaseException.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const auto doc = brindle::fuzz::json(data + 1, size - 1);
    if (!doc || !doc->isArray())
        return 0;
    const QJsonArray rows = doc->array();
    try {
        if (data[0] % 2 == 0) {
            for (const QJsonValue &r : rows)
                (void)brindle::AttendanceRecordModel::fromRow(tableRow<brindle::AttendanceRecordsTable>(r)).toString();
        } else if (!rows.isEmpty()) {
            const brindle::WorkOrdersTableData order = tableRow<brindle::WorkOrdersTable>(rows.first());
            std::vector<brindle::WorkOrderItemsTableData> items;
            for (qsizetype i = 1; i < rows.size(); ++i)
                items.push_back(tableRow<brindle::WorkOrderItemsTable>(rows.at(i)));
            (void)brindle::WorkOrderModel::fromRows(order, items).toString();
        }
    } catch (const brindle::DatabaseException &) {
    }
    return 0;
}
