// The formula language from outside text: the first byte chooses A1 or R1C1 and the
// separator written, the rest is the formula. What reads must write back to a text that
// reads again to the same text (in both notations), and must evaluate, clone and follow
// inserted and deleted cells without a fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "zelq/sheet/Workbook.h"

namespace {

using namespace zelq::sheet;

// Does not return: the abort is what libFuzzer records as a crash, and callers go on as if their
// check had held.
void Fail(const char* iWhat, const std::string& iText, const std::string& iOther) {
  std::fprintf(stderr, "%s\n  %s\n  %s\n", iWhat, iText.c_str(), iOther.c_str());
  std::abort();
}

// Reads in the notation given but writes A1 with commas whatever it read, so the A1 and R1C1 round
// trips can be compared with one string. The host stays in the context, as R1C1 offsets count from
// it.
std::string Reread(const std::string& iText, TFormulaContext iContext) {
  TFormula again;
  if (!TFormula::Parse(iText, iContext, again)) Fail("written text does not read", iText, "");
  iContext.R1C1 = false;
  iContext.Separator = ',';
  return again.Text(iContext);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace std::literals;
  // The sv suffix keeps each literal's full length; as a plain C string, a seed starting with \x00
  // would be empty.
  zelq::fuzz::WriteSeedsWhenAsked([](auto iSeed) {
    for (std::string_view seed :
         {"\x00=SUM(A1:B3,'My Sheet'!$C$2;Data)*-2^2%"sv, "\x01=R[-1]C+SUM(R1C1:R[2]C[1];C3;R2)"sv,
          "\x02=IF(ISERROR(VLOOKUP(\"a*\",A:B,2,FALSE)),#N/A,TEXT(DATE(1900,2,29),\"yyyy-mm-dd\"))"sv,
          "\x00=\"a\"\"b\"&A1&TRUE<>FALSE"sv, "\x30=Sheet1!A1:A1+$2:$5+XVALUE(\"T\",\"F\",1)+C3"sv, ")=Sh+et3"sv,
          "0=Sheet1!A1:A$1+42:$5+3"sv,
          "\x00=CORREL(A:A,B1:B6)+COMBINA(1,1E15)+HYPGEOM.DIST(1,4,8,1E12,TRUE)+WORKDAY.INTL(1,9E5,\"1111110\",A:A)"sv,
          "\x00=MMULT(A1:A6,TRANSPOSE(A1:A6))&FORMULATEXT(C3)&BASE(1E15,36,9)+PERCENTILE.EXC(A:A,1/7)"sv})
      iSeed(seed);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  // Without a first byte there are no flags, and iSize - 1 below would wrap around.
  if (iSize == 0) return 0;
  // Bit 3 widens the sideways moves, and the high four bits size the moves: 0x30 gives 3, so 4
  // cells are inserted and 5 deleted.
  const std::uint8_t flags = iData[0];
  const std::string text(reinterpret_cast<const char*>(iData) + 1, iSize - 1);

  TWorkbook book;
  book.AddSheet("Sheet1");
  book.AddSheet("My Sheet");
  book.AutoCalc = false;
  for (int r = 0; r < 6; ++r) {
    book.SetValue(0, r, 0, TValue(static_cast<double>(r)));
    book.SetValue(0, r, 1, TValue("t" + std::to_string(r)));
  }
  book.AddName("Data", "=Sheet1!$A$1:$A$6");
  // Zero-based, so this is C3; seeds that mention C3 refer to their own cell.
  const TCell host{2, 2};

  TFormulaContext context = book.Context(0, host);
  context.R1C1 = (flags & 1) != 0;
  context.Separator = (flags & 2) ? ';' : ',';
  TFormula formula;
  if (!TFormula::Parse(text, context, formula)) return 0;

  TFormulaContext a1 = book.Context(0, host);
  const std::string written = formula.Text(a1);
  if (Reread(written, a1) != written) Fail("A1 text changes when read again", written, Reread(written, a1));
  {
    TFormulaContext r1c1 = a1;
    r1c1.R1C1 = true;
    r1c1.Separator = context.Separator;
    const std::string other = formula.Text(r1c1);
    if (Reread(other, r1c1) != written) Fail("R1C1 text reads as another formula", written, other);
  }

  book.SetFormula(0, host.Row, host.Column, text, nullptr);
  book.Recalculate();
  // One down and one right, to D4, then two up and two left, to A1 of the other sheet, where a
  // relative A1 would point off the sheet.
  book.CopyCell(0, host, 0, TCell{host.Row + 1, host.Column + 1});
  book.CopyCell(0, host, 1, TCell{0, 0});
  // The band is columns A to C, so the formula in C3 moves down while its copy in D4 stays.
  book.InsertCells(0, 1, static_cast<std::int32_t>(flags >> 4) + 1, 0, 2);
  book.Recalculate();
  book.DeleteCells(0, 0, static_cast<std::int32_t>(flags >> 4) + 2, 0, 1);
  book.InsertCellsRight(0, 1, static_cast<std::int32_t>(flags >> 4) + 1, 0, (flags & 8) ? kLastRow : 2);
  book.Recalculate();
  book.DeleteCellsLeft(0, 0, static_cast<std::int32_t>(flags >> 4) + 2, (flags & 8) ? 0 : 1, kLastRow);
  // Sheet1 keeps index 0, which the checks below use.
  book.RemoveSheet(1);
  book.RecalculateAll();
  const TSheet& sheet = book.Sheet(0);
  if (auto used = sheet.UsedArea()) {
    // At most 16 rows by 8 columns are checked, however far the cells were pushed.
    for (std::int32_t r = used->Top; r <= used->Bottom && r < used->Top + 16; ++r)
      for (std::int32_t c = used->Left; c <= used->Right && c < used->Left + 8; ++c) {
        const std::string shown = book.FormulaText(0, r, c);
        if (!shown.empty() && Reread(shown, book.Context(0, TCell{r, c})) != shown)
          Fail("a moved formula's text changes when read again", shown, "");
      }
  }
  return 0;
}
