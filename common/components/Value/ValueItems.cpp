/*
 * Keeps the rules for value items, which are maps by property name held in a list, and turns them
 * into property rows, bindings, captions, settings and painted values. The functions hold no state
 * between calls: each takes the whole list or map and either returns a new one or changes the one
 * passed in. Enum values live in the maps as names, so reads go through the small helpers below,
 * which supply a default for a missing entry. The UID ties an item to its former self when lists
 * are compared, and to its section when settings are saved and loaded.
 */
#include "ValueItems.h"

#include "zelq/client/ComponentTexts.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::components {

namespace {

QStringList ToQ(const std::vector<std::string>& iNames) {
  QStringList l;
  for (const std::string& n : iNames) l << QString::fromStdString(n);
  return l;
}

// iDefault is both the enum value and the index into iNames, so the names must stand in enum order
// and iDefault must lie within them.
model::TPropertyInfo Enum(const QString& iName, const std::vector<std::string>& iNames, int iDefault,
                          const QString& iType) {
  return model::Typed(model::IdentProperty(iName, QString::fromStdString(iNames[std::size_t(iDefault)]), ToQ(iNames)),
                      iType);
}

// A missing entry and an invalid one both give iDefault; an entry that is present but empty is
// returned as it is.
QVariant Get(const QVariantMap& iItem, const QString& iName, const QVariant& iDefault = {}) {
  const auto it = iItem.find(iName);
  return it == iItem.end() || !it->isValid() ? iDefault : *it;
}

int EnumOf(const QVariantMap& iItem, const QString& iName, const std::vector<std::string>& iNames, int iDefault) {
  const QVariant v = Get(iItem, iName);
  return v.isValid() ? client::NameIndex(iNames, v.toString().toStdString(), iDefault) : iDefault;
}

// An item without Kind counts as fkDouble, and every kind test below relies on that.
client::TFieldKind KindOf(const QVariantMap& iItem) {
  return client::TFieldKind(EnumOf(iItem, "Kind", client::FieldKindNames(), client::fkDouble));
}

// The way back from EnumOf. The index is not checked, so it must be a value of the enum that
// iNames belongs to.
QString NameOf(const std::vector<std::string>& iNames, int iIndex) {
  return QString::fromStdString(iNames[std::size_t(iIndex)]);
}

client::TVisualLines Lines(const QStringList& iScript) {
  client::TVisualLines l;
  for (const QString& s : iScript) l.push_back(s.toStdString());
  return l;
}

// Puts iName of iFrom into ioTo as iFrom has it (left out when iFrom leaves it out).
void Keep(QVariantMap& ioTo, const QVariantMap& iFrom, const QString& iName) {
  if (iFrom.contains(iName))
    ioTo.insert(iName, iFrom.value(iName));
  else
    ioTo.remove(iName);
}

}  // namespace

std::vector<model::TPropertyInfo> ValueItemProperties(TValueProgram iProgram, const model::TPropertyInfo& iGroups) {
  const model::TPropertyInfo caption = model::StringProperty("FieldCaption");
  const model::TPropertyInfo calc = Enum("FieldCalc", client::FieldCalcNames(), client::fcSum, "TFieldCalc");
  std::vector<model::TPropertyInfo> p{model::StringProperty("UID"),
                                      Enum("Kind", client::FieldKindNames(), client::fkDouble, "TFieldKind"),
                                      model::StringProperty("Field")};
  if (iProgram == vpPresenter)
    model::Append(p, {calc, caption});
  else
    model::Append(p, {caption, calc});
  model::Append(p, {Enum("DateCalc", client::DateCalcNames(), client::dcNone, "TDateCalc"),
                    model::IntegerProperty("DateOffset"), iGroups, model::StringProperty("Format"),
                    Enum("Division", client::DivisionNames(), client::dvDefault, "TDivision"),
                    model::BoolProperty("DivisionFixed", true)});
  return p;
}

QVariantMap NewValueItem(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                         const QString& iCaption) {
  // Rows left out here take their defaults when read: no date calculation, offset 0, no groups,
  // dvDefault. A missing DivisionFixed reads as true, so ChangeValueDivision passes over a new
  // item until the flag is set to false. Field " Revenue " with an empty caption gives "Revenue"
  // for both; a given caption is not trimmed.
  return {{"UID", QString::fromStdString(client::NewUID())},
          {"Kind", NameOf(client::FieldKindNames(), iKind)},
          {"Field", iField.trimmed()},
          {"FieldCaption", iCaption.isEmpty() ? iField.trimmed() : iCaption},
          {"FieldCalc", NameOf(client::FieldCalcNames(), iCalc)},
          {"Format", "#,##0"}};
}

