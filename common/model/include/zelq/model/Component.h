#pragma once
// The worksheet component object model shared by the studio and the presenter (Qt Core only).
//
// A component class is described by a TComponentClass, one row of the program's kind table:
// its name, its stored-property table (in the order the writer follows: the inherited base
// vocabulary first, then the class's own), its factory and the columns that the designer, the
// palette, the inspector and the notices read (caption, picture, palette entry, default
// inspector list, drop rule, direct values, filter). Each program registers its own classes in
// its own TClassRegistry; classes of the same name in the two programs share the base
// vocabulary, not their tables. A row without a factory is known but not available yet: the
// reader skips its blocks and the palette shows it disabled.
//
// A property row may be computed (Get/Set over other values, such as Margin over the four
// margins), read-only (IntOptions, EmptyCount: shown, never read or written) or hidden from the
// inspector. Behaviour that differs by class (Init, AfterDrop, OpenEditor, double click, drop
// acceptance) is a virtual hook of TComponent that the class's subclass overrides; the designer
// reaches the program through IDesignHost. Nobody but the frame's edit API (Frame.h) changes a
// component of an open worksheet.
//
// A TComponent holds the values of its class's properties. Its QObject parent is the component
// that holds it (grid, page, frame); the frame at the root owns the whole tree. Everything here
// runs on the user-interface thread.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zelq::model {

enum TPropKind {
  pkInteger,     // qlonglong
  pkFloat,       // double
  pkBool,        // bool
  pkIdent,       // QString: an enumeration value such as alClient
  pkSet,         // QStringList: [fsBold, fsItalic]
  pkString,      // QString
  pkStrings,     // QStringList, written as <Name>.Strings = ( ... )
  pkCollection,  // QVariantList of QVariantMap, the items' properties by name
  pkReference,   // QString: the name of another component of the worksheet
  pkBinary,      // QByteArray
};

// When the writer writes a property.
enum TStoredRule {
  srDefault,  // when it differs from its default (a collection always)
  srAlways,   // declared without default: always
  srNever,    // read-only or derived: never
};

class TComponent;
struct TComponentClass;
class TClassRegistry;
class IDesignHost;

struct TPropertyInfo {
  QString Name;  // a dotted path for nested objects: Font.Style
  TPropKind Kind = pkString;
  QVariant Default;                 // the value that is not written; invalid: the kind's empty value
  QStringList Values;               // pkIdent and pkSet: the accepted identifiers (empty: any)
  std::vector<TPropertyInfo> Item;  // pkCollection: the properties of one item
  QString ItemClass{};              // pkCollection: the class of its items (none: "TCollectionItem")
  // The type the inspector and the editor registry know it by ("Integer", "TStrings",
  // "TAlphaColor", "TCollection", "TComponentName" ...); empty: the kind's own (TypeNameOf).
  QString TypeName{};
  TStoredRule Stored = srDefault;
  bool ReadOnly = false;  // shown, but neither the reader nor an edit sets it
  bool Shown = true;      // a row of the inspector
  // A computed property: its value from others, and the setter that writes those others.
  std::function<QVariant(const TComponent&)> Get{};
  std::function<bool(TComponent&, const QVariant&)> Set{};
};

// "Integer", "Double", "Boolean", "Enumeration", "Set", "String", "TStrings", "TCollection",
// "TComponent", "Binary", unless the row names its own type.
QString TypeNameOf(const TPropertyInfo& iInfo);

using TComponentFactory = std::function<TComponent*(const TComponentClass&, QObject*)>;

