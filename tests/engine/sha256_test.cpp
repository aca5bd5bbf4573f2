// SHA-256 against the published test vectors, whole and fed in uneven pieces.
#include "engine/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Vector {
  std::string text;
  const char* digest;
};

TEST(Sha256Test, MatchesThePublishedVectorsWholeAndInPieces) {
  const Vector vectors[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1'000'000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Vector& v : vectors) {
    SCOPED_TRACE(v.text.substr(0, 20));
    engine::Sha256 whole;
    whole.Update(v.text);
    EXPECT_EQ(whole.HexDigest(), v.digest);
    // Pieces of 1, 2, ... 70 bytes cross every block boundary at another place.
    engine::Sha256 pieces;
    std::size_t at = 0;
    for (std::size_t n = 1; at < v.text.size(); n = n % 70 + 1) {
      pieces.Update(std::string_view(v.text).substr(at, n));
      at += n;
    }
    EXPECT_EQ(pieces.HexDigest(), v.digest);
  }
}

}  // namespace
