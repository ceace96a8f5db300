#pragma once

#include "core/database/tables/attendance_records_table.h"
#include "features/attendance/domain/attendance_record.h"

#include <QJsonObject>

#include <stdexcept>

namespace brindle {

// A back-end record object of a type the app cannot read.
class RecordFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace AttendanceRecordModel {
AttendanceRecord fromJson(const QJsonObject &map);
AttendanceRecord fromRow(const AttendanceRecordsTableData &row);
} // namespace AttendanceRecordModel

} // namespace brindle
