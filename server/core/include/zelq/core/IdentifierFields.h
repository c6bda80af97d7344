#pragma once
// The runs of fields that answers about identifiers share: the ten captions and the ten
// caption texts, as schemas to add into an answer's schema and as values that fill them.
//
//   static constexpr auto kSchema = TReplySchema({{"Item", fkString}}) + kCaptionFields;
//   records.Add(item.Name(), TCaptionValues{item});
#include <cstddef>

#include "zelq/core/Identifier.h"
#include "zelq/core/ReplyWriter.h"

namespace zelq::core {

inline constexpr TReplySchema kCaptionFields({{"Caption1", fkString},
                                              {"Caption2", fkString},
                                              {"Caption3", fkString},
                                              {"Caption4", fkString},
                                              {"Caption5", fkString},
                                              {"Caption6", fkString},
                                              {"Caption7", fkString},
                                              {"Caption8", fkString},
                                              {"Caption9", fkString},
                                              {"Caption10", fkString}});
inline constexpr TReplySchema kCaptionTextFields({{"CaptionText1", fkString},
                                                  {"CaptionText2", fkString},
                                                  {"CaptionText3", fkString},
                                                  {"CaptionText4", fkString},
                                                  {"CaptionText5", fkString},
                                                  {"CaptionText6", fkString},
                                                  {"CaptionText7", fkString},
                                                  {"CaptionText8", fkString},
                                                  {"CaptionText9", fkString},
                                                  {"CaptionText10", fkString}});
static_assert(kCaptionFields.Fields.size() == CaptionCount && kCaptionTextFields.Fields.size() == CaptionCount);

// An identifier's captions, Caption1 to Caption10, as one value of a record.
struct TCaptionValues {
  static constexpr std::size_t Width = CaptionCount;
  const TIdentifier& Identifier;
  void PutInto(TRecordWriter& ioRecords) const {
    for (int i = 0; i < CaptionCount; ++i) ioRecords.Put(Identifier.Caption(i));
  }
};

// An identifier's caption texts, CaptionText1 to CaptionText10, as one value of a record.
struct TCaptionTextValues {
  static constexpr std::size_t Width = CaptionCount;
  const TIdentifier& Identifier;
  void PutInto(TRecordWriter& ioRecords) const {
    for (int i = 0; i < CaptionCount; ++i) ioRecords.Put(Identifier.CaptionText(i));
  }
};

}  // namespace zelq::core
