/*
 * Gives the items, tree, field and attributes filters their own queries, display text and storage
 * on top of the shared component. Selections are kept as text lines and converted to standard
 * strings for the client functions that build queries. An items filter can also take its selection
 * from the data source or a registry store. A field filter has a single line, and its Lines and
 * StoreLines hide which property holds it, so the inherited methods work on it too. Property
 * descriptions for orientation and format close the file.
 */
#include "zelq/model/FilterKinds.h"

#include <QLocale>

#include "zelq/client/TextHelpers.h"
#include "zelq/model/Language.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::model {

std::vector<std::string> ToLines(const QStringList& iLines) {
  std::vector<std::string> lines;
  lines.reserve(std::size_t(iLines.size()));
  for (const QString& l : iLines) lines.push_back(l.toStdString());
  return lines;
}

QStringList FromLines(const std::vector<std::string>& iLines) {
  QStringList lines;
  lines.reserve(qsizetype(iLines.size()));
  for (const std::string& l : iLines) lines << QString::fromStdString(l);
  return lines;
}

// A word without a caption is shown as "<None>", with the inner word translated, so the user never
// sees a blank operator.
QString OperatorCaption(const QString& iWord) {
  const std::string caption = client::OperatorCaptionText(iWord.toStdString());
  return caption.empty() ? "<" + LnStr("None") + ">" : LnStr(Qt8(caption));
}

// A component that is not a filter, or null, gives an empty text.
QString FilterKindCaption(const TComponent* iComponent) {
  const IFilter* f = FilterOf(iComponent);
  if (!f) return {};
  switch (f->FilterKind()) {
    case fkItemsFilter: return LnStr("Items");
    case fkTreeFilter: return LnStr("Tree");
    case fkFieldFilter: return LnStr("Field");
    case fkAttributesFilter: return LnStr("Attributes");
  }
  return {};
}

// ---- items filter ----

QStringList TItemsFilter::Query() const {
  return FromLines(client::ItemsFilterQuery(Std(Reference()), ToLines(Lines())));
}

QStringList TItemsFilter::InputQuery() const {
  return FromLines(client::ItemsFilterInput(Std(Reference()), ToLines(Lines())));
}

QString TItemsFilter::ItemsString() const { return Qt8(client::ItemsFilterNames(ToLines(Lines()))); }

QString TItemsFilter::EntryText(const QString& iLine) const {
  const client::TFilterEntry e = client::SplitEntry(Std(iLine));
  return Qt8(client::ItemDisplayText(Format(), e.Name, e.Caption));
}

namespace {

// The day number of a line whose name is a day ("YYYY-MM-DD"), -1 otherwise; read in place,
// as a selection of thousands of days is checked for a run at every text change.
long DayOfLine(const QString& iLine) {
  // A longer line must have "=" right after the ten date characters, so "2024-01-05=Friday" passes
  // and "2024-01-055" does not.
  if (iLine.size() < 10 || (iLine.size() > 10 && iLine[10] != '=')) return -1;
  char text[10];
  for (int i = 0; i < 10; ++i) {
    const char16_t c = iLine[i].unicode();
    // Characters beyond ASCII cannot be part of a date and would lose bits in the cast to char.
    if (c > 127) return -1;
    text[i] = char(c);
  }
  client::TDate d;
  return client::TextToDate(std::string_view(text, 10), d) ? client::DayNumber(d) : -1;
}

}  // namespace

QString TItemsFilter::EntriesText(const QStringList& iLines, const QString& iSeparator, std::size_t iCap) const {
  // The check covers all the lines, not just those within iCap, because the last line is shown as
  // the end of the run. One or two days are listed singly.
  if (Day() && iLines.size() > 2) {
    bool run = true;
    long previous = -2;
    for (qsizetype i = 0; i < iLines.size() && run; ++i) {
      const long day = DayOfLine(iLines[i]);
      // The order counts: 1, 2, 3 January is a run, but 3, 2, 1 is not, nor is a list with a gap
      // or a repeated day. The loop ends at the first break.
      run = day >= 0 && (i == 0 || day == previous + 1);
      previous = day;
    }
    // A run of more than two days, each the day after the one before: its first and last.
    if (run) {
      const client::TFilterEntry first = client::SplitEntry(Std(iLines.first())),
                                 last = client::SplitEntry(Std(iLines.last()));
      return Qt8(client::ItemDisplayText(Format(), first.Name, first.Caption) + " .. " +
                 client::ItemDisplayText(Format(), last.Name, last.Caption));
    }
  }
  return TFilterComponent::EntriesText(iLines, iSeparator, iCap);
}

void TItemsFilter::ReferenceChanged() {
  // This asks the data source, so it is done only in Studio and only when the reference changes.
  if (IsStudio()) Store("Day", CheckDay(Reference()));
}

// The current item takes precedence over a twin in another worksheet, which is the fallback if the
// option is off or the request fails.
bool TItemsFilter::LoadSync() {
  if (Fixed()) return false;
  QString line;
  if (Value("LoadActual").toBool() && GetActualItem(Reference(), int(Value("LoadActualOffset").toLongLong()), line)) {
    if (Lines() != QStringList{line}) {
      StoreLines({line});
      UpdateText();
    }
    // True even if the line was already selected: the selection is right for the reference, and a
    // caller such as SetValue must not clear it.
    return true;
  }
  return TFilterComponent::LoadSync();
}

