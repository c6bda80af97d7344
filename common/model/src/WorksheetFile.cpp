/*
 * Turns component trees into worksheet text and reads such text back into components. Writing
 * walks each component's property table, leaves out values that need no line and passes nested
 * blocks to the client library's writer. Reading parses the text into blocks, creates components
 * through the class registry and fits each text value to the kind its property declares. One
 * reader object serves a whole load or paste and has a fixed order of calls: blocks first, then
 * the references that must follow renamed components, then the end of the reading state.
 */
#include "zelq/model/WorksheetFile.h"

#include <QPointer>
#include <QSet>

#include "zelq/client/ClipboardText.h"

namespace zelq::model {

using client::TTextBlock;
using client::TTextItem;
using client::TTextProperty;
using client::TTextValue;

namespace {

std::string Utf8(const QString& s) { return s.toStdString(); }
QString FromUtf8(const std::string& s) { return QString::fromStdString(s); }

// srNever is tested before the collection rule, so a collection marked so is still left out. Other
// collections are written even when they equal their default; the remaining kinds get a line only
// when they differ from it.
bool Stored(const TPropertyInfo& iInfo, const QVariant& iValue) {
  if (iInfo.Stored == srNever) return false;
  if (iInfo.Stored == srAlways || iInfo.Kind == pkCollection) return true;
  return iValue != DefaultOf(iInfo);
}

// Declared ahead because the two functions call each other: a collection's items are written from
// property tables of their own.
TTextValue ToText(const TPropertyInfo& iInfo, const QVariant& iValue);

// The caller supplies the values: a component answers with its own, a collection item with the
// entries of its map. The order of the table becomes the order of the lines.
std::vector<TTextProperty> PropertiesToText(const std::vector<TPropertyInfo>& iTable,
                                            const std::function<QVariant(const TPropertyInfo&)>& iValue) {
  std::vector<TTextProperty> list;
  for (const TPropertyInfo& info : iTable) {
    // A value never written is not worked out either (a grid's EmptyCount walks its cells).
    if (info.Stored == srNever) continue;
    const QVariant v = iValue(info);
    if (!Stored(info, v)) continue;
    // String lists get a suffix in the text, so Filters is written as Filters.Strings. Both
    // reading functions cut these 8 characters off again before they look the name up.
    const std::string name = Utf8(info.Name) + (info.Kind == pkStrings ? ".Strings" : "");
    list.push_back({name, ToText(info, v)});
  }
  return list;
}

TTextValue ToText(const TPropertyInfo& iInfo, const QVariant& iValue) {
  switch (iInfo.Kind) {
    case pkInteger: return TTextValue::OfInteger(iValue.toLongLong());
    case pkFloat: return TTextValue::OfFloat(iValue.toDouble());
    case pkBool: return TTextValue::OfBool(iValue.toBool());
    case pkIdent: return TTextValue::OfIdent(Utf8(iValue.toString()));
    case pkReference: {
      const QString name = iValue.toString();
      // An empty reference becomes the word nil, which FromText turns back into an empty string.
      return TTextValue::OfIdent(name.isEmpty() ? "nil" : Utf8(name));
    }
    case pkSet: {
      std::vector<std::string> members;
      for (const QString& m : iValue.toStringList()) members.push_back(Utf8(m));
      return TTextValue::OfSet(std::move(members));
    }
    case pkString: return TTextValue::OfString(Utf8(iValue.toString()));
    case pkStrings: {
      std::vector<std::string> lines;
      for (const QString& l : iValue.toStringList()) lines.push_back(Utf8(l));
      return TTextValue::OfStrings(lines);
    }
    case pkCollection: {
      TTextValue v;
      v.Kind = client::tvCollection;
      for (const QVariant& item : iValue.toList()) {
        const QVariantMap map = item.toMap();
        // A key the item lacks is answered with the default, which Stored then finds equal and
        // drops, unless the property is marked srAlways or is itself a collection.
        v.Items.push_back({PropertiesToText(iInfo.Item, [&](const TPropertyInfo& p) {
          return map.contains(p.Name) ? map.value(p.Name) : DefaultOf(p);
        })});
      }
      return v;
    }
    case pkBinary: {
      TTextValue v;
      v.Kind = client::tvBinary;
      const QByteArray bytes = iValue.toByteArray();
      v.Bytes.assign(bytes.begin(), bytes.end());
      return v;
    }
  }
  return {};
}

// The value of a text for a property of that kind; invalid when it does not fit.
QVariant FromText(const TPropertyInfo& iInfo, const TTextValue& v);

// A property the table does not know, or whose value does not fit, leaves no entry in the map, and
// writing the item later falls back to the default. Of two lines with the same name the later one
// that fits wins.
QVariantMap ItemFromText(const std::vector<TPropertyInfo>& iTable, const TTextItem& iItem) {
  QVariantMap map;
  for (const TTextProperty& p : iItem.Properties) {
    QString name = FromUtf8(p.Name);
    if (name.endsWith(".Strings")) name.chop(8);
    for (const TPropertyInfo& info : iTable)
      if (info.Name == name) {
        const QVariant value = FromText(info, p.Value);
        if (value.isValid()) map.insert(name, value);
      }
  }
  return map;
}

QVariant FromText(const TPropertyInfo& iInfo, const TTextValue& v) {
  using namespace client;
  switch (iInfo.Kind) {
    case pkInteger: return v.Kind == tvInteger ? QVariant(qlonglong(v.Integer)) : QVariant();
    // A float property also takes an integer, so 3 reads as 3.0. The integer case above refuses a
    // float instead of rounding it.
    case pkFloat:
      if (v.Kind == tvFloat) return v.Float;
      if (v.Kind == tvInteger) return double(v.Integer);
      return {};
    // Truth values stand in the text as identifiers, read in either case. Any other word gives an
    // invalid result, so the property keeps what it had.
    case pkBool:
      if (v.Kind != tvIdent) return {};
      if (QString::fromStdString(v.Text).compare("True", Qt::CaseInsensitive) == 0) return true;
      if (QString::fromStdString(v.Text).compare("False", Qt::CaseInsensitive) == 0) return false;
      return {};
    case pkIdent: return v.Kind == tvIdent ? QVariant(FromUtf8(v.Text)) : QVariant();
    case pkReference:
      if (v.Kind != tvIdent) return {};
      // The empty string returned for nil is still a valid QVariant. The callers therefore set it
      // and clear the reference, where an invalid one would be skipped.
      return v.Text == "nil" ? QVariant(QString()) : QVariant(FromUtf8(v.Text));
    case pkSet: {
      if (v.Kind != tvSet) return {};
      QStringList members;
      for (const std::string& m : v.Set) members << FromUtf8(m);
      return members;
    }
    case pkString: return v.Kind == tvString ? QVariant(FromUtf8(v.Text)) : QVariant();
    case pkStrings: {
      if (v.Kind != tvList) return {};
      QStringList lines;
      for (const TTextValue& item : v.List) {
        // One entry that is no string refuses the whole list, so no shortened list reaches the
        // property.
        if (item.Kind != tvString) return {};
        lines << FromUtf8(item.Text);
      }
      return lines;
    }
    case pkCollection: {
      if (v.Kind != tvCollection) return {};
      QVariantList items;
      // An item with nothing usable in it still adds an empty map, which keeps the number and
      // order of the items.
      for (const TTextItem& item : v.Items) items << ItemFromText(iInfo.Item, item);
      return items;
    }
    case pkBinary:
      if (v.Kind != tvBinary) return {};
      return QByteArray(reinterpret_cast<const char*>(v.Bytes.data()), qsizetype(v.Bytes.size()));
  }
  return {};
}

// One changed name: Old as the text has it, New as the component got it. FixReferences compares
// Old exactly, case included.
struct TRename {
  QString Old;
  QString New;
};

// Keeps state across all blocks of one text: names in use, renames, components made and components
// holding references. It only borrows the root, the registry and the paste names, so these must
// outlive it.
class TDesignReader {
public:
  TDesignReader(TComponent& iRoot, const TClassRegistry& iRegistry) : FRoot(iRoot), FRegistry(iRegistry) {}
  // A paste: the names are given (in the order the blocks are read), and references follow the
  // renames of the whole paste.
  TDesignReader(TComponent& iRoot, const TClassRegistry& iRegistry, const client::TPasteNames& iNames)
      : FRoot(iRoot), FRegistry(iRegistry), FPaste(&iNames) {}

