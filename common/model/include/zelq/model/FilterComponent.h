#pragma once
// The filter components of both programs: a button on a worksheet that holds a selection
// (items of a dimension, entries of a tree, a condition on a field, values of attributes) and
// gives the request lines of it to the data components that name it. This is what the kinds
// share: the selection and its texts, the change procedure and its notices, the mirroring of
// same-named twins on the other open worksheets, the user's settings and the setters with
// effects. The kinds (FilterKinds.h) add their lines and texts; each program's dialogs are rows
// of FilterHost.h.
//
// Where the programs differ, the program of the class decides (TFilterProgram):
// - the studio's button shows Caption over Description (the entries); the presenter's its Text,
//   the header ("Caption", or the dimension), ":" and the entries;
// - a confirmed change reaches the other worksheets' filters of the studio class and its
//   descendants, the presenter's exact class only (the messenger's class rule), and a twin takes
//   it when it is of exactly the sender's class with the same name and Reference;
// - the studio keeps a selection under "Filter_<name>_<reference>", the presenter under the
//   kind's own section; the studio runs the filter's Script after a change.
//
// While the worksheet is read or loaded, setters only store. Nobody but the frame's edit API
// changes the component's properties in a design session; the selection is changed by the
// dialogs, the click actions and the twins through SetItems. User-interface thread only.
#include <QStringList>

#include "zelq/client/FilterLines.h"
#include "zelq/model/Component.h"
#include "zelq/model/Filter.h"
#include "zelq/model/FilterHost.h"
#include "zelq/model/Messenger.h"
#include "zelq/model/SettingsHolder.h"

namespace zelq::model {

class TFrame;

class TFilterComponent : public TComponent, public IFilter, public IMessengerReceiver, public ISettingsHolder {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IFilter zelq::model::IMessengerReceiver zelq::model::ISettingsHolder)
public:
  TFilterComponent(const TComponentClass& iClass, QObject* iParent, TFilterProgram iProgram, TFilterKind iKind);
  ~TFilterComponent() override;

  TFilterProgram Program() const { return FProgram; }
  bool IsStudio() const { return FProgram == fpStudio; }

  // ---- IFilter ----
  TFilterKind FilterKind() const override { return FKind; }
  QString FilterReference() const override { return Reference(); }
  QString FilterDimension() const override { return Reference(); }
  QString QueryLine() const override;
  bool ItemsText(bool iInfo, QString& oText) const override;
  int FindItem(const QString& iText) const override;
  bool ClearFilter() override { return SetItems(QString()); }
  bool SetFilterItems(const QStringList& iLines) override { return SetItems(iLines); }
  bool PrintsFilter() const override { return Value("Print").toBool(); }
  bool RefusesEmpty(QString& oFormat) const override;

  // ---- ISettingsHolder ----
  void LoadSettings(const client::TIniStore& iStore) override;
  void SaveSettings(client::TIniStore& ioStore) const override;

  // ---- notices ----
  void Messenger(const TMessenger& iNotice) override;

  QString Reference() const { return Value("Reference").toString(); }
  // The selection, one entry a line.
  virtual QStringList Lines() const { return Value("Items").toStringList(); }
  bool Fixed() const { return Value("Fixed").toBool(); }
  bool MultiSelect() const;
  bool NotEmpty() const { return Value("NotEmpty").toBool(); }
  client::TFilterFormat Format() const;
  // Which caption a picked entry stores (0 for Caption1 ... 9).
  int FormatCaption() const;
  client::TFilterDetails Details() const;
  bool Vertical() const { return Value("Orientation").toString() != "foHorizontal"; }
  // The presenter's header: its Caption, or the dimension (the field) when that is empty.
  QString Header() const;
  // What the button shows under its caption (the studio's Description), or all of it (the
  // presenter's Text).
  QString ButtonText() const { return Value(IsStudio() ? "Description" : "Text").toString(); }

