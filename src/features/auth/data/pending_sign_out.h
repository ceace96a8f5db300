#pragma once

#include <QString>

namespace brindle {

// A sign-out the key store has not completed yet, remembered in the app's own data folder (never
// in the key store, which is what failed): while it is owed, no stored session may be opened.
class PendingSignOut {
public:
    // `folder`: the app's data folder; empty when there is none, and then nothing can be owed.
    explicit PendingSignOut(QString folder);

    bool isOwed() const;
    // Writes the mark to the disk; throws std::runtime_error when it cannot be kept.
    void owe() const;
    // Removes the mark; false when one is left behind.
    bool settle() const;

private:
    QString m_folder;
};

} // namespace brindle