QVariantMap CopyValueItem(const QVariantMap& iSource, const QString& iCaption) {
  QVariantMap copy;
  // A property the source lacks stays absent in the copy, so it goes on reading as its default.
  for (const char* name :
       {"Kind", "Field", "FieldCalc", "Format", "DateCalc", "DateOffset", "Groups", "Division", "DivisionFixed"})
    if (iSource.contains(name)) copy.insert(name, iSource.value(name));
  // The copy needs a UID of its own, or it would share the source's settings section.
  copy.insert("UID", QString::fromStdString(client::NewUID()));
  copy.insert("FieldCaption", iCaption);
  return copy;
}

// Items are paired by place, and the pair counts as one item only if the UIDs agree. With old A, B
// and new B, the B at place 0 meets A, so it is treated as new: nothing is kept from its old state
// and no group is renamed.
QVariantList NormalisedValueItems(const QVariantList& iOld, const QVariantList& iNew, QStringList& ioScript,
                                  bool& oScriptChanged, const TValueItemRules& iRules) {
  oScriptChanged = false;
  QVariantList out = iNew;
  for (qsizetype i = 0; i < out.size(); ++i) {
    QVariantMap item = out[i].toMap();
    const bool known = i < iOld.size();
    const QVariantMap old = known ? iOld[i].toMap() : QVariantMap();
    const bool same = known && old.value("UID") == item.value("UID");
    // This comes before the date and division rules, but those look at the old kind, so a refused
    // kind does not affect them.
    if (!iRules.AnyKind && !client::IsDoubleKind(KindOf(item)))
      item.insert("Kind", NameOf(client::FieldKindNames(), same ? KindOf(old) : client::fkDouble));
    // Without the test, an item lacking Field would gain an empty one.
    if (item.contains("Field")) item.insert("Field", item.value("Field").toString().trimmed());
    if (same) {
      // The calculation and the date rule belong to stored (or text) fields only, the division to
      // numbers: the setters of another kind leave them as they were.
      const client::TFieldKind was = KindOf(old);
      // The old kind decides, not the new one. If one call changes Kind from fkCalcDouble to
      // fkDouble and also sets FieldCalc, the old FieldCalc stays; a second call can then change
      // it.
      if (was != client::fkDouble && was != client::fkString)
        for (const char* name : {"FieldCalc", "DateCalc", "DateOffset"}) Keep(item, old, name);
      if (!client::IsDoubleKind(was))
        for (const char* name : {"Division", "DivisionFixed"}) Keep(item, old, name);
      const QString from = old.value("FieldCaption").toString(), to = item.value("FieldCaption").toString();
      if (from != to) {
        // Works on the script as earlier items in this loop left it, so several renames in one
        // call add up. The captions are compared with case, so changing "revenue" to "Revenue"
        // also gets here.
        client::TVisualLines lines = Lines(ioScript);
        client::RenameVisualGroup(lines, from.toStdString(), to.toStdString());
        QStringList script = ToQ(lines);
        // A new caption alone does not count as a script change; the flag is raised only when the
        // lines really differ.
        if (script != ioScript) {
          ioScript = script;
          oScriptChanged = true;
        }
      }
    }
    // toMap gave a copy, so the changes are lost unless it is written back.
    out[i] = item;
  }
  return out;
}

bool ChangeValueDivision(QVariantList& ioItems, client::TDivision iDivision) {
  bool changed = false;
  for (QVariant& v : ioItems) {
    QVariantMap item = v.toMap();
    // An item without Division reads as dvDefault, so asking for dvDefault leaves it alone and
    // does not report a change.
    if (!client::IsDoubleKind(KindOf(item)) || Get(item, "DivisionFixed", true).toBool() ||
        EnumOf(item, "Division", client::DivisionNames(), client::dvDefault) == iDivision)
      continue;
    item.insert("Division", NameOf(client::DivisionNames(), iDivision));
    v = item;
    changed = true;
  }
  return changed;
}

std::vector<client::TBinding> ValueBindings(const QVariantList& iItems, const model::TComponent* iSender) {
  std::vector<client::TBinding> list;
  for (const QVariant& v : iItems) {
    const QVariantMap item = v.toMap();
    client::TBinding b;
    b.Kind = KindOf(item);
    b.Field = Get(item, "Field").toString().toStdString();
    b.Caption = Get(item, "FieldCaption").toString().toStdString();
    b.Format = Get(item, "Format").toString().toStdString();
    b.Calc = client::TFieldCalc(EnumOf(item, "FieldCalc", client::FieldCalcNames(), client::fcSum));
    b.DateCalc = client::TDateCalc(EnumOf(item, "DateCalc", client::DateCalcNames(), client::dcNone));
    // Text that is not a number converts to 0, the same as no offset.
    b.DateOffset = int(Get(item, "DateOffset", 0).toLongLong());
    b.Division = client::TDivision(EnumOf(item, "Division", client::DivisionNames(), client::dvDefault));
    const QVariantList groups = Get(item, "Groups").toList();
    // Always equals the number of GroupTexts, since each group adds exactly one text.
    b.GroupCount = int(groups.size());
    for (const QVariant& g : groups)
      b.GroupTexts.push_back(model::GroupItemCommandText(g.toMap(), iSender).toStdString());
    list.push_back(std::move(b));
  }
  return list;
}

