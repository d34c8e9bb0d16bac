#pragma once

#include <QByteArray>

namespace zappit::test {

// What a hostile device sends to make a reader inflate far more than arrived: `prefix` followed by
// spaces up to decodedBytes in all, compressed for the Content-Encoding `encoding` ("gzip" or
// "deflate"), about a thousandth of its decoded size. One compressed block is repeated, so even a
// bomb of gigabytes is made in milliseconds; the stream and its check sum are valid to the end.
QByteArray compressionBomb(const QByteArray& encoding, const QByteArray& prefix, qint64 decodedBytes);

} // namespace zappit::test