  void ReadProperties(TComponent& iComponent, const TTextBlock& iBlock) {
    for (const TTextProperty& p : iBlock.Properties) {
      QString name = FromUtf8(p.Name);
      if (name.endsWith(".Strings")) name.chop(8);
      const TPropertyInfo* info = iComponent.Class().Find(name);
      if (!info) continue;  // written by another version: skipped
      const QVariant value = FromText(*info, p.Value);
      if (value.isValid()) iComponent.SetValue(name, value);
      // Noted even when the value did not fit, and once per such property, so a component can be
      // listed several times.
      if (info->Kind == pkReference || info->Kind == pkCollection) FReferencing.push_back(&iComponent);
    }
  }

  // Creates the block's component below iParent; an unregistered class is skipped whole.
  TComponent* ReadChild(TComponent& iParent, const TTextBlock& iBlock) {
    const TComponentClass* cls = FRegistry.Find(FromUtf8(iBlock.ClassName));
    // A class without a creator counts as unregistered. The return comes before the children are
    // read, so they are left out as well.
    if (!cls || !cls->Create) return nullptr;
    const QString stored = FromUtf8(iBlock.Name);
    if (!IsIdentifier(stored)) return nullptr;  // a name no component can take
    TComponent* c = cls->Create(*cls, &iParent);
    // Set before the name and the properties, so that the setters run in the reading state until
    // Done lifts it.
    c->SetReading(true);
    FMade.push_back(c);
    QString name = stored;
    if (FPaste) {
      // Names are used up parent before child, one for each block that gets this far; a skipped
      // block uses none. The list must have been built by the same rule, or every later component
      // would get its neighbour's name.
      if (FNext < FPaste->Names.size()) name = FromUtf8(FPaste->Names[FNext++]);
    } else if (!stored.isEmpty() && Taken(stored)) {
      name = UniqueComponentNameFrom(&FRoot, cls->ClassName, stored, c);
    }
    // Asking the tree for every block would make a large worksheet's reading quadratic.
    FTaken.insert(name.toLower());
    if (!FPaste && !stored.isEmpty() && name != stored) {
      bool known = false;
      // Only the first rename of an old name is kept, so an old name leads to one new name.
      for (const TRename& r : FNames) known = known || r.Old == stored;
      if (!known) FNames.push_back({stored, name});
    }
    c->SetName(name);
    ReadProperties(*c, iBlock);
    for (const TTextBlock& child : iBlock.Children) ReadChild(*c, child);
    return c;
  }

