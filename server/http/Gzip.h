#pragma once
// Answer compression: only in a coding the request's Accept-Encoding names
// (with a q-value other than 0), and only for text-like content and tables
// (their binary encodings compress well too). Already-compressed content
// (PDF, pictures, the installer) goes as it is. Large answers go as zstd
// when the client takes it (much faster to pack and unpack), others as gzip.
#include <QByteArray>
#include <optional>
#include <string_view>

namespace nervalo {

bool AcceptsGzip(std::string_view acceptEncoding);
// "zstd" named ("*" does not count: an old client saying it takes anything
// cannot unpack zstd).
bool AcceptsZstd(std::string_view acceptEncoding);
bool Compressible(const QByteArray& contentType);

// `data` as a gzip stream; nothing when zlib fails.
std::optional<QByteArray> Gzip(const QByteArray& data);
// `data` as one zstd frame; nothing when zstd fails.
std::optional<QByteArray> Zstd(const QByteArray& data);

// From this size on an answer goes as zstd when the client takes it.
inline constexpr qsizetype kZstdFromBytes = 16 * 1024;

} // namespace nervalo
