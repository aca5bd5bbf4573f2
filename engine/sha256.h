// SHA-256 (FIPS 180-4), for telling one set of files from another by their bytes: a check
// remembered for a pack holds only for the very bytes it was made on. Written here rather than
// taken from a library because the browser build compiles the same code, and a shared crypto
// library would add a library to every start of the program for this one use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
 public:
  Sha256();
  void Update(std::string_view bytes);
  // The digest of everything given, as 64 lowercase hexadecimal digits; ends the hashing.
  std::string HexDigest();

 private:
  void Block(const unsigned char* block);
  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> pending_{};
  std::size_t pendingBytes_ = 0;
  std::uint64_t totalBytes_ = 0;
};

}  // namespace engine