  // References read in this reader's blocks follow the names it changed.
  void FixReferences() {
    // Without a rename the references already hold the right names, and no setter needs to run
    // again.
    if (FNames.empty() && (!FPaste || FPaste->Renames.empty())) return;
    // A name without a rename comes back unchanged from the list, so references to components that
    // kept their names stay as they are.
    auto follow = [&](const QString& iName) {
      if (FPaste) return FromUtf8(FPaste->Follow(Utf8(iName)));
      for (const TRename& r : FNames)
        if (r.Old == iName) return r.New;
      return iName;
    };
    // Each component is handled once. With the renames A to B and B to C, a second pass would
    // carry a reference to A on to C.
    QSet<TComponent*> done;
    for (TComponent* c : FReferencing) {
      if (done.contains(c)) continue;
      done.insert(c);
      for (const TPropertyInfo& info : c->Class().Properties) {
        if (info.Kind == pkReference) {
          c->SetValue(info.Name, follow(c->Value(info.Name).toString()));
        } else if (info.Kind == pkCollection) {
          // This list and the maps in it are copies: each changed map has to go back into its
          // item, and the list back through SetValue.
          QVariantList items = c->Value(info.Name).toList();
          for (QVariant& item : items) {
            QVariantMap map = item.toMap();
            for (const TPropertyInfo& p : info.Item)
              if (p.Kind == pkReference && map.contains(p.Name)) map[p.Name] = follow(map[p.Name].toString());
            item = map;
          }
          c->SetValue(info.Name, items);
        }
      }
    }
  }

