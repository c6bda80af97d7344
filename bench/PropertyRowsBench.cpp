// The inspectors' speed, offscreen, beside a floor of the same run: a plain tree view over a
// standard item model with the same rows (the least any tree of these rows costs). Measured
// from the object handed to the inspector to the rows painted (a grab of the window):
// the studio's inspector on a table view's default list and on "All" of 300 rows, and the
// presenter's inspector, whose rows carry a control each, on the same 300.
// Run on the release build:  zelq_bench_inspector
#include <QApplication>
#include <QStandardItemModel>
#include <QTreeView>
#include <cstdio>

#include "BenchTiming.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/properties/DesignPropertyView.h"
#include "zelq/properties/WorkPropertyView.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/StudioRegistration.h"

using namespace zelq;
using bench::Best;

namespace {

// A table view with a row for every path of its default list, and further rows up to
// iRows shown rows in "All".
model::TComponentClass TableViewClass(int iRows) {
  using namespace model;
  TComponentClass c{"TIntTableView", "Table", "", ComponentVocabulary(),
                    [](const TComponentClass& k, QObject* p) { return new TComponent(k, p); }};
  const QStringList paths = StudioListColumn("TIntTableView");
  c.InspectorList = paths;
  int shown = 0;
  for (const QString& p : paths) {
    ++shown;
    const bool parent =
        std::any_of(paths.begin(), paths.end(), [&](const QString& q) { return q.startsWith(p + "."); });
    if (parent || p == "Name") continue;
    const int kind = int(qHash(p) % 4);
    c.Properties.push_back(kind == 0   ? BoolProperty(p)
                           : kind == 1 ? IntegerProperty(p)
                           : kind == 2 ? StringProperty(p)
                                       : IdentProperty(p, "a", {"a", "b", "c"}));
  }
  for (int i = 0; shown < iRows; ++i, ++shown)
    c.Properties.push_back(StringProperty(QString("Extra%1").arg(i, 3, 10, QChar('0'))));
  return c;
}

double Floor(int iRows) {
  QTreeView view;
  view.resize(320, 700);
  view.show();
  return Best(15, [&] {
    QStandardItemModel model(0, 2);
    for (int i = 0; i < iRows; ++i)
      model.appendRow({new QStandardItem(QString("Property%1").arg(i)), new QStandardItem(QString::number(i))});
    view.setModel(&model);
    view.grab();
    view.setModel(nullptr);
  });
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  model::TClassRegistry registry;
  registry.Register({"TIntFrame", "Worksheet", "", {}, nullptr});
  registry.Register(TableViewClass(300));
  model::TFrame frame(*registry.Find("TIntFrame"), registry, 20);
  const model::TComponentClass& cls = *registry.Find("TIntTableView");
  model::TComponent* view = cls.Create(cls, &frame);
  view->SetName("TableView");
  model::TComponent* other = cls.Create(cls, &frame);
  other->SetName("Other");
  widgets::TGuiRegistry gui;
  studio::RegisterStudioEditors(gui, studio::StudioRegistry());
  model::TRecordingPrompt prompt;
  inspector::TInspectorHost studioHost(inspector::TInspectorHost::hpStudio, prompt);
  inspector::TDesignInspector studio(gui, studioHost);
  studio.resize(320, 700);
  studio.show();
  // Every measured load starts from another object, as a click on another component does.
  auto load = [&](bool iAll) {
    studio.Load(other);
    studio.Load(view);
    if (iAll) studio.LoadAll();
    studio.grab();
  };
  const double defaults = Best(15, [&] { load(false); });
  const int defaultRows = int(studio.Model().AllRows().size());
  const double all = Best(15, [&] { load(true); });
  const int allRows = int(studio.Model().AllRows().size());
  inspector::TInspectorHost presenterHost(inspector::TInspectorHost::hpPresenter, prompt);
  inspector::TWorkInspector presenter(gui, presenterHost);
  presenter.resize(320, 700);
  presenter.show();
  const double presenterAll = Best(5, [&] {
    presenter.Load(other);
    presenter.Load(view);
    presenter.SetAll(true);
    presenter.UpdateInspector(false);
    presenter.grab();
  });
  const double floorDefault = Floor(defaultRows), floorAll = Floor(allRows);
  std::printf("%-44s %6s %9s %9s %7s %7s\n", "case", "rows", "ms", "floor ms", "ratio", "limit");
  std::printf("%-44s %6d %9.2f %9.2f %7.1f %7s\n", "studio inspector, table view default list", defaultRows, defaults,
              floorDefault, defaults / floorDefault, "20 ms");
  std::printf("%-44s %6d %9.2f %9.2f %7.1f %7s\n", "studio inspector, All", allRows, all, floorAll, all / floorAll,
              "60 ms");
  std::printf("%-44s %6d %9.2f %9.2f %7.1f %7s\n", "presenter inspector, All (a control a row)", allRows, presenterAll,
              floorAll, presenterAll / floorAll, "-");
  return defaults <= 20 && all <= 60 ? 0 : 1;
}
