#pragma once

#include "core/session/session_context.h"
#include "features/face/presentation/face_bloc.h"

namespace brindle {

// The worker's face enrollment status, asked at once only where a face can be captured.
struct FaceStack {
    std::shared_ptr<FaceBloc> face;

    QCoro::Task<> close() const;
};

FaceStack makeFaceStack(const SessionContext &context, bool faceSupported);

} // namespace brindle
