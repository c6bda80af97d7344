#include "zelq/widgets/WorksheetView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace zelq::widgets {

using model::TComponent;

const TWidgetFactory* TGuiRegistry::Find(const QString& iClassName) const {
  const auto it = FFactories.find(iClassName);
  return it == FFactories.end() ? nullptr : &it->second;
}

namespace {

void Common(QWidget* w, TComponent& c) {
  w->setObjectName(c.Name());
  w->setAccessibleName(c.Name());
  w->setToolTip(c.Value("Hint").toString());
  const qlonglong width = c.Value("Width").toLongLong(), height = c.Value("Height").toLongLong();
  const QString align = c.Value("Align").toString();
  if (width > 0 && align != "alClient" && align != "alTop" && align != "alBottom" && align != "alMostTop")
    w->setFixedWidth(int(std::min<qlonglong>(width, 10000)));
  if (height > 0 && align != "alClient" && align != "alLeft" && align != "alRight" && align != "alMostLeft")
    w->setFixedHeight(int(std::min<qlonglong>(height, 10000)));
  if (c.Class().Find("Visible") && !c.Value("Visible").toBool()) w->setVisible(false);
}

// Children side by side by their alignment: left ones, the client one, right ones.
void LayOutChildren(TComponent& iOwner, QWidget* iHost, TWorksheetView& iView) {
  auto* row = new QHBoxLayout(iHost);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* column = new QVBoxLayout;
  column->setSpacing(0);
  std::vector<QWidget*> right;
  bool client = false;
  for (TComponent* child : iOwner.Children()) {
    QWidget* w = iView.Build(*child, iHost);
    const QString align = child->Value("Align").toString();
    if (align == "alLeft" || align == "alMostLeft")
      row->addWidget(w);
    else if (align == "alRight" || align == "alMostRight")
      right.push_back(w);
    else {
      column->addWidget(w, align == "alClient" ? 1 : 0);
      client = client || align == "alClient";
    }
  }
  if (!client) column->addStretch(1);
  row->addLayout(column, 1);
  for (QWidget* w : right) row->addWidget(w);
}

int Stretch(double iValue) { return std::max(1, int(std::lround(std::min(iValue, 1e6) * 100))); }

QWidget* MakeGrid(TComponent& c, TWorksheetView& iView, QWidget* iParent) {
  auto* host = new QWidget(iParent);
  Common(host, c);
  auto* grid = new QGridLayout(host);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  const QVariantList columns = c.Value("ColumnCollection").toList(), rows = c.Value("RowCollection").toList();
  auto size = [](QGridLayout* g, bool iColumn, int i, const QVariantMap& m) {
    const double v = m.value("Value").toDouble();
    if (m.value("SizeStyle").toString() == "ssAbsolute") {
      iColumn ? g->setColumnMinimumWidth(i, int(std::min(v, 10000.0)))
              : g->setRowMinimumHeight(i, int(std::min(v, 10000.0)));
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

QWidget* MakeLabel(TComponent& c, TWorksheetView&, QWidget* iParent) {
  const QString text = c.Class().Find("Caption") ? c.Value("Caption").toString() : c.Value("Text").toString();
  auto* label = new QLabel(text, iParent);
  Common(label, c);
  label->setAccessibleName(text);
  label->setWordWrap(c.Value("WordWrap").toBool());
  QFont font = label->font();
  const QStringList style = c.Value("Font.Style").toStringList();
  font.setBold(style.contains("fsBold"));
  font.setItalic(style.contains("fsItalic"));
  font.setUnderline(style.contains("fsUnderline"));
  const qlonglong size = c.Value("Font.Size").toLongLong();
  if (size != 0) font.setPixelSize(int(std::clamp<qlonglong>(std::llabs(size), 4, 400)));
  label->setFont(font);
  return label;
}

QWidget* MakePanel(TComponent& c, TWorksheetView& iView, QWidget* iParent) {
  auto* panel = new QFrame(iParent);
  panel->setFrameShape(QFrame::StyledPanel);
  Common(panel, c);
  LayOutChildren(c, panel, iView);
  return panel;
}

QWidget* MakeSplitter(TComponent& c, TWorksheetView&, QWidget* iParent) {
  auto* bar = new QFrame(iParent);
  bar->setFrameShape(QFrame::VLine);
  Common(bar, c);
  bar->setFixedWidth(8);
  return bar;
}

}  // namespace

TGuiRegistry TGuiRegistry::Standard() {
  TGuiRegistry r;
  r.Register("TIntGrid", MakeGrid);
  r.Register("TIntLabel", MakeLabel);
  r.Register("TIntPanel", MakePanel);
  r.Register("TIntPanelSplitter", MakeSplitter);
  return r;
}

TWorksheetView::TWorksheetView(model::TFrame& iFrame, const TGuiRegistry& iRegistry, QWidget* iParent)
    : QWidget(iParent), FFrame(&iFrame), FRegistry(iRegistry) {
  setObjectName(iFrame.Name());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  connect(&iFrame, &model::TFrame::Rebuilt, this, &TWorksheetView::Rebuild);
  Rebuild();
}

QWidget* TWorksheetView::Build(TComponent& iComponent, QWidget* iParent) {
  if (const TWidgetFactory* f = FRegistry.Find(iComponent.ClassName())) return (*f)(iComponent, *this, iParent);
  auto* placeholder = new QFrame(iParent);
  placeholder->setFrameShape(QFrame::Box);
  Common(placeholder, iComponent);
  return placeholder;
}

void TWorksheetView::Rebuild() {
  delete FContent;
  FContent = new QWidget(this);
  FContent->setObjectName("Content");
  LayOutChildren(*FFrame, FContent, *this);
  layout()->addWidget(FContent);
  FContent->show();
}

}  // namespace zelq::widgets