  // The dialog of the program for the kind, next to iControl (null: the filter); nothing when
  // Fixed or when the program has none. True when the user confirmed it.
  bool Open(QObject* iControl);
  // The change of a user (click actions, twins by code, the presenter's dialogs): false when the
  // lines are the selection already; else the selection, its text, the notices and the script.
  bool SetItems(const QStringList& iLines);
  // One trimmed line; an empty text empties the selection.
  bool SetItems(const QString& iLine);
  // The selection as a dialog's OK leaves it (sorted where the kind keeps it so), without any
  // effect: the opener then runs UpdateFilter.
  void TakeSelection(const QStringList& iLines) { StoreLines(Normal(iLines)); }
  // The text of the button from the selection.
  void UpdateText();
  // After a dialog's OK: the text, then mkFilterEdit to its worksheet and to the other open
  // worksheets' filters of its kind, then the script.
  void UpdateFilter();
  // Takes a selection from elsewhere (the actual item, a twin); true when it did.
  virtual bool LoadSync();
  // What a twin takes over: the texts, the Reference and the selection.
  virtual void Assign(const TFilterComponent& iSource);
  // The studio's Script: the component of that name runs; another one is "not a script".
  void RunScript();

  // Where the user's selection is kept: the studio's "Filter_<name>_<reference>", the
  // presenter's "<kind>_<name>_<reference>".
  QString SettingsSection() const;
  TFrame* Frame() const;
  // Read or loaded: setters only store.
  bool Loading() const;

  bool SetValue(const QString& iName, const QVariant& iValue) override;
  void SetName(const QString& iName) override;
  // Placed by the designer: it fills its cell (the presenter's starts without a reference).
  void Init(IDesignHost& iHost) override;
  // A dimension of the database tree on an items filter, a tree or subtree on a tree filter,
  // and what carries the option DropToFilter.
  bool AcceptsDrop(const TDropSource& iSource) const override;
  // The follow-ups of a drop from the palette: the pickers of the Reference
  // ("DimensionReference", "DimensionReferenceActual": an items filter then takes the actual
  // item of the dimension picked; "TreeFilterReference", "FieldReference"), and "UpdateActual".
  bool DesignCommand(IDesignHost& iHost, const QString& iCommand) override;

protected:
  // One line as the button and the information texts show it.
  virtual QString EntryText(const QString& iLine) const = 0;
  // The lines shown, iCap at most and then "..."; the items filter's run of days instead.
  virtual QString EntriesText(const QStringList& iLines, const QString& iSeparator, std::size_t iCap) const;
  // The selection is kept sorted (items and attributes filters).
  virtual bool Sorted() const { return false; }
  virtual void StoreLines(const QStringList& iLines);
  // The presenter's settings section begins with this ("ItemsFilter" ...).
  virtual QString SettingsKind() const = 0;
  // The studio's items filter with LoadActual reads no saved selection.
  virtual bool ReadsSettings() const { return true; }
  // The caption a new Reference gives (the tree filter's: its dimension).
  virtual QString CaptionOf(const QString& iReference) const { return iReference; }
  // A new Reference outside loading, before the twins are asked.
  virtual void ReferenceChanged() {}
  virtual void AssignKind(const TFilterComponent& iSource) { Q_UNUSED(iSource); }
  // The whole text the button shows of the selection.
  virtual QString BodyText(const QStringList& iLines) const;

  bool Store(const QString& iName, const QVariant& iValue) { return TComponent::SetValue(iName, iValue); }
  // Each kind's destructor: lists that name a filter the designer deletes drop it (told while
  // the kind is whole, so that a receiver may still ask it anything).
  void Gone();
  // mkFilterEdit to the own worksheet, then to the other worksheets for iClasses.
  void Announce(const QStringList& iClasses);
  QStringList Normal(QStringList iLines) const;

private:
  TFilterProgram FProgram;
  TFilterKind FKind;
};

// The twin of a filter on the other open worksheets: the first component, worksheets in order
// and their components in order, of exactly its class with the same name and Reference (letters
// without case, untrimmed); null when none.
TFilterComponent* FindTwin(const TFilterComponent& iFilter);

// Names compare without case and without trimming (A-Z only, as the programs compare them).
bool SameName(const QString& iA, const QString& iB);

}  // namespace zelq::model
