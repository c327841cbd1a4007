#pragma once
// Everything the server answers, independent of the HTTP library that reads
// the requests: the front parses a request into an HttpRequest and writes
// the HttpAnswer back. Routes:
//   GET  /datasnap/                           who we are
//   POST /datasnap/TServerMethods1/<Method>   a remote call (Dispatcher)
//   the web pages of web/WebEndpoints.h
// Anything else answers 404 with the usual error body.
//
// Web hygiene: a remote call must say Content-Type: application/json (415
// otherwise), so a browser cannot send one from another site without asking
// first; OPTIONS is refused (405) and no CORS header is ever sent. Anonymous
// writes (the web request form) and the request mails are limited per
// client address (429).
//
// checkHead() holds the refusals a front must make from the request line and
// headers alone, before it reads (or inflates) a body: a POST without
// Content-Length (411), a length above the cap or unreadable (413), any
// Content-Encoding (415). A refused request's answer asks the front to close
// the connection, since its body was never read.
#include "RateLimiter.h"
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nervalo {

class Dispatcher;
class RequestLog;

struct HttpRequest {
    std::string method; // "GET", "POST", …
    std::string target; // path with its query, as sent: "/resimgoster.ashx?id=5"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string peer; // the client's address, for the request log

    // The first header of that name (case-insensitive); empty when none.
    std::string_view header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
    // The target without its query.
    std::string_view path() const;
};

struct HttpAnswer {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    bool close = false; // the front closes the connection after this answer
};

struct RouterSettings {
    std::size_t maxBodyBytes = 8u << 20;
    QString installer; // the file served as /exe/TelvarTicaretSetup.exe; empty: none
    QString version;   // the program's version, shown on the front page
};

class Router final {
public:
    // `log` may be null (no request log). Both must outlive the router.
    Router(const Dispatcher& dispatcher, RequestLog* log, RouterSettings settings = {});

    // A refusal decided from the head of the request alone, or nothing.
    std::optional<HttpAnswer> checkHead(const HttpRequest& head) const;
    // The answer to a whole request. Never throws.
    HttpAnswer route(const HttpRequest& request) const;

    std::size_t maxBodyBytes() const { return settings_.maxBodyBytes; }

private:
    HttpAnswer routeUnguarded(const HttpRequest& request) const;
    HttpAnswer remoteCall(const HttpRequest& request, const QString& method) const;

    // The answer when `peer` sent too many writes of `kind` lately; nothing
    // when it may go on.
    std::optional<HttpAnswer> limitWrites(const HttpRequest& request, const char* kind) const;

    const Dispatcher& dispatcher_;
    RequestLog* log_;
    RouterSettings settings_;
    mutable RateLimiter writes_{30, std::chrono::seconds(600)};
};

// The error body every refusal carries ({"error":{"class":…,"message":…}}).
HttpAnswer ErrorAnswer(int status, const char* errorClass, const QString& message);

} // namespace nervalo
