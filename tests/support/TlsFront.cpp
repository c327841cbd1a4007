/*
 * Builds a throwaway TLS front for tests in a temporary folder. start() uses openssl to make two
 * authorities, writes an IP subjectAltName extension, and issues a server certificate signed by
 * the "own" authority. It then hands over to startNginx(), which writes an nginx config for a
 * probed loopback port and launches nginx as a daemon. running_ is the only state linking start to
 * stop(), which kills nginx by the pid it wrote; the destructor calls stop().
 */
#include "TlsFront.h"
#include <QDebug>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <unistd.h>

namespace nervalo::testing {

namespace {

// Searches only these fixed system folders, not PATH; returns an empty string when the tool is
// absent, which unavailableReason() relies on.
QString Tool(const QString& name) {
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                 QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

// Merging the channels lets the failure warning carry both stdout and stderr. A timeout after 60
// seconds, a crash or a nonzero exit all count as failure.
bool Run(const QString& program, const QStringList& args, const QString& folder) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << program << args.join(' ') << "failed:" << p.readAll();
        return false;
    }
    return true;
}

// An authority (NAME-ca.pem, NAME-ca.key) in `folder`.
bool MakeAuthority(const QString& folder, const QString& name) {
    return Run(Tool(QStringLiteral("openssl")),
               {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=" + name + " CA",
                "-keyout", name + "-ca.key", "-out", name + "-ca.pem"},
               folder);
}

// Port 0 makes the OS choose a free port, which is released again when the probe is destroyed. So
// the port is only likely to be free when nginx binds it.
int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

TlsFront::~TlsFront() {
    stop();
}

QString TlsFront::unavailableReason() {
    if (Tool(QStringLiteral("nginx")).isEmpty())
        return QStringLiteral("nginx");
    if (Tool(QStringLiteral("openssl")).isEmpty())
        return QStringLiteral("openssl");
    return {};
}

bool TlsFront::start(int upstreamPort) {
    const QString d = dir_.path();
    // The server's certificate names 127.0.0.1 as an address, which is what
    // a client verifying a host given as an IP address checks.
    QFile ext(file(QStringLiteral("san.ext")));
    if (!dir_.isValid() || !MakeAuthority(d, QStringLiteral("own")) ||
        !MakeAuthority(d, QStringLiteral("other")) || !ext.open(QIODevice::WriteOnly))
        return false;
    ext.write("subjectAltName=IP:127.0.0.1\n");
    ext.close();
    const QString openssl = Tool(QStringLiteral("openssl"));
    if (!Run(openssl,
             {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", "server.key",
              "-out", "server.csr"},
             d) ||
        !Run(openssl,
             {"x509", "-req", "-in", "server.csr", "-CA", "own-ca.pem", "-CAkey", "own-ca.key",
              "-CAcreateserial", "-days", "2", "-extfile", "san.ext", "-out", "server.pem"},
             d))
        return false;
    return startNginx(upstreamPort);
}

bool TlsFront::startNginx(int upstreamPort) {
    const QString d = dir_.path();
    // Each attempt probes a new port, in case another process took the previous one before nginx
    // could bind it.
    for (int attempt = 0; attempt < 10; ++attempt) {
        port_ = FreePort();
        QFile conf(file(QStringLiteral("nginx.conf")));
        if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // The chained arg() calls fill %1 to %4 in order: folder, port, upstream port, and "user
        // root;" only under euid 0. The temp paths point into the folder so nginx needs no system
        // folders.
        conf.write(
            QStringLiteral("daemon on; worker_processes 1; pid %1/nginx.pid; error_log %1/error.log warn;\n"
                           "%4events { worker_connections 64; }\n"
                           "http { access_log off; client_body_temp_path %1/body; proxy_temp_path %1/proxy;\n"
                           "  fastcgi_temp_path %1/fcgi; uwsgi_temp_path %1/uwsgi; scgi_temp_path %1/scgi;\n"
                           "  server { listen 127.0.0.1:%2 ssl;\n"
                           "    ssl_certificate %1/server.pem; ssl_certificate_key %1/server.key;\n"
                           "    location / { proxy_pass http://127.0.0.1:%3; proxy_http_version 1.1;\n"
                           "      proxy_set_header Connection \"\"; } } }\n")
                .arg(d)
                .arg(port_)
                .arg(upstreamPort)
                .arg(::geteuid() == 0 ? QStringLiteral("user root;\n") : QString())
                .toUtf8());
        conf.close();
        // With "daemon on" the launched process exits once nginx is serving, so Run returns
        // instead of blocking. A failed bind gives a nonzero exit.
        if (Run(Tool(QStringLiteral("nginx")),
                {"-p", d, "-c", file(QStringLiteral("nginx.conf")), "-e", file(QStringLiteral("error.log"))},
                d)) {
            running_ = true;
            return true;
        }
    }
    return false;
}

void TlsFront::stop() {
    if (!running_)
        return;
    // Cleared first so later calls, including the destructor's, return at once.
    running_ = false;
    QFile pid(file(QStringLiteral("nginx.pid")));
    if (pid.open(QIODevice::ReadOnly))
        QProcess::execute(QStringLiteral("kill"), {QString::fromLatin1(pid.readAll().trimmed())});
}

} // namespace nervalo::testing
