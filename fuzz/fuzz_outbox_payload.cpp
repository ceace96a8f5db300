#include "features/attendance/data/attendance_outbox_payload.h"
#include "features/work_orders/data/work_order_outbox_payload.h"
#include "fuzz_common.h"

#include <array>

// A queued change as the sync engine reads it back from the device's database: the first byte
// picks the operation, the rest is the stored payload text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::array<QString, 7> operations = {
        QStringLiteral("check_in"),      QStringLiteral("check_out"),       QStringLiteral("start"),
        QStringLiteral("complete_item"), QStringLiteral("complete_order"), QStringLiteral("report_blockage"),
        QStringLiteral("unknown")};
    if (size == 0)
        return 0;
    const QString &operation = operations[data[0] % operations.size()];
    const auto payload = brindle::decodeOutboxPayload(QString::fromUtf8(brindle::fuzz::bytes(data + 1, size - 1)));
    if (!payload)
        return 0;
    brindle::attendanceEntryRecord(operation, *payload);
    brindle::workOrderEntryTarget(operation, *payload);
    try {
        brindle::readCheckOutChange(*payload);
    } catch (const brindle::UnreadableEntry &) {
    }
    try {
        brindle::readWorkOrderChange(operation, *payload);
    } catch (const brindle::UnreadableEntry &) {
    }
    return 0;
}
