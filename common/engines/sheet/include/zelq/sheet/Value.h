#pragma once
// A cell's value: empty, a number, a text, a logical or an error. Errors are values like any
// other, so a formula passes them on instead of failing.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace zelq::sheet {

enum class TError : std::uint8_t { Null, Div0, Value, Ref, Name, Num, NA };

// The error's literal as formulas and cells show it ("#DIV/0!").
std::string_view ErrorText(TError iError);
// The error whose literal is iText (case-insensitive); false when there is none.
bool ParseError(std::string_view iText, TError& oError);

class TValue {
public:
  TValue() = default;
  TValue(double iNumber) : FData(iNumber) {}
  TValue(int iNumber) : FData(static_cast<double>(iNumber)) {}
  TValue(bool iLogical) : FData(iLogical) {}
  TValue(TError iError) : FData(iError) {}
  TValue(std::string iText) : FData(std::move(iText)) {}
  TValue(const char* iText) : FData(std::string(iText)) {}

  bool IsEmpty() const { return FData.index() == 0; }
  bool IsNumber() const { return FData.index() == 1; }
  bool IsText() const { return FData.index() == 2; }
  bool IsLogical() const { return FData.index() == 3; }
  bool IsError() const { return FData.index() == 4; }

  double Number() const { return std::get<1>(FData); }
  const std::string& Text() const { return std::get<2>(FData); }
  bool Logical() const { return std::get<3>(FData); }
  TError Error() const { return std::get<4>(FData); }

  // The text a formula's "&" or a text function makes of the value: numbers in up to 15
  // significant digits with "." decimals, TRUE/FALSE, error literals, "" for empty.
  std::string ToText() const;

  bool operator==(const TValue& iOther) const { return FData == iOther.FData; }
  bool operator!=(const TValue& iOther) const { return !(*this == iOther); }

private:
  std::variant<std::monostate, double, std::string, bool, TError> FData;
};

// The shortest text that reads back as the same double ("0.1", "1E+300" as "1e+300").
std::string RoundTripText(double iNumber);
// Numbers as formulas and the "&" operator write them: 15 significant digits at most.
std::string NumberText(double iNumber);
// Reads a whole text as a number with "." decimals (leading and trailing blanks allowed,
// a trailing "%" divides by 100); false when the text is not one.
bool ParseNumber(std::string_view iText, double& oNumber);

}  // namespace zelq::sheet
