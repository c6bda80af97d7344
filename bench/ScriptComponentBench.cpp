// The script component against the bare engine, on the release build (offscreen):
// - a Pascal loop of arithmetic, Copy, IntToStr and FloatToStr in a script component of a
//   worksheet of 1,000 components, beside the same source on a bare TScriptEngine with the
//   general library (target: at most 1.2 times);
// - 1,000,000 reads of a published property by component name with 1,000 components beside
//   10 (target: at most 1.2 times);
// - preparing a run with 1,000 components (target: at most 5 ms).
// Run:  zelq_bench_script_component [loop steps]
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "BenchTiming.h"
#include "Script/Script.h"
#include "zelq/model/Frame.h"
#include "zelq/script/ScriptLibrary.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;
using bench::Best;

namespace {

std::string LoopSource(long iSteps) {
  return "var i, n: Integer; s: String; f: Double;\n"
         "begin\n"
         "  for i := 1 to " +
         std::to_string(iSteps) +
         " do begin\n"
         "    n := (i * 7 + 3) mod 1000;\n"
         "    f := n / 8;\n"
         "    s := Copy(IntToStr(n) + FloatToStr(f), 2, 5);\n"
         "  end;\n"
         "end.\n";
}

std::unique_ptr<model::TFrame> Worksheet(int iComponents) {
  auto frame = NewStudioFrame();
  frame->SetName("Frame_1");
  frame->SetFileName("Studio\\Bench");
  for (int i = 0; i < iComponents; ++i) frame->CreateComponent("TIntCommand", *frame, "Command" + QString::number(i));
  return frame;
}

TIntScript* AddScript(model::TFrame& iFrame, const std::string& iSource) {
  auto* s = static_cast<TIntScript*>(iFrame.CreateComponent("TIntScript", iFrame, "ScriptBench"));
  s->SetValue("SourceCode", QString::fromStdString(iSource).split('\n'));
  return s;
}

double RunComponent(TIntScript& iScript) {
  return Best(3, [&] {
    if (!iScript.RunScript()) std::fprintf(stderr, "run failed: %s\n", qPrintable(iScript.ErrorMessage()));
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const long steps = argc > 1 ? std::atol(argv[1]) : 10000000;
  std::printf("machine load %.1f\n", bench::MachineLoad());

  // The loop: bare engine beside the component.
  const std::string loop = LoopSource(steps);
  const double bare = Best(3, [&] {
    script::TScriptEngine engine(script::TScriptLanguage::slPascal);
    script::TScriptLibrary::RegisterGeneralFunctions(engine);
    engine.SetSource(loop);
    if (!engine.Run()) std::fprintf(stderr, "bare run failed: %s\n", engine.LastError().Message.c_str());
  });
  auto big = Worksheet(1000);
  TIntScript* loopScript = AddScript(*big, loop);
  const double component = RunComponent(*loopScript);
  std::printf(
      "loop of %ld steps: bare engine %.0f ms, component in 1,000 components %.0f ms, ratio %.3f (target <= 1.2)\n",
      steps, bare, component, component / bare);

  // Property reads by name.
  const std::string reads =
      "var i: Integer; s: String;\nbegin\n  for i := 1 to 1000000 do\n    s := Command5.MainColor;\nend.\n";
  auto small = Worksheet(10);
  TIntScript* smallReads = AddScript(*small, reads);
  TIntScript* bigReads = AddScript(*big, reads);
  const double ten = RunComponent(*smallReads);
  const double thousand = RunComponent(*bigReads);
  std::printf("1,000,000 reads: 10 components %.0f ms, 1,000 components %.0f ms, ratio %.3f (target <= 1.2)\n", ten,
              thousand, thousand / ten);

  // Preparing: the host, the engine with the library and classes, 1,000 components published.
  bigReads->SetValue("SourceCode", QStringList{"begin end."});
  const double prepare = Best(20, [&] { bigReads->Check(); });
  smallReads->SetValue("SourceCode", QStringList{"begin end."});
  const double prepareTen = Best(20, [&] { smallReads->Check(); });
  std::printf("preparing and compiling with 1,000 components %.2f ms (target <= 5), with 10 %.2f ms\n", prepare,
              prepareTen);
  return 0;
}
