#include <QtGlobal>

#include <cstddef>
#include <cstdint>

// The readers log what they reject; at thousands of inputs a second that is only noise.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}
