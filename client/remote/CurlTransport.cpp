// libcurl transport: one easy handle per open connection, so calls between
// Open and Close share one keep-alive TCP connection. Closing hands a
// healthy handle, with its connection, to a small pool per server; the next
// open of the same server takes it, so a clone's open-call-close costs one
// round trip instead of a handshake, a check and the call.
#include "RemoteError.h"
#include "Transport.h"
#include <chrono>
#include <curl/curl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <simdjson.h>
#include <vector>

namespace nervalo {

QByteArray HttpReply::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

namespace {

using Clock = std::chrono::steady_clock;

// Idle handles kept per server, and how long one may idle: below the
// server's own keep-alive timeout, and short enough that a connection a
// firewall forgot silently is not trusted.
constexpr std::size_t kIdlePerServer = 4;
constexpr auto kIdleLimit = std::chrono::seconds(30);

// libcurl's global state and the pool of idle handles, keyed by server;
// torn down together at exit, handles first.
class CurlGlobal final {
public:
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() {
        for (auto& [server, idle] : idle_)
            for (const Idle& entry : idle)
                curl_easy_cleanup(entry.handle);
        curl_global_cleanup();
    }

    // The most recently returned idle handle of `server`, or nullptr.
    // Handles idle for too long are dropped on the way.
    CURL* take(const QByteArray& server) {
        std::vector<CURL*> stale;
        CURL* handle = nullptr;
        {
            const std::lock_guard lock(mutex_);
            auto& idle = idle_[server];
            while (!idle.empty() && !handle) {
                const Idle entry = idle.back();
                idle.pop_back();
                if (Clock::now() - entry.since < kIdleLimit)
                    handle = entry.handle;
                else
                    stale.push_back(entry.handle);
            }
        }
        for (CURL* c : stale)
            curl_easy_cleanup(c);
        return handle;
    }

    // Keeps `handle` for the next open of `server`; the oldest goes when
    // the server already has enough idle ones.
    void give(const QByteArray& server, CURL* handle) {
        CURL* dropped = nullptr;
        {
            const std::lock_guard lock(mutex_);
            auto& idle = idle_[server];
            if (idle.size() >= kIdlePerServer) {
                dropped = idle.front().handle;
                idle.erase(idle.begin());
            }
            idle.push_back({handle, Clock::now()});
        }
        if (dropped)
            curl_easy_cleanup(dropped);
    }

private:
    struct Idle {
        CURL* handle;
        Clock::time_point since;
    };
    std::mutex mutex_;
    std::map<QByteArray, std::vector<Idle>> idle_;
};

// Every request URL starts here: "SCHEME://HOST:PORT", an IPv6 host in
// brackets (the pool of idle connections is keyed by it too).
QByteArray BaseUrl(const TransportSettings& settings) {
    const QString host = settings.host.contains(':') ? '[' + settings.host + ']' : settings.host;
    return QStringLiteral("%1://%2:%3")
        .arg(settings.https ? QStringLiteral("https") : QStringLiteral("http"), host)
        .arg(settings.port)
        .toUtf8();
}

CurlGlobal& Global() {
    static CurlGlobal global;
    return global;
}

// Whether the kept connection of an idle handle still stands: the server
// neither closed it (a server that stopped or restarted did) nor sent
// anything unasked. Looks at the socket without sending.
bool StillConnected(CURL* handle) {
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(handle, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK || socket == CURL_SOCKET_BAD)
        return false;
    pollfd p{socket, POLLIN | POLLPRI | POLLRDHUP, 0};
    return ::poll(&p, 1, 0) == 0;
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* reply = static_cast<HttpReply*>(user);
    const qsizetype n = static_cast<qsizetype>(size * count);
    // Keep room behind the data so the JSON reader can parse in place.
    if (reply->body.capacity() < reply->body.size() + n + static_cast<qsizetype>(simdjson::SIMDJSON_PADDING))
        reply->body.reserve(
            std::max(reply->body.capacity() * 2,
                     reply->body.size() + n + static_cast<qsizetype>(simdjson::SIMDJSON_PADDING)));
    reply->body.append(data, n);
    return size * count;
}

size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
    auto* reply = static_cast<HttpReply*>(user);
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
    if (line.startsWith("HTTP/"))
        reply->headers.clear(); // a new response (e.g. after 100-continue)
    const qsizetype colon = line.indexOf(':');
    if (colon > 0) {
        reply->headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        // Knowing the length, take the whole buffer (and the parser's
        // padding) at once instead of growing it block by block.
        bool ok = false;
        const qint64 length = line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) == 0
                                  ? line.mid(colon + 1).trimmed().toLongLong(&ok)
                                  : 0;
        if (ok && length > 0 && length < (qint64{1} << 34))
            reply->body.reserve(length + static_cast<qsizetype>(simdjson::SIMDJSON_PADDING));
    }
    return size * count;
}

class CurlTransport final : public Transport {
public:
    explicit CurlTransport(CurlTuning tuning) : tuning_(tuning) { Global(); }
    ~CurlTransport() override { close(); }

