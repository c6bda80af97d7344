/*
 * Turns field conditions given as text into a list of typed filters and tests records against that
 * list. AddField resolves the first part of a condition to a dimension, a double field or a string
 * field, reads the compare word and converts the value; CheckFields later joins the stored
 * conditions with AND. Text values are upper-cased once when stored and the record's text at each
 * test, so text compares ignore case. Conditions have to be added before records are tested, since
 * an empty list lets a record pass.
 */
#include "zelq/tables/FieldsFilter.h"

#include <algorithm>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ValueText.h"
#include "zelq/dimensions/Dimension.h"

namespace zelq::tables {

// The trimmed, upper-cased word must equal a table entry as a whole: " ge " gives cpGreaterEqual,
// while "GREAT" is not found. On false oCompare keeps its old value.
bool TextToCompare(std::string_view iText, TCompare& oCompare) {
  static const struct {
    const char* Word;
    TCompare Compare;
  } kWords[] = {{"CONTAINS", cpContains},
                {"CO", cpContains},
                {"ENDS", cpEnds},
                {"EN", cpEnds},
                {"EQUAL", cpEqual},
                {"EQ", cpEqual},
                {"GREATER", cpGreater},
                {"GR", cpGreater},
                {"GREATEREQUAL", cpGreaterEqual},
                {"GE", cpGreaterEqual},
                {"LESS", cpLess},
                {"LS", cpLess},
                {"LESSEQUAL", cpLessEqual},
                {"LE", cpLessEqual},
                {"NOTCONTAINS", cpNotContains},
                {"NC", cpNotContains},
                {"STARTS", cpStarts},
                {"ST", cpStarts},
                {"UNEQUAL", cpUnequal},
                {"NOTEQUAL", cpUnequal},
                {"UE", cpUnequal},
                {"NE", cpUnequal}};
  const std::string word = core::UpperTrim(iText);
  for (const auto& w : kWords)
    if (word == w.Word) {
      oCompare = w.Compare;
      return true;
    }
  return false;
}

// iUpperValue must already be upper-cased, because just iText is converted here. The ordering
// compares go character by character, so "10" is less than "9".
bool CompareText(std::string_view iText, TCompare iCompare, const std::string& iUpperValue) {
  const std::string text = core::UpperCase(iText);
  const std::string_view v = iUpperValue;
  switch (iCompare) {
    // An empty value is found in every text, so cpContains, cpStarts and cpEnds then hold and
    // cpNotContains fails.
    case cpContains: return text.find(v) != std::string::npos;
    case cpNotContains: return text.find(v) == std::string::npos;
    case cpStarts: return text.compare(0, v.size(), v) == 0 && text.size() >= v.size();
    // The size test has to come first: for a value longer than the text the subtraction would wrap
    // around and compare would throw.
    case cpEnds: return text.size() >= v.size() && text.compare(text.size() - v.size(), v.size(), v) == 0;
    case cpEqual: return text == v;
    case cpUnequal: return text != v;
    case cpGreater: return text > v;
    case cpGreaterEqual: return text >= v;
    case cpLess: return text < v;
    case cpLessEqual: return text <= v;
  }
  return false;
}

// Compares exactly, without a tolerance: a computed 0.1 + 0.2 does not equal 0.3.
bool CompareDouble(double iValue, TCompare iCompare, double iWith) {
  switch (iCompare) {
    case cpEqual: return iValue == iWith;
    case cpUnequal: return iValue != iWith;
    case cpGreater: return iValue > iWith;
    case cpGreaterEqual: return iValue >= iWith;
    case cpLess: return iValue < iWith;
    case cpLessEqual: return iValue <= iWith;
    default: return true;  // text compares hold for every number
  }
}

// Stops at the first invalid condition; those accepted before it stay in FList.
bool TStorageFieldsFilter::AddField(std::string_view iText) {
  core::TParseArray paths;
  core::ParseDotCommaList(iText, paths);
  for (const auto& path : paths) {
    if (path.size() != 3) {
      FCommand.Output().Error(errors::kInvalidFilterField);
      return false;
    }
    TFieldFilter f;
    std::int32_t index = -1;
    // A dimension name wins over a double field of the same name, and a double field wins over a
    // string field.
    for (std::size_t d = 0; d < FDimensions.size() && index < 0; ++d)
      if (core::SameText(core::Trim(FDimensions[d]->Name()), core::Trim(path[0]))) index = static_cast<std::int32_t>(d);
    if (index >= 0) {
      f.Kind = ffDimension;
    } else if ((index = FStorage.FindDouble(path[0])) >= 0) {
      f.Kind = ffDouble;
    } else if ((index = FStorage.FindString(path[0])) >= 0) {
      f.Kind = ffString;
    } else {
      FCommand.Output().Error(errors::kInvalidField);
      FCommand.Output().Value("Field", path[0]);
      return false;
    }
    // What Index counts depends on Kind: positions in FDimensions, in the chunk's Doubles or in
    // its Strings.
    f.Index = index;
    if (!TextToCompare(path[1], f.Compare)) {
      FCommand.Output().Error(errors::kInvalidCompare);
      FCommand.Output().Value("Compare", path[1]);
      return false;
    }
    if (f.Kind == ffDouble) {
      if (!core::TryTextToFloat(path[2], f.DoubleValue)) {
        FCommand.Output().Error(errors::kInvalidValue);
        FCommand.Output().Value("Value", path[2]);
        return false;
      }
    } else {
      f.StringValue = core::UpperCase(path[2]);
    }
    if (std::find(FList.begin(), FList.end(), f) == FList.end()) FList.push_back(std::move(f));
  }
  return true;
}

bool TStorageFieldsFilter::HasDimensionConditions() const {
  return std::any_of(FList.begin(), FList.end(), [](const TFieldFilter& f) { return f.Kind == ffDimension; });
}

// iItemNames follows the order of FDimensions and needs a non-null pointer at each level that a
// dimension condition names.
bool TStorageFieldsFilter::CheckFields(const std::vector<const std::string*>& iItemNames, const TStorageChunk& iChunk,
                                       std::int32_t iOffset) const {
  for (const TFieldFilter& f : FList) {
    bool ok = true;
    switch (f.Kind) {
      case ffDimension:
        ok = CompareText(*iItemNames[static_cast<std::size_t>(f.Index)], f.Compare, f.StringValue);
        break;
      case ffDouble:
        ok = CompareDouble(iChunk.Doubles[static_cast<std::size_t>(f.Index)][static_cast<std::size_t>(iOffset)],
                           f.Compare, f.DoubleValue);
        break;
      case ffString:
        ok = CompareText(iChunk.Strings[static_cast<std::size_t>(f.Index)][static_cast<std::size_t>(iOffset)],
                         f.Compare, f.StringValue);
        break;
    }
    if (!ok) return false;
  }
  return true;
}

}  // namespace zelq::tables
