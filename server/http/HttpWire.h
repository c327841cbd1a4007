#pragma once
// The bytes of an answer as the front sends them: status line, headers and
// body in one buffer, so a worker thread can prepare (and compress) it and
// the socket thread only writes.
#include "Router.h"
#include <string>

namespace nervalo {

struct WireOptions {
    bool head = false;          // a HEAD request: headers only, Content-Length of the body
    bool gzip = false;          // the client accepts gzip
    bool zstd = false;          // the client accepts zstd
    bool compactTables = false; // the client reads the compact table encoding (CompactTable.h)
    bool close = false;         // the connection closes after this answer
    bool keepAlive10 = false;   // an HTTP/1.0 client that asked to keep the connection
};

std::string AnswerBytes(const HttpAnswer& answer, const WireOptions& options);

// A refusal of the front itself (a limit, a malformed head, a timeout):
// the usual error body, and the connection closes.
HttpAnswer FrontRefusal(int status, const QString& message);

// 503 with Retry-After: every worker is busy and the queue is full.
HttpAnswer BusyAnswer();

} // namespace nervalo