  // The components read are complete: their setters act again.
  void Done() {
    // A component deleted since it was made has become null in its QPointer and is passed over.
    for (const QPointer<TComponent>& c : FMade)
      if (c) c->SetReading(false);
    FMade.clear();
  }

private:
  // The tree is walked at the first question only; names given by ReadChild are added as they
  // arise. The root's own name is left out, so it does not count as taken.
  bool Taken(const QString& iName) {
    if (!FTakenKnown) {
      for (TComponent* c : FRoot.Tree())
        if (c != &FRoot) FTaken.insert(c->Name().toLower());
      FTakenKnown = true;
    }
    return FTaken.contains(iName.toLower());
  }
  TComponent& FRoot;
  const TClassRegistry& FRegistry;
  QSet<QString> FTaken;  // the names in the tree, lower case
  bool FTakenKnown = false;
  std::vector<QPointer<TComponent>> FMade;
  std::vector<TRename> FNames;
  std::vector<TComponent*> FReferencing;
  // Null when loading, set when pasting; it decides where ReadChild and FixReferences take names
  // from.
  const client::TPasteNames* FPaste = nullptr;
  std::size_t FNext = 0;
};

bool Parse(std::string_view iText, std::vector<TTextBlock>& oBlocks, QString* oError) {
  std::string error;
  if (!client::ReadWorksheetText(iText, oBlocks, error)) {
    if (oError) *oError = FromUtf8(error);
    return false;
  }
  return true;
}

}  // namespace

TTextBlock ComponentToBlock(const TComponent& iComponent) {
  TTextBlock block;
  block.Name = Utf8(iComponent.Name());
  block.ClassName = Utf8(iComponent.ClassName());
  block.Properties =
      PropertiesToText(iComponent.Class().Properties, [&](const TPropertyInfo& p) { return iComponent.ValueOf(p); });
  for (const TComponent* child : iComponent.Children()) block.Children.push_back(ComponentToBlock(*child));
  return block;
}

QString ComponentToText(const TComponent& iComponent) {
  return QString::fromStdString(client::WriteWorksheetText(ComponentToBlock(iComponent)));
}

QString ComponentsToText(const std::vector<const TComponent*>& iComponents) {
  std::vector<TTextBlock> blocks;
  for (const TComponent* c : iComponents)
    if (c) blocks.push_back(ComponentToBlock(*c));
  return QString::fromStdString(client::WriteWorksheetBlocks(blocks));
}

// The temporary string behind the view lives until the end of the return statement, so it outlasts
// the call that reads it.
bool TextToComponent(TComponent& iRoot, const QString& iText, const TClassRegistry& iRegistry, QString* oError) {
  return TextToComponent(iRoot, std::string_view(iText.toStdString()), iRegistry, oError);
}

// The first block describes iRoot itself, whose class name is not compared; further top-level
// blocks are not read. Children of unknown classes are skipped without turning the result to
// false.
bool TextToComponent(TComponent& iRoot, std::string_view iText, const TClassRegistry& iRegistry, QString* oError) {
  std::vector<TTextBlock> blocks;
  if (!Parse(iText, blocks, oError)) return false;
  if (blocks.empty()) {
    if (oError) *oError = "The text holds no component.";
    return false;
  }
  const QString keep = iRoot.Name();
  TDesignReader reader(iRoot, iRegistry);
  reader.ReadProperties(iRoot, blocks[0]);
  for (const TTextBlock& child : blocks[0].Children) reader.ReadChild(iRoot, child);
  // Runs before Done, so the corrected references are set while the components made here are still
  // in the reading state.
  reader.FixReferences();
  reader.Done();
  iRoot.SetName(keep);
  return true;
}

// Blank text returns false without filling oError; a parser failure does fill it.
bool TextToComponents(const QString& iText, TComponent& iRoot, TComponent& iParent, const TClassRegistry& iRegistry,
                      std::vector<TComponent*>& oRead, QString* oError) {
  std::vector<TTextBlock> blocks;
  if (iText.trimmed().isEmpty() || !Parse(iText.toStdString(), blocks, oError)) return false;
  return BlocksToComponents(blocks, iRoot, iParent, iRegistry, oRead);
}

bool BlocksToComponents(const std::vector<client::TTextBlock>& iBlocks, TComponent& iRoot, TComponent& iParent,
                        const TClassRegistry& iRegistry, std::vector<TComponent*>& oRead) {
  oRead.clear();
  // Names are given by their place in the text: one that no component can take would shift them.
  std::function<bool(const std::vector<TTextBlock>&)> named = [&](const std::vector<TTextBlock>& iList) {
    for (const TTextBlock& block : iList)
      if (!IsIdentifier(FromUtf8(block.Name)) || !named(block.Children)) return false;
    return true;
  };
  // Tested over the whole tree before anything is created, so a refused paste leaves the worksheet
  // unchanged.
  if (!named(iBlocks)) return false;
  QSet<QString> taken;  // lower case
  for (TComponent* c : iRoot.Tree()) taken.insert(c->Name().toLower());
  const client::TPasteNames names = client::PasteNames(
      iBlocks, [&](std::string_view iName) { return taken.contains(FromUtf8(std::string(iName)).toLower()); },
      [&](std::string_view iClass) {
        // Repeats the class test of ReadChild, so that names are given to the same blocks that
        // will be created.
        const TComponentClass* cls = iRegistry.Find(FromUtf8(std::string(iClass)));
        return cls && cls->Create;
      });
  TDesignReader reader(iRoot, iRegistry, names);
  // Only the top components are reported; their children are reached through them.
  for (const TTextBlock& block : iBlocks)
    if (TComponent* c = reader.ReadChild(iParent, block)) oRead.push_back(c);
  reader.FixReferences();
  reader.Done();
  return true;
}

}  // namespace zelq::model
