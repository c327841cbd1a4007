/*
 * Lets proxy tests run without a network: RecordingFactory gives RemoteConnection a factory whose
 * transports share one RecordingLog, which the test keeps and reads afterwards. Each post stores
 * the path, the parsed JSON body and the headers, and takes the method name from the last path
 * segment. It answers through log->answer when set, else CannedReply. CannedReply looks up the
 * method's result kind and wraps a small value of that kind in a {"result", "out"} envelope.
 * Stream methods instead get three raw bytes and "3" in an X-Out- header named after the out
 * parameter.
 */
#pragma once
// A transport that records every request and answers each method with a
// canned reply of its result kind, so proxy tests need no server.
#include "catalogue/Catalogue.h"
#include "codec/TableCodec.h"
#include "remote/Transport.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <memory>

namespace nervalo::testing {

struct RecordedRequest {
    QString path;
    QJsonObject body;
    HttpHeaders headers;
    QByteArray header(const QByteArray& name) const {
        for (const auto& [k, v] : headers)
            if (k.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        return {};
    }
};

struct RecordingLog {
    std::vector<RecordedRequest> requests;
    int opens = 0;
    // Replaces the canned answer when set.
    std::function<HttpReply(const QString& method)> answer;
};

inline HttpReply CannedReply(const QString& methodName) {
    const MethodSpec* m = FindMethod(methodName);
    HttpReply r;
    r.status = 200;
    r.contentType = "application/json";
    auto envelope = [](const QByteArray& result) { return "{\"result\":" + result + ",\"out\":{}}"; };
    // A name FindMethod does not know falls to ResultKind::None and gets a null result.
    switch (m ? m->result : ResultKind::None) {
    case ResultKind::DataPacket:
    case ResultKind::Reader: {
        Table t;
        t.addColumn(QStringLiteral("SIRANO"), ColumnType::Int).appendInt(1);
        QByteArray json;
        AppendTableJson(json, t);
        r.body = envelope(json);
        break;
    }
    case ResultKind::Stream:
        r.contentType = "application/octet-stream";
        r.body = "abc";
        // m is non-null here, since a Stream kind can only come from a found method.
        r.headers.append({QByteArray("X-Out-") + m->outParam()->name, "3"});
        break;
    case ResultKind::Integer:
        r.body = envelope("1");
        break;
    case ResultKind::Boolean:
        r.body = envelope("true");
        break;
    case ResultKind::Text:
        r.body = envelope("\"metin\"");
        break;
    case ResultKind::Record:
    case ResultKind::None:
        r.body = envelope("null");
        break;
    }
    return r;
}

class RecordingTransport final : public Transport {
public:
    explicit RecordingTransport(std::shared_ptr<RecordingLog> log) : log_(std::move(log)) {}
    void open(const TransportSettings&) override { ++log_->opens; }
    void close() override {}
    HttpReply post(const QString& path, const QByteArray& body, const HttpHeaders& headers) override {
        // A body that is not a JSON object is stored as an empty object.
        log_->requests.push_back({path, QJsonDocument::fromJson(body).object(), headers});
        // "/datasnap/TServerMethods1/SepetVer2" gives "SepetVer2".
        const QString method = path.section(QLatin1Char('/'), -1);
        return log_->answer ? log_->answer(method) : CannedReply(method);
    }

private:
    std::shared_ptr<RecordingLog> log_;
};

inline TransportFactory RecordingFactory(std::shared_ptr<RecordingLog> log) {
    return [log] { return std::make_unique<RecordingTransport>(log); };
}

} // namespace nervalo::testing
