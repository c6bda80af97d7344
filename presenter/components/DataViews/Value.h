#pragma once
// The presenter's value TIntValue: one consolidated number of a server table as a large text
// under an optional header, on an optional background and border, with an arrow that, like the
// text colour, follows two thresholds. One CONSOLIDATE RECORDS without dimension, NULLS or
// MAXRECORDS lines brings one record of totals, a field per value item (the Values collection of
// TIntValueItem, which are also the map chart's value bindings); the item named by Value is
// shown. It answers direct values of the tiles.
//
// Setters act only outside reading; the frame's mkFrameLoaded then activates the value. Its view
// is a label (TValueLabel) that shows the driver what it paints. User-interface thread only; a
// request blocks it from sending to reply.
#include <QLabel>
#include <QPointer>

#include "zelq/client/ValueLines.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Direct.h"
#include "zelq/model/PickerTargets.h"
#include "zelq/model/QueryComponent.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/UiTestDriver.h"

namespace zelq::presenter {

class TIntValue : public model::TQueryComponent,
                  public model::IDirectValueSource,
                  public model::IDivisionTarget,
                  public model::IFieldTarget,
                  public model::INodeDropTarget {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDirectValueSource zelq::model::IDivisionTarget zelq::model::IFieldTarget
                   zelq::model::INodeDropTarget)
public:
  TIntValue(const model::TComponentClass& iClass, QObject* iParent);

  QVariantList Values() const { return Value("Values").toList(); }
  // What the last display update chose; colours as ARGB.
  const client::TValueShown& Shown() const { return FShown; }
  client::TValueRequest BuildRequest() const;
  void UpdateValue();

  void Connect() override;
  void Disconnect() override;
  // Both trimmed; when either differs: stored, a new table leaves it inactive, a new subtable
  // alone reruns the query when active; marked modified.
  void SetTableSubtable(const QString& iTable, const QString& iSubtable);

  int AddValue(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField, const QString& iCaption);
  int CopyValue(int iIndex, const QString& iCaption);
  void DeleteValue(int iIndex);
  bool MoveValue(int iFrom, int iTo);
  // Header, Value and ColorValue become the item's caption, in this order.
  bool ActivateValue(int iIndex);
  void ChangeDivision(client::TDivision iDivision) override;
  bool UsesFilter(const QString& iName) const override;
  bool RemoveFilter(const QString& iName) override;

  client::TValue DirectValue(model::TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                             bool iUseName) const override;
  client::TValue DirectRecord(const QString& iField, int iRecord) const override;
  client::TValue DirectRecordCount() const override;
  QStringList DirectFields(const QStringList& iKinds) const override;
  QString DirectTable() const override { return Table(); }
  void OpenDirect(model::TDirectTarget, const QString&, int, int) override {}

  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString&) override;
  void AddValue(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) override;
  bool ConnectPicked() override;

  bool SetValue(const QString& iName, const QVariant& iValue) override;

protected:
  void AfterSet(const QString& iName, const QVariant& iOld) override;
  bool GroupsUseFilter(const QVariantList& iGroups, const QString& iFilter) const override;
  bool GroupsRemoveFilter(QVariantList& ioGroups, const QString& iFilter) const override;
  QStringList DirectReceivers() const override { return FrameDirectClasses(); }

private:
  client::TValueLook Look() const;
  const client::TCommandTable* ActiveResult() const { return IsActive() ? Result().get() : nullptr; }
  client::TValueShown FShown;
  std::vector<int> FFields;
};

// The label of a value: its background and border, the arrow square, then the text, moved
// clear of the arrow on its side. A click in run mode carries out the click action.
class TValueLabel : public QLabel, public widgets::IShownData {
  Q_OBJECT
public:
  TValueLabel(TIntValue& iValue, QWidget* iParent);
  QJsonObject ShownData() const override;
  QRect ArrowRect() const;
  void Renew();

protected:
  void paintEvent(QPaintEvent* iEvent) override;
  void resizeEvent(QResizeEvent* iEvent) override;
  void mousePressEvent(QMouseEvent* iEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* iEvent) override;

private:
  QPointer<TIntValue> FValue;
};

widgets::TKindDescriptor ValueKind(const widgets::TKindTable& iTable);
extern const char* const kValueIntOptions;

}  // namespace zelq::presenter
