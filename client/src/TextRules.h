#pragma once
// Text rules of the client that must not depend on the machine's locale.
#include <string>
#include <string_view>

namespace zelq::client::detail {

inline bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

inline std::string_view TrimView(std::string_view iText) {
  while (!iText.empty() && IsBlankOrControl(iText.front())) iText.remove_prefix(1);
  while (!iText.empty() && IsBlankOrControl(iText.back())) iText.remove_suffix(1);
  return iText;
}

inline char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string UpperAscii(std::string_view iText) {
  std::string s(iText);
  for (char& c : s) c = UpperAscii(c);
  return s;
}

inline bool SameTextAscii(std::string_view iA, std::string_view iB) {
  if (iA.size() != iB.size()) return false;
  for (std::size_t i = 0; i < iA.size(); ++i)
    if (UpperAscii(iA[i]) != UpperAscii(iB[i])) return false;
  return true;
}

}  // namespace zelq::client::detail
