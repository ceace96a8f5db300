#pragma once

#include <QtGlobal>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace brindle::test {

// A test run as root writes to any file whatever its mode. While this lives, the calling thread
// and the threads it starts (a database thread) go by the modes as any user does; a no-op for
// other users.
class FileModesHold {
public:
    FileModesHold()
    {
        if (!capabilities(m_saved))
            return;
        __user_cap_data_struct dropped[2] = {m_saved[0], m_saved[1]};
        dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_dropped = set(dropped);
    }
    ~FileModesHold()
    {
        if (m_dropped)
            set(m_saved);
    }
    FileModesHold(const FileModesHold &) = delete;
    FileModesHold &operator=(const FileModesHold &) = delete;

private:
    static bool capabilities(__user_cap_data_struct (&data)[2])
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capget, &header, data) == 0;
    }
    static bool set(__user_cap_data_struct (&data)[2])
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

} // namespace brindle::test
