#include <gtest/gtest.h>

#include <string>

#include "base/sha256.h"

namespace {

std::string HexOf(std::string_view Text) {
    usmbios::TSha256 h;
    h.Update(Text);
    return usmbios::TSha256::Hex(h.Finish());
}

// The standard's test vectors, plus inputs around the padding boundary.
TEST(Sha256, StandardVectors) {
    EXPECT_EQ(HexOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(HexOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(HexOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(HexOf("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrs"
                    "mnopqrstnopqrstu"),
              "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1");
    EXPECT_EQ(HexOf(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, PiecewiseEqualsWhole) {
    const std::string text(130, 'x');
    for (size_t cut : {0, 1, 55, 56, 63, 64, 65, 129}) {
        usmbios::TSha256 h;
        h.Update(std::string_view(text).substr(0, cut));
        h.Update(std::string_view(text).substr(cut));
        EXPECT_EQ(usmbios::TSha256::Hex(h.Finish()), HexOf(text)) << cut;
    }
}

}  // namespace
