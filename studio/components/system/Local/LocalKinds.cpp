/*
 * Registers the studio's non-visual component classes: the memory table, the field classes and the
 * text list. For each, AddLocalKinds starts from the catalogue's class, gives it a property list
 * built here and a function that creates the object, and adds it with a hidden view. The property
 * functions receive a plain TComponent and some cast it without a check, so a list may only go to
 * the class whose Create makes the matching type.
 */
#include "LocalKinds.h"

#include "Command/Command.h"
#include "LocalTable.h"
#include "Text.h"
#include "zelq/model/Frame.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/PropertyTarget.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

// The lists of the field classes differ only in the default of Size and in when it is stored.
std::vector<TPropertyInfo> FieldProperties(const QString& iClass) {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  p.push_back(IntegerProperty("Tag"));
  TPropertyInfo index = ComputedProperty(
      "Index", pkInteger, "Integer",
      [](const TComponent& c) {
        const TComponent* parent = c.ParentComponent();
        if (!parent) return QVariant(-1);
        // The children are held in a local list so that both iterators come from the same one. The
        // position counts from 0; a field without a parent reports -1.
        const std::vector<TComponent*> list = parent->Children();
        return QVariant(qlonglong(std::find(list.begin(), list.end(), &c) - list.begin()));
      },
      // A new index moves the field among the table's fields.
      [](TComponent& c, const QVariant& v) {
        TFrame* frame = TInspectorTarget(&c).Frame();
        return frame && frame->MoveComponent(c, int(v.toLongLong()));
      });
  // The order of the child blocks in the file already gives the index, so it is not written a
  // second time.
  index.Stored = srNever;
  // TStringField starts with 20 and always writes its size. TIntegerField has default 0 and keeps
  // the property's usual storing rule.
  TPropertyInfo size = IntegerProperty("Size", DefaultFieldSize(iClass));
  // A sized field always writes its size, so the file says what the table keeps.
  if (DefaultFieldSize(iClass) > 0) size.Stored = srAlways;
  Append(p,
         {IdentProperty("FieldKind", "fkData", {"fkData", "fkCalculated", "fkLookup", "fkInternalCalc", "fkAggregate"}),
          StringProperty("FieldName"), index, StringProperty("KeyFields"), BoolProperty("LookupCache"),
          Typed(ReferenceProperty("LookupDataSet"), "TDataSet"), StringProperty("LookupKeyFields"),
          StringProperty("LookupResultField"), size});
  return p;
}

std::vector<TPropertyInfo> LocalTableProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  p.push_back(IntegerProperty("Tag"));
  TPropertyInfo active = ComputedProperty(
      "Active", pkBool, "Boolean", [](const TComponent& c) { return QVariant(DatasetOf(&c)->DatasetActive()); },
      [](TComponent& c, const QVariant& v) {
        IDataset* d = DatasetOf(&c);
        // The setter returns whether something changed, so setting the present state again gives
        // false. Closing counts as a change, while opening reports what Run returns.
        if (v.toBool() == d->DatasetActive()) return false;
        if (!v.toBool()) {
          d->CloseDataset();
          return true;
        }
        return static_cast<TIntLocalTable&>(c).Run();
      });
  active.Stored = srNever;
  // The fields are child components, edited in their dialog only; the row takes no typed value, but
  // it must count as writable for the inspector to show it and its dialog.
  TPropertyInfo fields = ComputedProperty(
      "Fields", pkString, "TFields", [](const TComponent&) { return QVariant(QString("(Fields)")); },
      [](TComponent&, const QVariant&) { return false; });
  fields.Stored = srNever;
  Append(p, {active, fields, MainColorProperty(), StringProperty("SortedField"),
             SetProperty("SortOptions", {"soCaseInsensitive", "soDesc"})});
  return p;
}

std::vector<TPropertyInfo> TextProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  p.push_back(IntegerProperty("Tag"));
  // Makes an on/off property from a getter and a setter of TIntText. The member pointers are
  // captured by value because the functions outlive this call, and a value equal to the present
  // one returns false without calling the setter.
  auto flag = [](const char* iName, bool (TIntText::*iGet)() const, void (TIntText::*iSet)(bool)) {
    TPropertyInfo info = ComputedProperty(
        iName, pkBool, "Boolean",
        [iGet](const TComponent& c) { return QVariant((static_cast<const TIntText&>(c).*iGet)()); },
        [iGet, iSet](TComponent& c, const QVariant& v) {
          auto& t = static_cast<TIntText&>(c);
          if ((t.*iGet)() == v.toBool()) return false;
          (t.*iSet)(v.toBool());
          return true;
        });
    info.Stored = srNever;
    return info;
  };
  Append(p, {MainColorProperty(), flag("CaseSensitive", &TIntText::CaseSensitive, &TIntText::SetCaseSensitive),
             flag("Sorted", &TIntText::Sorted, &TIntText::SetSorted), StringsProperty("Text")});
  return p;
}

}  // namespace

QWidget* MakeNonVisualView(TComponent&, widgets::TWorksheetView&, QWidget* iParent) {
  // A view function has to return a widget even where there is nothing to draw, so it gives a
  // hidden one of no size. The parent owns it.
  auto* w = new QWidget(iParent);
  w->setFixedSize(0, 0);
  w->hide();
  return w;
}

void AddLocalKinds(widgets::TKindTable& ioTable) {
  {
    TComponentClass c = widgets::CatalogueClass(ioTable, widgets::prStudio, "TIntLocalTable");
    c.IntOptions = "ioActive,ioObject,ioObjectRun,ioObjectPreview,ioObjectNewTable,ioSystem";
    c.Properties = LocalTableProperties();
    c.Ancestors = {"TdxMemData"};
    c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntLocalTable(cls, p); };
    // A list the catalogue already gives is kept; the studio's column only fills an empty one. The
    // field classes below always take the shared "TField" column instead.
    if (c.InspectorList.isEmpty()) c.InspectorList = StudioListColumn("TIntLocalTable");
    // The class is moved into the row here, so everything about it has to be set before this line.
    ioTable.Add(widgets::ProgramRow(ioTable, widgets::prStudio, std::move(c), MakeNonVisualView));
  }
  for (const QString& name : FieldClassNames()) {
    TComponentClass c = widgets::CatalogueClass(ioTable, widgets::prStudio, name);
    c.Properties = FieldProperties(name);
    c.Ancestors = {"TField"};
    // The same C++ class is created for every field class; the class record passed in is what
    // tells them apart.
    c.Create = [](const TComponentClass& cls, QObject* p) { return new TLocalField(cls, p); };
    c.InspectorList = StudioListColumn("TField");
    ioTable.Add(widgets::ProgramRow(ioTable, widgets::prStudio, std::move(c), MakeNonVisualView));
  }
  {
    TComponentClass c = widgets::CatalogueClass(ioTable, widgets::prStudio, "TIntText");
    c.IntOptions = "ioSystem";
    c.Properties = TextProperties();
    c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntText(cls, p); };
    if (c.InspectorList.isEmpty()) c.InspectorList = StudioListColumn("TIntText");
    ioTable.Add(widgets::ProgramRow(ioTable, widgets::prStudio, std::move(c), MakeNonVisualView));
  }
}

}  // namespace zelq::studio
