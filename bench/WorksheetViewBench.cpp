// The worksheet view beside the bare text parse of the same run: a studio worksheet of 200
// components (grids, a page control with two pages, images, labels) from its text to shown
// widgets, its undo and redo with the view made again, and one step of a handle moving a control
// across a grid of 100 by 100 cells (the grid panel layout placing it anew) beside a bare
// setGeometry of the same widget.
// Run on the release build, offscreen:  zelq_bench_worksheet_view
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "BenchTiming.h"
#include "Image/Image.h"
#include "zelq/client/WorksheetText.h"
#include "zelq/designer/GridPanelLayout.h"
#include "zelq/model/WorksheetFile.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using bench::Best;

namespace {

// 1 grid of 10 by 20 cells holding 190 labels, 4 images and a page control whose two pages hold
// a grid each: 200 components.
QString Worksheet() {
  auto f = studio::NewStudioFrame();
  f->SetName("Frame_00000000000000000000000000000001");
  studio::InitWorksheet(*f, 10, 20, 1);
  model::TComponent* grid = f->FindComponent("GridWorksheet");
  QImage picture(160, 100, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  const QByteArray png = components::EncodePicture(picture);
  QVariantList cells;
  auto place = [&](model::TComponent* c, int i, int span) {
    cells << QVariantMap{{"Control", c->Name()}, {"Column", i % 10}, {"Row", i / 10}, {"ColumnSpan", span}};
  };
  model::TComponent* tabs = f->CreateComponent("TIntPageControl", *grid, "Tabs");
  tabs->SetValue("Align", "alClient");
  place(tabs, 0, 10);
  for (const char* name : {"First", "Second"}) {
    model::TComponent* page = f->CreateComponent("TIntPage", *tabs, name);
    page->SetValue("Caption", name);
    f->CreateComponent("TIntGrid", *page)->SetValue("Align", "alClient");
  }
  for (int i = 0; i < 4; ++i) {
    model::TComponent* image = f->CreateComponent("TIntImage", *grid, "Image");
    image->SetValue("Align", "alClient");
    image->SetValue("Picture", png);
    image->SetValue("Properties.Stretch", true);
    place(image, 10 + i, 1);
  }
  for (int i = 0; i < 190; ++i) {
    model::TComponent* label = f->CreateComponent("TIntLabel", *grid, "Label");
    label->SetValue("Align", "alClient");
    label->SetValue("Caption", QString("Label number %1").arg(i));
    label->SetValue("Font.Size", 10 + i % 5);
    label->SetValue("Properties.Alignment.Horz", "taCenter");
    place(label, 14 + i, 1);
  }
  grid->SetValue("ControlCollection", cells);
  return f->ToText();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString text = Worksheet();
  const std::string bytes = text.toStdString();

  const double parse = Best(20, [&] {
    std::vector<client::TTextBlock> blocks;
    std::string error;
    client::ReadWorksheetText(bytes, blocks, error);
  });
  auto frame = studio::NewStudioFrame();
  const double read = Best(10, [&] {
    frame->Clear();
    frame->FromTextBytes(bytes);
  });
  // As the programs open a worksheet: a new frame reads the text and its view becomes the page
  // of a window that is already shown. What the last open left is freed outside the timing.
  QWidget host;
  host.resize(1400, 900);
  host.show();
  QCoreApplication::processEvents();
  std::vector<std::pair<std::unique_ptr<model::TFrame>, std::unique_ptr<widgets::TWorksheetView>>> opened;
  auto open = [&](bool iShow, bool iPaint) {
    auto f = studio::NewStudioFrame();
    f->FromTextBytes(bytes);
    auto view = std::make_unique<widgets::TWorksheetView>(*f, studio::StudioGui());
    view->setGeometry(host.rect());
    if (iShow) {
      view->setParent(&host);
      view->show();
    }
    if (iPaint) view->repaint();
    opened.emplace_back(std::move(f), std::move(view));
  };
  auto timed = [&](bool iShow, bool iPaint) {
    double best = 1e300;
    for (int i = 0; i < 10; ++i) {
      best = std::min(best, Best(1, [&] { open(iShow, iPaint); }));
      opened.clear();
      QCoreApplication::processEvents();
    }
    return best;
  };
  const double built = timed(false, false);
  const double shown = timed(true, false);
  const double painted = timed(true, true);
  frame->Clear();
  frame->FromText(text);
  const std::size_t components = frame->Tree().size() - 1;

  // Undo and redo read the whole text again; the view is made anew on Rebuilt.
  auto view = std::make_unique<widgets::TWorksheetView>(*frame, studio::StudioGui());
  view->setParent(&host);
  view->setGeometry(host.rect());
  view->show();
  QCoreApplication::processEvents();
  double undo = 1e300, redo = 1e300;
  for (int i = 0; i < 10; ++i) {
    frame->SetProperty(*frame->FindComponent("Label"), "Caption", QString("Step %1").arg(i));
    view->Flush();
    undo = std::min(undo, Best(1, [&] {
                      frame->Undo();
                      QCoreApplication::processEvents();
                    }));
    redo = std::min(redo, Best(1, [&] {
                      frame->Redo();
                      QCoreApplication::processEvents();
                    }));
  }

  // A handle step: the control shown in other cells of a 100 by 100 grid at once.
  auto big = studio::NewStudioFrame();
  studio::InitWorksheet(*big, 100, 100, 0);
  big->CreateComponent("TIntLabel", *big->FindComponent("GridWorksheet"), "Moved");
  widgets::TWorksheetView bigView(*big, studio::StudioGui());
  bigView.resize(1400, 900);
  bigView.show();
  QCoreApplication::processEvents();
  QWidget* gridWidget = bigView.findChild<QWidget*>("GridWorksheet");
  QWidget* moved = bigView.findChild<QWidget*>("Moved");
  designer::TGridPanelLayout* layout = designer::GridPanelLayoutOf(gridWidget);
  constexpr int kSteps = 2000;
  const double step = Best(5,
                           [&] {
                             for (int i = 0; i < kSteps; ++i) layout->SetCells(moved, {i % 97, i % 89, 3, 2});
                           }) /
                      kSteps;
  const double bare = Best(5,
                           [&] {
                             for (int i = 0; i < kSteps; ++i) moved->setGeometry(i % 97 * 14, i % 89 * 9, 42, 18);
                           }) /
                      kSteps;

  std::printf("worksheet of %zu components, %zu bytes of text (best of runs, ms)\n", components, bytes.size());
  std::printf("%-44s %10s %8s %s\n", "", "ms", "ratio", "target");
  std::printf("%-44s %10.2f %8s\n", "bare text parse (floor)", parse, "1.0");
  std::printf("%-44s %10.2f %8.1f\n", "text to components", read, read / parse);
  std::printf("%-44s %10.2f %8.1f\n", "text to widgets, not shown", built, built / parse);
  std::printf("%-44s %10.2f %8.1f %s\n", "text to shown widgets", shown, shown / parse, "<= 150 ms, <= 10x the parse");
  std::printf("%-44s %10.2f %8.1f\n", "text to shown widgets, painted", painted, painted / parse);
  std::printf("%-44s %10.2f %8.2f %s\n", "undo, view made again and painted", undo, undo / painted,
              "<= 1.5x text to widgets");
  std::printf("%-44s %10.2f %8.2f %s\n", "redo, view made again and painted", redo, redo / painted,
              "<= 1.5x text to widgets");
  std::printf("%-44s %10.4f %8s\n", "bare setGeometry of the control (floor)", bare, "1.0");
  std::printf("%-44s %10.4f %8.1f %s\n", "handle step on a 100 x 100 grid", step, step / bare, "<= 0.5 ms");
  return 0;
}
