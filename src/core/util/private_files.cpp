#include "core/util/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcFiles, "brindle.files")

namespace brindle {

static constexpr QFile::Permissions othersRights = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                   QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// The file's mode: Qt's "User" rights are the running user's, not part of it.
static QFile::Permissions modeOf(const QFileInfo &file)
{
    return file.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

// Set afterwards, not only at creation: the umask may take rights away at creation, never add them.
static void restrict(const QString &path, QFile::Permissions wanted)
{
    if (modeOf(QFileInfo(path)) != wanted && !QFile::setPermissions(path, wanted))
        qCWarning(lcFiles) << "could not restrict" << path << "to its owner";
}

void keepFolderPrivate(const QString &folder)
{
    const QString path = QDir::cleanPath(folder);
    constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!QFileInfo(path).isDir()) {
        const bool made = QDir().mkpath(QFileInfo(path).absolutePath()) && QDir().mkdir(path, ownerOnly);
        if (!made && !QFileInfo(path).isDir())
            throw std::runtime_error("the data folder could not be created: " + path.toStdString());
        restrict(path, ownerOnly);
    } else if (const QFile::Permissions mode = modeOf(QFileInfo(path)); mode & othersRights) {
        // Others lose their rights; the owner's stay as they are (a folder made read-only on
        // purpose is told at start, not quietly made writable).
        restrict(path, mode & ~othersRights);
    }
    // Links are left alone: their targets are not the app's to change.
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries)
        if (modeOf(entry) & othersRights)
            restrict(entry.filePath(), modeOf(entry) & ~othersRights);
}

void createPrivateFile(const QString &path)
{
    constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    QFile file(path);
    // NewOnly: never through a link or over a file that is already there.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly)) {
        file.close();
        restrict(path, ownerOnly);
        return;
    }
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        throw std::runtime_error("the file could not be created: " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
}

} // namespace brindle
