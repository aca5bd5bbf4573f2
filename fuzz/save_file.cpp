// Fuzzes the save file's decoder with arbitrary file text. It must never crash; a refusal must
// leave the record untouched; whatever it accepts must survive the round trip through
// EncodeSave; and any record (read from the input's first bytes) must encode to a file that
// decodes back to it. Half of the mutations work on the JSON inside a Base64 input, so that the
// fuzzer reaches past the Base64 layer into the JSON one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/codec.h"
#include "game/state/save_n_load.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "save file fuzzer: %s\n", what);
  std::abort();
}

game::SaveRecord Untouched() {
  game::SaveRecord record;
  std::int32_t value = -7001;
  for (std::size_t i = 0; i < game::kSaveFieldCount; ++i) record.At(i) = value--;
  return record;
}

void CheckDecode(std::string_view text) {
  static const game::SaveRecord untouched = Untouched();
  game::SaveRecord record = untouched;
  if (!game::DecodeSave(text, record).empty()) {
    if (!(record == untouched)) Fail("a refused file changed the record");
    return;
  }
  const std::string encoded = game::EncodeSave(record);
  game::SaveRecord again;
  if (!game::DecodeSave(encoded, again).empty()) Fail("the encoding of a decoded file is refused");
  if (!(again == record)) Fail("a decoded file does not survive encoding");
  if (game::EncodeSave(again) != encoded) Fail("encoding the same record twice differs");
  if (encoded.find_first_of(" \t\r\n") != std::string::npos) Fail("a save writes white space");
  // White space is no part of the text: without it the file is the same save.
  std::string compact;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
  game::SaveRecord bare = untouched;
  if (!game::DecodeSave(compact, bare).empty() || !(bare == record))
    Fail("a file reads differently without its white space");
}

void CheckEncode(const std::uint8_t* data, std::size_t size) {
  game::SaveRecord record;
  std::size_t at = 0;
  for (std::size_t i = 0; i < game::kSaveFieldCount; ++i) {
    if (at + sizeof(std::int32_t) > size) break;
    std::memcpy(&(record.At(i)), data + at, sizeof(std::int32_t));
    at += sizeof(std::int32_t);
  }
  game::SaveRecord back;
  if (!game::DecodeSave(game::EncodeSave(record), back).empty())
    Fail("an encoded record is refused");
  if (!(back == record)) Fail("an encoded record decodes to another");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckDecode(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckEncode(data, size);
  return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
  if (seed % 2 == 0) {
    if (auto json = engine::Base64Decode(std::string_view(reinterpret_cast<char*>(data), size))) {
      const std::size_t used = json->size(), room = maxSize / 4 * 3;
      if (used <= room) {
        json->resize(room);
        json->resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(json->data()), used, room));
        const std::string text = engine::Base64Encode(*json);
        if (text.size() <= maxSize) {
          std::memcpy(data, text.data(), text.size());
          return text.size();
        }
      }
    }
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}
