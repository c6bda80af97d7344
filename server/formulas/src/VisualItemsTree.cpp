// The kinds that read the tree properties of a row of a tree output: IsSum, Level and
// FillSum. Outside a tree output there is no tree row and they give their neutral values.
#include "VisualTreeRow.h"
#include "zelq/dimensions/Item.h"
#include "zelq/formulas/VisualKinds.h"
#include "zelq/tables/TreeAxis.h"

namespace zelq::formulas {

std::string TreeRowText(const TVisual& iVisual, std::string_view iFormat) {
  const tables::TTreeAxisValue* row = iVisual.TreeRow();
  if (!row) return std::string();
  if (const dimensions::TTreeSum* sum = row->Sum()) return sum->Format(iFormat, false);
  if (const dimensions::TTreeItem* item = row->TreeItem()) return item->Item()->Format(iFormat, false);
  return std::string();
}

namespace {

// Whether the row is a sum of the tree.
class TVisualItemIsSum : public TVisualItem {
public:
  std::string_view GetName() const override { return "IsSum"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    (void)iInputs;
    const tables::TTreeAxisValue* row = Visual()->TreeRow();
    oResult.SetBoolean(row && row->IsSum());
  }
};

// The row's depth on the axis, from 1; 0 outside a tree output.
class TVisualItemLevel : public TVisualItem {
public:
  std::string_view GetName() const override { return "Level"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    (void)iInputs;
    const tables::TTreeAxisValue* row = Visual()->TreeRow();
    oResult.SetDouble(row ? static_cast<double>(row->Level) + 1.0 : 0.0);
  }
};

// Its input unchanged. It marks its group as computed on the item rows only: the sums keep
// what the items below them carried up (TVisual::LoadTreeSum).
class TVisualItemFillSum : public TVisualItem {
public:
  TVisualItemFillSum() : TVisualItem(1) {}
  std::string_view GetName() const override { return "FillSum"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override { oResult.Assign(iInputs[0]); }
};

}  // namespace

void RegisterTreeItems(TVisualKindTable& ioKinds) {
  ioKinds.Register("IsSum", &MakeVisualItem<TVisualItemIsSum>);
  ioKinds.Register("Level", &MakeVisualItem<TVisualItemLevel>);
  ioKinds.Register("FillSum", &MakeVisualItem<TVisualItemFillSum>);
}

}  // namespace zelq::formulas