// The component palette's entry of a kind: its page, caption and picture. An empty page: the
// kind is not on the palette. The entry is enabled while the kind has a factory.
struct TPaletteEntry {
  QString Page;     // the group: "Filter", "Data", "Worksheet", "Navigation" ...
  QString Name;     // the entry's name, which the drop code switches on ("ItemsFilter")
  QString Caption;  // untranslated
  int Order = 0;    // its place among all entries
  // What a drop of the entry does: how far the new component spreads from the grid cell it is
  // dropped on (0 the cell, 1 down the column, 2 along the row, 3 the free area), the base of
  // its name (empty: the class name without "TInt"), and the step after it is placed and
  // selected: "" none, "AfterDrop", "AfterDropData" (AfterDrop taking the worksheet's fitting
  // filters), "OpenEditor", or a picker the component opens by that DesignCommand.
  int Size = 0;
  QString NameBase{};
  QString FollowUp{};
  // A grid's size is asked before it is made (the program's grid dialog); cancelled, nothing is.
  bool AsksGridSize = false;
};

// What a container takes when something is dropped on it (the default drop rule of
// TComponent::AcceptsDrop). The option is the word a moved component must carry ("DropToGrid").
struct TDropRule {
  QString Option;          // empty: the container takes no component
  bool OnlyEmpty = false;  // only while it holds no component (a page, the frame)
  bool Palette = false;    // palette entries and database objects too
};

// How the designer treats the objects of a kind beyond its drop rule.
enum TDesignRole {
  drControl,  // selected, moved and sized with its handles
  drPage,     // a page of a tabs control: the presenter gives it only its move handle; a page
              // that is deleted makes another page of its control the active one
  drChrome,   // the frame's own furniture (the presenter's filter panel and its splitter): never
              // selected, not counted when the frame's emptiness is asked
};

// How the field picker offers a table's fields to a component of the kind and adds the picked
// ones through its IFieldTarget: which lists it shows (dimensions, numbers, texts, and the dates
// and times as dimensions), which call adds a field, and whether the component connects after
// adding (asking first when its Filters are empty).
enum TFieldAdd { faField, faValue, faColumn, faRow, faColumnOrValue };
struct TFieldRule {
  bool Dimensions = false, Numbers = false, Texts = false, Converts = false;
  TFieldAdd Add = faField;
  bool Connect = false;
};

// Which format lists a format row's combo suggests: the item formats ("Name (Caption1)" ...),
// the number and percent formats, both, or as the column's field kind says (a dimension the
// item formats, a number the number formats, a text none).
enum TFormatOffer { fmBoth, fmItems, fmNumbers, fmByFieldKind };

// A property editor of the kind's inspector rows: the editor id (what it shows and opens is the
// program's table of editors, keyed by id) for a property of the kind or of an object it holds.
struct TKindEditor {
  QString Type;      // the property's type
  QString Property;  // its path
  QString Editor;
  QString Inner{};               // the class of the held object (an item, a nested object); empty: the kind's own
  TFormatOffer Offers = fmBoth;  // a format combo's suggestions
};

// The report link a kind's grid prints through and the link's design window (empty: none).
struct TPrintLink {
  QString ReportLink;
  QString DesignWindow{};
};

// The heights of a phone layout's rows, in hundredths of the screen's shorter side.
constexpr int kPhoneRowSmall = 20, kPhoneRowMedium = 40, kPhoneRowLarge = 70;

