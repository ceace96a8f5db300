/*
 * Records an owed sign-out as a small file in the app's data folder. Only the file's existence
 * counts; the UTC time written into it is not read back here.
 */
#include "features/auth/data/pending_sign_out.h"

#include "core/util/private_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace brindle {

static const QString markName = QStringLiteral("sign_out_owed");

PendingSignOut::PendingSignOut(QString folder) : m_folder(std::move(folder)) {}

bool PendingSignOut::isOwed() const
{
    return !m_folder.isEmpty() && QFileInfo(QDir(m_folder).filePath(markName)).isFile();
}

void PendingSignOut::owe() const
{
    if (m_folder.isEmpty())
        throw std::runtime_error("no data folder to keep the owed sign-out in");
    keepFolderPrivate(m_folder);
    // Committed means on the disk: a power cut right after the sign-out still leaves the mark.
    QSaveFile file(QDir(m_folder).filePath(markName));
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
    // leaves no half-written mark.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8() + '\n') < 0 || !file.commit())
        throw std::runtime_error("the owed sign-out could not be written: " + file.errorString().toStdString());
}

bool PendingSignOut::settle() const
{
    // No mark counts as settled, so clearAll gets true here even when owe() had failed to write
    // one.
    if (!isOwed())
        return true;
    return QFile::remove(QDir(m_folder).filePath(markName));
}

} // namespace brindle
