#pragma once
// Plain blocking sockets for the robustness benchmark: connect, send, read
// one HTTP answer, with deadlines; and the server's memory from /proc.
#include <string>

namespace bench {

// A connected loopback socket, or -1 (no wait beyond `timeoutMs`).
int Connect(int port, int timeoutMs = 2000);

// Sends all of `data`; false when the peer closed or the send timed out.
bool SendAll(int fd, const std::string& data);

// Reads one answer (headers and Content-Length body); its status, 0 when
// none arrived within `timeoutMs`, -1 when the peer closed without one.
int ReadStatus(int fd, int timeoutMs);

// One small call on a new connection: its status and the milliseconds it took.
struct Timed {
    int status = 0;
    double ms = 0;
};
Timed SmallCall(int port, int timeoutMs = 2000);

// Signs in on the server (the demo manager) and keeps the session for every
// SmallRequest after; false when no session came back. Every call but the
// sign-in needs one, so without it the figures would measure refusals.
bool SignIn(int port);

// The request of a small call, kept alive, carrying the session.
std::string SmallRequest();

// Resident memory of process `pid` in MB (VmRSS).
double RssMb(long pid);

double NowMs();

} // namespace bench
