// What the C++ library of Debian's emscripten (libc++ 13) lacks of C++20 and the game uses:
// std::to_chars and std::from_chars for double, and std::bit_cast. The web build includes
// this header ahead of every C++ file (-include); with a library that has them it adds nothing.
//
// to_chars gives the shortest text that reads back to the same double, in the form the
// standard asks for (plain: fixed or scientific, whichever is shorter, fixed on a tie; fixed:
// fixed, whole numbers of 2^53 and more written out exactly, as printf's %.0f does).
// from_chars reads as strtod does in the "C" locale, without what from_chars refuses
// (leading blanks, a '+', hexadecimal).
#pragma once

#include <bit>
#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 20000
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#endif

namespace zoo::libcxx_compat {

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
// Shortest significant digits (no sign, no point) and the decimal exponent of the first digit
// of a finite, positive value: value == 0.d1d2...dn * 10^(exp10 + 1).
inline int shortestDigits(double v, char (&digits)[24], int& exp10) {
  char buf[48];
  for (int precision = 0; precision <= 16; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  int n = 0;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits[n++] = *p;
  exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
  while (n > 1 && digits[n - 1] == '0') --n;
  digits[n] = '\0';
  return n;
}

inline std::string fixedText(double v, const char* digits, int n, int exp10) {
  if (v >= 9007199254740992.0) {  // 2^53: a whole number, written out exactly
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  std::string out;
  if (exp10 < 0) {
    out = "0.";
    out.append(static_cast<size_t>(-exp10 - 1), '0');
    out.append(digits, static_cast<size_t>(n));
  } else if (exp10 >= n - 1) {
    out.assign(digits, static_cast<size_t>(n));
    out.append(static_cast<size_t>(exp10 - (n - 1)), '0');
  } else {
    out.assign(digits, static_cast<size_t>(exp10 + 1));
    out += '.';
    out.append(digits + exp10 + 1, static_cast<size_t>(n - exp10 - 1));
  }
  return out;
}

inline std::string scientificText(const char* digits, int n, int exp10) {
  std::string out(1, digits[0]);
  if (n > 1) {
    out += '.';
    out.append(digits + 1, static_cast<size_t>(n - 1));
  }
  char e[16];
  std::snprintf(e, sizeof e, "e%c%02d", exp10 < 0 ? '-' : '+', exp10 < 0 ? -exp10 : exp10);
  return out + e;
}

// 0: plain, 1: fixed, 2: scientific, 3: general (fixed for exponents -4 to 16, as %.17g chooses).
inline std::to_chars_result toChars(char* first, char* last, double value, int form) {
  std::string text;
  if (std::isnan(value)) {
    text = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-inf" : "inf";
  } else if (value == 0) {
    text = std::signbit(value) ? "-0" : "0";
    if (form == 2) text += "e+00";
  } else {
    const double magnitude = std::fabs(value);
    char digits[24];
    int exp10 = 0;
    const int n = shortestDigits(magnitude, digits, exp10);
    std::string fixed = form == 2 ? std::string() : fixedText(magnitude, digits, n, exp10);
    std::string scientific = form == 1 ? std::string() : scientificText(digits, n, exp10);
    switch (form) {
      case 1: text = fixed; break;
      case 2: text = scientific; break;
      case 3: text = (exp10 < -4 || exp10 >= 17) ? scientific : fixed; break;
      default: text = scientific.size() < fixed.size() ? scientific : fixed; break;
    }
    if (value < 0) text.insert(text.begin(), '-');
  }
  if (text.size() > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc{}};
}
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 20000
inline std::from_chars_result fromChars(const char* first, const char* last, double& value, std::chars_format fmt) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last) return {first, std::errc::invalid_argument};
  const char c = *p;
  const bool word = c == 'i' || c == 'I' || c == 'n' || c == 'N';
  if (!((c >= '0' && c <= '9') || c == '.' || word)) return {first, std::errc::invalid_argument};
  std::string copy(first, last);
  const size_t signLength = static_cast<size_t>(p - first);
  // strtod reads hexadecimal; from_chars stops after the "0".
  if (c == '0' && p + 1 != last && (p[1] == 'x' || p[1] == 'X')) copy.resize(signLength + 1);
  if (!word) {
    // Only digits, one point and an exponent take part; cut the rest so strtod sees no more.
    size_t end = signLength;
    bool point = false;
    while (end < copy.size() && ((copy[end] >= '0' && copy[end] <= '9') || (copy[end] == '.' && !point))) {
      point = point || copy[end] == '.';
      ++end;
    }
    const bool hasExponent = end < copy.size() && (copy[end] == 'e' || copy[end] == 'E');
    if (fmt == std::chars_format::fixed || !hasExponent) {
      if (fmt == std::chars_format::scientific) return {first, std::errc::invalid_argument};
      copy.resize(end);
    }
  }
  errno = 0;
  char* end = nullptr;
  const double d = std::strtod(copy.c_str(), &end);
  if (end == copy.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - copy.c_str());
  if (errno == ERANGE && (std::isinf(d) || d == 0)) return {stop, std::errc::result_out_of_range};
  value = d;
  return {stop, std::errc{}};
}
#endif

}  // namespace zoo::libcxx_compat

namespace std {

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
inline to_chars_result to_chars(char* first, char* last, double value) {
  return zoo::libcxx_compat::toChars(first, last, value, 0);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
  const int form = fmt == chars_format::fixed ? 1 : fmt == chars_format::scientific ? 2 : 3;
  return zoo::libcxx_compat::toChars(first, last, value, form);
}
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 20000
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
  return zoo::libcxx_compat::fromChars(first, last, value, fmt);
}
#endif

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
  return __builtin_bit_cast(To, from);
}
#endif

}  // namespace std
