/*
 * Loads one item of a dimension with its captions and attributes into editable rows, and turns
 * those rows back into the request that saves it. LoadDimension lays down an empty row for each
 * standard attribute. LoadItem then fills these rows by attribute name and appends what has no
 * row, so it has to run second. FRows holds the attributes and FTexts builds and sends the final
 * request. The loading requests go through OneRecord and share FDropped: once one was dropped, the
 * later ones are not sent.
 */
#include "zelq/studio/ItemWindow.h"

#include <QStringList>
#include <algorithm>
#include <array>

#include "zelq/client/AdminLines.h"
#include "zelq/client/CommandTable.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/filters/FieldFilterController.h"
#include "zelq/model/FilterHost.h"

namespace zelq::studio {

namespace {

client::TLines ShowDimensionRequest(const QString& iDimension) {
  return {"SHOW DIMENSION", "DIMENSION=[" + iDimension.toStdString() + "]"};
}

QString FieldText(const client::TCommandTable& iTable, int iField) {
  return QString::fromStdString(iTable.Value(0, iField).AsString());
}

}  // namespace

QString BracketListToLines(const QString& iText) {
  return QString::fromStdString(client::BracketListToLines(iText.toStdString()));
}

// The returned table belongs to ioCommand, so the caller's command must outlive the pointer. A
// failed request, no record or more than one record all give nullptr.
const client::TCommandTable* TItemWindowController::OneRecord(client::TCommand& ioCommand,
                                                              const client::TLines& iRequest) {
  ioCommand.Input() = iRequest;
  // FDropped is tested first, so after a drop the && skips the request and the method falls
  // through to nullptr.
  const bool ok = !FDropped && model::RunDataRequest(ioCommand, true, FSource);
  FDropped = FDropped || model::Dropped(ioCommand);
  if (!ok || ioCommand.Table().RecordCount() != 1) return nullptr;
  return &ioCommand.Table();
}

TItemWindowController::TItemWindowController(const QString& iDimension, const QString& iItem)
    : FDimension(iDimension), FItem(iItem), FTexts(iDimension) {}

void TItemWindowController::LoadDimension() {
  // Two requests, the fixed check first: a fixed dimension locks the name whatever the
  // standard attributes answer.
  {
    client::TCommand command = model::DataCommand();
    int fixed = -1;
    if (const auto* t = OneRecord(command, ShowDimensionRequest(FDimension)))
      if (t->FindIndex("Fixed", fixed) && t->Value(0, fixed).AsBoolean()) FNameLocked = true;
  }
  client::TCommand command = model::DataCommand();
  int standard = -1;
  const auto* t = OneRecord(command, ShowDimensionRequest(FDimension));
  if (!t || !t->FindIndex("StandardAttributes", standard)) return;
  // An empty list yields no line and so no row. The rows start without a value and are marked
  // standard, which DeleteRow relies on.
  const QString lines = BracketListToLines(FieldText(*t, standard));
  for (const QString& line : lines.split("\r\n", Qt::SkipEmptyParts)) FRows.push_back({line, {}, true});
}

bool TItemWindowController::LoadItem() {
  client::TCommand command = model::DataCommand();
  const auto* t = OneRecord(
      command, {"SHOW ITEM", "DIMENSION=[" + FDimension.toStdString() + "]", "ITEM=[" + FItem.toStdString() + "]"});
  if (!t) return false;
  // Slot 0 holds the field of the item name, slots 1 to kCaptionCount the captions, and the last
  // slot the attributes.
  std::array<int, client::kCaptionCount + 2> fields{};
  // All fields are looked up before the first SetText, so a reply that lacks one leaves texts and
  // rows untouched.
  if (!t->FindIndex("Item", fields[0]) || !t->FindIndex("Attributes", fields[client::kCaptionCount + 1])) return false;
  for (int i = 1; i <= client::kCaptionCount; ++i)
    if (!t->FindIndex("Caption" + std::to_string(i), fields[std::size_t(i)])) return false;
  for (int i = 0; i <= client::kCaptionCount; ++i) SetText(i, FieldText(*t, fields[std::size_t(i)]));
  client::TParseArray entries;
  client::ParseDotCommaList(FieldText(*t, fields[client::kCaptionCount + 1]).toStdString(), entries);
  for (const client::TStringArray& entry : entries) {
    // Only pairs of attribute and value are taken; an entry with one part or three is skipped.
    if (entry.size() != 2) continue;
    const QString attribute = QString::fromStdString(entry[0]), value = QString::fromStdString(entry[1]);
    // The first still empty row of that attribute takes the value; a repeated one gets its own row.
    auto row = std::find_if(FRows.begin(), FRows.end(), [&](const TItemAttributeRow& r) {
      return r.Value.trimmed().isEmpty() && client::SameTrimmedText(r.Attribute.toStdString(), entry[0]);
    });
    // With one empty standard row "Color", the entries Color/Red and Color/Blue put Red in that
    // row and append Blue as a row that is not standard.
    if (row != FRows.end())
      row->Value = value;
    else
      FRows.push_back({attribute, value, false});
  }
  return true;
}

int TItemWindowController::AddRow(const TItemAttributeRow& iRow) {
  FRows.push_back(iRow);
  return int(FRows.size()) - 1;
}

void TItemWindowController::SetAttribute(int iRow, const QString& iText) {
  if (Valid(iRow)) FRows[std::size_t(iRow)].Attribute = iText;
}

void TItemWindowController::SetValue(int iRow, const QString& iText) {
  if (Valid(iRow)) FRows[std::size_t(iRow)].Value = iText;
}

void TItemWindowController::DeleteRow(int iRow) {
  if (!Valid(iRow)) return;
  // A standard row stays in the list and loses only its value; other rows are erased, which moves
  // the later row numbers down by one.
  if (FRows[std::size_t(iRow)].Standard)
    FRows[std::size_t(iRow)].Value.clear();
  else
    FRows.erase(FRows.begin() + iRow);
}

// Rows without an attribute or a value are left out: Color/Red and Size with no value give
// "[Color].[Red]".
QString TItemWindowController::AttributeList() const {
  QStringList entries;
  // Brackets would cut the list elsewhere than between its entries: they never reach it.
  for (const TItemAttributeRow& row : FRows) {
    const QString attribute = filters::WithoutRefused(row.Attribute).trimmed(),
                  value = filters::WithoutRefused(row.Value).trimmed();
    if (!attribute.isEmpty() && !value.isEmpty()) entries << "[" + attribute + "].[" + value + "]";
  }
  return entries.join(',');
}

client::TLines TItemWindowController::Request() {
  if (!New()) FTexts.SetEdited(FItem);
  FTexts.SetAttributes(AttributeList());
  return FTexts.Request();
}

bool TItemWindowController::Send(QString& oItem) {
  // Called for its effect: it puts the current rows into FTexts, which would otherwise send the
  // attributes of an earlier call.
  Request();
  return FTexts.Send(oItem);
}

}  // namespace zelq::studio
