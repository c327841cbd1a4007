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
#include "support/TlsFront.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslSocket>
#include <QTest>

using namespace nervalo;
using namespace nervalo::testing;

// server_ is started first and front_ forwards TLS to its port. port_ is the TLS port and stays 0
// until initTestCase has run.
class TestTls final : public QObject {
    Q_OBJECT
    TestServer server_;
    TlsFront front_;
    int port_ = 0;

    // Returns front_'s path for the named file, such as server.pem.
    QString File(const char* name) const { return front_.file(QLatin1String(name)); }

    // Builds an unopened connection to the TLS port. An empty caFile leaves the choice of
    // authority to the system store, and ConnectTimeout bounds the wait for a refused handshake.
    std::unique_ptr<RemoteConnection> Connection(const QString& protocol, const QString& caFile) const {
        auto c = std::make_unique<RemoteConnection>();
        c->SetParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        c->SetParam(QStringLiteral("Port"), QString::number(port_));
        c->SetParam(QStringLiteral("Protocol"), protocol);
        c->SetParam(QStringLiteral("CAFile"), caFile);
        c->SetParam(QStringLiteral("ConnectTimeout"), QStringLiteral("5000"));
        return c;
    }

private Q_SLOTS:
    // When TlsFront reports a reason it cannot run, the whole test case is skipped before any
    // server is started.
    void initTestCase() {
        if (!TlsFront::unavailableReason().isEmpty())
            NERVALO_SKIP_MISSING(TlsFront::unavailableReason());
        QVERIFY(server_.start());
        QVERIFY(front_.start(server_.port()));
        port_ = front_.port();
    }

    // Only the first row is expected to reach the server. The other three rows must fail before
    // any application call is answered.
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
        // An empty ca column passes an empty QString instead of a path.
        auto c = Connection(protocol, ca.isEmpty() ? QString() : front_.file(ca));
        c->SetCredentials(QStringLiteral("DEMO-BAYI"), QStringLiteral("BAYI"), QStringLiteral("1234"));
        // Success is accepted only on rows where reaches is true. A failure must carry the
        // transport class, which shows the refusal happened below the application protocol.
        try {
            c->Open();
            TServerMethods1Client proxy(*c);
            TSonucBilgisi* known = proxy.BuyukGetir(QStringLiteral("DEMO-BAYI")); // the proxy owns it
            QVERIFY(reaches);
            QVERIFY(known && known->Varmi());
            QCOMPARE(known->ADI(), QStringLiteral("BAYI"));
        } catch (const RemoteError& e) {
            // e.what() is printed if a row that should reach the server fails.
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
            Deployment{QStringLiteral("127.0.0.1"), port_, true, front_.file(ca)});
        QNetworkAccessManager net;
        // reply is declared after net, so it is deleted first and the manager still exists when
        // its reply goes.
        std::unique_ptr<QNetworkReply> reply(net.get(QNetworkRequest(QUrl(TheDeployment().WebAddress()))));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        // The test waits up to 15000 ms for finished. The request must end without error exactly
        // when reaches is true, and a request that gets through must also return HTTP status 200.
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
        const ScopedDeployment deployment(
            Deployment{QStringLiteral("127.0.0.1"), port_, true, ca.isEmpty() ? QString() : front_.file(ca)});
        // The test expects server.pem to hold exactly one certificate, so the chain passed on is
        // just the server's own certificate.
        const QList<QSslCertificate> chain = QSslCertificate::fromPath(File("server.pem"));
        QCOMPARE(chain.size(), 1);
        const bool got =
            TrustedByDeployment(chain, QUrl(url.contains(QLatin1String("%1")) ? url.arg(port_) : url));
        QCOMPARE(got, trusted);
    }
};

// This generates a main with a QCoreApplication; the .moc include belongs to the Q_OBJECT class
// above.
QTEST_GUILESS_MAIN(TestTls)
#include "test_tls.moc"
