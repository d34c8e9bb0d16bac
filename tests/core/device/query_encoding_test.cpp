/*
 * Tests encodeQueryValue, which percent-encodes a query value: letters, digits and the listed
 * punctuation stay, a space becomes '+', and any other byte becomes '%' plus two uppercase hex
 * digits.
 */
#include "core/device/query_encoding.h"

#include <gtest/gtest.h>

namespace zappit {
namespace {

TEST(EncodeQueryValue, ByteRules) {
    const struct {
        QByteArray in;
        QByteArray out;
    } cases[] = {
        {"", ""},
        {"AZaz09-._", "AZaz09-._"},
        {"!$'()*@", "!$'()*@"},
        {"a b", "a+b"},
        {"TVSideView:00-1a-2b-3c-4d-5e", "TVSideView%3A00-1a-2b-3c-4d-5e"},
        {"\"#%&+,/:;<=>?[\\]^`{|}~", "%22%23%25%26%2B%2C%2F%3A%3B%3C%3D%3E%3F%5B%5C%5D%5E%60%7B%7C%7D%7E"},
        {QByteArray("\x01\x1f\x7f\xc3\xff", 5), "%01%1F%7F%C3%FF"},
        {QByteArray("ab\0cd", 5), "ab"},
    };
    // A NUL byte ends the value, so 'ab', NUL, 'cd' gives 'ab'. On failure each case prints its
    // input in hex.
    for (const auto& c : cases)
        EXPECT_EQ(encodeQueryValue(c.in), c.out) << c.in.toHex().constData();
}

TEST(EncodeQueryValue, TextIsEncodedAsUtf8) {
    EXPECT_EQ(encodeQueryValue(QStringLiteral("café au lait")), QStringLiteral("caf%C3%A9+au+lait"));
    // 255 percent signs become 765 characters, three for each.
    const QByteArray all(255, '%');
    EXPECT_EQ(encodeQueryValue(all).size(), 3 * all.size());
}

} // namespace
} // namespace zappit
