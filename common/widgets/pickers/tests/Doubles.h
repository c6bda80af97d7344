/*
 * Provides test components that answer the interfaces used by pickers and click actions by
 * recording the call as text instead of doing the work. A class description is built on demand for
 * any class name and kept, and it takes its field rule and its dataset and chart marks from the
 * real catalogue, so tests select components by the same rules as the programs. A test sets the
 * public members to decide what a component reports, calls the code, then reads the log and the
 * selection. A second, plain form shares these descriptions but answers no interface.
 */
#pragma once
// Stand-ins for the components of later kinds that the pickers and the click actions serve: one
// class that offers every interface they ask for and writes down each call, under any class
// name, and a plain component of a class name that offers none. Their properties are those the
// pickers read and write.
#include <QStringList>
#include <map>
#include <memory>

#include "Catalogue/Catalogue.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/Filter.h"
#include "zelq/model/PickerTargets.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::pickers::testing {

// The class of a stand-in: every property a picker or an action touches.
inline const model::TComponentClass& DoubleClass(const QString& iClass, bool iFilters = true) {
  // Keyed by the pair, so one class name with Filters and without gives two separate descriptions.
  // The entries are never erased, and each sits behind its own pointer, so the references handed
  // out stay valid as the map grows.
  static std::map<std::pair<QString, bool>, std::unique_ptr<model::TComponentClass>> classes;
  auto& slot = classes[{iClass, iFilters}];
  // Only the first request for a pair builds the description; later ones return the same object,
  // so a change made to it would reach every component of that pair.
  if (!slot) {
    using namespace model;
    slot = std::make_unique<TComponentClass>();
    slot->ClassName = iClass;
    slot->Caption = iClass;
    slot->IntOptions = "ioDropToButton,ioSystem";
    // Decided by the end of the name alone: "TIntItemsFilter" counts as a filter, "TIntPivot" does
    // not.
    slot->Filter = iClass.endsWith("Filter");
    slot->Properties = ComponentVocabulary();
    Append(slot->Properties,
           {StringProperty("Table"), StringProperty("Subtable"), StringProperty("Tree"), StringProperty("Subtree"),
            StringProperty("Reference"), StringProperty("Dimension"), StringProperty("DrilldownFilter"),
            StringProperty("Script"), StringProperty("Dataset"), StringProperty("Database"), StringProperty("Pivot"),
            StringProperty("DefinedName"), StringProperty("SortedField"), StringProperty("LookupDataSet"),
            StringProperty("LookupResultField"), StringProperty("FieldName"), StringProperty("Value"),
            IdentProperty("FilterKind", "fkText", {"fkNumber", "fkText"}),
            CollectionProperty("Values", {StringProperty("FieldCaption")})});
    // Without this property a test can cover the case where the step that adds fitting filters
    // declines to run.
    if (iFilters) slot->Properties.push_back(CollectionProperty("Filters", {StringProperty("Name")}));
    // The field rule and the pickers' marks of the kind it stands in for, as either program's
    // catalogue row gives them.
    static const widgets::TKindTable catalogue = [] {
      // Filled once for all classes, since it doesn't depend on the class name asked for.
      widgets::TKindTable t;
      components::AddCatalogue(t);
      return t;
    }();
    // A name unknown to the catalogue is allowed: the description then simply keeps its default
    // field rule and marks.
    if (const widgets::TKindDescriptor* row = catalogue.Find(iClass))
      for (const auto* cls : {&row->Studio, &row->Presenter}) {
        if (!*cls) continue;
        // The first field rule found wins, and the studio is asked first. The dataset and chart
        // marks are combined instead, so a mark set in either program is enough.
        if (!slot->Fields) slot->Fields = (*cls)->Fields;
        slot->Dataset = slot->Dataset || (*cls)->Dataset;
        slot->Chart = slot->Chart || (*cls)->Chart;
      }
  }
  return *slot;
}

