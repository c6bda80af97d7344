#pragma once
// The studio's gauge TIntGauge: key figures of a server table on dials, bars and digit displays.
// One CONSOLIDATE RECORDS without a dimension brings one record with a column per number field
// (the Fields collection of TIntGaugeField); each scale shows the column its FieldCaption names.
// The scales are child components of eight classes (TIntGaugeCircular … TIntGaugeLinear, one
// per scale kind), each with its view and layout options, colour ranges and captions, and a
// style name; their shown value is never written.
//
// Setters act only outside reading; the frame's mkFrameLoaded then activates the gauge. The view
// is the gauge kit's widget (TGaugeWidget), which shows the driver its scales. User-interface
// thread only; a request blocks it from sending to reply.
#include <QWidget>

#include "zelq/gauge/GaugeView.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Direct.h"
#include "zelq/model/PickerTargets.h"
#include "zelq/model/SettingsHolder.h"
#include "zelq/studio/DataView.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/UiTestDriver.h"

namespace zelq::studio {

class TIntGauge;

// One scale of a gauge; its class is its kind.
class TIntGaugeScale : public TDataViewColumn {
  Q_OBJECT
public:
  using TDataViewColumn::TDataViewColumn;
  TIntGauge* Gauge() const;
  gauge::TScaleKind ScaleKind() const;
  // The number shown (the digital kind's text, read as a number where it is one).
  double Number() const { return FNumber; }
  QString Text() const { return FText; }
  // A circular or linear scale takes the number (single precision), a digital one its text in the
  // user's locale.
  void ShowNumber(double iValue);
  void Clear();
  void SetText(const QString& iText);
  // What the kit paints of it.
  gauge::TGaugeScale Painted() const;
  bool SetValue(const QString& iName, const QVariant& iValue) override;

private:
  double FNumber = 0;
  QString FText = "0";
};

class TIntGauge : public TDataView,
                  public model::IDirectValueSource,
                  public model::IDivisionTarget,
                  public model::ISettingsHolder,
                  public model::IFieldTarget,
                  public model::INodeDropTarget {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDirectValueSource zelq::model::IDivisionTarget zelq::model::ISettingsHolder
                   zelq::model::IFieldTarget zelq::model::INodeDropTarget)
public:
  TIntGauge(const model::TComponentClass& iClass, QObject* iParent);

  QVariantList Fields() const { return Value("Fields").toList(); }
  std::vector<TIntGaugeScale*> Scales() const { return ColumnsOf<TIntGaugeScale>(); }
  TIntGaugeScale* ScaleAt(int iIndex) const { return ColumnOf<TIntGaugeScale>(iIndex); }

  // ---- the operations of designers, editors and scripts ----
  bool CheckScaleIndex(int iIndex) const { return iIndex >= 0 && iIndex < int(Scales().size()); }
  void ClearScale(int iScale);
  void ClearScales();
  void LoadScale(int iScale);
  void LoadScales();
  // The ranges of a circular or linear scale; none for a digital one (or no scale).
  std::optional<QVariantList> GetRanges(int iScale) const;
  bool CheckRangeIndex(int iScale, int iIndex) const;
  // The new field's index.
  int AddField(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iCaption, const QString& iField);
  int CopyField(int iOld, const QString& iCaption);
  void DeleteField(int iIndex);
  // A scale of the kind (a name unique in the worksheet, the caption, "CleanWhite"); null for a
  // kind out of range or outside a worksheet.
  TIntGaugeScale* AddScale(int iKind, const QString& iFieldCaption);
  void DeleteScale(int iIndex);
  // AddField of the kind with fcSum, then a half-circle scale for the caption.
  TIntGaugeScale* AddFieldScale(client::TFieldKind iKind, const QString& iCaption, const QString& iField);
  // The first field whose Field equals the text (any case, untrimmed), -1.
  int FindField(const QString& iField) const;
  void ChangeDivision(client::TDivision iDivision) override;

  // ---- the request ----
  void Disconnect() override;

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
  bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString&) override;
  void AddColumn(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) override;
  bool ConnectPicked() override;

  bool SetValue(const QString& iName, const QVariant& iValue) override;
  // A scale's caption or look changed outside reading.
  void ScaleChanged(TIntGaugeScale& iScale, const QString& iName);

protected:
  bool CanConnect() override;
  std::vector<std::string> RequestLines() override;
  void Fill() override { LoadScales(); }
  // A failed request leaves every scale at 0.
  void AfterConnect() override {
    if (!IsActive()) ClearScales();
  }
  bool Reconnects(const QString& iName) const override;
  void AfterSet(const QString& iName, const QVariant& iOld) override;

public:
  bool UsesFilter(const QString& iName) const override;
  bool RemoveFilter(const QString& iName) override;

private:
  std::vector<client::TBinding> Bindings() const;
  QVariantList NormalisedFields(const QVariantList& iNew);
  bool FUpdating = false;
};

// The painted gauge; "data" shows every scale's name, kind, field caption and value.
class TGaugeWidget : public gauge::TGaugeView, public widgets::IShownData {
  Q_OBJECT
public:
  TGaugeWidget(TIntGauge& iGauge, QWidget* iParent);
  QJsonObject ShownData() const override;
  void Renew();

protected:
  // The scales, then the control's single border when it has one.
  void paintEvent(QPaintEvent* iEvent) override;

private:
  QPointer<TIntGauge> FGauge;
};

void AddGaugeKinds(widgets::TKindTable& ioTable);
extern const char* const kGaugeIntOptions;
// The scale classes in the order of the scale kinds.
const QStringList& GaugeScaleClasses();

}  // namespace zelq::studio
