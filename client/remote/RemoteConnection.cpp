/*
 * Keeps a connection's named parameters, turns them into TransportSettings on Open, and holds the
 * transport that Open creates from the factory. Open checks every parameter before it calls the
 * factory, so a bad value throws before any transport exists. Clone copies the names and
 * parameters but not the transport, so a clone starts closed. A connection and all its clones
 * share one SessionState.
 */
#include "RemoteConnection.h"
#include "RemoteError.h"

namespace nervalo {

RemoteConnection::RemoteConnection(TransportFactory factory) : factory_(std::move(factory)) {
    // HostName starts empty, so Open throws until the program sets it. Open reads "Protocol", not
    // "CommunicationProtocol", and an unset Protocol means plain http.
    params_ = {
        {QStringLiteral("CommunicationProtocol"), QStringLiteral("tcp/ip")},
        {QStringLiteral("HostName"), QString()},
        {QStringLiteral("Port"), QStringLiteral("9090")},
        {QStringLiteral("DatasnapContext"), QStringLiteral("datasnap/")},
        {QStringLiteral("DSProxyPort"), QStringLiteral("8090")},
        {QStringLiteral("Filters"), QStringLiteral("{}")},
    };
}

RemoteConnection::~RemoteConnection() = default;

std::unique_ptr<RemoteConnection> RemoteConnection::Clone() const {
    auto clone = std::make_unique<RemoteConnection>(factory_);
    clone->connectionName_ = connectionName_;
    clone->driverName_ = driverName_;
    clone->params_ = params_;
    // The shared_ptr is copied, not the state, so credentials set through any clone are seen by
    // all of them.
    clone->session_ = session_;
    return clone;
}

void RemoteConnection::SetCredentials(const QString& workstation, const QString& user,
                                      const QString& password) {
    // Clones on other threads read these fields, so all four change under one lock.
    const std::lock_guard lock(session_->mutex);
    session_->workstation = workstation;
    session_->user = user;
    session_->password = password;
    session_->token.clear();
}

void RemoteConnection::Open() {
    // A second Open on an open connection does nothing; it does not reconnect.
    if (transport_)
        return;
    TransportSettings s;
    s.host = Param(QStringLiteral("HostName"));
    bool portOk = false;
    // The ok flag tells unreadable text from a real zero: "abc" sets portOk false, and "0" parses
    // but fails the range check below.
    s.port = Param(QStringLiteral("Port")).toInt(&portOk);
    s.context = Param(QStringLiteral("DatasnapContext"));
    const QString protocol = Param(QStringLiteral("Protocol")).toLower();
    // The comparison is on lowercased text, so "HTTPS" selects https, while "ftp" throws.
    if (!protocol.isEmpty() && protocol != QLatin1String("http") && protocol != QLatin1String("https"))
        throw RemoteError(kTransportError, QStringLiteral("unknown protocol \"%1\"").arg(protocol));
    s.https = protocol == QLatin1String("https");
    s.caFile = Param(QStringLiteral("CAFile"));
    if (s.host.isEmpty())
        throw RemoteError(kTransportError, QStringLiteral("no application server host is set"));
    if (!portOk || s.port <= 0 || s.port > 65535)
        throw RemoteError(kTransportError,
                          QStringLiteral("invalid port \"%1\"").arg(Param(QStringLiteral("Port"))));
    // An unset, unreadable, zero or negative value keeps the default already in TransportSettings;
    // "5000" gives 5000 ms.
    const auto timeout = [this](const char* name, int fallback) {
        bool ok = false;
        const int ms = Param(QLatin1String(name)).toInt(&ok);
        return ok && ms > 0 ? ms : fallback;
    };
    s.connectTimeoutMs = timeout("ConnectTimeout", s.connectTimeoutMs);
    s.readTimeoutMs = timeout("ReadTimeout", s.readTimeoutMs);
    // The transport is stored only after open returns. If open throws, the local unique_ptr
    // destroys it and transport_ stays null, so Connected stays false.
    std::unique_ptr<Transport> transport = factory_();
    transport->open(s);
    transport_ = std::move(transport);
}

void RemoteConnection::Close() {
    // The transport is closed before it is destroyed; on a closed connection only the harmless
    // reset runs.
    if (transport_)
        transport_->close();
    transport_.reset();
}

} // namespace nervalo
