/*
 * Feeds one parsed body to two readers in turn, the session start and then the lease, with
 * UnreadableAnswerException as the one exception taken as a normal outcome.
 */
#include "core/network/json_answer.h"
#include "features/qr/data/qr_host_session_model.h"
#include "fuzz_common.h"

// A host session's start and heartbeat answers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto doc = brindle::fuzz::json(data, size);
    if (!doc)
        return 0;
    const QJsonValue body = brindle::fuzz::bodyOf(*doc);
    try {
        const QJsonObject answer = brindle::answerObject(body, 201);
        // An empty start does not end the run: the lease is still read from the same object.
        if (const auto start = brindle::QrHostSessionModel::startFromJson(answer))
            (void)start->secret.toUtf8();
        (void)brindle::QrHostSessionModel::leaseFromJson(answer);
    } catch (const brindle::UnreadableAnswerException &) {
    }
    return 0;
}
