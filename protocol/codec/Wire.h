#pragma once
// Shared facts of the HTTP + JSON wire: paths, headers, dates, error bodies.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace nervalo {

inline constexpr const char* kServerClass = "TServerMethods1";
inline constexpr const char* kIdempotencyHeader = "Idempotency-Key";
// The answer to a successful sign-in carries the new session token in this
// header; later calls send it back as "Authorization: Bearer <token>".
inline constexpr const char* kSessionHeader = "X-Session-Token";
inline constexpr const char* kOutHeaderPrefix = "X-Out-"; // one header per out parameter of a stream result
inline constexpr const char* kStreamContentType = "application/octet-stream";
inline constexpr const char* kJsonContentType = "application/json";

// "/<context>TServerMethods1/<method>", e.g. "/datasnap/TServerMethods1/SepetVer2".
QString MethodPath(const QString& datasnapContext, const QString& method);

// Dates travel as Double day counts from 1899-12-30 (fraction = time of day).
double ToOleDate(const QDateTime& t);
QDateTime FromOleDate(double days);

// {"error":{"class":"…","message":"…"}}
QByteArray ErrorBody(const QString& errorClass, const QString& message);

} // namespace nervalo