struct TComponentClass {
  QString ClassName;
  QString Caption;     // the kind's caption in lists
  QString IntOptions;  // the capability words, never stored
  std::vector<TPropertyInfo> Properties;
  TComponentFactory Create;  // null: known, not available yet
  bool Container = false;    // holds other components (grid, panel, page)
  // The further columns of the kind's row.
  QStringList Ancestors{};      // the classes it counts as besides its own ("TIntFilter"), nearest first
  int Image = -1;               // its picture in the program's menu pictures; -1 none
  TPaletteEntry Palette{};      // its palette entry
  QStringList InspectorList{};  // the inspector's default paths (empty: every shown property)
  // The classes of its nested objects by path ("Font" -> "TFont", "LeftAxis" -> "TChartAxis"):
  // what the inspector names an object row by and whose list a nested level gets.
  std::vector<std::pair<QString, QString>> Groups{};
  TDropRule Drops{};            // what it takes as a container
  bool DirectRefresh = false;   // takes new direct values after a load or refresh (mkDirectRefresh)
  bool ItemsNotice = false;     // told when a studio filter's selection changes (mkFilterEdit)
  bool ChartsNotice = false;    // redraws its charts once the studio has read a worksheet (mkUpdateCharts)
  // Its dimension is its own (a tree's tree, a map's regions): its customize dialog switches no
  // dimensions, and its fixed column is no field.
  bool FixedDimension = false;
  bool Dataset = false;  // a data set: what the pickers offer where a row asks for one
  bool Chart = false;    // a chart the chart picker offers (a document inserts it by name)
  // Its row's height in the presenter's phone layout, in hundredths of the screen's shorter side
  // (a filter's is always the small one).
  int PhoneRow = kPhoneRowLarge;
  bool Filter = false;          // a filter component: outside a worksheet it sends no notices
  bool SettingsHolder = false;  // keeps view settings in the worksheet's settings file
  TDesignRole DesignRole = drControl;
  // A control that holds one view: the class of the child that stands for it, which the
  // inspector shows and which takes what is dropped on the control (empty: none).
  QString HeldView{};
  // The context menu's Insert commands ("InsertFlowChart") that put a data component's content
  // into a component of this kind: each entry shows while the worksheet holds one.
  QStringList InsertTargets{};
  std::optional<TFieldRule> Fields{};  // none: the field picker offers it nothing
  std::vector<TKindEditor> Editors{};  // the inspector's editors of its rows (the others by type)
  TPrintLink Print{};                  // none: it prints no grid

  const TPropertyInfo* Find(const QString& iName) const;
  // The class itself or one of its ancestors is iClassName.
  bool Is(const QString& iClassName) const { return ClassName == iClassName || Ancestors.contains(iClassName); }
  bool Available() const { return bool(Create); }
};

class TClassRegistry {
public:
  // The class's table is kept by the registry; a second class of the same name replaces the first.
  void Register(TComponentClass iClass);
  const TComponentClass* Find(const QString& iClassName) const;  // exact name
  QStringList ClassNames() const;
  // Every class, in registration order.
  std::vector<const TComponentClass*> Classes() const;
  // The names of the classes whose column holds (DirectRefresh, Filter ...), in order.
  QStringList ClassesWith(bool TComponentClass::*iColumn) const;
  // The inspector's default paths for an object of the class: the lists of the class and of
  // every ancestor that has a row, joined, sorted without regard to case and each path once.
  // Empty: show every property.
  QStringList InspectorPaths(const TComponentClass& iClass) const;

private:
  std::vector<std::unique_ptr<TComponentClass>> FClasses;
};

// A node of the database tree dropped on a grid (or an empty frame) makes a component of the
// class whose kind's row names the node's kind: how far it spreads from its cell (TSizeMode),
// the properties it is given ("{Name}", "{Owner}", "{OwnerOwner}" stand for the node's names),
// the design command after it is selected ("UpdateActual", "TableConnect") and whether an empty
// worksheet frame takes it too.
struct TDatabaseDrop {
  QString NodeKind;  // "Table", "Dimension", "Double" ...
  QString ClassName;
  int Size = 0;
  std::vector<std::pair<QString, QString>> Settings;
  QString FollowUp;
  bool FrameTakes = true;
};

// Where something dropped on a container comes from.
enum TDropKind { dkComponent, dkPalette, dkDatabaseObject, dkServerFile };
struct TDropSource {
  TDropKind Kind = dkComponent;
  const TComponentClass* Class = nullptr;  // dkComponent and dkPalette: the kind dropped
  QString NodeKind;                        // dkDatabaseObject: "Table", "Dimension" ...
};

// The empty value of a kind, and whether a value equals it.
QVariant EmptyValue(TPropKind iKind);
QVariant DefaultOf(const TPropertyInfo& iInfo);
// The value in the kind's own type (an identifier or set member of the row's values, a finite
// number ...), or invalid when it cannot be one.
QVariant NormalisedValue(const TPropertyInfo& iInfo, const QVariant& iValue);

class TComponent : public QObject {
  Q_OBJECT
public:
  TComponent(const TComponentClass& iClass, QObject* iParent);

