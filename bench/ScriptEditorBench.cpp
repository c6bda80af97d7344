// The script source window and the visual formula canvas at size:
// - Check of a 20,000-line script component through its worksheet (a check component beside
//   it, the worksheet's 1,000 components published) beside the bare compile of the same text on
//   a new engine (target at most 1.5 times);
// - 1,000 boxes and 999 wires read from formula lines and laid out on a canvas (target 100 ms);
// - a 1600 x 900 paint of that canvas (target 16 ms, and at most twice the paint of 100 boxes);
// - a band over the whole canvas (target 10 ms), by both programs' rules.
// The colouring of a 20,000-line script is SourceEditBench's. Run on the release build,
// offscreen: zelq_bench_script_editor
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "BenchTiming.h"
#include "Script/Script.h"
#include "zelq/model/Frame.h"
#include "zelq/script/ScriptLibrary.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/visual/VisualGroup.h"

using namespace zelq;
using bench::Best;

namespace {

QStringList Source(int iLines) {
  QStringList lines{"var total, i;", "begin", "  total := 0;"};
  for (int i = 3; i < iLines - 1; ++i)
    lines << "  for i := 1 to " + QString::number(i % 50) + " do total := total + Length(IntToStr(i) + 'x');";
  lines << "end.";
  return lines;
}

// A chain of iBoxes Number boxes, each but the first added to the one before by an Addition.
std::vector<std::string> ChainLines(int iBoxes) {
  std::vector<std::string> lines{"GROUP=Var1", "GROUPINFOS="};
  for (int b = 0; b < iBoxes; ++b) {
    const bool first = b == 0;
    lines.push_back(first ? "ITEM=Number" : "ITEM=Addition");
    lines.push_back("ITEMID=B" + std::to_string(b));
    lines.push_back(first ? "ITEMINPUT=1.5" : "ITEMINPUT=B" + std::to_string(b - 1));
    lines.push_back("ITEMINPUT=");
    lines.push_back("ITEMX=" + std::to_string(24 + (b % 40) * 144));
    lines.push_back("ITEMY=" + std::to_string(24 + (b / 40) * 96));
  }
  return lines;
}

std::optional<client::TVisualItemCommand> Command(std::string_view iName) {
  if (iName == "Number") return client::TVisualItemCommand{"Number", "Number", 0, "Math"};
  if (iName == "Addition") return client::TVisualItemCommand{"Addition", "+", 2, "Math"};
  return std::nullopt;
}

struct TCanvas {
  visual::TVisualGroup Group;
  explicit TCanvas(const client::TVisualRules& iRules) : Group(Host(iRules)) { Group.resize(1600, 900); }
  static visual::TVisualHost Host(const client::TVisualRules& iRules) {
    visual::TVisualHost host;
    host.FindCommand = Command;
    host.GridVisible = [] { return true; };
    host.AutomaticAlign = [] { return false; };
    host.Rules = &iRules;
    return host;
  }
  void Load(const std::vector<std::string>& iLines) {
    const auto calcs = client::ReadVisualLines(
        iLines, [](std::string_view f) { return std::string(f); }, Command);
    Group.LoadCalculation(calcs.front());
  }
};

double Paint(visual::TVisualGroup& iGroup) {
  QImage image(1600, 900, QImage::Format_ARGB32_Premultiplied);
  return Best(5, [&] {
    QPainter p(&image);
    iGroup.render(&p);
  });
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::printf("machine load %.2f\n", bench::MachineLoad());

  // Check beside the bare compile.
  std::unique_ptr<model::TFrame> frame = studio::NewStudioFrame();
  frame->SetFileName("Studio\\Bench");
  for (int i = 0; i < 999; ++i) frame->CreateComponent("TIntCommand", *frame);
  auto* script = static_cast<studio::TIntScript*>(frame->CreateComponent("TIntScript", *frame));
  const QStringList lines = Source(20000);
  script->SetValue("SourceCode", lines);
  const std::string text = lines.join('\n').toStdString();
  const double bare = Best(5, [&] {
    script::TScriptEngine engine(script::TScriptLanguage::slPascal);
    script::TScriptLibrary::RegisterConstants(engine);
    script::TScriptLibrary::RegisterGeneralFunctions(engine);
    engine.SetSource(text);
    if (!engine.Compile()) std::printf("bare compile failed\n");
  });
  const double check = Best(5, [&] {
    auto probe = std::make_unique<studio::TIntScript>(script->Class(), frame.get());
    probe->TComponent::SetValue("SourceCode", lines);
    if (!probe->Check()) std::printf("check failed\n");
  });
  std::printf("check of 20,000 lines among 1,000 components %.1f ms, bare compile %.1f ms (ratio %.2f, target 1.5)\n",
              check, bare, bare > 0 ? check / bare : 0.0);

  for (const auto* rules : {&client::StudioVisualRules(), &client::PresenterVisualRules()}) {
    const char* program = rules == &client::StudioVisualRules() ? "studio" : "presenter";
    const std::vector<std::string> big = ChainLines(1000), small = ChainLines(100);
    TCanvas canvas(*rules);
    const double read = Best(3, [&] {
      TCanvas fresh(*rules);
      fresh.Load(big);
    });
    canvas.Load(big);
    canvas.Group.show();
    QApplication::processEvents();
    const double paint = Paint(canvas.Group);
    TCanvas few(*rules);
    few.Load(small);
    few.Group.show();
    QApplication::processEvents();
    const double paintFew = Paint(few.Group);
    const QRectF all = canvas.Group.scene()->itemsBoundingRect();
    const double band = Best(5, [&] { canvas.Group.SelectByRect(all.toAlignedRect()); });
    std::printf(
        "%s: 1,000 boxes and %zu wires read and laid out %.1f ms (target 100); 1600x900 paint %.2f ms "
        "(target 16), of 100 boxes %.2f ms (ratio %.2f, target 2); band over all %.2f ms (target 10), "
        "%d picked\n",
        program, canvas.Group.Links().size(), read, paint, paintFew, paintFew > 0 ? paint / paintFew : 0.0, band,
        int(canvas.Group.SelectedItems().size()));
  }
  return 0;
}
