#pragma once
// What a connection needs from HTTP: connect, POST, disconnect. Production
// uses libcurl; tests substitute a recording or failing transport.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

namespace nervalo {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpReply {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    HttpHeaders headers;

    // The value of a response header (name compared case-insensitively), or empty.
    QByteArray header(const QByteArray& name) const;
};

struct TransportSettings {
    QString host;
    int port = 0;
    bool https = false;
    QString caFile;  // with https: the authorities to trust; empty: the system's
    QString context; // "datasnap/"
    int connectTimeoutMs = 5000;
    int readTimeoutMs = 60000; // an answer that stalls this long is given up
};

class Transport {
public:
    virtual ~Transport() = default;
    // Connects and checks that the server answers. Throws RemoteError.
    virtual void open(const TransportSettings& settings) = 0;
    virtual void close() = 0;
    // One POST on the open connection. Throws RemoteError on network faults;
    // HTTP error statuses are returned, not thrown.
    virtual HttpReply post(const QString& path, const QByteArray& body, const HttpHeaders& headers) = 0;
};

using TransportFactory = std::function<std::unique_ptr<Transport>()>;

// How the libcurl transport uses the line. By default closing keeps the
// connection for the next open of the same server (see CurlTransport.cpp)
// and answers may come packed (zstd, gzip); a benchmark switches either off
// to show what it saves.
struct CurlTuning {
    bool reuseConnections = true;
    bool packedAnswers = true;
};

// The libcurl transport.
std::unique_ptr<Transport> MakeCurlTransport(CurlTuning tuning = {});

} // namespace nervalo
