#pragma once
// The studio's value TIntValue: one key figure of a server table under a header line, coloured
// and marked with an arrow by two thresholds. One CONSOLIDATE RECORDS without dimensions brings
// one record with a field per value item (the Values collection of TIntValueItem); the item
// named by Value is shown, the one named by ColorValue (or Value) is compared. Every item is
// offered by caption to the components that read direct values.
//
// Setters act only outside reading; the frame's mkFrameLoaded then activates the value. The view
// is its own painter (TValueWidget) and shows the driver what it paints. User-interface thread
// only; a request blocks it from sending to reply.
#include <QWidget>

#include "zelq/client/ValueLines.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Direct.h"
#include "zelq/model/PickerTargets.h"
#include "zelq/model/SettingsHolder.h"
#include "zelq/studio/DataView.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/UiTestDriver.h"

namespace zelq::studio {

class TIntValue : public TDataView,
                  public model::IDirectValueSource,
                  public model::IDivisionTarget,
                  public model::ISettingsHolder,
                  public model::IFieldTarget,
                  public model::INodeDropTarget {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDirectValueSource zelq::model::IDivisionTarget zelq::model::ISettingsHolder
                   zelq::model::IFieldTarget zelq::model::INodeDropTarget)
public:
  TIntValue(const model::TComponentClass& iClass, QObject* iParent);

  QVariantList Values() const { return Value("Values").toList(); }
  // What the last display update chose (the text with its header, the arrow and colours as the
  // studio's colour integers, clDefault for the skin's text colour).
  const client::TValueShown& Shown() const { return FShown; }
  // What Connect sends before the visual script and filter lines, with each item's field.
  client::TValueRequest BuildRequest() const;
  // The display again from the result and the shown properties.
  void UpdateValue();

  // ---- what designers and users do ----
  // The new item's index, -1 when none was added (a kind that is no number).
  int AddValue(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField, const QString& iCaption);
  int CopyValue(int iIndex, const QString& iCaption);
  void DeleteValue(int iIndex);
  // The item at iFrom put at iTo; no request follows.
  bool MoveValue(int iFrom, int iTo);
  // The filter reference at iFrom put at iTo; no request follows.
  bool MoveFilter(int iFrom, int iTo);
  // Header, Value and ColorValue all become the item's caption, in this order.
  bool ActivateValue(int iIndex);
  void ChangeDivision(client::TDivision iDivision) override;
  bool UsesFilter(const QString& iName) const override;
  bool RemoveFilter(const QString& iName) override;

  // ---- direct values ----
  client::TValue DirectValue(model::TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                             bool iUseName) const override;
  client::TValue DirectRecord(const QString& iField, int iRecord) const override;
  client::TValue DirectRecordCount() const override;
  QStringList DirectFields(const QStringList& iKinds) const override;
  QString DirectTable() const override { return Table(); }
  void OpenDirect(model::TDirectTarget, const QString&, int, int) override {}

  // ---- settings ----
  void LoadSettings(const client::TIniStore& iStore) override;
  void SaveSettings(client::TIniStore& ioStore) const override;

  // ---- the designer ----
  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  // "Dimension" counts its items, "Double" sums the field, "Subtable" and "Table" set the table,
  // "Filter" adds the filter reference.
  bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString&) override;
  void AddValue(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) override;
  bool ConnectPicked() override;

  bool SetValue(const QString& iName, const QVariant& iValue) override;
  void Disconnect() override;

protected:
  bool CanConnect() override;
  std::vector<std::string> RequestLines() override;
  void AfterConnect() override { UpdateValue(); }
  bool Reconnects(const QString& iName) const override;
  void AfterSet(const QString& iName, const QVariant& iOld) override;

private:
  client::TValueLook Look() const;
  client::TValueShown FShown;
  std::vector<int> FFields;  // each item's field in the last reply
};

// The painted value: background unless transparent, the arrow square, the word-wrapped text,
// the border. A press in run mode carries out the click action.
class TValueWidget : public QWidget, public widgets::IShownData {
  Q_OBJECT
public:
  TValueWidget(TIntValue& iValue, QWidget* iParent);
  QJsonObject ShownData() const override;
  // Where the arrow square lies (empty without an arrow).
  QRect ArrowRect() const;

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* iEvent) override;

private:
  QColor TextColor() const;
  QColor ArrowColor() const;
  QPointer<TIntValue> FValue;
};

widgets::TKindDescriptor ValueKind(const widgets::TKindTable& iTable);
extern const char* const kValueIntOptions;

}  // namespace zelq::studio
