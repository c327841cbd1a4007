#pragma once
// The connection to the application server: a named set of parameters
// (HostName, Port, DatasnapContext, …), Open/Close and Clone. Open really
// connects, so a retry loop around it means something. One connection is used
// by one thread at a time; a worker takes a Clone of its own.
#include "Transport.h"
#include <QMap>
#include <QString>
#include <memory>
#include <mutex>

namespace nervalo {

// What a connection and all its clones share: the credentials typed at
// sign-in (kept in memory only, for a silent sign-in when the session ends)
// and the session token the server answered. Clones run on worker threads,
// so every access holds the mutex.
struct SessionState {
    std::mutex mutex;
    QString workstation;
    QString user;
    QString password;
    QByteArray token;
};

class RemoteConnection final {
public:
    // Settings of the main connection: name "DataSnapCONNECTION", driver
    // "DataSnap", no login prompt, "tcp/ip", Port "9090", DatasnapContext
    // "datasnap/", DSProxyPort "8090", Filters "{}". HostName is set by the
    // program. Extra parameters: "ConnectTimeout" and "ReadTimeout" in ms.
    explicit RemoteConnection(TransportFactory factory = [] { return MakeCurlTransport(); });
    ~RemoteConnection();
    RemoteConnection(const RemoteConnection&) = delete;
    RemoteConnection& operator=(const RemoteConnection&) = delete;

    QString ConnectionName() const { return connectionName_; }
    QString DriverName() const { return driverName_; }
    bool LoginPrompt() const { return false; }

    // Named parameters, as text.
    QString Param(const QString& name) const { return params_.value(name); }
    void SetParam(const QString& name, const QString& value) { params_.insert(name, value); }
    const QMap<QString, QString>& Params() const { return params_; }

    // A new, closed connection with the same parameters and transport kind,
    // sharing this connection's credentials and session.
    std::unique_ptr<RemoteConnection> Clone() const;

    // The sign-in: BuyukGetir sends `user` and `password` as HTTP
    // authentication and keeps the session the server answers; later calls
    // of this connection and its clones carry it, and sign in again once,
    // silently, for `workstation` when the server says it has ended.
    // Forgets the previous session.
    void SetCredentials(const QString& workstation, const QString& user, const QString& password);
    const std::shared_ptr<SessionState>& Session() const { return session_; }

    // Connects; throws RemoteError (class and message) when the server cannot
    // be reached or does not answer as an application server.
    void Open();
    void Close();
    bool Connected() const { return transport_ != nullptr; }

    // The open connection's transport; nullptr when closed.
    Transport* transport() const { return transport_.get(); }

private:
    TransportFactory factory_;
    QString connectionName_ = QStringLiteral("DataSnapCONNECTION");
    QString driverName_ = QStringLiteral("DataSnap");
    QMap<QString, QString> params_;
    std::unique_ptr<Transport> transport_;
    std::shared_ptr<SessionState> session_ = std::make_shared<SessionState>();
};

} // namespace nervalo
