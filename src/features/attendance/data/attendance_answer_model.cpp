/*
 * Turns the JSON of attendance answers into records, ids and face results, without network or
 * state. An answer whose shape or id cannot be used ends in an exception, while optional members
 * of the wrong type are left out.
 */
#include "features/attendance/data/attendance_answer_model.h"

#include "core/network/json_answer.h"
#include "core/util/json_text.h"

#include <QJsonArray>

#include <cmath>

namespace brindle::AttendanceAnswerModel {

QJsonObject checkInRecord(const QJsonValue &body, std::optional<int> status)
{
    return confirmation(body, status);
}

QString recordId(const QJsonObject &record)
{
    QJsonValue id = record.value(QStringLiteral("id"));
    // Only a missing or null "id" falls back to "record_id"; an "id" that is present but unusable
    // throws.
    if (id.isUndefined() || id.isNull())
        id = record.value(QStringLiteral("record_id"));
    // An id is a text with something in it or a whole number; anything else would later send a
    // check-out that no record answers to.
    const bool text = id.isString() && !id.toString().trimmed().isEmpty();
    // Below 1e15 a double holds each whole number exactly, so 42 passes and 42.5 does not.
    const bool whole = id.isDouble() && std::trunc(id.toDouble()) == id.toDouble() && std::abs(id.toDouble()) < 1e15;
    if (!text && !whole)
        throw UnreadableAnswerException(std::nullopt);
    return idText(id);
}

FaceCheckInAnswer faceCheckIn(const QJsonObject &record)
{
    FaceCheckInAnswer answer;
    answer.id = recordId(record);
    const QJsonValue verified = record.value(QStringLiteral("face_verified"));
    // Left unset otherwise, so "not reported" stays distinct from "not verified".
    if (verified.isBool())
        answer.faceVerified = verified.toBool();
    const QJsonValue score = record.value(QStringLiteral("face_match_score"));
    if (score.isDouble())
        answer.faceMatchScore = score.toDouble();
    return answer;
}

QList<QJsonObject> recordList(const QJsonValue &body, std::optional<int> status)
{
    if (!body.isObject())
        throw UnreadableAnswerException(status);
    QList<QJsonObject> out;
    const QJsonValue data = body.toObject().value(QStringLiteral("data"));
    if (data.isArray())
        for (const QJsonValue &item : data.toArray())
            if (item.isObject())
                out.append(item.toObject());
    return out;
}

} // namespace brindle::AttendanceAnswerModel
