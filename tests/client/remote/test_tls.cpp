// The client over TLS: the reference server behind nginx on a loopback port
// with a certificate signed by an authority made here. The application
// connection and Qt's network layer (pictures, the installer) both verify the
// server against that authority, and refuse it without.
#include "common/Deployment.h"
#include "remote/RemoteError.h"
#include "remote/TServerMethods1Client.h"
#include "support/Missing.h"
#include "support/ScopedDeployment.h"
#include "support/TestServer.h"
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace nervalo;
using namespace nervalo::testing;

namespace {

QString Tool(const QString& name) {
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                 QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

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
bool MakeAuthority(const QString& openssl, const QString& folder, const QString& name) {
    return Run(openssl,
               {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=" + name + " CA",
                "-keyout", name + "-ca.key", "-out", name + "-ca.pem"},
               folder);
}

int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

class TestTls final : public QObject {
    Q_OBJECT
    TestServer server_;
    QTemporaryDir dir_;
    QString nginx_;
    int port_ = 0;

    QString File(const char* name) const { return dir_.filePath(QLatin1String(name)); }

    std::unique_ptr<RemoteConnection> Connection(const QString& protocol, const QString& caFile) const {
        auto c = std::make_unique<RemoteConnection>();
        c->SetParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        c->SetParam(QStringLiteral("Port"), QString::number(port_));
        c->SetParam(QStringLiteral("Protocol"), protocol);
        c->SetParam(QStringLiteral("CAFile"), caFile);
        c->SetParam(QStringLiteral("ConnectTimeout"), QStringLiteral("5000"));
        return c;
    }

    bool StartNginx() {
        for (int attempt = 0; attempt < 10; ++attempt) {
            port_ = FreePort();
            QFile conf(File("nginx.conf"));
            if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return false;
            const QString d = dir_.path();
            conf.write(QStringLiteral(
                           "daemon on; worker_processes 1; pid %1/nginx.pid; error_log %1/error.log warn;\n"
                           "%4events { worker_connections 64; }\n"
                           "http { access_log off; client_body_temp_path %1/body; proxy_temp_path %1/proxy;\n"
                           "  fastcgi_temp_path %1/fcgi; uwsgi_temp_path %1/uwsgi; scgi_temp_path %1/scgi;\n"
                           "  server { listen 127.0.0.1:%2 ssl;\n"
                           "    ssl_certificate %1/server.pem; ssl_certificate_key %1/server.key;\n"
                           "    location / { proxy_pass http://127.0.0.1:%3; proxy_http_version 1.1;\n"
                           "      proxy_set_header Connection \"\"; } } }\n")
                           .arg(d)
                           .arg(port_)
                           .arg(server_.port())
                           .arg(::geteuid() == 0 ? QStringLiteral("user root;\n") : QString())
                           .toUtf8());
            conf.close();
            if (Run(nginx_, {"-p", d, "-c", File("nginx.conf"), "-e", File("error.log")}, d))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase() {
        nginx_ = Tool(QStringLiteral("nginx"));
        const QString openssl = Tool(QStringLiteral("openssl"));
        if (nginx_.isEmpty() || openssl.isEmpty())
            NERVALO_SKIP_MISSING(QStringLiteral("nginx or openssl"));
        QVERIFY(dir_.isValid());
        QVERIFY(server_.start());
        const QString d = dir_.path();
        // The server's certificate names 127.0.0.1 as an address, which is
        // what a client verifying a host given as an IP address checks.
        QVERIFY(MakeAuthority(openssl, d, QStringLiteral("own")));
        QVERIFY(MakeAuthority(openssl, d, QStringLiteral("other")));
        QFile ext(File("san.ext"));
        QVERIFY(ext.open(QIODevice::WriteOnly));
        ext.write("subjectAltName=IP:127.0.0.1\n");
        ext.close();
        QVERIFY(Run(openssl,
                    {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
                     "server.key", "-out", "server.csr"},
                    d));
        QVERIFY(Run(openssl,
                    {"x509", "-req", "-in", "server.csr", "-CA", "own-ca.pem", "-CAkey", "own-ca.key",
                     "-CAcreateserial", "-days", "2", "-extfile", "san.ext", "-out", "server.pem"},
                    d));
        QVERIFY(StartNginx());
    }

    void cleanupTestCase() {
        QFile pid(File("nginx.pid"));
        if (pid.open(QIODevice::ReadOnly))
            QProcess::execute(QStringLiteral("kill"), {QString::fromLatin1(pid.readAll().trimmed())});
    }

    void applicationConnection_data() {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("ca");
        QTest::addColumn<bool>("reaches");
        QTest::newRow("https, own authority") << "https"
                                              << "own-ca.pem" << true;
        QTest::newRow("https, another authority") << "https"
                                                  << "other-ca.pem" << false;
        // The system's store does not know the authority made here.
        QTest::newRow("https, system store") << "https"
                                             << "" << false;
        QTest::newRow("plain http to the TLS port") << "http"
                                                    << "" << false;
    }
    void applicationConnection() {
        QFETCH(QString, protocol);
        QFETCH(QString, ca);
        QFETCH(bool, reaches);
        auto c = Connection(protocol, ca.isEmpty() ? QString() : dir_.filePath(ca));
        c->SetCredentials(QStringLiteral("DEMO-BAYI"), QStringLiteral("BAYI"), QStringLiteral("1234"));
        try {
            c->Open();
            TServerMethods1Client proxy(*c);
            TSonucBilgisi* known = proxy.BuyukGetir(QStringLiteral("DEMO-BAYI")); // the proxy owns it
            QVERIFY(reaches);
            QVERIFY(known && known->Varmi());
            QCOMPARE(known->ADI(), QStringLiteral("BAYI"));
        } catch (const RemoteError& e) {
            QVERIFY2(!reaches, e.what());
            QCOMPARE(e.errorClass(), kTransportError);
        }
    }

    // Pictures and the installer download go through Qt's network layer,
    // which trusts what the deployment names.
    void webRequestsTrustTheDeploymentsAuthority_data() {
        QTest::addColumn<QString>("ca");
        QTest::addColumn<bool>("reaches");
        QTest::newRow("own authority") << "own-ca.pem" << true;
        QTest::newRow("another authority") << "other-ca.pem" << false;
    }
    void webRequestsTrustTheDeploymentsAuthority() {
        if (!QSslSocket::supportsSsl())
            QSKIP("Qt has no TLS backend here");
        QFETCH(QString, ca);
        QFETCH(bool, reaches);
        const ScopedDeployment deployment(
            Deployment{QStringLiteral("127.0.0.1"), port_, true, dir_.filePath(ca)});
        QNetworkAccessManager net;
        std::unique_ptr<QNetworkReply> reply(net.get(QNetworkRequest(QUrl(TheDeployment().WebAddress()))));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        QVERIFY(done.wait(15000));
        QCOMPARE(reply->error() == QNetworkReply::NoError, reaches);
        if (reaches)
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    }

    // The embedded browser asks about a certificate it cannot verify: only
    // the deployment's own server, certified by the deployment's authority.
    void browserCertificateDecision_data() {
        QTest::addColumn<QString>("ca");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("own server, own authority") << "own-ca.pem"
                                                   << "https://127.0.0.1:%1/form" << true;
        QTest::newRow("own server, another authority") << "other-ca.pem"
                                                       << "https://127.0.0.1:%1/" << false;
        QTest::newRow("another port") << "own-ca.pem"
                                      << "https://127.0.0.1:1/" << false;
        QTest::newRow("another host") << "own-ca.pem"
                                      << "https://localhost:%1/" << false;
        QTest::newRow("no authority file") << ""
                                           << "https://127.0.0.1:%1/" << false;
    }
    void browserCertificateDecision() {
        QFETCH(QString, ca);
        QFETCH(QString, url);
        QFETCH(bool, trusted);
        const ScopedDeployment deployment(Deployment{QStringLiteral("127.0.0.1"), port_, true,
                                                     ca.isEmpty() ? QString() : dir_.filePath(ca)});
        const QList<QSslCertificate> chain = QSslCertificate::fromPath(File("server.pem"));
        QCOMPARE(chain.size(), 1);
        const bool got =
            TrustedByDeployment(chain, QUrl(url.contains(QLatin1String("%1")) ? url.arg(port_) : url));
        QCOMPARE(got, trusted);
    }
};

QTEST_GUILESS_MAIN(TestTls)
#include "test_tls.moc"
