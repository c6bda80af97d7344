/*
 * Rearranges a loaded worksheet for a phone by moving its existing components, not copying them.
 * BuildPhoneLayout reads the old grid's placement, hands each placed component to a new one-column
 * grid and then deletes the old grid, so pointers to that grid are dead afterwards. TidyPhonePanel
 * and CheckPanel are separate steps that both look the panel up through FilterPanel and accept a
 * null answer.
 */
#include "zelq/presenter/PhoneLayout.h"

#include <QRect>
#include <algorithm>
#include <cmath>

#include "Grid/Grid.h"
#include "zelq/model/Filter.h"
#include "zelq/presenter/PresenterKinds.h"

namespace zelq::presenter {

using model::TComponent;

namespace {

TComponent* Make(model::TFrame& iFrame, TComponent& iParent, const QString& iClass, const QString& iBase) {
  const model::TComponentClass* cls = iFrame.Registry().Find(iClass);
  if (!cls || !cls->Available()) return nullptr;
  TComponent* c = cls->Create(*cls, &iParent);
  c->SetName(model::UniqueComponentNameFrom(&iFrame, iClass, iBase, c));
  return c;
}

// The grid's placed components in reading order: row by row, column by column, each at the
// first cell it covers.
std::vector<TComponent*> PlacedInOrder(components::TIntGrid& iGrid) {
  struct TPlaced {
    TComponent* Control;
    QRect Cells;
  };
  std::vector<TPlaced> placed;
  for (TComponent* c : iGrid.Children()) {
    QRect cells;
    // A child without a place in the grid is left out here and is later deleted together with the
    // old grid.
    if (iGrid.FindControl(c->Name(), cells)) placed.push_back({c, cells});
  }
  std::vector<TComponent*> order;
  for (int r = 0; r < iGrid.RowCount(); ++r)
    for (int col = 0; col < iGrid.ColumnCount(); ++col)
      for (const TPlaced& p : placed)
        if (p.Cells.contains(col, r) && std::find(order.begin(), order.end(), p.Control) == order.end())
          order.push_back(p.Control);
  return order;
}

QVariantMap Row(double iHeight) { return {{"SizeStyle", "ssAbsolute"}, {"Value", iHeight}}; }

}  // namespace

int PhoneRowHeight(const TComponent& iComponent, QSize iScreen) {
  const int side = std::min(iScreen.width(), iScreen.height());
  // A filter takes the filter share even if its class sets another PhoneRow.
  const bool filter = iComponent.Class().Filter || model::FilterOf(&iComponent);
  const int share = filter ? model::kPhoneRowSmall : iComponent.Class().PhoneRow;
  // A share of 20 on a 390 by 844 screen gives 390 * 0.2 = 78 pixels, in either orientation.
  return int(std::lround(side * (share / 100.0)));
}

bool BuildPhoneLayout(model::TFrame& ioFrame, QSize iScreen) {
  components::TIntGrid* old = nullptr;
  for (TComponent* c : ioFrame.Children())
    if ((old = qobject_cast<components::TIntGrid*>(c))) break;
  if (!old) return false;
  const std::vector<TComponent*> controls = PlacedInOrder(*old);
  if (controls.size() < 2) return false;
  TComponent* grid = Make(ioFrame, ioFrame, "TIntGrid", "GridPhone");
  TComponent* box = Make(ioFrame, ioFrame, "TIntVertScrollBox", "VertScrollBox");
  // Nothing of the worksheet has moved yet, so dropping whichever of the two was made leaves its
  // layout intact.
  if (!grid || !box) {
    delete grid;
    delete box;
    return false;
  }
  grid->SetValue("Align", "alMostTop");
  grid->SetValue("Margins.Left", 32);
  grid->SetValue("Margins.Right", 32);
  QVariantList rows, placed;
  double height = 0;
  // A row's index is rows.size() read before the row is appended. Components of heights 78 and 156
  // give rows 32, 78, 32, 156, 32: they sit in rows 1 and 3 and the height is 330. The row is
  // added even when no line could be made, so the spacing holds.
  auto line = [&] {
    if (TComponent* l = Make(ioFrame, *grid, "TIntLine", "Line")) {
      l->SetValue("Align", "alClient");
      l->SetValue("LineType", "Bottom");
      l->SetValue("Stroke.Color", qlonglong(std::int32_t(0xFF000000u)));
      placed << QVariantMap{{"Control", l->Name()}, {"Row", rows.size()}};
    }
    rows << Row(32);
    height += 32;
  };
  for (TComponent* c : controls) {
    line();
    const int h = PhoneRowHeight(*c, iScreen);
    for (const char* side : {"Margins.Left", "Margins.Top", "Margins.Right", "Margins.Bottom"}) c->SetValue(side, 0);
    // The move must come before the old grid is deleted, since a parent takes its remaining
    // children with it.
    c->setParent(grid);
    placed << QVariantMap{{"Control", c->Name()}, {"Row", rows.size()}};
    rows << Row(h);
    height += h;
  }
  line();
  grid->SetValue("ColumnCollection", QVariantList{QVariantMap{{"Value", 1.0}}});
  grid->SetValue("RowCollection", rows);
  grid->SetValue("ControlCollection", placed);
  grid->SetValue("Height", qlonglong(height));
  delete old;
  box->SetValue("Align", "alClient");
  grid->setParent(box);
  return true;
}

TComponent* FilterPanel(model::TFrame& iFrame) {
  for (TComponent* c : iFrame.Children())
    if (c->ClassName() == "TIntPanel") return c;
  return nullptr;
}

void TidyPhonePanel(model::TFrame& ioFrame) {
  for (TComponent* c : ioFrame.Children())
    if (c->ClassName() == "TIntPanelSplitter") {
      // Ending the loop at once avoids walking on through a child list that has just changed.
      delete c;
      break;
    }
  TComponent* panel = FilterPanel(ioFrame);
  if (!panel) return;
  // Only grids below it: it shows no worksheet component.
  for (TComponent* c : panel->Tree())
    if (c != panel && c->ClassName() != "TIntGrid") return;
  delete panel;
}

TPanelButtons CheckPanel(model::TFrame& ioFrame, QSize iWorksheet) {
  TComponent* panel = FilterPanel(ioFrame);
  if (!panel) return {};
  // A square worksheet counts as not wide, so its panel is hidden and More shows.
  const bool wide = iWorksheet.width() > iWorksheet.height();
  if (panel->Value("Visible").toBool() != wide) ioFrame.SetProperty(*panel, "Visible", wide);
  return {!wide, wide};
}

}  // namespace zelq::presenter