    // A pooled handle whose connection still stands is taken without asking
    // the server again: its last answer showed it is one. Otherwise a fresh
    // connection is made and checked, so a stopped server is seen as down.
    void open(const TransportSettings& settings) override {
        close();
        settings_ = settings;
        base_ = BaseUrl(settings);
        // Kept per server, context and trusted authorities: the check asked
        // about this context, and a connection verified against one
        // authority file is not handed to a connection naming another.
        poolKey_ = base_ + '/' + settings.context.toUtf8() + '|' + settings.caFile.toUtf8();
        while (CURL* pooled = tuning_.reuseConnections ? Global().take(poolKey_) : nullptr) {
            if (StillConnected(pooled)) {
                curl_ = pooled;
                healthy_ = true;
                setCommonOptions();
                return;
            }
            curl_easy_cleanup(pooled);
        }
        curl_ = curl_easy_init();
        if (!curl_)
            throw RemoteError(kTransportError, QStringLiteral("cannot create an HTTP handle"));
        setCommonOptions();
        const QString context = QLatin1Char('/') + settings.context;
        HttpReply reply = perform(context.toUtf8(), nullptr, {});
        if (reply.status != 200) {
            healthy_ = false; // not worth keeping for the next open
            close();
            throw RemoteError(kTransportError, QStringLiteral("%1:%2 is not an application server (HTTP %3)")
                                                   .arg(settings.host)
                                                   .arg(settings.port)
                                                   .arg(reply.status));
        }
    }

    // A handle whose last exchange went well goes back to the pool with its
    // connection; one that failed is dropped with it.
    void close() override {
        if (curl_ && healthy_ && tuning_.reuseConnections)
            Global().give(poolKey_, curl_);
        else if (curl_)
            curl_easy_cleanup(curl_);
        curl_ = nullptr;
    }

    HttpReply post(const QString& path, const QByteArray& body, const HttpHeaders& headers) override {
        if (!curl_)
            throw RemoteError(kConnectionClosed, QStringLiteral("the connection is not open"));
        return perform(path.toUtf8(), &body, headers);
    }

private:
    HttpReply perform(const QByteArray& path, const QByteArray* body, const HttpHeaders& headers) {
        // A kept-alive connection the server has meanwhile closed fails before
        // any answer arrives; that one call is sent once more, same headers
        // (and so the same idempotency key).
        for (int attempt = 0;; ++attempt) {
            HttpReply reply;
            long newConnections = 0;
            const CURLcode rc = performOnce(path, body, headers, reply);
            curl_easy_getinfo(curl_, CURLINFO_NUM_CONNECTS, &newConnections);
            const bool reused = newConnections == 0;
            const bool retryable =
                rc == CURLE_GOT_NOTHING || rc == CURLE_SEND_ERROR || rc == CURLE_RECV_ERROR;
            healthy_ = rc == CURLE_OK;
            if (rc == CURLE_OK)
                return reply;
            if (attempt == 0 && reused && retryable && reply.body.isEmpty())
                continue;
            throw RemoteError(kTransportError,
                              QStringLiteral("%1 (%2:%3)")
                                  .arg(QString::fromUtf8(curl_easy_strerror(rc)), settings_.host)
                                  .arg(settings_.port));
        }
    }

    // Options that stay the same for every request of this handle.
    void setCommonOptions() {
        CURL* c = curl_;
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_TCP_NODELAY, 1L);
        curl_easy_setopt(c, CURLOPT_TCP_KEEPALIVE, 1L);
        curl_easy_setopt(c, CURLOPT_PROXY, ""); // the application server is reached directly
        // Verification stays on (libcurl's default); a distributor's own
        // authority replaces the system's store when given.
        if (settings_.https && !settings_.caFile.isEmpty())
            curl_easy_setopt(c, CURLOPT_CAINFO, settings_.caFile.toLocal8Bit().constData());
        // Large answers come as zstd, others as gzip, unpacked as they arrive.
        curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, tuning_.packedAnswers ? "zstd, gzip" : nullptr);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connectTimeoutMs));
        // A stalled answer is given up after the read timeout; a slow but
        // moving one (a large list on a thin line) is not.
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME,
                         std::max(1L, static_cast<long>(settings_.readTimeoutMs / 1000)));
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &WriteHeader);
    }

    CURLcode performOnce(const QByteArray& path, const QByteArray* body, const HttpHeaders& headers,
                         HttpReply& reply) {
        CURL* c = curl_;
        const QByteArray url = base_ + path;
        curl_easy_setopt(c, CURLOPT_URL, url.constData());
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply);
        curl_easy_setopt(c, CURLOPT_HEADERDATA, &reply);
        curl_slist* list = nullptr;
        for (const auto& [name, value] : headers)
            list = curl_slist_append(list, (name + ": " + value).constData());
        list = curl_slist_append(list, "Expect:"); // no 100-continue round trip
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
        if (body) {
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, body->constData());
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        } else {
            curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
        }
        const CURLcode rc = curl_easy_perform(c);
        curl_slist_free_all(list);
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        reply.status = static_cast<int>(status);
        reply.contentType = reply.header("Content-Type");
        return rc;
    }

    const CurlTuning tuning_;
    CURL* curl_ = nullptr;
    bool healthy_ = false; // the last exchange got a whole answer
    TransportSettings settings_;
    QByteArray base_;
    QByteArray poolKey_;
};

} // namespace

std::unique_ptr<Transport> MakeCurlTransport(CurlTuning tuning) {
    return std::make_unique<CurlTransport>(tuning);
}

} // namespace nervalo
