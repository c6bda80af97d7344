/*
 * Holds the rows and the working selection behind an items filter. FWorking maps upper-case names
 * to "name=caption" lines and may contain items that the current rows do not list. Load rebuilds
 * the rows and takes their ticks from FWorking; the editing methods then keep both in step.
 * Working returns the sorted lines, and Confirm is the check for a filter that must not be empty.
 * Whether the filter sits on a table panel changes the request, the cell format and the focus
 * rule.
 */
#include "zelq/filters/ItemsFilterController.h"

#include <algorithm>

#include "zelq/client/TextHelpers.h"
#include "zelq/model/Language.h"
#include "zelq/model/TableFilterPanel.h"

namespace zelq::filters {

using namespace zelq::model;

// Null when the filter's parent is not a table panel, which callers use as the test for a filter
// standing alone.
TTableFilterPanel* PanelOf(const TComponent& iFilter) { return qobject_cast<TTableFilterPanel*>(iFilter.parent()); }

QString CellText(const client::TCommandTable& iTable, int iRecord, int iField, bool iValue) {
  if (iField < 0) return {};
  // The view may point into scratch, so scratch has to live until the QString has been built.
  std::string scratch;
  const std::string_view text = iTable.AsText(iRecord, iField, scratch);
  if (!iValue) return QString::fromUtf8(text.data(), qsizetype(text.size()));
  // With iValue set, only what follows the first '=' counts: "P1=Bolt=large" gives "Bolt=large",
  // and text without '=' gives an empty string.
  const auto at = text.find('=');
  const std::string_view part = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
  return QString::fromUtf8(part.data(), qsizetype(part.size()));
}

QString AttributeLines(const QString& iText) {
  client::TParseArray pairs;
  client::ParseDotCommaList(iText.toStdString(), pairs);
  QStringList lines;
  // Only attribute-value pairs; an entry of one name or of more is no attribute.
  for (const auto& p : pairs)
    if (p.size() == 2) lines << QString::fromStdString(p[0]) + "=" + QString::fromStdString(p[1]);
  return lines.join('\n');
}

TItemsFilterController::TItemsFilterController(TItemsFilter& iFilter)
    : FFilter(iFilter), FPanel(PanelOf(iFilter)), FMaxRecords(client::kPresenterMaxRecords) {
  // Upper-case keys make the selection independent of case: "p1=Bolt" is stored whole under "P1".
  // A later line with the same name replaces the earlier one.
  for (const QString& line : iFilter.Lines()) FWorking.insert(line.section('=', 0, 0).toUpper(), line);
}

client::TLines TItemsFilterController::Request() const {
  const std::string dimension = FFilter.Reference().toStdString(), find = FFind.toStdString(),
                    max = FMaxRecords.toStdString();
  if (!FPanel) return client::ShowItemsRequest(dimension, find, max);
  return client::ShowTableItemsRequest(FPanel->Table().toStdString(), FPanel->Subtable().toStdString(), dimension,
                                       ToLines(FPanel->Query(&FFilter)), find, max);
}

bool TItemsFilterController::Load(bool iFirst) {
  client::TCommand command = DataCommand();
  command.Input() = Request();
  if (!RunDataRequest(command, true, FSource)) return false;
  const std::shared_ptr<const client::TCommandTable> table = command.SharedTable();
  const int item = table->FindIndex("Item");
  int captions[client::kCaptionCount];
  for (int i = 0; i < client::kCaptionCount; ++i) {
    captions[i] = table->FindIndex("Caption" + std::to_string(i + 1));
    // Returning before any member is assigned leaves the previous table and rows usable.
    if (captions[i] < 0) return false;
  }
  // The studio shows the attributes that SHOW ITEMS lists beside the captions.
  const int attributes = table->FindIndex("Attributes");
  if (item < 0 || (Studio() && !FPanel && attributes < 0)) return false;
  FTable = table;
  FItem = item;
  std::copy(std::begin(captions), std::end(captions), std::begin(FCaptions));
  // The -1 makes Attributes() return empty text for a filter on a panel.
  FAttributes = FPanel ? -1 : attributes;
  FRows.clear();
  FRows.reserve(std::size_t(table->RecordCount()));
  const client::TFilterFormat format = FFilter.Format();
  const int pick = FFilter.FormatCaption();
  const client::TFilterDetails details = FFilter.Details();
  for (int r = 0; r < table->RecordCount(); ++r) {
    TItemRow row;
    row.Record = r;
    row.Name = CellText(*table, r, item);
    // On a panel the cell has the form "name=value", so the name is cut at the first '='. Ticks
    // and FWorking use the bare name.
    if (FPanel) row.Name = row.Name.section('=', 0, 0);
    // Ticks come from the selection and not from the old rows, so they survive a reload with
    // another search text.
    row.Checked = FWorking.contains(row.Name.toUpper());
    // The studio reads captions from the table when a cell is shown; the presenter needs its
    // complete text now, because it also sorts by it.
    if (!Studio()) {
      client::TCaptions all;
      for (int c = 0; c < client::kCaptionCount; ++c)
        all[std::size_t(c)] = CellText(*table, r, FCaptions[c], FPanel != nullptr).toStdString();
      const std::string name = row.Name.toStdString();
      row.Text = QString::fromStdString(client::ItemDisplayText(format, name, client::SelectCaption(pick, all)));
      const std::string detail = client::ItemDetailText(details, name, all);
      if (!detail.empty()) row.Text += "\n" + QString::fromStdString(detail);
    }
    FRows.push_back(std::move(row));
  }
  // Only a first load prunes. Doing it on later loads would discard selected items merely because
  // a narrower search does not list them.
  if (iFirst && FPanel) {
    // Items that the panel's other filters no longer admit drop out of the selection.
    QHash<QString, QString> kept;
    for (const TItemRow& row : FRows)
      if (row.Checked) kept.insert(row.Name.toUpper(), FWorking.value(row.Name.toUpper()));
    FWorking = kept;
  }
  if (Studio())
    std::stable_sort(FRows.begin(), FRows.end(), [](const TItemRow& a, const TItemRow& b) {
      return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
  else
    std::stable_sort(FRows.begin(), FRows.end(), [](const TItemRow& a, const TItemRow& b) {
      return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0;
    });
  return true;
}

QString TItemsFilterController::Caption(int iRow, int iCaption) const {
  if (!FTable || iRow < 0 || iRow >= RowCount() || iCaption < 0 || iCaption >= client::kCaptionCount) return {};
  return CellText(*FTable, FRows[std::size_t(iRow)].Record, FCaptions[iCaption], FPanel != nullptr);
}

QString TItemsFilterController::Attributes(int iRow) const {
  if (!FTable || FAttributes < 0 || iRow < 0 || iRow >= RowCount()) return {};
  return AttributeLines(CellText(*FTable, FRows[std::size_t(iRow)].Record, FAttributes));
}

// The studio prefers the row named iFocused, compared with case, then the first ticked row, then
// row 0. The presenter ignores iFocused and takes the first ticked row on a panel, otherwise the
// last. Only an empty list gives -1.
int TItemsFilterController::FocusRow(const QString& iFocused) const {
  if (FRows.empty()) return -1;
  int found = -1, firstTicked = -1, lastTicked = -1;
  for (int r = 0; r < RowCount(); ++r) {
    const TItemRow& row = FRows[std::size_t(r)];
    if (!iFocused.isEmpty() && row.Name == iFocused) found = r;
    if (row.Checked) {
      if (firstTicked < 0) firstTicked = r;
      lastTicked = r;
    }
  }
  if (Studio()) return found >= 0 ? found : firstTicked >= 0 ? firstTicked : 0;
  const int ticked = FPanel ? firstTicked : lastTicked;
  return ticked >= 0 ? ticked : 0;
}

QStringList TItemsFilterController::Working() const {
  std::vector<std::string> lines;
  lines.reserve(std::size_t(FWorking.size()));
  for (const QString& line : FWorking) lines.push_back(line.toStdString());
  // A QHash has no fixed order, so without sorting the same selection could come out differently
  // each time.
  client::SortSelection(lines);
  return FromLines(lines);
}

QString TItemsFilterController::LineOf(int iRow) const {
  return FRows[std::size_t(iRow)].Name + "=" + Caption(iRow, FFilter.FormatCaption());
}

// Does not check iRow; callers must pass a valid row. A line already in the selection is kept, so
// its stored caption is not overwritten.
void TItemsFilterController::Pick(int iRow) {
  TItemRow& row = FRows[std::size_t(iRow)];
  row.Checked = true;
  const QString key = row.Name.toUpper();
  if (!FWorking.contains(key)) FWorking.insert(key, LineOf(iRow));
}

void TItemsFilterController::SetChecked(int iRow, bool iChecked) {
  if (iRow < 0 || iRow >= RowCount()) return;
  // Single selection starts by clearing everything, including selected items not in the rows.
  // Unticking any row therefore leaves the selection empty.
  if (!FFilter.MultiSelect()) {
    FWorking.clear();
    for (TItemRow& row : FRows) row.Checked = false;
  }
  if (iChecked) {
    Pick(iRow);
  } else {
    FRows[std::size_t(iRow)].Checked = false;
    FWorking.remove(FRows[std::size_t(iRow)].Name.toUpper());
  }
}

// An empty list means all rows, not none. All() and Invert() both depend on this.
std::vector<int> TItemsFilterController::Shown(const std::vector<int>& iShown) const {
  if (!iShown.empty()) return iShown;
  std::vector<int> all(FRows.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = int(i);
  return all;
}

// Adds to the selection; ticks on rows outside iShown stay as they are.
void TItemsFilterController::All(const std::vector<int>& iShown) {
  for (int r : Shown(iShown))
    if (r >= 0 && r < RowCount() && !FRows[std::size_t(r)].Checked) Pick(r);
}

void TItemsFilterController::Delete() {
  // Items that the current search does not list are dropped as well.
  FWorking.clear();
  for (TItemRow& row : FRows) row.Checked = false;
}

void TItemsFilterController::Invert(const std::vector<int>& iShown) {
  FWorking.clear();
  // The old ticks are copied first because the loop below sets new ones. With rows 0 and 2 of four
  // ticked and iShown {0, 1}, only row 1 ends up ticked: row 0 is inverted, and row 2 is cleared
  // without being visited.
  std::vector<bool> before(FRows.size());
  for (std::size_t i = 0; i < FRows.size(); ++i) {
    before[i] = FRows[i].Checked;
    FRows[i].Checked = false;
  }
  for (int r : Shown(iShown)) {
    if (r >= 0 && r < RowCount() && !before[std::size_t(r)]) Pick(r);
  }
}

// Tells the user and returns false when the filter requires a choice and none is made, so the
// caller can keep its dialog open.
bool TItemsFilterController::Confirm() const {
  if (FFilter.NotEmpty() && FWorking.isEmpty()) {
    ShowDataMessage(LnStr("Filter is empty."));
    return false;
  }
  return true;
}

}  // namespace zelq::filters
