#include "Gzip.h"
#include "codec/CompactTable.h"
#include "codec/TableCodec.h"
#include <algorithm>
#include <zlib.h>
#include <zstd.h>

namespace nervalo {

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Header tokens are ASCII and compared without regard to case in every
// locale: std::tolower under a Turkish locale leaves 'I' alone, so "GZIP"
// would not be "gzip".
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// "gzip;q=0" and "gzip; q=0.000" refuse; any other q accepts.
bool Refused(std::string_view params) {
    const std::size_t q = params.find("q=");
    if (q == std::string_view::npos)
        return false;
    const std::string_view value = Trim(params.substr(q + 2));
    return !value.empty() && value.find_first_not_of("0.") == std::string_view::npos;
}

// Whether one of `codings` is named in `acceptEncoding` and not refused.
bool Accepts(std::string_view acceptEncoding, std::initializer_list<std::string_view> codings) {
    while (!acceptEncoding.empty()) {
        const std::size_t comma = acceptEncoding.find(',');
        const std::string_view item = acceptEncoding.substr(0, comma);
        acceptEncoding =
            comma == std::string_view::npos ? std::string_view() : acceptEncoding.substr(comma + 1);
        const std::size_t semicolon = item.find(';');
        const std::string_view coding = Trim(item.substr(0, semicolon));
        const std::string_view params =
            semicolon == std::string_view::npos ? std::string_view() : item.substr(semicolon);
        for (const std::string_view wanted : codings)
            if (SameText(coding, wanted) && !Refused(params))
                return true;
    }
    return false;
}
} // namespace

bool AcceptsGzip(std::string_view acceptEncoding) {
    return Accepts(acceptEncoding, {"gzip", "x-gzip", "*"});
}

bool AcceptsZstd(std::string_view acceptEncoding) {
    return Accepts(acceptEncoding, {"zstd"});
}

bool Compressible(const QByteArray& contentType) {
    const qsizetype semicolon = contentType.indexOf(';');
    const QByteArray type = (semicolon < 0 ? contentType : contentType.first(semicolon)).trimmed().toLower();
    return type.startsWith("text/") || type == "application/json" || type == "application/xml" ||
           type == "application/javascript" || type == "image/svg+xml" || type == kBinaryTableContentType ||
           type == kCompactTableContentType;
}

std::optional<QByteArray> Gzip(const QByteArray& data) {
    z_stream z{};
    // 15 window bits + 16: a gzip header and trailer instead of zlib's.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(data.size()))),
                   Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    const uLong written = z.total_out;
    deflateEnd(&z);
    if (result != Z_STREAM_END)
        return std::nullopt;
    out.truncate(static_cast<qsizetype>(written));
    return out;
}

std::optional<QByteArray> Zstd(const QByteArray& data) {
    QByteArray out(static_cast<qsizetype>(ZSTD_compressBound(static_cast<std::size_t>(data.size()))),
                   Qt::Uninitialized);
    // Level 1: the fastest; the answer is on its way sooner than with a
    // tighter level, even on a slow line.
    const std::size_t written = ZSTD_compress(out.data(), static_cast<std::size_t>(out.size()),
                                              data.constData(), static_cast<std::size_t>(data.size()), 1);
    if (ZSTD_isError(written))
        return std::nullopt;
    out.truncate(static_cast<qsizetype>(written));
    return out;
}

} // namespace nervalo
