#pragma once

#include <QByteArray>
#include <QString>

namespace zappit {

// Percent-encoding of a value placed in a URL's query: letters, digits and !$'()*-.@_ pass, a space
// becomes "+", every other byte becomes %XX in upper-case hexadecimal. Stops at the first zero byte.
QByteArray encodeQueryValue(const QByteArray& bytes);
// The same for text, taken as its UTF-8 bytes ("é" becomes %C3%A9).
QString encodeQueryValue(const QString& text);

} // namespace zappit
