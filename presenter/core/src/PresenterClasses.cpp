#include "zelq/presenter/PresenterClasses.h"

#include <QDir>
#include <QStandardPaths>

#include "zelq/model/Vocabulary.h"

namespace zelq::presenter {

using namespace zelq::model;

namespace {

TComponent* CreatePlain(const TComponentClass& c, QObject* p) { return new TComponent(c, p); }

const char* kPlaced =
    "ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioLayout,"
    "ioPopup";

TClassRegistry BuildRegistry() {
  TClassRegistry reg;
  reg.Register({"TIntFrame",
                "Worksheet",
                "ioEditPaste",
                {IntegerProperty("Version", 1), StringsProperty("Infos"), BoolProperty("LoadSaveSettings")},
                nullptr,
                true});
  TComponentClass panel{"TIntPanel", "Panel", "ioEditPaste,ioLayout", ControlVocabulary(cfPresenter, false),
                        CreatePlain, true};
  reg.Register(std::move(panel));
  reg.Register({"TIntPanelSplitter", "Splitter", "", ControlVocabulary(cfPresenter, false), CreatePlain});
  TComponentClass grid{"TIntGrid",
                       "Grid",
                       "ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioEditCut,ioEditCopy,ioEditPaste,"
                       "ioEditDuplicate,ioEditClear,ioLayout,ioPopup",
                       ControlVocabulary(cfPresenter, false),
                       CreatePlain,
                       true};
  grid.Properties.push_back(BoolProperty("Margin"));
  Append(grid.Properties, GridCollections());
  reg.Register(std::move(grid));
  TComponentClass label{"TIntLabel", "Label", kPlaced, ControlVocabulary(cfPresenter, true), CreatePlain};
  Append(label.Properties, {BoolProperty("Margin"), StringProperty("Text"), BoolProperty("WordWrap")});
  reg.Register(std::move(label));
  return reg;
}

}  // namespace

const TClassRegistry& PresenterRegistry() {
  static const TClassRegistry registry = BuildRegistry();
  return registry;
}

std::unique_ptr<TFrame> NewPresenterFrame() {
  return std::make_unique<TFrame>(*PresenterRegistry().Find("TIntFrame"), PresenterRegistry(), kPresenterUndoDepth);
}

namespace {
TComponent* Make(TFrame& f, TComponent& parent, const QString& cls, const QString& base) {
  const TComponentClass& c = *PresenterRegistry().Find(cls);
  TComponent* comp = c.Create(c, &parent);
  comp->SetName(UniqueComponentNameFrom(&f, cls, base, comp));
  return comp;
}
void Cells(TComponent& grid, int columns, int rows) {
  QVariantList cs, rs;
  for (int i = 0; i < std::clamp(columns, 1, 100); ++i) cs << QVariantMap{{"Value", 1.0}};
  for (int i = 0; i < std::clamp(rows, 1, 100); ++i) rs << QVariantMap{{"Value", 1.0}};
  grid.SetValue("ColumnCollection", cs);
  grid.SetValue("RowCollection", rs);
}
}  // namespace

void InitWorksheet(TFrame& f, int iColumns, int iRows) {
  TComponent* panel = Make(f, f, "TIntPanel", "FilterPanel");
  panel->SetValue("Align", "alMostLeft");
  panel->SetValue("Width", 250);
  Make(f, f, "TIntPanelSplitter", "")->SetValue("Align", "alLeft");
  TComponent* filters = Make(f, *panel, "TIntGrid", "GridFilter");
  filters->SetValue("Align", "alClient");
  Cells(*filters, 1, 10);
  TComponent* grid = Make(f, f, "TIntGrid", "GridWorksheet");
  grid->SetValue("Align", "alClient");
  Cells(*grid, iColumns, iRows);
}

void PrepareLoadedWorksheet(TFrame& ioFrame) {
  for (TComponent* c : ioFrame.Tree())
    if (c->Class().Find("Visible")) c->SetValue("Visible", true);
}

TFolders PresenterFolders() {
  TFolders f;
  f.AppFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/CalverinApp";
  f.SettingsFolder = f.AppFolder + "/Settings";
  f.WorksheetsFolder = f.AppFolder + "/Worksheets";
  f.SettingsFile = f.AppFolder + "/Settings.ini";
  return f;
}

void CreateFolders(const TFolders& f) {
  for (const QString& dir : {f.AppFolder, f.SettingsFolder, f.WorksheetsFolder}) QDir().mkpath(dir);
}

}  // namespace zelq::presenter
