// The designer, offscreen, each beside a floor measured in the same run (the worksheet view's
// own measures, text to widgets, undo and redo, are zelq_bench_worksheet_view's):
// - one step of a handle dragged by the mouse over a 100 x 100 grid (the cells found, the span
//   written through the frame, the control shown in its new cells, the handles placed), beside
//   a rebuild of the same worksheet's view;
// - 100 labels pasted into an empty 10 x 10 grid (read, placed, shown, each with its five
//   handles), beside the bare parse of the clipboard text.
// Run on the release build:  QT_QPA_PLATFORM=offscreen zelq_bench_designer
#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <cstdio>

#include "BenchTiming.h"
#include "zelq/client/ClipboardText.h"
#include "zelq/client/WorksheetText.h"
#include "zelq/designer/DesignSelection.h"
#include "zelq/designer/GridGeometry.h"
#include "zelq/model/WorksheetFile.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using bench::Best;
using bench::Clock;
using bench::Ms;

namespace {

// A worksheet: a grid of iColumns x iRows with iLabels labels in its first cells.
QString SheetText(int iColumns, int iRows, int iLabels) {
  auto f = studio::NewStudioFrame();
  f->SetName("Frame_00000000000000000000000000000001");
  studio::InitWorksheet(*f, iColumns, iRows);
  model::TComponent* grid = f->FindComponent("GridWorksheet");
  QVariantList placed;
  const model::TComponentClass& cls = *studio::StudioRegistry().Find("TIntLabel");
  for (int i = 0; i < iLabels; ++i) {
    model::TComponent* l = cls.Create(cls, grid);
    l->SetName("Label" + QString::number(i + 1));
    l->SetValue("Align", "alClient");
    l->SetValue("Caption", "Sales " + QString::number(i + 1));
    placed = designer::WithCell(placed, l->Name(), designer::TCellRect::Of(i % iColumns, i / iColumns));
  }
  grid->SetValue("ControlCollection", placed);
  return f->ToText();
}

double Parse(const std::string& iText, int iRuns) {
  return Best(iRuns, [&] {
    std::vector<client::TTextBlock> blocks;
    std::string error;
    client::ReadWorksheetText(iText, blocks, error);
  });
}

struct TPage {
  std::unique_ptr<widgets::TWorksheetTabs> Tabs;
  model::TRecordingDesignHost Host;
  QString Clipboard;
  std::unique_ptr<designer::TDesignSelection> Selection;
  TPage() {
    Tabs = std::make_unique<widgets::TWorksheetTabs>(nullptr, studio::StudioGui());
    Tabs->AddFrame(studio::NewStudioFrame());
    Tabs->SetDesignMode(true);
    designer::TDesignProgram p;
    p.Host = &Host;
    p.ReadClipboard = [this] { return Clipboard; };
    p.WriteClipboard = [this](const QString& t) { Clipboard = t; };
    Selection = std::make_unique<designer::TDesignSelection>(p);
    Selection->Attach(Tabs.get());
    Tabs->resize(2000, 2000);
    Tabs->show();
    QCoreApplication::processEvents();
  }
  model::TFrame& Frame() { return *Tabs->FocusedFrame(); }
  widgets::TWorksheetView& View() { return *Selection->Page(); }
  // The worksheet read and its widgets laid out.
  void Show() {
    View().Flush();
    if (QLayout* l = View().layout()) l->activate();
  }
};

void Mouse(QWidget* iTarget, QEvent::Type iType, const QPoint& iGlobal, Qt::MouseButtons iButtons) {
  const QPoint at = iTarget->mapFromGlobal(iGlobal);
  QMouseEvent e(iType, at, iGlobal, iType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, iButtons, {});
  QApplication::sendEvent(iTarget, &e);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::printf("%-58s %12s %12s %8s %10s\n", "measure", "ms", "floor ms", "ratio", "target");

  // ---- a handle step on a 100 x 100 grid ----
  {
    TPage page;
    page.Frame().FromText(SheetText(100, 100, 1));
    page.Show();
    const double rebuild = Best(5, [&] {
      page.View().Rebuild();
      page.Show();
    });
    model::TComponent* label = page.Frame().FindComponent("Label1");
    page.Selection->PlaceControl(label);
    page.Selection->ShowCatcher();
    designer::TDesignCatcher* right = nullptr;
    for (auto* c : page.Selection->Catchers())
      if (c->Position() == designer::poRight) right = c;
    QWidget* grid = page.View().WidgetOf(*page.Frame().FindComponent("GridWorksheet"));
    designer::TGridGeometry g;
    designer::GridGeometryOf(grid, g);
    auto centre = [&](int iColumn) {
      int x = 0;
      for (int c = 0; c < iColumn; ++c) x += g.Widths[std::size_t(c)];
      return grid->mapToGlobal(QPoint(x + g.Widths[std::size_t(iColumn)] / 2, g.Heights[0] / 2));
    };
    const QPoint one = centre(1), two = centre(2);
    Mouse(right, QEvent::MouseButtonPress, right->mapToGlobal(QPoint(5, 5)), Qt::LeftButton);
    const int steps = 2000;
    const auto start = Clock::now();
    for (int i = 0; i < steps; ++i) Mouse(right, QEvent::MouseMove, i % 2 ? one : two, Qt::LeftButton);
    const double step = Ms(start) / steps;
    Mouse(right, QEvent::MouseButtonRelease, two, Qt::NoButton);
    std::printf("%-58s %12.4f %12.3f %8.4f %10s\n", "handle step on 100 x 100 (vs a rebuild of its view)", step,
                rebuild, step / rebuild, "<=0.5 ms");
  }

  // ---- 100 labels pasted into a 10 x 10 grid ----
  {
    const QString sheet = SheetText(10, 10, 100);
    auto source = studio::NewStudioFrame();
    source->FromText(sheet);
    std::vector<const model::TComponent*> labels;
    for (model::TComponent* c : source->FindComponent("GridWorksheet")->Children()) labels.push_back(c);
    const std::string clip = client::MakeClipboardText(labels.size(), model::ComponentsToText(labels).toStdString());
    const double parse = Parse(clip.substr(clip.find('\n') + 1), 20);
    double paste = 1e300;
    for (int run = 0; run < 5; ++run) {
      TPage page;
      page.Frame().FromText(SheetText(10, 10, 0));
      page.Show();
      page.Clipboard = QString::fromStdString(clip);
      page.Selection->PlaceControl(page.Frame().FindComponent("GridWorksheet"));
      const auto start = Clock::now();
      page.Selection->EditPaste();
      page.Show();
      paste = std::min(paste, Ms(start));
      if (page.Selection->Controls().size() != 100) std::printf("  (pasted %zu)\n", page.Selection->Controls().size());
    }
    std::printf("%-58s %12.3f %12.3f %8.2f %10s\n", "100 labels pasted into 10 x 10 (vs client parse)", paste, parse,
                paste / parse, "<=200 ms");
  }
  return 0;
}
