#include "TestServer.h"
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <QtTest>
#include <csignal>
#include <sys/prctl.h>

namespace nervalo {

namespace {
bool WantsPostgres() {
    return qEnvironmentVariable("NERVALO_TEST_BACKEND") == QLatin1String("postgresql");
}
} // namespace

DemoUser DemoUserFor(int carino, int type) {
    QString name = QStringLiteral("MUDUR");
    if (type == 1)
        name = QStringLiteral("TEMSILCI");
    else if ((type == 3 || type == 4) && carino == 1)
        name = QStringLiteral("BAYI");
    else if ((type == 3 || type == 4) && carino == 2)
        name = QStringLiteral("BAYI4");
    return {QStringLiteral("DEMO-") + name, name, QStringLiteral("1234")};
}

TestServer::~TestServer() {
    stop();
}

QString TestServer::unavailableReason() {
    if (WantsPostgres() && qEnvironmentVariableIsEmpty("NERVALO_TEST_PG"))
        return QStringLiteral("PostgreSQL (NERVALO_TEST_PG is not set)");
    return QString();
}

QString TestServer::database() const {
    if (!WantsPostgres())
        return databasePath();
    QUrl url(qEnvironmentVariable("NERVALO_TEST_PG"));
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("schema"));
    query.addQueryItem(QStringLiteral("schema"), schema_);
    url.setQuery(query);
    return url.toString();
}

bool TestServer::start(const QStringList& extraArgs) {
    stop();
    const QString binary = qEnvironmentVariable("NERVALO_SERVER_BINARY");
    if (binary.isEmpty() || !dir_->isValid()) {
        qWarning("TestServer: NERVALO_SERVER_BINARY is not set or no temporary folder");
        return false;
    }
    if (schema_.isEmpty())
        schema_ = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128);
    process_ = std::make_unique<QProcess>();
    process_->setProgram(binary);
    process_->setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                       QStringLiteral("--database"), database(), QStringLiteral("--demo")} +
                           extraArgs);
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_->start();

    static const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)/"));
    QByteArray out;
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && process_->state() != QProcess::NotRunning) {
        process_->waitForReadyRead(100);
        out += process_->readAllStandardOutput();
        const QRegularExpressionMatch m = listening.match(QString::fromUtf8(out));
        if (m.hasMatch()) {
            port_ = m.captured(1).toInt();
            return true;
        }
    }
    qWarning("TestServer: the server did not start: %s%s", out.constData(), errorOutput().constData());
    stop();
    return false;
}

QString TestServer::url(const QString& path) const {
    return QStringLiteral("http://%1:%2%3").arg(host()).arg(port_).arg(path);
}

QString TestServer::databasePath() const {
    return dir_->filePath(QStringLiteral("t.db"));
}

QString TestServer::folder() const {
    return dir_->path();
}

QByteArray TestServer::errorOutput() {
    if (process_)
        stderr_ += process_->readAllStandardError();
    return stderr_;
}

bool TestServer::waitForErrorOutput(const QByteArray& text, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!errorOutput().contains(text)) {
        if (!process_ || process_->state() == QProcess::NotRunning || deadline.hasExpired())
            return errorOutput().contains(text);
        // Waiting for output of either channel also reads stderr.
        process_->waitForReadyRead(20);
    }
    return true;
}

bool TestServer::kill() {
    if (!process_ || process_->state() == QProcess::NotRunning)
        return false;
    process_->kill();
    process_->waitForFinished(5000);
    errorOutput();
    process_.reset();
    port_ = 0;
    return true;
}

int TestServer::stop() {
    if (!process_)
        return -1;
    bool killed = false;
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(5000)) {
            process_->kill();
            process_->waitForFinished(5000);
            killed = true;
        }
    }
    const int code = !killed && process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
    errorOutput();
    process_.reset();
    port_ = 0;
    return code;
}

} // namespace nervalo