// Unlike LoadSync, this ignores the LoadActual option, runs the script after a change, and returns
// false when the selection was already current.
bool TItemsFilter::UpdateActual() {
  QString line;
  if (!GetActualItem(Reference(), int(Value("LoadActualOffset").toLongLong()), line)) return false;
  if (Lines() == QStringList{line}) return false;
  StoreLines({line});
  UpdateText();
  RunScript();
  return true;
}

QString TItemsFilter::FirstItem() const {
  const QStringList lines = Lines();
  return lines.isEmpty() ? QString() : lines.first();
}

// One key per reference is read from the database's section. A missing key reads as empty text,
// which is how SaveRegistry leaves an empty selection.
void TItemsFilter::LoadRegistry(const client::TIniStore& iStore, const QString& iDatabase) {
  const std::string section = "Filters\\" + Std(iDatabase);
  const QStringList lines =
      Normal(FromLines(client::SettingToSelection(iStore.ReadString(section, Std(Reference()), ""))));
  if (lines == Lines()) return;
  if (lines.isEmpty())
    ClearFilter();
  else
    StoreLines(lines);
  UpdateText();
}

void TItemsFilter::SaveRegistry(client::TIniStore& ioStore, const QString& iDatabase) const {
  const std::string section = "Filters\\" + Std(iDatabase), text = client::SelectionToSetting(ToLines(Lines()));
  // An empty selection deletes the key, so an earlier selection does not come back at the next
  // load.
  if (text.empty())
    ioStore.DeleteKey(section, Std(Reference()));
  else
    ioStore.WriteString(section, Std(Reference()), text);
}

// ---- tree filter ----

QString TTreeFilter::Dimension() const { return Qt8(client::ReferenceDimension(Std(Reference()))); }
QString TTreeFilter::Tree() const { return Qt8(client::ReferenceTree(Std(Reference()))); }
QString TTreeFilter::CaptionOf(const QString& iReference) const {
  return Qt8(client::ReferenceDimension(Std(iReference)));
}

QStringList TTreeFilter::Query() const {
  return FromLines(client::TreeFilterQuery(Std(Reference()), ToLines(Lines())));
}

QStringList TTreeFilter::InputQuery() const {
  return FromLines(client::TreeFilterInput(Std(Reference()), ToLines(Lines())));
}

QString TTreeFilter::ItemsString() const { return Qt8(client::TreeFilterNames(ToLines(Lines()))); }

// Sum entries are passed over, since they do not stand for a single item to be found. The returned
// index still counts them, as it refers to the stored lines.
int TTreeFilter::FindItem(const QString& iText) const {
  const std::string text = client::Trim(Std(iText));
  const QStringList lines = Lines();
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const client::TTreeEntry e = client::ParseTreeEntry(Std(lines[i]));
    if (e.Kind != client::tkSum && client::SameTextNoTrim(client::Trim(e.Name), text)) return int(i);
  }
  return -1;
}

QString TTreeFilter::FirstItem() const {
  // Returns what follows the five characters of the prefix: "ITEM:Paris" gives "Paris". Lines of
  // other kinds are skipped, so the result can be empty although the selection is not.
  for (const QString& line : Lines())
    if (line.startsWith("ITEM:", Qt::CaseInsensitive)) return line.mid(5);
  return {};
}

QString TTreeFilter::EntryText(const QString& iLine) const {
  const client::TTreeEntry e = client::ParseTreeEntry(Std(iLine));
  return Qt8(client::ItemDisplayText(Format(), e.Name, e.Caption));
}

bool TTreeFilter::SetValue(const QString& iName, const QVariant& iValue) {
  // Numbers are forced into 0 to 10, so 15 becomes 10 and -3 becomes 0. A value that is not a
  // number is refused and the old level stays.
  if (iName == "Level") {
    bool ok = false;
    const qlonglong level = iValue.toLongLong(&ok);
    if (!ok) return false;
    return TFilterComponent::SetValue(iName, qlonglong(std::clamp<qlonglong>(level, 0, 10)));
  }
  return TFilterComponent::SetValue(iName, iValue);
}

// ---- field filter ----

QStringList TFieldFilter::Lines() const {
  // Outside Studio the line is kept as plain text in "Item", and an empty text means no selection.
  // In Studio it is the first entry of the list "Items".
  if (!IsStudio()) {
    const QString item = Value("Item").toString();
    return item.isEmpty() ? QStringList() : QStringList{item};
  }
  const QStringList items = Value("Items").toStringList();
  return items.isEmpty() ? items : QStringList{items.first()};
}

// Counterpart of Lines: lines after the first are dropped. In Studio an empty list and a list with
// one empty line stay distinct; outside Studio both become an empty "Item".
void TFieldFilter::StoreLines(const QStringList& iLines) {
  const QString first = iLines.isEmpty() ? QString() : iLines.first();
  if (IsStudio())
    Store("Items", first.isEmpty() && iLines.isEmpty() ? QStringList() : QStringList{first});
  else
    Store("Item", first);
}

