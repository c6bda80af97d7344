// The document readers: any bytes read as RTF (and, where they are a zip file, as DOCX) give
// a document or a refusal, never a crash or a hang; what the writer wrote for a document
// reads back to the same bytes, so write(read(write(read(x)))) == write(read(x)).
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "zelq/richtext/DocxFile.h"
#include "zelq/richtext/RichDocument.h"
#include "zelq/richtext/RtfReader.h"
#include "zelq/richtext/RtfWriter.h"

namespace {

void Stable(const QByteArray& iWritten, const char* iWhat) {
  zelq::richtext::TRichDocument again;
  const auto read = zelq::richtext::ReadRtf(iWritten, again);
  const QByteArray rewritten = zelq::richtext::WriteRtf(again);
  if (!read.Ok || !read.Complete || rewritten != iWritten) {
    std::fprintf(stderr, "%s: what the writer wrote does not read back the same\n", iWhat);
    if (std::getenv("ZELQ_FUZZ_SHOW"))
      std::fprintf(stderr, "%s\n----\n%s\n", iWritten.constData(), rewritten.constData());
    std::abort();
  }
}

void StableDocx(const QByteArray& iWritten) {
  zelq::richtext::TRichDocument again;
  const auto read = zelq::richtext::ReadDocx(iWritten, again);
  if (!read.Ok || !read.Complete || zelq::richtext::WriteDocx(again) != iWritten) {
    std::fprintf(stderr, "DOCX: what the writer wrote does not read back the same\n");
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Fonts and pictures need the application; it lives as long as the process.
  static int argc = 1;
  static char name[] = "zelq_richtext_fuzz";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)application;
  zelq::fuzz::WriteSeedsWhenAsked([](auto iAdd) {
    iAdd("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}\\pard\\qc{\\b\\cf1 A}\\par B}");
    iAdd("{\\rtf1\\trowd\\cellx100\\cellx200\\pard\\intbl a\\cell b\\cell\\row\\pard c}");
    iAdd(
        "{\\rtf1{\\field{\\*\\fldinst DOCVARIABLE X}{\\fldrslt 1}}{\\field{\\*\\fldinst HYPERLINK \"h\"}{\\fldrslt "
        "l}}}");
    iAdd(
        "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0}\\listid1}}{\\*\\listoverridetable{\\listoverride"
        "\\listid1\\ls1}}\\pard\\ls1 a\\par\\pard\\ls1 b}");
    iAdd(
        "{\\rtf1{\\header h}{\\footerf f}\\paperw100\\viewkind4{\\shp{\\*\\shpinst{\\sp{\\sn wzName}{\\sv C=1,1}}"
        "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip 00}}}}}{\\pict\\jpegblip\\bin2 ab}\\u-10179?\\u-8675?}");
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  const QByteArray bytes(reinterpret_cast<const char*>(iData), qsizetype(iSize));
  zelq::richtext::TRichDocument document;
  if (bytes.startsWith("PK")) {
    if (zelq::richtext::ReadDocx(bytes, document).Ok) StableDocx(zelq::richtext::WriteDocx(document));
    return 0;
  }
  if (zelq::richtext::ReadRtf(bytes, document).Ok) {
    Stable(zelq::richtext::WriteRtf(document), "RTF");
    // What RTF holds DOCX carries as well.
    StableDocx(zelq::richtext::WriteDocx(document));
  }
  return 0;
}