  const TComponentClass& Class() const { return *FClass; }
  QString ClassName() const { return FClass->ClassName; }
  QString Name() const { return objectName(); }
  // Virtual so that a kind whose name others refer to (a filter) can tell them first.
  virtual void SetName(const QString& iName) { setObjectName(iName); }
  // While the worksheet reader fills the component and what it holds (a worksheet, an undo
  // snapshot, a paste): setters with effects then only store what the writer left.
  bool Reading() const { return FReading; }
  void SetReading(bool iReading) { FReading = iReading; }
  QString IntOptions() const { return FClass->IntOptions; }
  // "io" + iOption occurs in IntOptions (a substring test: Edit is found in ioEditPaste).
  bool HasIntOption(const QString& iOption) const;

  // The value of a property of the class; its default when never set; invalid for other names.
  QVariant Value(const QString& iName) const;
  // The same for a row of the class's own table, without looking it up by name.
  QVariant ValueOf(const TPropertyInfo& iInfo) const;
  // False for a name the class does not declare, a read-only one or a value of the wrong kind.
  // A computed property goes through its setter.
  virtual bool SetValue(const QString& iName, const QVariant& iValue);
  // SetValue would take the value (and change something).
  bool Accepts(const QString& iName, const QVariant& iValue) const;
  bool IsDefault(const QString& iName) const;
  // Every property back to its default.
  void ResetValues() { FValues.clear(); }

  // The components this one holds, in order.
  std::vector<TComponent*> Children() const;
  TComponent* ParentComponent() const { return qobject_cast<TComponent*>(parent()); }
  // This component and everything below it, depth first, in order.
  std::vector<TComponent*> Tree();
  // The component of that name below this one (not this one), letters compared without case.
  TComponent* FindComponent(const QString& iName) const;

  // The hooks of the designer; the defaults do nothing (OpenEditor: no editor).
  // Init: a new component's default layout and content, before it is placed.
  virtual void Init(IDesignHost& iHost);
  // After a dropped component is placed and selected; iData: a data component takes the
  // worksheet's filters.
  virtual void AfterDrop(IDesignHost& iHost, bool iData);
  // The component's editor window; false when it has none.
  virtual bool OpenEditor(IDesignHost& iHost);
  // A double click on the component or its handles: its editor.
  virtual bool DoubleClick(IDesignHost& iHost) { return OpenEditor(iHost); }
  // Whether the container takes the drop: by its class's drop rule (Drops).
  virtual bool AcceptsDrop(const TDropSource& iSource) const;
  // A command of the designer's context menu on the component ("Customize", "Print", "Export",
  // "Zoom", "Expand", "Collapse", "Level" + 0..9, "BestFit", "Conditional", "InsertFlowChart",
  // "InsertRichEdit", "InsertSpreadSheet", "Filter"), a follow-up of a drop (a picker such as
  // "DimensionReference", "UpdateActual", "TableConnect"), or a page's "ActivatePage" (it
  // becomes its tabs' active page) and "ActivateOtherPage" (before it is deleted); false when
  // the component has none.
  virtual bool DesignCommand(IDesignHost& iHost, const QString& iCommand);

signals:
  void Changed(const QString& iProperty);

private:
  friend class TFrame;
  const TComponentClass* FClass;
  std::map<QString, QVariant> FValues;
  bool FReading = false;
};

// A name no component of iRoot's tree bears: iBase without its trailing digits (or, when
// nothing is left, the class name without "TInt" — or without its first character when it
// begins with "TInteger" or not with "TInt"), then that base followed by 1, 2, ...
// What stands for a component in the inspector and for drops: the view it holds (its class's
// HeldView), else the component itself; null stays null.
TComponent* HeldViewOf(TComponent* iComponent);

QString UniqueComponentNameFrom(const TComponent* iRoot, const QString& iClassName, const QString& iBase,
                                const TComponent* iSelf = nullptr);
bool IsIdentifier(const QString& iText);

}  // namespace zelq::model