// Every interface has to appear both as a base class and in Q_INTERFACES: the base supplies the
// methods, but qobject_cast finds an interface only through the macro. One left out of the macro
// would still compile, and the pickers would treat the component as not offering it.
class TDouble : public model::TComponent,
                public model::IFieldTarget,
                public model::IFilter,
                public model::ICustomizable,
                public model::IInputTarget,
                public model::IDrilldownTarget,
                public model::IDimensionTarget,
                public model::ISparkDimensionTarget,
                public model::IDivisionTarget,
                public model::ITreeReferenceTarget,
                public model::IScrollTarget,
                public model::IShareable,
                public model::IZoomable,
                public model::IPrintable,
                public model::IExportable,
                public model::IRunnable,
                public model::IDatasetFields,
                public model::IDefinedNames {
  Q_OBJECT
  Q_INTERFACES(
      zelq::model::IFieldTarget zelq::model::IFilter zelq::model::ICustomizable zelq::model::IInputTarget
          zelq::model::IDrilldownTarget zelq::model::IDimensionTarget zelq::model::ISparkDimensionTarget
              zelq::model::IDivisionTarget zelq::model::ITreeReferenceTarget zelq::model::IScrollTarget
                  zelq::model::IShareable zelq::model::IZoomable zelq::model::IPrintable zelq::model::IExportable
                      zelq::model::IRunnable zelq::model::IDatasetFields zelq::model::IDefinedNames)
public:
  // The class description is fetched before the base is built and shared with other components;
  // the name belongs to this one only.
  TDouble(const QString& iClass, const QString& iName, QObject* iParent, bool iFilters = true)
      : TComponent(DoubleClass(iClass, iFilters), iParent) {
    SetName(iName);
  }
  // Not owned. When set, it must outlive the component; sharing one list keeps the order of calls
  // across several components.
  QStringList* Log = nullptr;  // shared by the doubles of a test; own otherwise
  QStringList OwnLog;
  // The component's name goes in front, so a shared log shows who was called: Run on "Grid1" is
  // recorded as "Grid1.Run".
  void Note(const QString& iCall) { (Log ? *Log : OwnLog) << Name() + "." + iCall; }

  // As a filter.
  model::TFilterKind Kind = model::fkItemsFilter;
  QStringList Selection;
  // Comes from the Kind member, not from the FilterKind property of the class, so a test changes
  // the kind by setting the member.
  model::TFilterKind FilterKind() const override { return Kind; }
  QString FilterReference() const override { return Value("Reference").toString(); }
  // Takes the part of the reference before the first equals sign, so "Region=World" gives
  // "Region". A field filter has no dimension and gives an empty text whatever its reference says.
  QString FilterDimension() const override {
    return Kind == model::fkFieldFilter ? QString() : FilterReference().section('=', 0, 0);
  }
  // Brackets each selected line: "A" and "B" become "[A],[B]". The empty selection is handled
  // apart, since the joined form would otherwise give "[]".
  QString QueryLine() const override { return Selection.isEmpty() ? QString() : "[" + Selection.join("],[") + "]"; }
  bool ClearFilter() override {
    Note("Clear");
    Selection.clear();
    return true;
  }
  // Replaces the whole selection and records the lines joined by a bar, as in "SetItems(A|B)". An
  // empty list therefore clears the selection but is logged differently from ClearFilter.
  bool SetFilterItems(const QStringList& iLines) override {
    Note("SetItems(" + iLines.join('|') + ")");
    Selection = iLines;
    return true;
  }
  // Keeps only what precedes the first equals sign of each line, so "A=1" and "B=2" give "A,B".
  QString ItemsString() const override {
    QStringList names;
    for (const QString& s : Selection) names << s.section('=', 0, 0);
    return names.join(',');
  }
  // The text is assigned in either case, so with nothing selected the caller's string is emptied
  // as well as false returned.
  bool ItemsText(bool, QString& oText) const override {
    oText = Selection.join('\n');
    return !Selection.isEmpty();
  }

  // As a data component.
  void AddField(const QString& k, const QString& c, const QString& f, const QString& cap) override {
    Note("AddField(" + k + "," + c + "," + f + "," + cap + ")");
  }
  void AddColumn(const QString& k, const QString& c, const QString& f, const QString& cap) override {
    Note("AddColumn(" + k + "," + c + "," + f + "," + cap + ")");
  }
  void AddRow(const QString& k, const QString& c, const QString& f, const QString& cap) override {
    Note("AddRow(" + k + "," + c + "," + f + "," + cap + ")");
  }
  void AddValue(const QString& k, const QString& c, const QString& f, const QString& cap) override {
    Note("AddValue(" + k + "," + c + "," + f + "," + cap + ")");
  }
  // Unlike its neighbours this call has no second argument, so its log entry holds three values,
  // not four.
  void AddColumnOrValue(const QString& k, const QString& f, const QString& cap) override {
    Note("AddColumnOrValue(" + k + "," + f + "," + cap + ")");
  }
  bool ConnectPicked() override {
    Note("Connect");
    return true;
  }
  void Customize() override { Note("Customize"); }
  void OpenInput() override { Note("OpenInput"); }
  void Drilldown() override { Note("Drilldown"); }
  void ChangeDimension(const QString& d) override { Note("ChangeDimension(" + d + ")"); }
  void ChangeSparkDimension(const QString& d) override { Note("ChangeSparkDimension(" + d + ")"); }
  // The division is logged in its text form, so a test compares readable words instead of an
  // enumeration's number.
  void ChangeDivision(client::TDivision d) override {
    Note("ChangeDivision(" + QString::fromStdString(client::DivisionToText(d)) + ")");
  }
  // The answer TreeReference gives. Set it to false to play a user who cancels the choice; the
  // call is logged either way.
  bool TreeChosen = true;
  bool TreeReference(model::TComponent* iSender) override {
    // A missing sender is logged as empty parentheses, which tells it apart from a named one.
    Note("TreeReference(" + (iSender ? iSender->Name() : QString()) + ")");
    return TreeChosen;
  }
  // The grid size reported to scrolling code. It is fixed until a test changes it, so expected
  // distances can be worked out without a real widget.
  QSize Size{400, 300};
  QSize GridSize() const override { return Size; }
  void ScrollGrid(int dx, int dy) override { Note(QString("Scroll(%1,%2)").arg(dx).arg(dy)); }
  void Share() override { Note("Share"); }
  void OpenZoom() override { Note("OpenZoom"); }
  // The flag appears as a number: "Print(1)" with the dialog, "Print(0)" without.
  void PrintComponent(bool iDialog) override { Note(QString("Print(%1)").arg(iDialog)); }
  void ExportWithDialog() override { Note("Export"); }
  bool Run() override {
    Note("Run");
    return true;
  }
  // As a data set and a spreadsheet.
  QStringList Fields, Names;
  // Returns whatever the test put into Fields. It is empty at first, so a dataset lists no fields
  // until they are given.
  QStringList DatasetFieldNames() const override { return Fields; }
  QStringList DefinedNames() const override { return Names; }
};

// A component of a class that offers none of the interfaces.
inline model::TComponent* Plain(const QString& iClass, const QString& iName, QObject* iParent) {
  auto* c = new model::TComponent(DoubleClass(iClass), iParent);
  c->SetName(iName);
  return c;
}

}  // namespace zelq::pickers::testing
