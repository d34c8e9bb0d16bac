/*
 * Builds compressed bodies whose decoded size is far larger than their encoded size.
 * compressionBomb compresses the prefix and one 1 MiB block of spaces with a single Deflater,
 * using full flushes. It then repeats that block's bytes as often as needed and finishes with the
 * leftover spaces. Because zlib only saw one block, its trailer is dropped and rebuilt from
 * checksums of the pieces, combined with zlib's combine functions.
 */
#include "support/compression_bomb.h"

#include <zlib.h>

#include <stdexcept>

namespace zappit::test {

namespace {

// The size of the block whose compressed form is repeated.
constexpr qsizetype kBlockBytes = 1024 * 1024;

// Owns a zlib deflate stream for its whole life; it is not copyable because it owns the stream.
class Deflater {
public:
    explicit Deflater(bool gzip) {
        // 15 window bits give a zlib wrapper, and adding 16 gives a gzip one instead; the 9 is the
        // memory level.
        if (deflateInit2(&stream_, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 9,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("deflateInit2 failed");
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Everything `input` compresses to, up to the flush asked for.
    QByteArray deflate(const QByteArray& input, int flush) {
        // Compresses into a 64 KiB stack buffer, appending each filled piece. The loop repeats
        // while zlib fills the whole buffer, because a full buffer may mean more output is
        // waiting.
        QByteArray out;
        char buffer[64 * 1024];
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
        stream_.avail_in = uInt(input.size());
        do {
            stream_.next_out = reinterpret_cast<Bytef*>(buffer);
            stream_.avail_out = sizeof buffer;
            if (::deflate(&stream_, flush) == Z_STREAM_ERROR)
                throw std::runtime_error("deflate failed");
            out.append(buffer, qsizetype(sizeof buffer - stream_.avail_out));
        } while (stream_.avail_out == 0);
        return out;
    }

private:
    z_stream stream_{};
};

// Byte order of the gzip trailer fields.
QByteArray littleEndian32(uLong value) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xff);
    return bytes;
}

// The zlib Adler-32 trailer is stored most significant byte first.
QByteArray bigEndian32(uLong value) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[3 - i] = char((value >> (8 * i)) & 0xff);
    return bytes;
}

} // namespace

QByteArray compressionBomb(const QByteArray& encoding, const QByteArray& prefix, qint64 decodedBytes) {
    const bool gzip = encoding == "gzip";
    const QByteArray block(kBlockBytes, ' ');
    // For decodedBytes = 3 MiB + 10 and a 10-byte prefix, this gives 3 blocks and an empty rest.
    // The caller must give a prefix no longer than decodedBytes.
    const qint64 blocks = (decodedBytes - prefix.size()) / kBlockBytes;
    const QByteArray rest(qsizetype(decodedBytes - prefix.size() - blocks * kBlockBytes), ' ');

    // A full flush forgets what came before, so every block of spaces compresses to the same bytes
    // and may be repeated as they stand.
    Deflater deflater(gzip);
    QByteArray out = deflater.deflate(prefix, Z_FULL_FLUSH);
    const QByteArray repeated = deflater.deflate(block, Z_FULL_FLUSH);
    for (qint64 i = 0; i < blocks; ++i)
        out += repeated;
    // Z_FINISH closes the stream, so zlib appends its own trailer after the rest.
    QByteArray tail = deflater.deflate(rest, Z_FINISH);
    // The trailer zlib wrote covers only what it saw; the one for the whole stream replaces it.
    tail.chop(gzip ? 8 : 4);
    out += tail;

    const auto bytes = [](const QByteArray& data) {
        return reinterpret_cast<const Bytef*>(data.constData());
    };
    if (gzip) {
        // CRC of the prefix, each repeated block folded in by length, then the rest, giving the
        // checksum of the whole decoded body in order.
        uLong crc = crc32(crc32(0, nullptr, 0), bytes(prefix), uInt(prefix.size()));
        const uLong blockCrc = crc32(crc32(0, nullptr, 0), bytes(block), uInt(block.size()));
        for (qint64 i = 0; i < blocks; ++i)
            crc = crc32_combine(crc, blockCrc, block.size());
        crc = crc32(crc, bytes(rest), uInt(rest.size()));
        // The gzip size field keeps only the low 32 bits, so a body over 4 GiB is stored modulo
        // 2^32.
        out += littleEndian32(crc) + littleEndian32(uLong(decodedBytes & 0xffffffff));
    } else {
        // The same piecewise folding as above, using Adler-32 for the zlib format.
        uLong adler = adler32(adler32(0, nullptr, 0), bytes(prefix), uInt(prefix.size()));
        const uLong blockAdler = adler32(adler32(0, nullptr, 0), bytes(block), uInt(block.size()));
        for (qint64 i = 0; i < blocks; ++i)
            adler = adler32_combine(adler, blockAdler, block.size());
        adler = adler32(adler, bytes(rest), uInt(rest.size()));
        out += bigEndian32(adler);
    }
    return out;
}

} // namespace zappit::test
