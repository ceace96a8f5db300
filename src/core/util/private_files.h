#pragma once

#include <QString>

namespace brindle {

// What the app keeps on the device (positions, history, queued QR tokens) is its user's alone:
// no other account on the machine may read it.

// Creates `folder` when missing, owner-only (0700) whatever the umask, and restricts it and
// everything directly in it to the owner; an earlier install's looser modes are tightened.
// Throws std::runtime_error when the folder cannot be created.
void keepFolderPrivate(const QString &folder);

// Creates an empty owner-only (0600) file at `path` when nothing is there: SQLite gives its
// journal, log and shared-memory files the mode of the database file. Throws std::runtime_error
// when it cannot be created.
void createPrivateFile(const QString &path);

} // namespace brindle
