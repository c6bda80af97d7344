// The rich text kit's formats on a generated document of some 200 pages (50 tables, 20
// pictures, 400 fields), each beside the Qt operation it is held against: RTF read beside
// setHtml of the same document's toHtml() (target at most 1.5 times), RTF written beside
// toHtml() (at most 1 time), DOCX written beside QTextDocumentWriter's ODF (at most 1.5
// times), the layout with field objects beside the same document with the results as text
// (at most 1.2 times), and one page painted (at most 16 ms).
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocumentWriter>
#include <QTextTable>

#include "zelq/richtext/DocxFile.h"
#include "zelq/richtext/RichDocument.h"
#include "zelq/richtext/RichFields.h"
#include "zelq/richtext/RtfReader.h"
#include "zelq/richtext/RtfWriter.h"

using namespace zelq::richtext;

namespace {

QByteArray Picture() {
  QImage image(120, 80, QImage::Format_RGB32);
  image.fill(QColor(40, 120, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The document of the measures; with iFieldsAsText its fields are plain text.
void Generate(TRichDocument& ioDocument, bool iFieldsAsText) {
  QTextDocument* body = ioDocument.Body();
  body->setPageSize(QSizeF(TwipsToPixels(9072), TwipsToPixels(14287)));
  QTextCursor cursor(body);
  const QString picture = AddPicture(body, Picture());
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  int fields = 0, tables = 0, pictures = 0;
  for (int paragraph = 0; paragraph < 3200; ++paragraph) {
    if (paragraph % 64 == 0 && tables < 50) {
      ++tables;
      QTextTable* table = cursor.insertTable(6, 4);
      for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
          table->cellAt(r, c).firstCursorPosition().insertText(QString("Cell %1.%2").arg(r).arg(c));
      cursor.movePosition(QTextCursor::End);
    }
    cursor.insertText(QString("Paragraph %1 of the commentary on the sales totals, with ").arg(paragraph));
    cursor.insertText("figures", bold);
    cursor.insertText(QStringLiteral(" that the worksheet computes: "), QTextCharFormat());
    if (fields < 400 && paragraph % 8 == 0) {
      ++fields;
      if (iFieldsAsText)
        cursor.insertText("1,234,567");
      else
        InsertField(cursor, QString("DOCVARIABLE Total%1").arg(fields), "1,234,567");
    }
    cursor.insertText(" and some more words to fill the line and the page as a report would.");
    if (pictures < 20 && paragraph % 160 == 80) {
      ++pictures;
      QTextImageFormat image;
      image.setName(picture);
      image.setWidth(120);
      image.setHeight(80);
      image.setProperty(fpPictureFormat, QStringLiteral("png"));
      cursor.insertImage(image);
    }
    cursor.insertBlock();
  }
}

struct TSample {
  TRichDocument Document;
  QByteArray Rtf;
  QString Html;
  TSample() {
    Generate(Document, false);
    Rtf = WriteRtf(Document);
    Html = Document.Body()->toHtml();
  }
};

TSample& Sample() {
  static TSample sample;
  return sample;
}

void RtfRead(benchmark::State& ioState) {
  Sample();  // made before the clock runs
  for (auto _ : ioState) {
    TRichDocument document;
    ReadRtf(Sample().Rtf, document);
    benchmark::DoNotOptimize(document.Body()->characterCount());
  }
}
BENCHMARK(RtfRead)->Unit(benchmark::kMillisecond);

void HtmlRead(benchmark::State& ioState) {
  Sample();  // made before the clock runs
  for (auto _ : ioState) {
    QTextDocument document;
    document.setHtml(Sample().Html);
    benchmark::DoNotOptimize(document.characterCount());
  }
}
BENCHMARK(HtmlRead)->Unit(benchmark::kMillisecond);

void RtfWrite(benchmark::State& ioState) {
  Sample();  // made before the clock runs
  for (auto _ : ioState) benchmark::DoNotOptimize(WriteRtf(Sample().Document).size());
}
BENCHMARK(RtfWrite)->Unit(benchmark::kMillisecond);

void HtmlWrite(benchmark::State& ioState) {
  Sample();  // made before the clock runs
  for (auto _ : ioState) benchmark::DoNotOptimize(Sample().Document.Body()->toHtml().size());
}
BENCHMARK(HtmlWrite)->Unit(benchmark::kMillisecond);

void DocxWrite(benchmark::State& ioState) {
  Sample();  // made before the clock runs
  for (auto _ : ioState) benchmark::DoNotOptimize(WriteDocx(Sample().Document).size());
}
BENCHMARK(DocxWrite)->Unit(benchmark::kMillisecond);

void OdfWrite(benchmark::State& ioState) {
  Sample();  // made before the clock runs
  for (auto _ : ioState) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    writer.write(Sample().Document.Body());
    benchmark::DoNotOptimize(bytes.size());
  }
}
BENCHMARK(OdfWrite)->Unit(benchmark::kMillisecond);

void Layout(benchmark::State& ioState, bool iFieldsAsText) {
  TRichDocument document;
  Generate(document, iFieldsAsText);
  Sample();  // made before the clock runs
  for (auto _ : ioState) {
    document.Body()->markContentsDirty(0, document.Body()->characterCount());
    benchmark::DoNotOptimize(document.Body()->pageCount());
  }
  ioState.counters["pages"] = document.Body()->pageCount();
}
BENCHMARK_CAPTURE(Layout, Fields, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Layout, FieldsAsText, true)->Unit(benchmark::kMillisecond);

void PaintPage(benchmark::State& ioState) {
  QTextDocument* body = Sample().Document.Body();
  const QSizeF page = body->pageSize();
  QImage image(page.toSize(), QImage::Format_RGB32);
  int n = 0;
  Sample();  // made before the clock runs
  for (auto _ : ioState) {
    QPainter painter(&image);
    const int number = (n++ * 7) % body->pageCount();
    painter.translate(0, -number * page.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, number * page.height(), page.width(), page.height());
    body->documentLayout()->draw(&painter, context);
  }
}
BENCHMARK(PaintPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
