#pragma once
// The line list of which every command has three: input, output and statistic.
// Output line 1 is "OK" or "Error: " and a sentence; OK and Error insert at the top, so an
// operation writes its detail lines first and its status last. Used by one thread at a time.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelq::core {

class TCommandStrings {
public:
  void OK();
  void Error(std::string_view iText);
  void Value(std::string_view iName, bool iValue);
  void Value(std::string_view iName, std::int32_t iValue);
  void Value(std::string_view iName, std::int64_t iValue);
  void Value(std::string_view iName, std::string_view iValue);
  void Value(std::string_view iName, const char* iValue) { Value(iName, std::string_view(iValue)); }
  void AddTab(std::string_view iText);
  void DeleteName(std::string_view iName);
  void DeleteUID() { DeleteName("UID"); }

  // The string-list side that operations and listeners use.
  void Add(std::string iLine) { FLines.push_back(std::move(iLine)); }
  void Insert(std::size_t iIndex, std::string iLine) { FLines.insert(FLines.begin() + iIndex, std::move(iLine)); }
  void Delete(std::size_t iIndex) { FLines.erase(FLines.begin() + iIndex); }
  void Clear() { FLines.clear(); }
  std::size_t Count() const { return FLines.size(); }
  bool Empty() const { return FLines.empty(); }
  std::string& operator[](std::size_t i) { return FLines[i]; }
  const std::string& operator[](std::size_t i) const { return FLines[i]; }
  std::vector<std::string>& Lines() { return FLines; }
  const std::vector<std::string>& Lines() const { return FLines; }
  void Assign(std::vector<std::string> iLines) { FLines = std::move(iLines); }

  // Index of the first line whose name equals iName without regard to case, or -1.
  int IndexOfName(std::string_view iName, std::size_t iFrom = 0) const;
  // The value of the first line with that name (empty when there is none).
  std::string Values(std::string_view iName) const;
  bool HasName(std::string_view iName) const { return IndexOfName(iName) >= 0; }
  // Sorts without regard to case, stable for equal texts.
  void Sort();

private:
  std::vector<std::string> FLines;
};

}  // namespace zelq::core
