#pragma once
// TLink: one link that carries the double fields of a source table into double fields of a
// destination table. Every source dimension has a role: it corresponds to a destination
// dimension (Dest; calendar and clock dimensions of different kinds correspond too, their
// items converted), only records of one item take part (Fixed), or records are added up
// over it (Sum). A derivation link builds its destination out of the source records and
// counts in each derived record how many source records map onto it; a value link adds
// into destination records that exist.
//
// The link list (LinkList.h) owns the links and attaches them to their tables; how values
// travel is LinkPropagation.cpp. Used under the database's lock.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/core/Identifier.h"
#include "zelq/core/IdentifierFields.h"
#include "zelq/core/ReplyWriter.h"

namespace zelq::core {
class TCommand;
class TFileReader;
class TFileWriter;
}  // namespace zelq::core
namespace zelq::dimensions {
class TDimension;
class TItem;
}  // namespace zelq::dimensions
namespace zelq::tables {
class TTable;
class TTableList;
}  // namespace zelq::tables

namespace zelq::formulas {

// The role of one source dimension (the order is that of the files).
enum TLinkKind : std::uint8_t { lkDest, lkFixed, lkNone, lkSum };
std::string LinkKindToText(TLinkKind iKind);
// Exact and case-sensitive; any other text is lkNone.
TLinkKind TextToLinkKind(std::string_view iText);

struct TLinkDimension {
  TLinkKind Kind = lkNone;
  dimensions::TItem* Fixed = nullptr;  // lkFixed only
  std::int32_t Destination = -1;       // lkDest only: the destination dimension's index
};

// One double field pair: field indexes of the source and of the destination table.
struct TLinkField {
  std::int32_t Source = 0;
  std::int32_t Destination = 0;
};

class TLink : public core::TIdentifier {
public:
  tables::TTable* Source() const { return FSource; }
  tables::TTable* Destination() const { return FDestination; }
  const std::vector<TLinkDimension>& Dimensions() const { return FDimensions; }
  const std::vector<TLinkField>& Doubles() const { return FDoubles; }
  bool Derivation() const { return FDerivation; }
  void SetDerivation(bool iDerivation) { FDerivation = iDerivation; }
  // The tables' dimensions, in their store order.
  const std::vector<dimensions::TDimension*>& SourceDimensions() const { return FSourceDimensions; }
  const std::vector<dimensions::TDimension*>& DestinationDimensions() const { return FDestinationDimensions; }

  // Both tables and the default mapping: a source dimension the destination has is Dest; a
  // calendar (clock) dimension goes to the destination's first calendar (clock) dimension
  // (a numbered kind only to a main one); any other stays None.
  void Init(tables::TTable& iSource, tables::TTable& iDestination);
  // False when the dimension is not the source's or its entry is Fixed or Sum already.
  bool AddSum(const dimensions::TDimension& iDimension);
  bool AddFixed(dimensions::TItem& iItem);
  void AddDouble(std::int32_t iSource, std::int32_t iDestination) { FDoubles.push_back({iSource, iDestination}); }
  // A field of one side moved to a neighbouring place: the two indexes swap.
  void MoveDouble(bool iSource, std::int32_t iOld, std::int32_t iNew);
  // A field of one side went: its pairs go, the indexes above it drop by one.
  void DeleteDouble(bool iSource, std::int32_t iIndex);
  bool WritesDouble(std::int32_t iDestination) const;
  // Whether a fixed item lies in the dimension (in one of the items, ascending numbers).
  bool HasFixedIn(const dimensions::TDimension& iDimension) const;
  bool HasFixedIn(const dimensions::TDimension& iDimension, std::span<const std::int32_t> iItems) const;

  static constexpr auto kLinkFields = core::TReplySchema({{"Number", core::fkInteger}, {"Link", core::fkString}}) +
                                      core::kCaptionFields +
                                      core::TReplySchema({{"Source", core::fkString},
                                                          {"Destination", core::fkString},
                                                          {"Fields", core::fkInteger},
                                                          {"Derivation", core::fkBoolean}});
  void WriteLinkValues(core::TRecordWriter& ioRecords) const;
  // A link shows the tables at both its ends: whether the command's user may read both.
  bool MayRead(core::TCommand& iCommand) const;
  // One link record (Records=1) and "OK".
  void ShowLink(core::TCommand& iCommand) const;
  // A record per source dimension, then one per pair; Records= the pairs; "OK".
  void ShowLinkFields(core::TCommand& iCommand) const;

  // The sections of the link's file. Load resolves the tables in iTables; false with the
  // error in the output. An unknown fixed item sets oDropped (with its lines) and loading
  // goes on.
  void WriteFile(core::TFileWriter& iWriter) const;
  bool ReadSection(core::TCommand& iCommand, core::TFileReader& iReader, const std::string& iSection,
                   tables::TTableList& iTables, bool& oDropped);
  // After loading: the mapping fits both tables (sizes and indexes).
  bool Fits() const;

private:
  tables::TTable* FSource = nullptr;
  tables::TTable* FDestination = nullptr;
  std::vector<TLinkDimension> FDimensions;
  std::vector<TLinkField> FDoubles;
  bool FDerivation = false;
  std::vector<dimensions::TDimension*> FSourceDimensions;
  std::vector<dimensions::TDimension*> FDestinationDimensions;
};

}  // namespace zelq::formulas
