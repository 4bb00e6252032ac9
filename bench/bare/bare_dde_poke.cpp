// bare_dde_poke: the least a one-shot poke can be, as a program: connect to the socket, write
// the connect and poke frames, read the two answers, exit. The baseline jinglor-dde's own
// poke is measured against; it checks nothing and links nothing but the C library.
//
//   bare_dde_poke SOCKET_PATH TOPIC DATA
#include <cstdint>
#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::string Frame(char kind, const std::string& body)
{
    const auto n = static_cast<std::uint32_t>(body.size());
    std::string out(1, kind);
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((n >> shift) & 0xFF);
    return out + body;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) return 64;
    const std::string topic = argv[2];
    const std::string data = std::string(argv[3]) + '\0';
    const std::string bytes =
        Frame('C', topic) +
        Frame('P', std::string(1, static_cast<char>(topic.size())) + topic + data);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, argv[1], sizeof address.sun_path - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return 2;
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return 1;
    // Two answers of five header bytes each, and their (empty) bodies.
    char buffer[64];
    std::size_t got = 0;
    while (got < 10) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return 1;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return buffer[5] == 'A' ? 0 : 1;
}
