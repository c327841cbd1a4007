/*
 * Implements the plain loopback HTTP client that the robustness benchmark drives. Connect opens a
 * socket with a bounded wait. SendAll and ReadStatus exchange one request and read one answer, and
 * SmallCall combines the three and times them. SignIn has to run first, because it stores the
 * session header that SmallRequest copies into every later request; that header lives in one
 * function-local static shared by all callers. RssMb reads any process's resident memory from
 * /proc.
 */
#include "Probe.h"
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bench {

double NowMs() {
    using namespace std::chrono;
    // Uses the steady clock, so only differences between readings are meaningful and wall-clock
    // changes do not affect them.
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

int Connect(int port, int timeoutMs) {
    // The socket is non-blocking so the connect wait can be bounded by poll; it is switched back
    // to blocking once connected.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
        close(fd);
        return -1;
    }
    pollfd p{fd, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof error;
    // POLLOUT only says the connect attempt has ended. SO_ERROR says whether it succeeded, so a
    // refused connection returns -1 here.
    if (poll(&p, 1, timeoutMs) != 1 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 ||
        error != 0) {
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const int one = 1;
    // TCP_NODELAY sends small requests at once. The 5 s send timeout makes SendAll fail instead of
    // blocking forever when the server stops reading.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    timeval t{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
    return fd;
}

bool SendAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE ending the
        // benchmark. A timed-out send also returns n ≤ 0.
        const ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Accumulates bytes until the header end and Content-Length body bytes are present. The status
// comes from offset 9, so "HTTP/1.1 413 …" gives 413. The header name must match exactly; when it
// is absent, the body length is taken as 0.
int ReadStatus(int fd, int timeoutMs) {
    std::string in;
    const double end = NowMs() + timeoutMs;
    char buffer[65536];
    for (;;) {
        const std::size_t head = in.find("\r\n\r\n");
        if (head != std::string::npos) {
            std::size_t length = 0;
            const std::size_t at = in.find("Content-Length: ");
            if (at != std::string::npos && at < head)
                length = std::strtoul(in.c_str() + at + 16, nullptr, 10);
            if (in.size() >= head + 4 + length)
                return in.size() > 12 ? std::atoi(in.c_str() + 9) : -1;
        }
        // The remaining time is recomputed each round, so the whole read shares one deadline.
        const int left = static_cast<int>(end - NowMs());
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, left) != 1)
            return in.empty() ? 0 : std::atoi(in.c_str() + 9);
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return in.size() > 12 ? std::atoi(in.c_str() + 9) : -1;
        in.append(buffer, static_cast<std::size_t>(n));
    }
}

namespace {
std::string& SessionHeader() {
    static std::string header;
    return header;
}
} // namespace

// Reads only up to the end of the headers, within 10 s, polling in 1 s slices. The X-Session-Token
// value becomes a Bearer Authorization line ending in CRLF, so it slots straight into
// SmallRequest's header block.
bool SignIn(int port) {
    const std::string body = R"({"params":["DEMO-MUDUR"]})";
    const std::string request = "POST /datasnap/TServerMethods1/BuyukGetir HTTP/1.1\r\nHost: x\r\n"
                                "Content-Type: application/json\r\nAuthorization: Basic TVVEVVI6MTIzNA==\r\n"
                                "Connection: close\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body;
    const int fd = Connect(port, 5000);
    if (fd < 0)
        return false;
    std::string in;
    if (SendAll(fd, request)) {
        char buffer[4096];
        const double end = NowMs() + 10000;
        while (in.find("\r\n\r\n") == std::string::npos && NowMs() < end) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 1000) != 1)
                continue;
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            in.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(fd);
    const std::string name = "\r\nX-Session-Token: ";
    const std::size_t at = in.find(name);
    if (at == std::string::npos)
        return false;
    const std::size_t from = at + name.size();
    SessionHeader() = "Authorization: Bearer " + in.substr(from, in.find("\r\n", from) - from) + "\r\n";
    return true;
}

std::string SmallRequest() {
    const std::string body = R"({"params":[]})";
    // There is no "Connection: close", so the server may keep the connection open for more calls.
    return "POST /datasnap/TServerMethods1/KayanYaziGetir HTTP/1.1\r\nHost: x\r\nContent-Type: "
           "application/json\r\n" +
           SessionHeader() + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

Timed SmallCall(int port, int timeoutMs) {
    const double start = NowMs();
    Timed t;
    const int fd = Connect(port, timeoutMs);
    if (fd >= 0) {
        if (SendAll(fd, SmallRequest()))
            t.status = ReadStatus(fd, timeoutMs - static_cast<int>(NowMs() - start));
        close(fd);
    }
    t.ms = NowMs() - start;
    return t;
}

double RssMb(long pid) {
    // VmRSS is reported in kB, so the value is divided by 1024. The result is 0 when the line or
    // the process is missing.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

} // namespace bench
