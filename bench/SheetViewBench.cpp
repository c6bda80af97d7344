// The sheet widget's paint far down a sheet: a 1600 × 900 picture with the top row at
// 1,000,000 of a sheet whose rows have custom heights (every seventh) and hidden ones (every
// eleventh), beside the same picture at row 1. Both show a filled screen of numbers and texts.
// The targets: the far paint ≤ 1.2 × the paint at row 1 and ≤ 16 ms. The same is measured
// again with comments (marks and visible notes), hyperlinks and pictures in sight in both places,
// and with conditional formats over whole columns where every other row is empty: a formula rule
// that colours empty cells too, and a value rule over the filled ones.
// Run on the release build, offscreen:  zelq_bench_sheet_view
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "BenchTiming.h"
#include "zelq/sheetview/SheetView.h"

using namespace zelq;
using bench::Best;

namespace {

void Fill(sheet::TWorkbook& ioBook, std::int32_t iTop) {
  for (std::int32_t r = iTop; r < iTop + 60; ++r)
    for (std::int32_t c = 0; c < 30; ++c) {
      // The same texts in both places, so only the place differs.
      if (c % 3 == 0)
        ioBook.SetValue(0, r, c, "Item " + std::to_string(r - iTop));
      else
        ioBook.SetValue(0, r, c, (r - iTop) * 0.5 + c);
    }
}

// Comments, links and pictures over the same cells of both places.
void Decorate(sheet::TWorkbook& ioBook, std::int32_t iTop, const std::string& iPng) {
  auto& extras = ioBook.Sheet(0).Extras;
  for (std::int32_t r = iTop; r < iTop + 60; r += 3)
    for (std::int32_t c = 0; c < 30; c += 4) {
      extras.Comments[{r, c}] = {"A note on this cell", (r + c) % 12 == 0};
      extras.Links[{r, c + 1}] = "https://example.com/" + std::to_string(c);
    }
  for (std::int32_t r = iTop; r < iTop + 60; r += 15) extras.Pictures.push_back({{r, 20, r + 4, 23}, "Logo", iPng});
}

// Every other row of both places emptied, and rules over whole columns.
void AddRules(sheet::TWorkbook& ioBook) {
  for (std::int32_t top : {0, 1000000})
    for (std::int32_t r = top + 1; r < top + 60; r += 2)
      for (std::int32_t c = 0; c < 30; ++c) ioBook.Clear(0, r, c);
  auto add = [&](const char* iArea, sheet::TRuleKind iKind, const char* iOperand, std::uint32_t iFill) {
    sheet::TConditionalRule rule;
    rule.Area = *sheet::ParseAreaA1(iArea);
    rule.Kind = iKind;
    rule.Operator = sheet::TRuleOperator::Greater;
    rule.Operands.emplace_back();
    ioBook.ParseRuleOperand(0, rule.Area, iOperand, rule.Operands.back());
    rule.FillColor = iFill;
    rule.Bold = true;
    ioBook.Sheet(0).Rules.push_back(std::move(rule));
  };
  add("B:AD", sheet::TRuleKind::Value, "10", 0x00B050u);
  add("A:AD", sheet::TRuleKind::Formula, "=MOD(ROW()+COLUMN(),3)=0", 0xFFC000u);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  sheet::TWorkbook book;
  book.AddSheet("Sheet1");
  auto& rows = book.Sheet(0).Rows();
  for (std::int32_t r = 0; r < sheet::kRowCount; ++r) {
    if (r % 7 == 0) rows.SetSize(r, 30);
    if (r % 11 == 0) rows.SetHidden(r, true);
  }
  Fill(book, 0);
  Fill(book, 1000000);
  sheetview::TSheetView view(&book);
  view.resize(1600, 900);
  QImage image(1600, 900, QImage::Format_ARGB32_Premultiplied);
  auto paint = [&](std::int32_t iTop) {
    view.ScrollTo(iTop, 0);
    return Best(30, [&] {
      QPainter painter(&image);
      view.Paint(painter, image.size());
    });
  };
  auto report = [&](const char* iWhat) {
    const double near = paint(0), far = paint(1000000);
    std::printf("%s\n", iWhat);
    std::printf("paint at row 1:         %7.2f ms\n", near);
    std::printf("paint at row 1,000,000: %7.2f ms  (target <= 16 ms: %s)\n", far, far <= 16 ? "met" : "NOT met");
    std::printf("ratio far / near:       %7.2f     (target <= 1.2: %s)\n", far / near,
                far <= 1.2 * near ? "met" : "NOT met");
  };
  std::printf("load %.2f\n", bench::MachineLoad());
  report("cells");
  QImage picture(200, 100, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  QByteArray png;
  QBuffer buffer(&png);
  picture.save(&buffer, "PNG");
  Decorate(book, 0, png.toStdString());
  Decorate(book, 1000000, png.toStdString());
  report("cells with comments, links and pictures");
  AddRules(book);
  report("cells with comments, links, pictures and conditional formats, every other row empty");
  return 0;
}
