// The script source editor at 20,000 lines: the text set and painted coloured (target 0.3 s),
// beside a plain QPlainTextEdit given the same text and painted (the floor), for Pascal and for
// Basic; and the whole text coloured at once, as a scroll to its end asks.
// Run on the release build, offscreen:  zelq_bench_sourceedit [lines]
#include <QApplication>
#include <QPlainTextEdit>
#include <cstdio>
#include <cstdlib>

#include "BenchTiming.h"
#include "zelq/sourceedit/SourceEdit.h"

using namespace zelq;
using bench::Best;

namespace {

QStringList Script(int iLines, bool iBasic) {
  QStringList lines;
  lines.reserve(iLines);
  for (int i = 0; i < iLines; ++i) {
    const QString n = QString::number(i);
    if (iBasic) {
      switch (i % 5) {
        case 0: lines << "' step " + n + " of the nightly totals"; break;
        case 1: lines << "Dim amount" + n + " As Double"; break;
        case 2: lines << "amount" + n + " = GetInput(\"Double1\") * " + n + ".5 + 0x1F"; break;
        case 3: lines << "If amount" + n + " > 100 Then SetOutput \"Amount\", amount" + n; break;
        default: lines << "REM checked { not a block }"; break;
      }
    } else {
      switch (i % 5) {
        case 0: lines << "  // step " + n + " of the nightly totals"; break;
        case 1: lines << "  amount := GetInput('Double1') * " + n + ".5 + $1F;"; break;
        case 2: lines << "  if amount > 100 then SetOutput('Amount', amount);"; break;
        case 3: lines << "  { a note on " + n + " }"; break;
        default: lines << "  begin Inc(count); end;"; break;
      }
    }
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
  std::printf("machine load %.2f\n", bench::MachineLoad());
  for (const bool basic : {false, true}) {
    const QStringList lines = Script(count, basic);
    const QString text = lines.join('\n');
    QPlainTextEdit plain;
    plain.resize(900, 700);
    plain.show();
    const double floor = Best(3, [&] {
      plain.setPlainText(text);
      plain.repaint();
    });
    sourceedit::TSourceEdit edit;
    edit.SetSourceLanguage(basic ? sourceedit::slBasic : sourceedit::slPascal);
    edit.resize(900, 700);
    edit.show();
    const double shown = Best(3, [&] {
      edit.SetLines(lines);
      edit.repaint();
      QApplication::processEvents();
    });
    const double whole = Best(3, [&] {
      edit.SetLines(lines);
      edit.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    });
    std::printf(
        "%s: %d lines shown coloured in %.1f ms (target 300), plain text edit %.1f ms (ratio %.2f); "
        "the whole text coloured in %.1f ms\n",
        basic ? "Basic" : "Pascal", count, shown, floor, floor > 0 ? shown / floor : 0.0, whole);
  }
  return 0;
}
