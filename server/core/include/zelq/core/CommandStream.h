#pragma once
// The binary body of a reply: tagged parts of little-endian values. A command writes its
// result table while it runs; the listener appends Output, Statistic and End. Readers of the
// same format serve commands that scripts run in-process. Used by one thread at a time.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/core/MemoryPool.h"
#include "zelq/core/ReplyWriter.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::core {

class TCommandStream final : public IReplySink {
public:
  void WriteFields(std::int32_t iCount) override;
  void WriteField(std::string_view iName, TFieldKind iKind) override;
  void InitRecords() override;
  void WriteRecords(std::int32_t iCount) override;
  void WriteBoolean(bool iValue) override;
  void WriteDouble(double iValue) override;
  void WriteInt64(std::int64_t iValue) override;
  void WriteInteger(std::int32_t iValue) override;
  void WriteString(std::string_view iValue) override;
  void AddPart(std::string_view iTag, const std::vector<std::string>& iLines);
  void AddEnd();

  // Where the current result table began, so that a table cut short by an unexpected
  // error can be removed whole and readers never lose step.
  bool TableStarted() const { return FTableStart >= 0; }
  void DiscardTable() override;
  bool TableOpen() const override { return FPosition >= 0; }

  // Readers advance the read position; each returns false when the stream ends too soon.
  bool ReadBoolean(bool& oValue);
  bool ReadDouble(double& oValue);
  bool ReadInt64(std::int64_t& oValue);
  bool ReadInteger(std::int32_t& oValue);
  bool ReadString(std::string& oValue);
  void SeekRead(std::size_t iPosition) { FReadPosition = iPosition; }
  std::size_t ReadPosition() const { return FReadPosition; }

  const std::vector<std::uint8_t>& Bytes() const { return FBytes; }
  std::size_t Size() const { return FBytes.size(); }
  void Clear();
  void AssignBytes(std::vector<std::uint8_t> iBytes) { Clear(); FBytes = std::move(iBytes); }
  // The server's pool that the reply's growth draws from (none: it grows freely). A result
  // table that finds no room throws TServerMemoryError; the parts after it always fit.
  void SetPool(TMemoryPool* iPool) { FRoom.SetPool(iPool); }

private:
  void Append(const void* iData, std::size_t iSize);
  bool Take(void* oData, std::size_t iSize);

  TReplyRoom FRoom;
  std::vector<std::uint8_t> FBytes;
  std::int64_t FPosition = -1;    // record-count placeholder of the open "Records" part
  std::int64_t FTableStart = -1;  // first byte of the current "Fields" part
  std::size_t FReadPosition = 0;
};

// The result table in the text form of HTTP, written straight into the text of the reply's
// "Data" member: no string a value, no line list. Only the last table of a reply is kept,
// as the text form has room for one. Every value is a JSON string of valid UTF-8.
class TJSONRecords final : public IReplySink {
public:
  void WriteFields(std::int32_t iCount) override;
  void WriteField(std::string_view iName, TFieldKind iKind) override;
  void InitRecords() override {}
  void WriteRecords(std::int32_t) override {}
  void WriteBoolean(bool iValue) override;
  void WriteDouble(double iValue) override;
  void WriteInt64(std::int64_t iValue) override;
  void WriteInteger(std::int32_t iValue) override;
  void WriteString(std::string_view iValue) override;
  // Drops the values of a record left unfinished; the finished ones stay.
  void DiscardTable() override;
  bool TableOpen() const override { return FIndex > 0; }

  const std::vector<std::string>& Fields() const { return FFields; }
  const std::vector<std::string>& Kinds() const { return FKinds; }
  // The records as the members of "Data", each line ending in CR LF, the last record's
  // closing line with its comma: "  {", "  \"Record\":[", "    \"value\",", ..., "    ]", "  },".
  const std::string& Text() const { return FText; }
  // Hands the text over (the reply is being sent); the table is left empty.
  std::string TakeText();
  // As TCommandStream::SetPool.
  void SetPool(TMemoryPool* iPool) { FRoom.SetPool(iPool); }

private:
  void BeginValue();
  void EndValue();
  void Reserve(std::size_t iMore);

  TReplyRoom FRoom;
  std::int32_t FCount = 0;
  std::int32_t FIndex = -1;  // the next value's field, -1 before the head
  std::size_t FRecordStart = 0;
  std::vector<std::string> FFields;
  std::vector<std::string> FKinds;
  std::string FText;
};

// Appends iText as a JSON string (quoted, escaped, broken UTF-8 replaced).
void AppendJSONString(std::string& ioText, std::string_view iText);

// The parts of a whole reply, read back. Used by in-process callers and tests.
struct TReplyParts {
  std::vector<std::string> Output;
  std::vector<std::string> Statistic;
  std::vector<std::pair<std::string, TFieldKind>> Fields;
  struct TValue {
    TFieldKind Kind = fkNone;
    bool Boolean = false;
    double Double = 0;
    std::int64_t Int = 0;
    std::string String;
    std::string Text() const;
  };
  std::vector<std::vector<TValue>> Records;
};
// Returns false (with oError) for a malformed stream; never reads past its end.
bool ReadReply(const std::vector<std::uint8_t>& iBytes, TReplyParts& oParts, std::string& oError);

}  // namespace zelq::core
