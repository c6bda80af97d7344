#pragma once
// How a command writes its result table. Each answer has a static schema (field names and
// kinds); a record writer made from it writes the table's head, takes the values record by
// record, counts the records and, when done, writes the count and the "Records" statistic.
// In debug and test builds it also checks that every record has the schema's arity and
// kinds, so that a wrong count can never corrupt the stream silently. Behind it, one sink
// per wire format: the reply stream of TCP and the text form of HTTP. Used by the thread
// that runs the command.
//
//   constexpr TReplySchema kList({{"Name", fkString}, {"Size", fkInt64}});
//   auto records = iCommand.Records(kList);
//   for (const auto& f : files) records.Add(f.Name, f.Size);
//   records.Finish();  // or leave it to the end of the scope
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "zelq/core/CommandStrings.h"
#include "zelq/core/TextHelpers.h"

#if !defined(NDEBUG) && !defined(ZELQ_UNCHECKED_REPLIES)
#define ZELQ_CHECKED_REPLIES 1
#endif

namespace zelq::core {

const char* FieldKindToTypeName(TFieldKind iKind);  // "" for fkNone
TFieldKind TypeNameToFieldKind(std::string_view iName);  // fkNone when unknown

// A schema is a constant of its command; the writers made from it keep pointing at it.
struct TFieldSchema {
  std::string_view Name;
  TFieldKind Kind;
};

template <std::size_t N>
struct TReplySchema {
  constexpr TReplySchema(const TFieldSchema (&iFields)[N]) {  // NOLINT: written as a braced list
    for (std::size_t i = 0; i < N; ++i) Fields[i] = iFields[i];
  }
  std::array<TFieldSchema, N> Fields{};
};
template <std::size_t N>
TReplySchema(const TFieldSchema (&)[N]) -> TReplySchema<N>;

// Answers that share a run of fields (the captions of an identifier) are written as the
// sum of their parts, still constants.
template <std::size_t A, std::size_t B>
constexpr TReplySchema<A + B> operator+(const TReplySchema<A>& iLeft, const TReplySchema<B>& iRight) {
  TFieldSchema fields[A + B]{};
  for (std::size_t i = 0; i < A; ++i) fields[i] = iLeft.Fields[i];
  for (std::size_t i = 0; i < B; ++i) fields[A + i] = iRight.Fields[i];
  return TReplySchema<A + B>(fields);
}

// One wire format of a result table: the head, then the values in record order, then the
// count. A table cut short by an unexpected error is discarded so readers never lose step.
class IReplySink {
public:
  virtual ~IReplySink() = default;
  virtual void WriteFields(std::int32_t iCount) = 0;
  virtual void WriteField(std::string_view iName, TFieldKind iKind) = 0;
  virtual void InitRecords() = 0;
  virtual void WriteRecords(std::int32_t iCount) = 0;
  virtual void WriteBoolean(bool iValue) = 0;
  virtual void WriteDouble(double iValue) = 0;
  virtual void WriteInt64(std::int64_t iValue) = 0;
  virtual void WriteInteger(std::int32_t iValue) = 0;
  virtual void WriteString(std::string_view iValue) = 0;
  virtual void DiscardTable() = 0;
  // Whether a table was begun and never ended: its count or its last record is missing.
  virtual bool TableOpen() const = 0;
};

// Whether the end of a table also writes the "Records" statistic: every answer does except
// the few whose readers expect the count alone.
enum TRecordsStatistic { rsStatistic, rsNoStatistic };

class TRecordWriter;

// A value that stands for a run of fields (the ten captions of an identifier) says how many
// fields it fills and puts their values itself, so that a record is still one Add.
template <typename T>
concept CFieldRun = requires(const T& iRun, TRecordWriter& ioRecords) {
  { T::Width } -> std::convertible_to<std::size_t>;
  iRun.PutInto(ioRecords);
};

class TRecordWriter {
public:
  template <std::size_t N>
  TRecordWriter(IReplySink& iSink, TCommandStrings& iStatistic, const TReplySchema<N>& iSchema,
                TRecordsStatistic iWithStatistic = rsStatistic)
      : TRecordWriter(iSink, iStatistic, std::span<const TFieldSchema>(iSchema.Fields), iWithStatistic) {
    static_assert(N > 0, "a table has at least one field");
  }
  // A schema known only at run time (a table's dimensions and fields, a script's outputs);
  // the caller keeps it, names included, alive as long as the writer.
  TRecordWriter(IReplySink& iSink, TCommandStrings& iStatistic, std::span<const TFieldSchema> iSchema,
                TRecordsStatistic iWithStatistic = rsStatistic)
      : FSink(iSink),
        FStatistic(iStatistic),
        FFields(iSchema.data()),
        FCount(iSchema.size()),
        FWithStatistic(iWithStatistic == rsStatistic) {
    FSink.WriteFields(static_cast<std::int32_t>(FCount));
    for (const auto& f : iSchema) FSink.WriteField(f.Name, f.Kind);
    FSink.InitRecords();
  }
  TRecordWriter(const TRecordWriter&) = delete;
  TRecordWriter& operator=(const TRecordWriter&) = delete;
  // Ends the table unless an exception is leaving the scope: then the table is cut short
  // and the unexpected-error answer discards it.
  // A half record at the end of the scope is a fault that a destructor cannot throw: the
  // checked builds stop there and then.
  ~TRecordWriter() {
    if (FFinished || std::uncaught_exceptions() != FExceptions) return;
#ifdef ZELQ_CHECKED_REPLIES
    if (FIndex != 0) {
      std::fputs("Reply does not match its schema: the last record is not complete.\n", stderr);
      std::abort();
    }
#endif
    Finish();
  }

