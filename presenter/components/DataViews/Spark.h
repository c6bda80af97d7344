#pragma once
// The presenter's spark grid TIntSpark, its columns TIntSparkColumn and its value items (the
// Values collection of TIntSparkItem). One CONSOLIDATE RECORDS brings the columns' dimension
// lines and the visible number items' lines; the reply is reshaped (data::TSparkData) into one
// row per combination of the text columns' items, whose chart column draws a small chart of
// every series over the chart column's keys.
//
// The columns are child components; the items are collection items (maps by property name),
// changed as a whole list through the frame. User-interface thread only.
#include <QAbstractTableModel>
#include <QPointer>

#include "DataShared/DataComponent.h"
#include "Spark/SparkRows.h"
#include "zelq/data/SparkData.h"
#include "zelq/data/SparkRowsModel.h"
#include "zelq/widgets/KindTable.h"

namespace zelq::presenter {

class TIntSpark;

class TIntSparkColumn : public TDataColumn {
  Q_OBJECT
public:
  using TDataColumn::TDataColumn;
  TIntSpark* Spark() const;
  client::TFieldKind Kind() const override { return client::fkDimension; }
  bool Chart() const { return Value("Chart").toBool(); }
  // Its place among the columns that are not the chart column (-1 for the chart column).
  int DataIndex = -1;
  bool SetValue(const QString& iName, const QVariant& iValue) override;
};

// The rows of the grid, one column a visible spark column.
using TSparkModel = data::TSparkRowsModel;

class TIntSpark : public TDataComponent,
                  public model::IDrilldownTarget,
                  public model::IDimensionTarget,
                  public model::ISparkDimensionTarget {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDrilldownTarget zelq::model::IDimensionTarget zelq::model::ISparkDimensionTarget)
public:
  TIntSpark(const model::TComponentClass& iClass, QObject* iParent);
  ~TIntSpark() override;

  std::vector<TIntSparkColumn*> SparkColumns() const { return ColumnsAs<TIntSparkColumn>(); }
  TIntSparkColumn* Column(int iIndex) const { return ColumnAs<TIntSparkColumn>(iIndex); }
  TIntSparkColumn* ShownColumn(int iModelColumn) const { return static_cast<TIntSparkColumn*>(ShownAt(iModelColumn)); }
  const data::TSparkData& Data() const { return FData; }
  TSparkModel& Model() override { return *FModel; }
  model::TSparkLayout Layout() const;
  QVariantList Values() const { return Value("Values").toList(); }
  // The colours of the series the data holds (visible number items), resolved: a colour not
  // set takes the palette colour of the item's place in Values.
  using TSeries = components::TSparkSeries;
  const std::vector<TSeries>& Series() const { return FSeries; }

  void Connect() override;
  void SelectionChanged(int iRow) override;
  void Drilldown() override;
  void ColumnMoved(int iFrom, int iTo) override;
  // A spark column's text colour; the chart column draws the row's series.
  widgets::TCellLook ColumnLook(model::TComponent& iColumn, bool iPrinting) override;
  double PrintRowHeight(double iText) const override { return 4 * iText; }

  TIntSparkColumn* AddColumn(const QString& iField, const QString& iCaption);
  void DeleteColumn(int iIndex);
  void MoveColumn(int iFrom, int iTo);
  // The new item's index in Values, -1 when none was added.
  int AddValue(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField, const QString& iCaption);
  int CopyValue(int iItem, const QString& iCaption);
  void DeleteValue(int iIndex);
  void MoveValue(int iFrom, int iTo);
  void AddColumnOrValue(client::TFieldKind iKind, const QString& iField, const QString& iCaption);
  // The first column of a date or time dimension becomes the chart column (240 wide, last).
  void InitChartColumn();
  void ChangeDimension(const QString& iDimension) override;
  void ChangeSparkDimension(const QString& iDimension) override;
  void ChangeDivision(client::TDivision iDivision) override;
  int NumberBindingCount() const override;
  bool UsesFilter(const QString& iName) const override;
  bool RemoveFilter(const QString& iName) override;

  void Customize() override;

  void LoadSettings(const client::TIniStore& iStore) override;
  void SaveSettings(client::TIniStore& ioStore) const override;

  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString& iOwnerOwner) override;

  void ColumnChanged(TIntSparkColumn& iColumn, const QString& iName);
  void Rebuild();

  bool SetValue(const QString& iName, const QVariant& iValue) override;

protected:
  void AfterSet(const QString& iName, const QVariant& iOld) override;
  void AddPicked(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                 const QString& iCaption) override;
  void ColumnsChanged() override { Rebuild(); }
  QString SectionKind() const override { return "Spark"; }

private:
  // The first column that is (iChart) or is not the chart column shows iDimension instead.
  void ChangeColumnDimension(bool iChart, const QString& iDimension);
  // The items as their setters leave them: kinds other than numbers refused, fields trimmed,
  // renamed captions carried into the visual script.
  QVariantList NormalisedValues(const QVariantList& iOld, const QVariantList& iNew);
  data::TSparkData FData;
  std::unique_ptr<TSparkModel> FModel;
  std::vector<TSeries> FSeries;
};

widgets::TKindDescriptor SparkKind();
widgets::TKindDescriptor SparkColumnKind();
extern const char* const kSparkIntOptions;

}  // namespace zelq::presenter
