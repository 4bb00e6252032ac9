// CQtTrash: which file systems have a Trash, and the move into it.
//
// The freedesktop.org rules: a file on the file system of the user's data folder goes to
// (XDG data home)/Trash; any other goes to its mount's .Trash/UID (a folder the
// administrator made, sticky and no link) or .Trash-UID, made on demand when the mount's
// top folder may be written. QFile::moveToTrash follows the same rules; they are checked
// here first so the user can be told before a file would be deleted for good.
#include "platform/qt/CQtTrash.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool SameDevice(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev;
}

// The nearest existing folder at or above `path`: the user's data folder may not exist yet.
QString ExistingFolder(QString path)
{
    while (!path.isEmpty() && !QFileInfo(path).isDir()) {
        const QString up = QFileInfo(path).absolutePath();
        if (up == path) break;
        path = up;
    }
    return path;
}

bool IsUsableFolder(const QByteArray& path, bool needSticky)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (needSticky && (st.st_mode & S_ISVTX) == 0) return false;
    return ::access(path.constData(), W_OK | X_OK) == 0;
}

}  // namespace

bool CQtTrash::CanTrash(const std::string& path) const
{
    const QString file = QFile::decodeName(QByteArray::fromStdString(path));
    if (!QFileInfo::exists(file)) return false;
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dataHome.isEmpty() && SameDevice(file, ExistingFolder(dataHome))) return true;

    const QString top = QStorageInfo(QFileInfo(file).absolutePath()).rootPath();
    if (top.isEmpty()) return false;
    const QByteArray topDir = QFile::encodeName(QDir(top).absolutePath());
    const QByteArray uid = QByteArray::number(static_cast<qulonglong>(::getuid()));
    const QByteArray shared = topDir + "/.Trash";
    if (IsUsableFolder(shared, true) && IsUsableFolder(shared + "/" + uid, false)) return true;
    const QByteArray own = topDir + "/.Trash-" + uid;
    if (IsUsableFolder(own, false)) return true;
    return ::access(topDir.constData(), W_OK | X_OK) == 0;
}

bool CQtTrash::MoveToTrash(const std::string& path)
{
    return QFile::moveToTrash(QFile::decodeName(QByteArray::fromStdString(path)));
}
