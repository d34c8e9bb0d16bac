/*
 * Percent-encodes query values byte by byte: passesUnchanged keeps letters, digits and the listed
 * marks, a space turns into "+", and every other byte becomes %XX. The QString overload hands its
 * UTF-8 bytes to the byte overload and reads the result, which is pure ASCII, back as Latin-1.
 */
#include "core/device/query_encoding.h"

namespace zappit {

namespace {

bool passesUnchanged(unsigned char byte) {
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9'))
        return true;
    switch (byte) {
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '-':
    case '.':
    case '@':
    case '_':
        return true;
    default:
        return false;
    }
}

} // namespace

QByteArray encodeQueryValue(const QByteArray& bytes) {
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray out;
    // The worst case turns every byte into three characters.
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0)
            break;
        if (passesUnchanged(byte)) {
            out += c;
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            // Example: byte 0xC3 has high nibble 12, giving 'C', and low nibble 3, giving '3', so
            // %C3.
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

QString encodeQueryValue(const QString& text) {
    return QString::fromLatin1(encodeQueryValue(text.toUtf8()));
}

} // namespace zappit
