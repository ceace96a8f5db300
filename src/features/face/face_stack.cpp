/*
 * Builds the face feature from the API client up to its bloc, and closes it again.
 */
#include "features/face/face_stack.h"

#include "features/face/data/face_remote_datasource.h"
#include "features/face/data/face_repository_impl.h"

namespace brindle {

FaceStack makeFaceStack(const SessionContext &c, bool faceSupported)
{
    FaceStack s;
    s.face = std::make_shared<FaceBloc>(std::make_shared<FaceUseCases>(
        std::make_shared<FaceRepositoryImpl>(std::make_shared<FaceRemoteDatasourceImpl>(c.api))));
    // Set before the first event is added, so the sink is in place when that event is handled.
    s.face->setErrorSink(c.errors);
    if (c.warmUp && !c.supervisor && faceSupported)
        s.face->add(FaceStatusRequested{});
    return s;
}

QCoro::Task<> FaceStack::close() const
{
    // The local copy keeps the bloc alive until close finishes, even if this stack is destroyed
    // meanwhile. An empty stack closes at once.
    auto f = face;
    if (f)
        co_await f->close();
}

} // namespace brindle
