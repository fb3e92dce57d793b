// libFuzzer target for the save file's loader (record::decode): no input may crash it or
// trip a sanitizer, and whatever it accepts must keep the round-trip law of
// fuzz/record_property.h. Each input is tried as it is and resealed (its END line made right),
// so that mutations get past the checksum into the line parser.
//
// Built and run by tools/reliability/fuzz.sh; seeds in fuzz/corpus/ are real save files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/record_property.h"

namespace {

void check(std::string_view bytes, const char* form) {
  const zoo::fuzzing::Verdict v = zoo::fuzzing::checkRoundTrip(bytes);
  if (v.broken.empty()) return;
  std::fprintf(stderr, "record_fuzz: %s input: %s\n", form, v.broken.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check(bytes, "raw");
  check(zoo::fuzzing::resealed(bytes), "resealed");
  return 0;
}
