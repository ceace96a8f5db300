#pragma once

#include "core/error/exceptions.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace brindle {

struct FaceCheckInAnswer {
    QString id;
    std::optional<bool> faceVerified;
    std::optional<double> faceMatchScore;
};

// The back end's answers to a check-in and to the history list. Kept apart from the remote
// datasource so they can be read without the HTTP client.
namespace AttendanceAnswerModel {

// The record a check-in answer carries: its "data" object, or the answer itself when it has no
// "data". Throws UnreadableAnswerException (with status) for any other shape.
QJsonObject checkInRecord(const QJsonValue &body, std::optional<int> status);

// The record's id ("id", else "record_id") as text: a non-empty text or a whole number. Throws
// UnreadableAnswerException (without status) when neither is there or the id is of another kind.
QString recordId(const QJsonObject &record);

// The id with the face match's outcome; a face member of another type reads as absent. Throws as
// recordId does.
FaceCheckInAnswer faceCheckIn(const QJsonObject &record);

// The records of a history answer: the objects of its "data" list; other items are skipped and a
// "data" that is no list reads as none. Throws UnreadableAnswerException (with status) when the
// answer is no object.
QList<QJsonObject> recordList(const QJsonValue &body, std::optional<int> status);

} // namespace AttendanceAnswerModel

} // namespace brindle
