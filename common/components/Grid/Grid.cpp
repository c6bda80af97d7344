#include "Grid/Grid.h"

#include <QGridLayout>
#include <cmath>
#include <set>

#include "zelq/model/DesignHost.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::components {

using namespace zelq::model;

TIntGrid::TIntGrid(const TComponentClass& iClass, QObject* iParent, QString iLastPrefix)
    : TComponent(iClass, iParent), FLastPrefix(std::move(iLastPrefix)) {}

void TIntGrid::Init(IDesignHost& iHost) {
  const client::TIniStore store = iHost.Settings();
  const std::string p = FLastPrefix.toStdString();
  int fixed = int(store.ReadBool("Grid", p + "Header", false));
  if (!p.empty()) fixed += int(store.ReadBool("Grid", p + "Filter", false));
  Init(store.ReadInteger("Grid", p + "Columns", 10), store.ReadInteger("Grid", p + "Rows", 10), fixed);
}

void TIntGrid::Init(int iColumns, int iRows, int iFixed) {
  SetValue("Align", "alClient");
  QVariantList columns, rows;
  for (int c = 0; c < std::clamp(iColumns, 1, 100); ++c) columns << QVariantMap{{"Value", 1.0}};
  for (int r = 0; r < std::clamp(iRows, 1, 100); ++r) {
    if (r == 0 && iFixed >= 1)
      rows << QVariantMap{{"SizeStyle", "ssAbsolute"}, {"Value", 50.0}};
    else if (r == 1 && iFixed >= 2)
      rows << QVariantMap{{"SizeStyle", "ssAbsolute"}, {"Value", 100.0}};
    else
      rows << QVariantMap{{"Value", 1.0}};
  }
  SetValue("ColumnCollection", columns);
  SetValue("RowCollection", rows);
}

int TIntGrid::EmptyCount() const {
  const int columns = ColumnCount(), rows = RowCount();
  std::set<std::pair<int, int>> covered;
  for (const QVariant& item : Value("ControlCollection").toList()) {
    const QVariantMap m = item.toMap();
    if (m.value("Control").toString().isEmpty()) continue;
    const int c0 = m.value("Column").toInt(), r0 = m.value("Row").toInt();
    const int cs = std::max(1, m.value("ColumnSpan", 1).toInt()), rs = std::max(1, m.value("RowSpan", 1).toInt());
    for (int c = std::max(0, c0); c < std::min(columns, c0 + cs); ++c)
      for (int r = std::max(0, r0); r < std::min(rows, r0 + rs); ++r) covered.insert({c, r});
  }
  return columns * rows - int(covered.size());
}

namespace {

int Stretch(double iValue) { return std::max(1, int(std::lround(std::min(iValue, 1e6) * 100))); }

TPropertyInfo EmptyCountProperty() {
  return ComputedProperty("EmptyCount", pkInteger, "Integer", [](const TComponent& c) {
    auto* grid = qobject_cast<const TIntGrid*>(&c);
    return QVariant(qlonglong(grid ? grid->EmptyCount() : 0));
  });
}

}  // namespace

QWidget* MakeGridView(TComponent& c, widgets::TWorksheetView& iView, QWidget* iParent) {
  auto* host = new QWidget(iParent);
  widgets::ApplyCommon(host, c);
  auto* grid = new QGridLayout(host);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  const QVariantList columns = c.Value("ColumnCollection").toList(), rows = c.Value("RowCollection").toList();
  auto size = [](QGridLayout* g, bool iColumn, int i, const QVariantMap& m) {
    const double v = m.value("Value").toDouble();
    if (m.value("SizeStyle").toString() == "ssAbsolute") {
      const int pixels = int(std::clamp(v, 0.0, 10000.0));
      iColumn ? g->setColumnMinimumWidth(i, pixels) : g->setRowMinimumHeight(i, pixels);
      iColumn ? g->setColumnStretch(i, 0) : g->setRowStretch(i, 0);
    } else {
      iColumn ? g->setColumnStretch(i, Stretch(v)) : g->setRowStretch(i, Stretch(v));
    }
  };
  for (int i = 0; i < columns.size() && i < 100; ++i) size(grid, true, i, columns[i].toMap());
  for (int i = 0; i < rows.size() && i < 100; ++i) size(grid, false, i, rows[i].toMap());
  std::map<QString, QVariantMap> placed;
  for (const QVariant& item : c.Value("ControlCollection").toList()) {
    const QVariantMap m = item.toMap();
    placed[m.value("Control").toString().toLower()] = m;
  }
  int next = 0;
  const int width = std::max<int>(1, int(columns.size()));
  for (TComponent* child : c.Children()) {
    QWidget* w = iView.Build(*child, host);
    const auto it = placed.find(child->Name().toLower());
    int col, row, cs = 1, rs = 1;
    if (it != placed.end()) {
      col = std::clamp(it->second.value("Column").toInt(), 0, 99);
      row = std::clamp(it->second.value("Row").toInt(), 0, 99);
      cs = std::clamp(it->second.value("ColumnSpan", 1).toInt(), 1, 100);
      rs = std::clamp(it->second.value("RowSpan", 1).toInt(), 1, 100);
    } else {
      col = next % width;
      row = next / width;
      ++next;
    }
    grid->addWidget(w, row, col, rs, cs);
  }
  return host;
}

widgets::TKindDescriptor GridKind() {
  widgets::TKindDescriptor k{"TIntGrid", {}, {}, MakeGridView};
  TComponentClass studio{"TIntGrid",
                         "Grid",
                         "ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,ioEditCopy,ioEditPaste,"
                         "ioEditDuplicate,ioEditClear,ioLayout,ioObject,ioObjectPrint",
                         ComponentVocabulary(),
                         [](const TComponentClass& c, QObject* p) { return new TIntGrid(c, p, "Last\\"); },
                         true};
  Append(studio.Properties, ControlVocabulary(cfStudio, false));
  Append(studio.Properties, GridCollections());
  Append(studio.Properties, {StringProperty("Printer"), StringProperty("PrinterCaption"), EmptyCountProperty()});
  studio.Image = 155;
  studio.Palette = {"Worksheet", "Grid", "Grid", 300, 0, {}, {}};
  studio.InspectorList = {"Name", "PrinterCaption"};
  studio.Drops = {"DropToGrid", false, true};
  k.Studio = std::move(studio);

  TComponentClass presenter{"TIntGrid",
                            "Grid",
                            "ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioEditCut,ioEditCopy,ioEditPaste,"
                            "ioEditDuplicate,ioEditClear,ioLayout,ioPopup",
                            ComponentVocabulary(),
                            [](const TComponentClass& c, QObject* p) { return new TIntGrid(c, p, ""); },
                            true};
  Append(presenter.Properties, ControlVocabulary(cfPresenter, false));
  Append(presenter.Properties, MarginProperties());
  Append(presenter.Properties, GridCollections());
  presenter.Properties.push_back(EmptyCountProperty());
  presenter.Image = 54;
  presenter.Palette = {"Worksheet", "Grid", "Grid", 300, 0, {}, {}};
  presenter.InspectorList = {"Color", "Name"};
  presenter.Drops = {"DropToGrid", false, true};
  k.Presenter = std::move(presenter);
  return k;
}

}  // namespace zelq::components
