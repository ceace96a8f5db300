#pragma once

#include <QString>

namespace brindle {

// Where the app keeps its documents (the local database lives there).
class AppDataDirectory {
public:
    virtual ~AppDataDirectory() = default;
    virtual QString documentsPath() const = 0;
};

class StandardAppDataDirectory final : public AppDataDirectory {
public:
    QString documentsPath() const override;
};

} // namespace brindle
