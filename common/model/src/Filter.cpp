/*
 * Resolves filters that other components refer to by name, and gathers their query lines or
 * printable text. Lookups start at the frame of the asking component, so a name is searched for in
 * that worksheet only. The references themselves are lists of maps with the text under "Name",
 * which the later functions search, extend and shorten. AddFilters reports a bad reference to the
 * user, while PrintFilterLines passes over it quietly.
 */
#include "zelq/model/Filter.h"

#include "zelq/client/TextHelpers.h"
#include "zelq/model/Component.h"
#include "zelq/model/FilterHost.h"
#include "zelq/model/Language.h"
#include "zelq/model/Messenger.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::model {

// A null component gives a null filter, so the result of a lookup can be passed in unchecked.
IFilter* FilterOf(TComponent* iComponent) { return qobject_cast<IFilter*>(iComponent); }
const IFilter* FilterOf(const TComponent* iComponent) {
  return qobject_cast<const IFilter*>(static_cast<const QObject*>(iComponent));
}

// The first filled field wins, in the order Tree, Item, Filter. Dimension "Time" with Item "2020"
// gives ",[Time].[2020]"; the leading comma lets the caller append the result to a command. With
// nothing to add, the text stays empty and has no comma.
QString GroupItemCommandText(const QVariantMap& iItem, const TComponent* iSender) {
  const QString dimension = iItem.value("Dimension").toString(), tree = iItem.value("Tree").toString(),
                item = iItem.value("Item").toString(), filter = iItem.value("Filter").toString();
  QString text;
  if (!tree.isEmpty()) {
    text = "[" + dimension + "].[" + tree + "].[" + item + "]";
  } else if (!item.isEmpty()) {
    text = "[" + dimension + "].[" + item + "]";
  } else if (!filter.isEmpty() && iSender) {
    // The sender's worksheet: the frame at the root of its tree.
    auto* worksheet = qobject_cast<TComponent*>(FrameOf(const_cast<TComponent*>(iSender)));
    TComponent* named = worksheet ? worksheet->FindComponent(filter) : nullptr;
    if (const IFilter* f = FilterOf(named); f && (f->FilterKind() == fkItemsFilter || f->FilterKind() == fkTreeFilter))
      text = f->QueryLine();
  }
  return text.isEmpty() ? text : "," + text;
}

// Stops at the first name that fails. Lines of the filters before it are already in ioLines then,
// so a caller must not use them after a false result. An empty list of names succeeds even without
// a frame.
bool AddFilters(const TComponent* iOwner, const QStringList& iNames, std::vector<std::string>& ioLines) {
  if (iNames.isEmpty()) return true;
  auto* frame = qobject_cast<TComponent*>(FrameOf(const_cast<TComponent*>(iOwner)));
  if (!frame) return false;
  for (const QString& name : iNames) {
    // A reference just made, before its name is typed, names no filter yet: it asks nothing.
    if (name.trimmed().isEmpty()) continue;
    TComponent* c = frame->FindComponent(name);
    if (!c) {
      ShowDataMessage(LnFormat("Filter \"%S\" not found.", {name}));
      return false;
    }
    const IFilter* f = FilterOf(c);
    if (!f) {
      ShowDataMessage(LnFormat("\"%S\" is not a filter.", {name}));
      return false;
    }
    QString refusal;
    // The filter supplies the message format and the name is filled in here, as the filter may be
    // known to the user by this reference.
    if (f->RefusesEmpty(refusal)) {
      ShowDataMessage(LnFormat(refusal, {name}));
      return false;
    }
    for (const QString& line : f->Query()) ioLines.push_back(line.toStdString());
  }
  return true;
}

QStringList PrintFilterLines(const TComponent* iOwner, const QStringList& iNames) {
  QStringList lines;
  auto* frame = qobject_cast<TComponent*>(FrameOf(const_cast<TComponent*>(iOwner)));
  if (!frame) return lines;
  for (const QString& name : iNames) {
    const IFilter* f = FilterOf(frame->FindComponent(name));
    QString text;
    if (f && f->PrintsFilter() && f->ItemsText(true, text)) lines << text;
  }
  // Long lists are cut for printing: 25 lines become the first 20 and a closing "...", 21 in all.
  if (lines.size() > 20) {
    lines.resize(20);
    lines << "...";
  }
  return lines;
}

QStringList FilterNames(const QVariantList& iCollection) {
  QStringList names;
  for (const QVariant& item : iCollection) names << item.toMap().value("Name").toString();
  return names;
}

// Returns the first match, ignoring case, or -1. Unlike FilterItemName, it does not trim either
// side.
int FindFilterName(const QVariantList& iCollection, const QString& iName) {
  for (int i = 0; i < iCollection.size(); ++i)
    if (iCollection[i].toMap().value("Name").toString().compare(iName, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool DeleteFilterName(QVariantList& ioCollection, const QString& iName) {
  bool deleted = false;
  // Going from the end keeps the indexes still to be visited valid after a removal, so duplicates
  // of the name are removed too.
  for (qsizetype i = ioCollection.size() - 1; i >= 0; --i)
    if (ioCollection[i].toMap().value("Name").toString().compare(iName, Qt::CaseInsensitive) == 0) {
      ioCollection.removeAt(i);
      deleted = true;
    }
  return deleted;
}

// The name "Sales" with the colour "red" becomes the line "Sales=red".
QStringList CopyFilterNames(const QVariantList& iCollection, const QString& iColor) {
  QStringList lines;
  for (const QString& name : FilterNames(iCollection)) lines << name + "=" + iColor;
  return lines;
}

void AddFilterName(QVariantList& ioCollection, const QString& iName) { ioCollection << QVariantMap{{"Name", iName}}; }

QString FilterItemName(const QString& iName) { return QString::fromStdString(client::Trim(iName.toStdString())); }

TPropertyInfo FiltersProperty(const QString& iName) {
  TPropertyInfo p = CollectionProperty(iName, {StringProperty("Name")});
  p.ItemClass = "TIntFilterItem";
  p.TypeName = "TIntFilterCollection";
  return p;
}

}  // namespace zelq::model
