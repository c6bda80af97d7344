#pragma once
// The four filter kinds of both programs on the shared filter component (FilterComponent.h):
// what each adds to a request, how it shows an entry, where its selection is kept.
//   items filter       Reference = dimension          lines <item>=<caption>, sorted
//   tree filter        Reference = <dimension>=<tree>  lines <Sum|Item>:<node>=<caption>, as picked
//   field filter       Reference = field               one line <operator>=<value>
//   attributes filter  Reference = dimension          lines <attribute>=<values>, sorted
// User-interface thread only.
#include "zelq/model/FilterComponent.h"

namespace zelq::model {

class TItemsFilter : public TFilterComponent {
  Q_OBJECT
public:
  TItemsFilter(const TComponentClass& iClass, QObject* iParent, TFilterProgram iProgram)
      : TFilterComponent(iClass, iParent, iProgram, fkItemsFilter) {}
  ~TItemsFilter() override { Gone(); }
  QStringList Query() const override;
  QStringList InputQuery() const override;
  QString ItemsString() const override;
  // With LoadActual the actual item wins over a twin's selection.
  bool LoadSync() override;
  // The actual item (LoadActualOffset) becomes the selection when it differs; no notice.
  bool UpdateActual();
  // The first line as it stands; empty when nothing is selected.
  QString FirstItem() const;
  bool Day() const { return Value("Day").toBool(); }
  // The studio's selection of a filter on a data window, per database in the settings store
  // (section "Filters\<database>", value name Reference).
  void LoadRegistry(const client::TIniStore& iStore, const QString& iDatabase);
  void SaveRegistry(client::TIniStore& ioStore, const QString& iDatabase) const;

protected:
  QString EntryText(const QString& iLine) const override;
  QString EntriesText(const QStringList& iLines, const QString& iSeparator, std::size_t iCap) const override;
  bool Sorted() const override { return true; }
  QString SettingsKind() const override { return "ItemsFilter"; }
  bool ReadsSettings() const override { return !(IsStudio() && Value("LoadActual").toBool()); }
  void ReferenceChanged() override;
};

class TTreeFilter : public TFilterComponent {
  Q_OBJECT
public:
  TTreeFilter(const TComponentClass& iClass, QObject* iParent, TFilterProgram iProgram)
      : TFilterComponent(iClass, iParent, iProgram, fkTreeFilter) {}
  ~TTreeFilter() override { Gone(); }
  QString FilterDimension() const override { return Dimension(); }
  QStringList Query() const override;
  QStringList InputQuery() const override;
  QString ItemsString() const override;
  int FindItem(const QString& iText) const override;
  QString Dimension() const;
  QString Tree() const;
  // The first item entry without its "ITEM:" (<node>=<caption>); empty when there is none.
  QString FirstItem() const;
  bool SetValue(const QString& iName, const QVariant& iValue) override;

protected:
  QString EntryText(const QString& iLine) const override;
  QString SettingsKind() const override { return "TreeFilter"; }
  QString CaptionOf(const QString& iReference) const override;
};

class TFieldFilter : public TFilterComponent {
  Q_OBJECT
public:
  TFieldFilter(const TComponentClass& iClass, QObject* iParent, TFilterProgram iProgram)
      : TFilterComponent(iClass, iParent, iProgram, fkFieldFilter) {}
  ~TFieldFilter() override { Gone(); }
  QString FilterDimension() const override { return {}; }
  QStringList Query() const override;
  QString ItemsString() const override;
  int FindItem(const QString&) const override { return -1; }
  // The studio's first line of Items, the presenter's Item.
  QStringList Lines() const override;
  client::TFilterValueKind ValueKind() const;
  // The presenter's SetItem: the trimmed condition; false when it is the one set.
  bool SetItem(const QString& iItem);
  bool SetValue(const QString& iName, const QVariant& iValue) override;
  void LoadSettings(const client::TIniStore& iStore) override;
  void SaveSettings(client::TIniStore& ioStore) const override;
  // The value as the button shows it: a number read in the fixed format (0 when it is none) in
  // the user's own number format, a text as it stands.
  QString ShownValue(const QString& iValue) const;

protected:
  QString EntryText(const QString& iLine) const override;
  QString BodyText(const QStringList& iLines) const override;
  void StoreLines(const QStringList& iLines) override;
  QString SettingsKind() const override { return "FieldFilter"; }
  void AssignKind(const TFilterComponent& iSource) override;
};

class TAttributesFilter : public TFilterComponent {
  Q_OBJECT
public:
  TAttributesFilter(const TComponentClass& iClass, QObject* iParent, TFilterProgram iProgram)
      : TFilterComponent(iClass, iParent, iProgram, fkAttributesFilter) {}
  ~TAttributesFilter() override { Gone(); }
  QStringList Query() const override;
  QString ItemsString() const override;
  // The values of one attribute's line, empty when it has none.
  QString ValuesOf(const QString& iAttribute) const;

protected:
  QString EntryText(const QString& iLine) const override { return iLine; }
  bool Sorted() const override { return true; }
  QString SettingsKind() const override { return "AttributesFilter"; }
};

// The translated word of a filter's kind: "Items", "Tree", "Field", "Attributes"; empty for
// any other component.
QString FilterKindCaption(const TComponent* iComponent);

// The translated caption of a field filter's operator; "<None>" (translated) for another word.
QString OperatorCaption(const QString& iWord);

// Rows of the filter classes' stored-property tables that both programs write alike: the
// Orientation (foHorizontal, foVertical), the Format of an entry (ffName …) and the caption it
// shows (fcCaption1 … fcCaption10).
TPropertyInfo FilterOrientation(const char* iDefault);
TPropertyInfo FilterFormat();
TPropertyInfo FilterFormatCaption();
// The factory of a filter class of a program.
template <class TKind>
TComponentFactory FilterFactory(TFilterProgram iProgram) {
  return [iProgram](const TComponentClass& iClass, QObject* iParent) { return new TKind(iClass, iParent, iProgram); };
}

// Qt and std texts of the filters' lines.
std::vector<std::string> ToLines(const QStringList& iLines);
QStringList FromLines(const std::vector<std::string>& iLines);
inline std::string Std(const QString& iText) { return iText.toStdString(); }
inline QString Qt8(const std::string& iText) { return QString::fromStdString(iText); }

}  // namespace zelq::model
