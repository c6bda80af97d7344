/*
 * Loads a tree of filter items from the server, keeps which rows are ticked and turns the ticks
 * back into filter lines. Load fills FRows and FChildren from one reply table; the tick methods
 * then change Checked, and Gather reads it. The rows keep record numbers into FTable, from which
 * captions and attributes are read on demand.
 */
#include "zelq/filters/TreeFilterController.h"

#include <QSet>

#include "zelq/filters/ItemsFilterController.h"
#include "zelq/model/Language.h"
#include "zelq/model/TableFilterPanel.h"

namespace zelq::filters {

using namespace zelq::model;

namespace {
// Upper case makes keys match regardless of case: Item and North give ITEM:NORTH.
QString KeyOf(const QString& iType, const QString& iName) { return (iType + ":" + iName).toUpper(); }
}  // namespace

TTreeFilterController::TTreeFilterController(TTreeFilter& iFilter)
    : FFilter(iFilter),
      FPanel(PanelOf(iFilter)),
      FLevel(int(iFilter.Value("Level").toLongLong())),
      FItems(iFilter.Lines()) {
  // FChildren is indexed by row number plus one, so slot 0 holds the top rows, which have parent
  // -1.
  FChildren.resize(1);
}

client::TLines TTreeFilterController::Request() const {
  const std::string dimension = FFilter.Dimension().toStdString(), tree = FFilter.Tree().toStdString(),
                    subtree = FFilter.Value("Subtree").toString().toStdString();
  const bool sums = FFilter.Value("SumsOnly").toBool(), invisibles = FFilter.Value("Invisibles").toBool();
  if (!FPanel) return client::ShowTreeItemsRequest(dimension, tree, subtree, FLevel, sums, invisibles);
  return client::ShowTableTreeRequest(FPanel->Table().toStdString(), FPanel->Subtable().toStdString(), dimension, tree,
                                      subtree, ToLines(FPanel->Query(&FFilter)), FLevel, sums, invisibles);
}

// The reply's columns are checked before FTable, FRows and FChildren change, so a failed load
// keeps the former rows and ticks.
bool TTreeFilterController::Load() {
  client::TCommand command = DataCommand();
  command.Input() = Request();
  if (!RunDataRequest(command, true, FSource)) return false;
  const std::shared_ptr<const client::TCommandTable> table = command.SharedTable();
  const int level = table->FindIndex("Level"), type = table->FindIndex("Type"), name = table->FindIndex("Name");
  int captions[client::kCaptionCount];
  for (int i = 0; i < client::kCaptionCount; ++i) {
    captions[i] = table->FindIndex("Caption" + std::to_string(i + 1));
    if (captions[i] < 0) return false;
  }
  const int attributes = table->FindIndex("Attributes");
  // Outside the studio a missing attributes column is accepted; FAttributes is then -1 and
  // Attributes returns an empty text.
  if (level < 0 || type < 0 || name < 0 || (Studio() && attributes < 0)) return false;
  FTable = table;
  std::copy(std::begin(captions), std::end(captions), std::begin(FCaptions));
  FAttributes = attributes;
  QSet<QString> ticked;
  // The caption after the equals sign is dropped, so Item:North=Norden still ticks its row when
  // the caption has changed.
  for (const QString& line : FItems) ticked.insert(line.section('=', 0, 0).toUpper());
  const int n = table->RecordCount();
  FRows.assign(std::size_t(n), {});
  FChildren.assign(std::size_t(n) + 1, {});
  FHasLevels = FHasItems = false;
  // Per level the row a deeper one hangs below: the studio's last row, the presenter's last sum.
  std::vector<int> last(12, -1);
  const client::TFilterFormat format = FFilter.Format();
  const int pick = FFilter.FormatCaption();
  const client::TFilterDetails details = FFilter.Details();
  for (int r = 0; r < n; ++r) {
    TTreeRow& row = FRows[std::size_t(r)];
    row.Record = r;
    // The clamped level is an index into last, whose 12 entries cover 1 to 11 with entry 0 unused.
    row.Level = std::clamp(int(table->Value(r, level).AsInteger()), 1, 11);
    row.Type = CellText(*table, r, type);
    row.Name = CellText(*table, r, name);
    row.Sum = row.Type.compare("Sum", Qt::CaseInsensitive) == 0;
    row.Checked = ticked.contains(KeyOf(row.Type, row.Name));
    if (row.Level > 1) FHasLevels = true;
    if (!row.Sum) FHasItems = true;
    // A level 3 row hangs below last[2]. If that is -1, as when it directly follows a level 1 row,
    // it joins the top rows.
    row.Parent = row.Level > 1 ? last[std::size_t(row.Level - 1)] : -1;
    if (Studio() || row.Sum) {
      // Entering a row closes the deeper levels of the branch before it; otherwise a later deep
      // row could hang below a parent from that branch.
      last[std::size_t(row.Level)] = r;
      for (std::size_t deeper = std::size_t(row.Level) + 1; deeper < last.size(); ++deeper) last[deeper] = -1;
    }
    FChildren[std::size_t(row.Parent + 1)].push_back(r);
    client::TCaptions all;
    for (int c = 0; c < client::kCaptionCount; ++c)
      all[std::size_t(c)] = CellText(*table, r, FCaptions[c]).toStdString();
    const std::string shown = row.Name.toStdString();
    row.Header = QString::fromStdString(client::ItemDisplayText(format, shown, client::SelectCaption(pick, all)));
    const std::string detail = client::ItemDetailText(details, shown, all);
    if (!detail.empty()) row.Header += "\n" + QString::fromStdString(detail);
  }
  return true;
}

const std::vector<int>& TTreeFilterController::Children(int iRow) const {
  static const std::vector<int> kNone;
  const std::size_t at = std::size_t(iRow + 1);
  return at < FChildren.size() ? FChildren[at] : kNone;
}

QString TTreeFilterController::Caption(int iRow, int iCaption) const {
  // LineOf passes the filter's caption number unchecked, so a number out of range must end here as
  // an empty text.
  if (!FTable || iRow < 0 || iRow >= RowCount() || iCaption < 0 || iCaption >= client::kCaptionCount) return {};
  return CellText(*FTable, FRows[std::size_t(iRow)].Record, FCaptions[iCaption]);
}

QString TTreeFilterController::Attributes(int iRow) const {
  if (!FTable || FAttributes < 0 || iRow < 0 || iRow >= RowCount()) return {};
  return AttributeLines(CellText(*FTable, FRows[std::size_t(iRow)].Record, FAttributes));
}

int TTreeFilterController::FirstChecked() const {
  for (int r = 0; r < RowCount(); ++r)
    if (FRows[std::size_t(r)].Checked) return r;
  return -1;
}

void TTreeFilterController::SetChecked(int iRow, bool iChecked) {
  if (iRow < 0 || iRow >= RowCount()) return;
  // Without multiple selection the old ticks go first, also when iChecked is false, so at most one
  // row stays ticked after the call.
  if (!FFilter.MultiSelect())
    for (TTreeRow& row : FRows) row.Checked = false;
  FRows[std::size_t(iRow)].Checked = iChecked;
}

// In the studio a flat tree gets every row ticked, a tree with levels its items without the sums,
// and a tree with levels but no items keeps its ticks. Elsewhere FLevel 0 ticks the items and
// another value the rows of level 1.
void TTreeFilterController::All() {
  if (Studio()) {
    if (!FHasLevels) {
      for (TTreeRow& row : FRows) row.Checked = true;
    } else if (FHasItems) {
      for (TTreeRow& row : FRows) row.Checked = !row.Sum;
    }
    return;
  }
  for (TTreeRow& row : FRows) row.Checked = FLevel == 0 ? !row.Sum : row.Level == 1;
}

void TTreeFilterController::Delete() {
  for (TTreeRow& row : FRows) row.Checked = false;
}

QString TTreeFilterController::LineOf(int iRow) const {
  const TTreeRow& row = FRows[std::size_t(iRow)];
  return row.Type + ":" + row.Name + "=" + Caption(iRow, FFilter.FormatCaption());
}

// With iCovering a row below a ticked one is left out. If All and North are ticked but Cold
// between them is not, Cold counts as covered and passes that on to North, so one line for All
// remains.
QStringList TTreeFilterController::Gather(bool iCovering) const {
  // Parents come before their rows: one pass knows whether a ticked row lies above.
  std::vector<char> covered(FRows.size(), 0);
  QSet<QString> once;
  QStringList lines;
  for (int r = 0; r < RowCount(); ++r) {
    const TTreeRow& row = FRows[std::size_t(r)];
    if (row.Parent >= 0)
      covered[std::size_t(r)] = covered[std::size_t(row.Parent)] || FRows[std::size_t(row.Parent)].Checked;
    // Skipping comes before the key is recorded, so an item covered in one branch still gets its
    // line from an uncovered place in another.
    if (!row.Checked || (iCovering && covered[std::size_t(r)])) continue;
    const QString key = KeyOf(row.Type, row.Name);
    if (once.contains(key)) continue;
    once.insert(key);
    lines << LineOf(r);
  }
  return lines;
}

bool TTreeFilterController::Confirm(QStringList& oLines) const {
  oLines = Gather(true);
  if (FFilter.NotEmpty() && oLines.isEmpty()) {
    ShowDataMessage(LnStr("Filter is empty."));
    return false;
  }
  return true;
}

}  // namespace zelq::filters
