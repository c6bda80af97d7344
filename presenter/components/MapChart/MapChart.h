#pragma once
// Calverin's map chart TIntMapChart: a template picture (Template, PNG bytes, ARGB with odd
// region colours) whose regions are painted by the values of one dimension's items. Each area
// (Areas: Item, X, Y) names an item and a pixel of its region; one CONSOLIDATE RECORDS brings the
// reference dimension at field 0 and the Values items from field 1, the colour ranges and the two
// thresholds choose each item's colour, and the labels write values and captions on the areas.
// The picture is made anew from the template after every change that needs no request; nothing
// of it is stored. Inactive, the control shows the missing-image placeholder.
//
// Setters act only outside reading; the frame's mkFrameLoaded then activates it. Placing, moving
// and deleting areas, ranges and templates are one edit of the worksheet each. User-interface
// thread only; a request blocks it from sending to reply.
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "MapChart/MapChartDrawing.h"
#include "Value/ValueComponent.h"
#include "zelq/client/MapChartLines.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/UiTestDriver.h"
#include "zelq/widgets/print/Printing.h"

namespace zelq::presenter {

class TIntMapChart : public components::TValueComponent<model::TQueryComponent>,
                     public model::IZoomable,
                     public model::IShareable,
                     public widgets::IPrintPages {
  Q_OBJECT
  Q_INTERFACES(
      zelq::model::IDirectValueSource zelq::model::IDivisionTarget zelq::model::IFieldTarget
          zelq::model::INodeDropTarget zelq::model::IZoomable zelq::model::IShareable zelq::widgets::IPrintPages)
public:
  TIntMapChart(const model::TComponentClass& iClass, QObject* iParent);

  void Connect() override;
  void Disconnect() override;
  // Both trimmed; when either differs: stored, a new table leaves it inactive, a new subtable
  // alone reconnects; marked modified.
  void SetTableSubtable(const QString& iTable, const QString& iSubtable);
  // The coloured picture again from the template and the last result.
  void UpdateMapChart();
  // What the control shows: the coloured map, or the placeholder while inactive.
  const QImage& Picture() const { return FPicture; }
  // The template as stored (ARGB32; null without one).
  QImage Template() const;
  // The template of a picture file: read within the size limit, every even colour made odd and,
  // with iWhiteToTransparent, white made transparent. False with "Error loading file." shown for
  // a file that is no readable picture; the old template stays.
  bool LoadTemplate(const QString& iFile, bool iWhiteToTransparent);
  void SetTemplate(const QImage& iTemplate);

  // ---- areas (by item name, letters without case, not trimmed) ----
  int FindItem(const QString& iItem) const;
  // The item's area moves to the pixel, or a new one is added at the end; the map redrawn.
  void AddEditItem(const QString& iItem, int iX, int iY);
  void DeleteItem(const QString& iItem);
  // Deletes every area whose item is not in the list (any case); no redraw.
  void CheckItems(const QStringList& iItems);

  // ---- colour ranges ----
  int AddRange();
  void DeleteRange(int iIndex);
  bool MoveRange(int iFrom, int iTo);

  // The reference dimension's name and the records' captions and colours as drawn.
  struct TShownArea {
    QString Item;
    int X = 0, Y = 0;
    QRgb Color = 0;  // its region's fill; 0 for a pixel outside the template or on no region
  };
  std::vector<TShownArea> ShownAreas() const;

  client::TValue DirectValue(model::TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                             bool iUseName) const override;
  QStringList DirectFields(const QStringList& iKinds) const override;
  void OpenZoom() override;
  QPointer<QWidget> ShownWidget;

  // ---- printing and sharing (desktops, while active) ----
  // The print lines of its filters that print and hold a selection.
  QStringList PrintFilterLines() const;
  // The caption, the filter lines and the picture centred in the room left, as large as fits.
  std::unique_ptr<widgets::IPageSource> PrintPages() override;
  widgets::TPageSetup PrintSetup() const override;
  bool PrintMapChart(bool iDialog);
  // The page drawn into 1100 by 790 (790 by 1100 in portrait), blank rows at the bottom cut.
  bool SharePicture(QImage& oImage) const;
  void Share() override;
  bool DesignCommand(model::IDesignHost& iHost, const QString& iCommand) override;

  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString& iOwnerOwner) override;

  bool SetValue(const QString& iName, const QVariant& iValue) override;

protected:
  void AfterSet(const QString& iName, const QVariant& iOld) override;
  bool GroupsUseFilter(const QVariantList& iGroups, const QString& iFilter) const override;
  bool GroupsRemoveFilter(QVariantList& ioGroups, const QString& iFilter) const override;
  QStringList DirectReceivers() const override { return FrameDirectClasses(); }
  bool TakeTable(const QString& iTable, const QString& iSubtable) override;

private:
  components::TMapChartLook Look(const client::TMapChartColumn& iColumn) const;
  QImage FPicture;
  std::vector<QRgb> FAreaColors;  // per area of the last drawing
};

// The control: its ground and frame, the picture fitted into the room with its proportions. A
// click on a phone with ZoomOnClick opens the zoom window. It shows the driver its areas.
class TMapChartView : public QWidget, public widgets::IShownData {
  Q_OBJECT
public:
  TMapChartView(TIntMapChart& iChart, QWidget* iParent);
  QJsonObject ShownData() const override;
  // Where the picture is drawn in the control.
  QRect PictureRect() const;

protected:
  void paintEvent(QPaintEvent* iEvent) override;
  void mousePressEvent(QMouseEvent* iEvent) override;

private:
  QPointer<TIntMapChart> FChart;
};

widgets::TKindDescriptor MapChartKind(const widgets::TKindTable& iTable);
extern const char* const kMapChartIntOptions;

}  // namespace zelq::presenter
