#pragma once
// What both programs' value components do alike, over each program's query component (the
// studio's data view, Calverin's query component): their Values items added, copied, deleted,
// moved and activated, the division of all loose items, the filters their groups use, the
// request of one consolidated record, the display the thresholds choose, the direct values and
// the drops of database nodes. The program's class gives its table and subtable rule, its look's
// colour form and its connect.
//
// Changes a designer makes are one edit of the worksheet each (one undo step, the modified
// mark); a move reruns nothing. User-interface thread only.
#include <QLocale>
#include <functional>
#include <string>

#include "Shared/Shared.h"
#include "Value/ValueItems.h"
#include "zelq/client/DirectValue.h"
#include "zelq/client/ValueLines.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Direct.h"
#include "zelq/model/PickerTargets.h"
#include "zelq/model/QueryComponent.h"

namespace zelq::components {

template <class TBase>
class TValueComponent : public TBase,
                        public model::IDirectValueSource,
                        public model::IDivisionTarget,
                        public model::IFieldTarget,
                        public model::INodeDropTarget {
public:
  TValueComponent(const model::TComponentClass& iClass, QObject* iParent, TValueProgram iProgram)
      : TBase(iClass, iParent, QString()), FProgram(iProgram) {}

  QVariantList Values() const { return this->Value("Values").toList(); }
  // What the last display update chose: the text with its header, the arrow and the colours in
  // the program's colour form (the studio's clDefault: the skin's text colour).
  const client::TValueShown& Shown() const { return FShown; }
  // What Connect sends before the visual script and filter lines, with each item's field.
  client::TValueRequest BuildRequest() const {
    client::TValueHead head;
    head.Table = this->Table().toStdString();
    head.Subtable = this->Subtable().toStdString();
    head.GroupsToFilters = this->Value("GroupsToFilters").toBool();
    head.Threads = this->Value("Threads").toBool();
    return client::ValueRequestLines(head, ValueBindings(Values(), this));
  }
  // The display again from the result and the shown properties.
  void UpdateValue() {
    const QLocale locale;
    FShown = client::ValueDisplay(Look(), ActiveTable(), ValueBindings(Values(), this), FFields,
                                  locale.decimalPoint().front().unicode(), locale.groupSeparator().front().unicode());
    emit this->ViewChanged();
  }

  // ---- what designers and users do ----
  // The new item's index, -1 when none was added (a kind that is no number).
  int AddValue(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField, const QString& iCaption) {
    if (!client::IsDoubleKind(iKind)) return -1;
    int added = -1;
    ChangeList("Values", [&](QVariantList& ioItems) {
      ioItems << NewValueItem(iKind, iCalc, iField, iCaption);
      added = int(ioItems.size()) - 1;
      return true;
    });
    return added;
  }
  int CopyValue(int iIndex, const QString& iCaption) {
    QVariantList items = Values();
    if (iIndex < 0 || iIndex >= items.size()) return -1;
    model::TEditScope edit(*this);
    const bool was = this->IsActive();
    this->Disconnect();
    const QVariantMap old = items[iIndex].toMap();
    items << CopyValueItem(old, iCaption);
    this->Store("Values", items);
    this->Store("VisualScript", CopyScriptGroup(this->VisualScript(), old.value("FieldCaption").toString(), iCaption));
    if (was) this->Connect();
    this->MarkModified();
    return int(items.size()) - 1;
  }
  void DeleteValue(int iIndex) {
    QVariantList items = Values();
    if (iIndex < 0 || iIndex >= items.size()) return;
    model::TEditScope edit(*this);
    this->Store("VisualScript",
                DeleteScriptGroup(this->VisualScript(), items[iIndex].toMap().value("FieldCaption").toString()));
    items.removeAt(iIndex);
    this->Store("Values", items);
    this->CheckConnect();
    UpdateValue();
    this->MarkModified();
  }
  // The item at iFrom put at iTo; its value moves with it, no request follows.
  bool MoveValue(int iFrom, int iTo) {
    if (!MoveQuietly("Values", iFrom, iTo)) return false;
    if (iFrom < int(FFields.size()) && iTo < int(FFields.size())) {
      const int f = FFields[std::size_t(iFrom)];
      FFields.erase(FFields.begin() + iFrom);
      FFields.insert(FFields.begin() + iTo, f);
    }
    UpdateValue();
    return true;
  }
  // The filter reference at iFrom put at iTo; no request follows.
  bool MoveFilter(int iFrom, int iTo) { return MoveQuietly("Filters", iFrom, iTo); }
  // Header, Value and ColorValue all become the item's caption, in this order.
  bool ActivateValue(int iIndex) {
    const QVariantList items = Values();
    if (iIndex < 0 || iIndex >= items.size()) return false;
    const QString caption = items[iIndex].toMap().value("FieldCaption").toString();
    model::TEditScope edit(*this);
    for (const char* name : {"Header", "Value", "ColorValue"}) this->SetValue(name, caption);
    this->MarkModified();
    return true;
  }
  void ChangeDivision(client::TDivision iDivision) override {
    ChangeList("Values", [iDivision](QVariantList& ioItems) { return ChangeValueDivision(ioItems, iDivision); });
  }
  bool UsesFilter(const QString& iName) const override {
    if (TBase::UsesFilter(iName)) return true;
    for (const QVariant& v : Values())
      if (this->GroupsUseFilter(v.toMap().value("Groups").toList(), iName)) return true;
    return false;
  }
  bool RemoveFilter(const QString& iName) override {
    const bool removed = TBase::RemoveFilter(iName);
    QVariantList items = Values();
    bool groups = false;
    for (QVariant& v : items) {
      QVariantMap item = v.toMap();
      QVariantList g = item.value("Groups").toList();
      if (!this->GroupsRemoveFilter(g, iName)) continue;
      item.insert("Groups", g);
      v = item;
      groups = true;
    }
    if (groups) this->Store("Values", items);
    return removed || groups;
  }

  // ---- direct values: the result's fields are the items' captions, all numbers ----
  client::TValue DirectValue(model::TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                             bool iUseName) const override {
    std::vector<std::string> filters;
    for (const QString& f : iFilters) filters.push_back(f.toStdString());
    return client::DirectTableValue(ActiveTable(), iKind, iField.trimmed().toStdString(), filters, iUseName);
  }
  client::TValue DirectRecord(const QString& iField, int iRecord) const override {
    const int i = FindValueCaption(Values(), iField);
    const int field = i >= 0 && i < int(FFields.size()) ? FFields[std::size_t(i)] : -1;
    return client::DirectRecord(ActiveTable(), field, iField.toStdString(), iRecord, false);
  }
  client::TValue DirectRecordCount() const override { return client::DirectRecordCount(ActiveTable()); }
  QStringList DirectFields(const QStringList& iKinds) const override { return ValueCaptions(Values(), iKinds); }
  QString DirectTable() const override { return this->Table(); }
  void OpenDirect(model::TDirectTarget, const QString&, int, int) override {}

  // ---- the designer's drops and the field picker ----
  // "Dimension" counts its items, "Double" sums the field, "Subtable" and "Table" set the table,
  // "Filter" adds the filter reference, "File" (its path in the program's form) becomes the
  // worksheet a click opens.
  bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString&) override {
    if (iKind == "File") return components::TakeFileDrop(*this, iName);
    if (iKind == "Dimension") return AddValue(client::fkDouble, client::fcCountItems, iName, {}) >= 0;
    if (iKind == "Double") return AddValue(client::fkDouble, client::fcSum, iName, {}) >= 0;
    if (iKind == "Subtable") return TakeTable(iOwner, iName);
    if (iKind == "Table") return TakeTable(iName, {});
    if (iKind == "Filter") return this->AddFilter(iName) >= 0;
    return false;
  }
  void AddValue(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) override {
    const auto kind = client::NameIndex(client::FieldKindNames(), iKind.toStdString(), client::fkDouble);
    AddValue(kind == client::fkCalcDouble ? client::fkCalcDouble : client::fkDouble,
             client::TFieldCalc(client::NameIndex(client::FieldCalcNames(), iCalc.toStdString(), client::fcSum)),
             iField, iCaption);
  }
  bool ConnectPicked() override {
    this->Connect();
    return this->IsActive();
  }

protected:
  // The list property iName as iChange leaves it, stored as one edit of the worksheet, which
  // then asks again; false, and nothing stored, when iChange refuses.
  template <class TChange>
  bool ChangeList(const QString& iName, TChange iChange) {
    QVariantList list = this->Value(iName).toList();
    if (!iChange(list)) return false;
    model::TEditScope edit(*this);
    this->Store(iName, list);
    this->CheckConnect();
    this->MarkModified();
    return true;
  }
  // The per-user settings of the items, Field and FieldCaption in the section iSection gives for
  // an item's UID, when LoadSaveSettings is on. Loading disconnects first and changes the items
  // through their setters' rules, without a request: the frame's refresh connects later.
  void SaveItemSettings(client::TIniStore& ioStore, const std::function<std::string(const QString&)>& iSection) const {
    if (!this->Value("LoadSaveSettings").toBool()) return;
    SaveValueItemSettings(ioStore, Values(), iSection);
  }
  void LoadItemSettings(const client::TIniStore& iStore, const std::function<std::string(const QString&)>& iSection) {
    if (!this->Value("LoadSaveSettings").toBool()) return;
    this->Disconnect();
    QVariantList items = Values();
    if (LoadValueItemSettings(iStore, items, iSection)) this->Store("Values", NormalisedValues(items));
  }
  // The program's table and subtable rule; true when either changed.
  virtual bool TakeTable(const QString& iTable, const QString& iSubtable) = 0;
  // The items as their setters leave them, the visual script following a renamed caption.
  QVariantList NormalisedValues(const QVariantList& iNew) {
    QStringList script = this->VisualScript();
    bool renamed = false;
    QVariantList items = NormalisedValueItems(Values(), iNew, script, renamed);
    if (renamed) this->Store("VisualScript", script);
    return items;
  }
  const client::TCommandTable* ActiveTable() const { return this->IsActive() ? this->Result().get() : nullptr; }
  std::vector<int> FFields;  // each item's field in the last reply

private:
  bool MoveQuietly(const QString& iCollection, int iFrom, int iTo) {
    QVariantList items = this->Value(iCollection).toList();
    if (iFrom < 0 || iFrom >= items.size() || iTo < 0 || iTo >= items.size() || iFrom == iTo) return false;
    model::TEditScope edit(*this);
    items.move(iFrom, iTo);
    this->Store(iCollection, items);
    this->MarkModified();
    return true;
  }
  client::TValueLook Look() const {
    const auto color = [this](const char* iName) { return std::uint32_t(this->Value(iName).toLongLong()); };
    const auto arrow = [this](const char* iName, int iDefault) {
      const int i = model::ArrowNames().indexOf(this->Value(iName).toString());
      return i < 0 ? iDefault : i;
    };
    client::TValueLook l;
    const QString header = this->Value("Header").toString();
    l.Header = (FProgram == vpPresenter ? header.trimmed() : header).toStdString();
    l.Value = this->Value("Value").toString().toStdString();
    l.ColorValue = this->Value("ColorValue").toString().toStdString();
    l.GreaterValue = this->Value("GreaterValue").toDouble();
    l.LessValue = this->Value("LessValue").toDouble();
    l.GreaterArrow = arrow("GreaterArrow", model::arUp);
    l.LessArrow = arrow("LessArrow", model::arDown);
    l.ArrowColor = color("ArrowColor");
    l.GreaterArrowColor = color("GreaterArrowColor");
    l.LessArrowColor = color("LessArrowColor");
    l.TextColor = color("TextColor");
    l.GreaterTextColor = color("GreaterTextColor");
    l.LessTextColor = color("LessTextColor");
    // The studio's clDefault, Calverin's opaque black: a threshold's text colour not set.
    l.Unset = FProgram == vpPresenter ? 0xFF000000u : 0x20000000u;
    return l;
  }
  TValueProgram FProgram;
  client::TValueShown FShown;
};

}  // namespace zelq::components
