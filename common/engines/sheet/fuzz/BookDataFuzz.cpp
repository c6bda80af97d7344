// The workbook's stored text from outside bytes. Whatever reads must write a text that reads
// back to the same text: the first write is the model's own, so a second round may change
// nothing. The kept bytes are bypassed, or the check would compare the input with itself.
// The same holds after cells are inserted and deleted, conditional formats moving along.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "zelq/sheet/BookData.h"

namespace {

using namespace zelq::sheet;

void Fail(const char* iWhat, const std::string& iText, const std::string& iOther) {
  std::fprintf(stderr, "%s\n--- first\n%s\n--- again\n%s\n", iWhat, iText.c_str(), iOther.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace std::literals;
  zelq::fuzz::WriteSeedsWhenAsked([](auto iSeed) {
    for (std::string_view seed :
         {"ZELQBOOK 1\r\nBook\tR1C1=1\tGridLines=0\tAutoCalc=0\tActive=1\r\n"
          "Style\t1\t#,##0.00\tFontName=Arial\tBold=1\tFillColor=FF00B050\tBorderTop=2\r\n"
          "Sheet\tSheet1\tZoom=150\tFreeze=B2\r\nColumn\tB\tSize=90\tHidden=1\tLevel=1\tStyle=1\r\n"
          "Row\t3\tSize=40\r\nCell\tA1\tn\t0.1\tStyle=1\r\nCell\tB1\ts\ta\\tb\\\\c\r\n"
          "Cell\tA2\tf\t=SUM(A1:A1)+Total\r\nCell\tB2\tb\tTRUE\r\nCell\tC2\te\t#N/A\r\nMerge\tD4:E5\r\n"
          "Comment\tA1\tnote\tVisible=1\r\nLink\tB1\thttps://example.org\r\n"
          "Picture\tB2:C3\tLogo\t89504E470D0A1A0A\r\nSheet\tIt's\r\nCell\tA1\tf\t=Sheet1!A1*2\r\n"
          "Name\tTotal\t='It''s'!$A$1\r\nName\tLocal\t='Sheet1'!$A:$A\tScope=Sheet1\r\n"sv,
          "ZELQBOOK 1\nSheet\tA\nCell\tXFD1048576\tn\t1e308\nCell\tA1\tf\t=A1\nCell\tA1\tn\t2\n"sv,
          "ZELQBOOK 1\r\nSheet\tS\r\nCell\tB3\tn\t4\r\nRule\tA1:C9\tvalue\tbetween\t=B3\t=$A$1+1\tFill=00FF0000\r\n"
          "Rule\tB:B\tformula\t\t=ISNUMBER(B1)\t\tFont=000000FF\tBold=1\r\nSheet\tT\r\n"
          "Rule\tA2\tvalue\tless\t=S!B3\t\r\n"sv,
          "ZELQBOOK 1\r\nSheet\tS\r\nCell\tA1\ts\tbad\\q\r\nCell\tA2\tf\t=SUM(1,\r\nCell\tA3\tn"sv})
      iSeed(seed);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  const std::string_view input(reinterpret_cast<const char*>(iData), iSize);
  TWorkbook book;
  if (!ReadBookData(input, book)) return 0;
  // Bytes read back unchanged while nothing changed.
  if (WriteBookData(book) != input) Fail("the bytes read are not given back", std::string(input), WriteBookData(book));
  const std::string first = BookDataText(book);
  TWorkbook again;
  if (!ReadBookData(first, again)) Fail("a written text is refused", first, "");
  const std::string second = BookDataText(again);
  if (second != first) Fail("a written text reads as another", first, second);
  // Cells inserted and deleted in a band and across the sheet, down and sideways, move the
  // sheet's objects along; what they make must be a sound text too.
  if (book.SheetCount() == 0) return 0;
  const std::int32_t at = iSize > 0 ? iData[iSize - 1] % 8 : 0;
  book.InsertCells(0, at, 3, 1, 2);
  book.DeleteCells(0, at / 2, 2, 0, 1);
  book.InsertCells(0, at, 1, 0, kLastColumn);
  book.DeleteCells(0, kLastRow - at, 4, 0, kLastColumn);
  book.InsertCellsRight(0, at, 2, 1, 3);
  book.DeleteCellsLeft(0, at / 2, 3, 0, 2);
  book.InsertCellsRight(0, at, 1, 0, kLastRow);
  book.DeleteCellsLeft(0, kLastColumn - at, 4, 0, kLastRow);
  const std::string moved = BookDataText(book);
  TWorkbook third;
  if (!ReadBookData(moved, third) || BookDataText(third) != moved)
    Fail("a text written after moving cells reads as another", moved, BookDataText(third));
  return 0;
}