// A missing caption compares as empty, so searching for an empty text finds the first item without
// one. The result is a place in this list and goes stale once items are added or removed before
// it.
int FindValueCaption(const QVariantList& iItems, const QString& iCaption) {
  for (qsizetype i = 0; i < iItems.size(); ++i)
    if (iItems[i].toMap().value("FieldCaption").toString().compare(iCaption, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

// Several items may use the same field, for example with different calculations; only the first is
// found.
int FindValueField(const QVariantList& iItems, const QString& iField) {
  for (qsizetype i = 0; i < iItems.size(); ++i)
    if (iItems[i].toMap().value("Field").toString().compare(iField, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

// With a filter, places in the result no longer match places in iItems; use FindValueCaption to
// get back to the item.
QStringList ValueCaptions(const QVariantList& iItems, const QStringList& iKinds) {
  QStringList l;
  for (const QVariant& v : iItems) {
    const QVariantMap item = v.toMap();
    if (iKinds.isEmpty() || iKinds.contains(NameOf(client::FieldKindNames(), KindOf(item))))
      l << item.value("FieldCaption").toString();
  }
  return l;
}

// iScript itself is not changed; the caller has to store the result.
QStringList CopyScriptGroup(const QStringList& iScript, const QString& iOld, const QString& iNew) {
  client::TVisualLines lines = Lines(iScript);
  client::CopyVisualGroup(lines, iOld.toStdString(), iNew.toStdString());
  return ToQ(lines);
}

QStringList DeleteScriptGroup(const QStringList& iScript, const QString& iName) {
  client::TVisualLines lines = Lines(iScript);
  client::DeleteVisualGroup(lines, iName.toStdString());
  return ToQ(lines);
}

QRect ValueArrowSquare(const model::TComponent& iValue, QSize iSize) {
  const int position = model::ArrowPositionNames().indexOf(iValue.Value("ArrowPosition").toString());
  if (position != model::apLeft && position != model::apRight) return {};
  // An unknown size name has index -1, which is raised to 0 and so takes the first size.
  const int size = std::min(
      model::ArrowSizePixels(std::max(0, int(model::ArrowSizeNames().indexOf(iValue.Value("ArrowSize").toString())))),
      iSize.height());
  // In a control 200 wide and 50 high, a side of 24 gives top 25 - 12 = 13, and left 10 for apLeft
  // or 200 - 10 - 24 = 166 for apRight. At height 20 the side shrinks to 20 and top is 0.
  const int top = iSize.height() / 2 - size / 2;
  return {position == model::apLeft ? 10 : iSize.width() - 10 - size, top, size, size};
}

QJsonObject ValueShownData(const client::TValueShown& iShown, bool iSquare, const QColor& iArrow, const QColor& iText) {
  // Colours come out as upper-case "#RRGGBB", for example "#FF8000"; alpha is not included.
  return {{"text", QString::fromStdString(iShown.Text)},
          {"arrow", iSquare ? model::ArrowNames().value(iShown.Arrow) : QString("arNone")},
          {"arrowColor", iArrow.name().toUpper()},
          {"textColor", iText.name().toUpper()}};
}

void SaveValueItemSettings(client::TIniStore& ioStore, const QVariantList& iItems,
                           const std::function<std::string(const QString&)>& iSection) {
  for (const QVariant& v : iItems) {
    const QVariantMap item = v.toMap();
    client::SaveValueItem(
        ioStore, iSection(item.value("UID").toString()),
        {item.value("Field").toString().toStdString(), item.value("FieldCaption").toString().toStdString()});
  }
}

// The result tells that settings were found, not that they differ from what the items held. Values
// are put in as stored, without the trimming and group renaming of NormalisedValueItems.
bool LoadValueItemSettings(const client::TIniStore& iStore, QVariantList& ioItems,
                           const std::function<std::string(const QString&)>& iSection) {
  bool changed = false;
  for (QVariant& v : ioItems) {
    QVariantMap item = v.toMap();
    // Starts from the item's present values; when nothing is loaded, the item is left untouched.
    client::TValueItemSettings s{item.value("Field").toString().toStdString(),
                                 item.value("FieldCaption").toString().toStdString()};
    if (!client::LoadValueItem(iStore, iSection(item.value("UID").toString()), s)) continue;
    item.insert("Field", QString::fromStdString(s.Field));
    item.insert("FieldCaption", QString::fromStdString(s.FieldCaption));
    v = item;
    changed = true;
  }
  return changed;
}

}  // namespace zelq::components
