#pragma once
// Answer compression: gzip only when the request's Accept-Encoding names it
// (with a q-value other than 0) and the content type is text-like. Binary
// and already-compressed content (PDF, pictures, the installer) goes as it is.
#include <QByteArray>
#include <optional>
#include <string_view>

namespace nervalo {

bool AcceptsGzip(std::string_view acceptEncoding);
bool Compressible(const QByteArray& contentType);

// `data` as a gzip stream; nothing when zlib fails.
std::optional<QByteArray> Gzip(const QByteArray& data);

} // namespace nervalo
