// Choosing, creating and vetting the private folder of the DDE stand-in's sockets.
#include "platform/posix/CDdeSocketDir.h"

#include "platform/posix/CDdeWire.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void SetError(std::string* error, const std::string& text)
{
    if (error) *error = text;
}

// Per thread: a server's socket is served by the loop of the thread that registered it.
std::vector<std::string>& ServedHere()
{
    thread_local std::vector<std::string> paths;
    return paths;
}

}  // namespace

void CDdeSocketDir::NoteServedHere(const std::string& path) { ServedHere().push_back(path); }

void CDdeSocketDir::ForgetServedHere(const std::string& path)
{
    std::vector<std::string>& paths = ServedHere();
    const auto it = std::find(paths.begin(), paths.end(), path);
    if (it != paths.end()) paths.erase(it);
}

bool CDdeSocketDir::IsServedHere(const std::string& path)
{
    const std::vector<std::string>& paths = ServedHere();
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

std::string CDdeSocketDir::Choose()
{
    const char* over = std::getenv("JINGLOR_DDE_DIR");
    if (over && *over) return over;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/jinglor-dde";
    return "/tmp/jinglor-dde-" + std::to_string(static_cast<unsigned long>(geteuid()));
}

std::string CDdeSocketDir::Prepare(std::string* error) { return Check(Choose(), true, error); }

std::string CDdeSocketDir::Locate(std::string* error) { return Check(Choose(), false, error); }

std::string CDdeSocketDir::Check(const std::string& dir, bool create, std::string* error)
{
    if (create) {
        if (mkdir(dir.c_str(), 0700) == 0) {
            // The umask may have taken more than we asked; the folder is to be ours alone.
            chmod(dir.c_str(), 0700);
        } else if (errno != EEXIST) {
            SetError(error,
                     "cannot create the DDE socket folder " + dir + ": " + std::strerror(errno));
            return {};
        }
    }
    struct stat st {};
    // lstat: a symbolic link planted where the folder should be is refused, not followed.
    if (lstat(dir.c_str(), &st) != 0) {
        SetError(error, "no DDE socket folder " + dir + ": " + std::strerror(errno));
        return {};
    }
    if (!S_ISDIR(st.st_mode)) {
        SetError(error, "the DDE socket folder " + dir + " is not a directory");
        return {};
    }
    if (st.st_uid != geteuid()) {
        SetError(error, "the DDE socket folder " + dir + " belongs to another user");
        return {};
    }
    // Any access by others is refused, not only writing: a folder others may enter lets them
    // reach a socket whose mode is looser than it should be (an old one, a umask of 000).
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        SetError(error, "the DDE socket folder " + dir +
                            " is open to other users (its mode must be 0700)");
        return {};
    }
    return dir;
}

bool CDdeSocketDir::IsValidServiceName(const std::string& service)
{
    if (service.empty() || service.size() > 255 || service[0] == '.') return false;
    for (unsigned char c : service) {
        if (c < 32 || c == '/' || c == 127) return false;
    }
    return true;
}

std::string CDdeSocketDir::SocketPath(const std::string& dir, const std::string& service)
{
    if (dir.empty() || !IsValidServiceName(service)) return {};
    std::string path = dir;
    if (path.back() != '/') path += '/';
    for (char c : service) path += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (path.size() >= sizeof(sockaddr_un{}.sun_path)) return {};
    return path;
}

EDdeStatus CDdeSocketDir::ClientSocketPath(const std::string& service, const std::string& topic,
                                           std::string& path, std::string& error)
{
    path.clear();
    if (!IsValidServiceName(service)) {
        error = "no such service";
        return EDdeStatus::NoServer;
    }
    // A folder that is missing, or one we refuse to trust, holds no server worth answering.
    const std::string dir = Locate(&error);
    if (dir.empty()) return EDdeStatus::NoServer;
    path = SocketPath(dir, service);
    if (path.empty()) {
        error = "no such service";
        return EDdeStatus::NoServer;
    }
    if (IsServedHere(path)) {
        path.clear();
        error = "no such service (it is this program's own)";
        return EDdeStatus::NoServer;
    }
    if (topic.size() > CDdeWire::kMaxNameBytes) {
        path.clear();
        error = "topic longer than 255 characters";
        return EDdeStatus::Failed;
    }
    return EDdeStatus::Ok;
}
