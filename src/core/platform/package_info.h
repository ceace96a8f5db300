#pragma once

#include <QString>

namespace brindle {

class PackageInfo {
public:
    virtual ~PackageInfo() = default;
    virtual QString version() const = 0;
    virtual QString buildNumber() const = 0;
};

// Version and build number of this build, as CMake set them.
class BuildPackageInfo final : public PackageInfo {
public:
    QString version() const override;
    QString buildNumber() const override;
};

} // namespace brindle