  // One whole record, its values in field order.
  template <typename... TValues>
  void Add(const TValues&... iValues) {
#ifdef ZELQ_CHECKED_REPLIES
    constexpr std::size_t width = (WidthOf<TValues>() + ... + 0);
    if (width != FCount || FIndex != 0) Fail("a record has " + std::to_string(width) + " values");
#endif
    (Put(iValues), ...);
  }

  // Value by value, for records written in a loop.
  void Put(bool iValue) {
    Check(fkBoolean);
    FSink.WriteBoolean(iValue);
    Next();
  }
  void Put(double iValue) {
    Check(fkDouble);
    FSink.WriteDouble(iValue);
    Next();
  }
  void Put(std::int64_t iValue) {
    Check(fkInt64);
    FSink.WriteInt64(iValue);
    Next();
  }
  void Put(std::int32_t iValue) {
    Check(fkInteger);
    FSink.WriteInteger(iValue);
    Next();
  }
  void Put(std::string_view iValue) {
    Check(fkString);
    FSink.WriteString(iValue);
    Next();
  }
  void Put(const std::string& iValue) { Put(std::string_view(iValue)); }
  void Put(const char* iValue) { Put(std::string_view(iValue)); }
  template <CFieldRun TRun>
  void Put(const TRun& iRun) {
    iRun.PutInto(*this);
  }

  std::int32_t Records() const { return FRecords; }

  // Writes the count and the "Records" statistic; a record left half written is a fault.
  void Finish() {
    if (FFinished) return;
    FFinished = true;
#ifdef ZELQ_CHECKED_REPLIES
    if (FIndex != 0) Fail("the last record has " + std::to_string(FIndex) + " values");
#endif
    FSink.WriteRecords(FRecords);
    if (FWithStatistic) FStatistic.Value("Records", FRecords);
  }

private:
  template <typename T>
  static constexpr std::size_t WidthOf() {
    if constexpr (CFieldRun<T>)
      return T::Width;
    else
      return 1;
  }
  void Check([[maybe_unused]] TFieldKind iKind) const {
#ifdef ZELQ_CHECKED_REPLIES
    if (FFinished) Fail("a value after the end of the table");
    if (FCount == 0) Fail("a value in a table without fields");
    if (FFields[FIndex].Kind != iKind)
      Fail("field \"" + std::string(FFields[FIndex].Name) + "\" is no " + FieldKindToTypeName(iKind));
#endif
  }
  void Next() {
    if (++FIndex == FCount) {
      FIndex = 0;
      ++FRecords;
    }
  }
  // The table is given up: the unexpected-error answer discards it.
  [[noreturn]] void Fail(const std::string& iWhy) const {
    FFinished = true;
    throw std::logic_error("Reply does not match its schema: " + iWhy + ".");
  }
  IReplySink& FSink;
  TCommandStrings& FStatistic;
  const TFieldSchema* FFields;
  std::size_t FCount;
  bool FWithStatistic;
  std::size_t FIndex = 0;
  std::int32_t FRecords = 0;
  mutable bool FFinished = false;
  int FExceptions = std::uncaught_exceptions();
};

}  // namespace zelq::core