// Any word other than "fkText", including a missing one, counts as a number.
client::TFilterValueKind TFieldFilter::ValueKind() const {
  return Value("FilterKind").toString() == "fkText" ? client::fkText : client::fkNumber;
}

QStringList TFieldFilter::Query() const {
  const QStringList lines = Lines();
  return lines.isEmpty() ? QStringList() : FromLines(client::FieldFilterQuery(Std(Reference()), Std(lines.first())));
}

QString TFieldFilter::ItemsString() const {
  const QStringList lines = Lines();
  return lines.isEmpty() ? QString() : lines.first();
}

QString TFieldFilter::ShownValue(const QString& iValue) const {
  if (ValueKind() == client::fkText) return iValue;
  double v = 0;
  // A number that cannot be read is shown as 0; the stored line is left as it is.
  if (!client::ParseExchangeNumber(Std(iValue), v)) v = 0;
  QLocale locale;
  // Digits are not grouped, but the decimal sign follows the user's locale: 1234567.5 appears as
  // 1234567,5 in German.
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(v, 'g', 15);
}

QString TFieldFilter::EntryText(const QString& iLine) const {
  const client::TFilterEntry e = client::SplitEntry(Std(iLine));
  return OperatorCaption(Qt8(e.Name)) + " " + ShownValue(Qt8(e.Caption));
}

// Only one line can exist, so no list is joined here. Studio puts a colon after the operator,
// other programs a space.
QString TFieldFilter::BodyText(const QStringList& iLines) const {
  if (iLines.isEmpty()) return "(" + LnStr("All") + ")";
  const client::TFilterEntry e = client::SplitEntry(Std(iLines.first()));
  return OperatorCaption(Qt8(e.Name)) + (IsStudio() ? ": " : " ") + ShownValue(Qt8(e.Caption));
}

bool TFieldFilter::SetItem(const QString& iItem) { return SetItems(iItem); }

void TFieldFilter::AssignKind(const TFilterComponent& iSource) { Store("FilterKind", iSource.Value("FilterKind")); }

bool TFieldFilter::SetValue(const QString& iName, const QVariant& iValue) {
  if (iName == "Item") {
    const QString before = Value("Item").toString();
    if (!Store(iName, iValue)) return false;
    // Setting the property only refreshes the text. An edit that other filters should hear of goes
    // through SetItem.
    if (!Loading() && Value("Item").toString() != before) UpdateText();
    return true;
  }
  return TFilterComponent::SetValue(iName, iValue);
}

void TFieldFilter::LoadSettings(const client::TIniStore& iStore) {
  if (IsStudio()) return TFilterComponent::LoadSettings(iStore);
  if (!Value("LoadSaveSettings").toBool()) return;
  const std::string section = Std(SettingsSection());
  // A missing section keeps the present item, but a section without the key reads as empty and
  // clears it.
  if (!iStore.SectionExists(section)) return;
  const QString item = Qt8(iStore.ReadString(section, "Item", ""));
  if (item == Value("Item").toString()) return;
  Store("Item", item);
  UpdateText();
}

// Outside Studio the text is written unchanged under "Item", the key that LoadSettings reads, and
// not as a converted list under "Items".
void TFieldFilter::SaveSettings(client::TIniStore& ioStore) const {
  if (IsStudio()) return TFilterComponent::SaveSettings(ioStore);
  if (Value("LoadSaveSettings").toBool())
    ioStore.WriteString(Std(SettingsSection()), "Item", Std(Value("Item").toString()));
}

// ---- attributes filter ----

QStringList TAttributesFilter::Query() const {
  return FromLines(client::AttributesFilterQuery(Std(Reference()), ToLines(Lines())));
}

QString TAttributesFilter::ItemsString() const { return Lines().join(','); }

// Splits at the first "=" only, so "Color=Red=Dark" gives "Red=Dark" for "color". The first
// matching line wins; no match gives an empty text.
QString TAttributesFilter::ValuesOf(const QString& iAttribute) const {
  for (const QString& line : Lines())
    if (line.section('=', 0, 0).compare(iAttribute, Qt::CaseInsensitive) == 0) return line.section('=', 1);
  return {};
}

TPropertyInfo FilterOrientation(const char* iDefault) {
  return Typed(IdentProperty("Orientation", iDefault, {"foHorizontal", "foVertical"}), "TFilterOrientation");
}

TPropertyInfo FilterFormat() {
  return Typed(IdentProperty("Format", "ffName", {"ffName", "ffCaption", "ffNameCaption", "ffCaptionName"}),
               "TFilterFormat");
}

TPropertyInfo FilterFormatCaption() {
  QStringList values;
  // Builds "fcCaption1" to "fcCaption10", the words that FormatCaption turns into indexes from 0.
  for (int i = 1; i <= 10; ++i) values << "fcCaption" + QString::number(i);
  return Typed(IdentProperty("FormatCaption", "fcCaption1", values), "TFilterCaption");
}

}  // namespace zelq::model
