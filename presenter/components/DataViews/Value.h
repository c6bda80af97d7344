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

#include "Value/ValueComponent.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/UiTestDriver.h"

namespace zelq::presenter {

class TIntValue : public components::TValueComponent<model::TQueryComponent> {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDirectValueSource zelq::model::IDivisionTarget zelq::model::IFieldTarget
                   zelq::model::INodeDropTarget)
public:
  TIntValue(const model::TComponentClass& iClass, QObject* iParent);

  void Connect() override;
  void Disconnect() override;
  // Both trimmed; when either differs: stored, a new table leaves it inactive, a new subtable
  // alone reruns the query when active; marked modified.
  void SetTableSubtable(const QString& iTable, const QString& iSubtable);

  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  bool AcceptsDrop(const model::TDropSource& iSource) const override;

  bool SetValue(const QString& iName, const QVariant& iValue) override;

protected:
  void AfterSet(const QString& iName, const QVariant& iOld) override;
  bool GroupsUseFilter(const QVariantList& iGroups, const QString& iFilter) const override;
  bool GroupsRemoveFilter(QVariantList& ioGroups, const QString& iFilter) const override;
  QStringList DirectReceivers() const override { return FrameDirectClasses(); }
  bool TakeTable(const QString& iTable, const QString& iSubtable) override;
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

private:
  QPointer<TIntValue> FValue;
};

widgets::TKindDescriptor ValueKind(const widgets::TKindTable& iTable);
extern const char* const kValueIntOptions;

}  // namespace zelq::presenter
