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

#include "Value/ValueComponent.h"
#include "zelq/model/SettingsHolder.h"
#include "zelq/studio/DataView.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/UiTestDriver.h"

namespace zelq::studio {

class TIntValue : public components::TValueComponent<TDataView>, public model::ISettingsHolder {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDirectValueSource zelq::model::IDivisionTarget zelq::model::ISettingsHolder
                   zelq::model::IFieldTarget zelq::model::INodeDropTarget)
public:
  TIntValue(const model::TComponentClass& iClass, QObject* iParent);

  // ---- settings ----
  void LoadSettings(const client::TIniStore& iStore) override;
  void SaveSettings(client::TIniStore& ioStore) const override;

  // ---- the designer ----
  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  bool AcceptsDrop(const model::TDropSource& iSource) const override;

  bool SetValue(const QString& iName, const QVariant& iValue) override;
  void Disconnect() override;

protected:
  bool CanConnect() override;
  std::vector<std::string> RequestLines() override;
  void AfterConnect() override { UpdateValue(); }
  bool Reconnects(const QString& iName) const override;
  void AfterSet(const QString& iName, const QVariant& iOld) override;
  bool TakeTable(const QString& iTable, const QString& iSubtable) override {
    return SetTableSubtable(iTable, iSubtable);
  }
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
