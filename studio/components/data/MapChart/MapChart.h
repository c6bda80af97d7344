#pragma once
// The studio's map chart TIntMapChart: a template picture whose regions stand for the items of
// the Reference dimension, each region painted in the colour its item's value chooses (colour
// ranges, then the greater and less thresholds, DefaultColor between them, EmptyColor without a
// value). One CONSOLIDATE RECORDS brings a record per item: the reference at field 0, the
// number items of Values after it. An area (the Areas collection: Item, X, Y) ties an item to
// the region under its pixel; the first area on a region colour decides for the whole region.
//
// The template is kept in the worksheet as PNG bytes of the prepared 24-bit picture (every
// region colour odd), decoded once per change. Placing, moving and deleting areas and loading a
// template are edits of the worksheet (an undo step, the modified mark); a template file that
// cannot be read says "Error loading file." and keeps the old template.
//
// Setters act only outside reading; the frame's mkFrameLoaded then activates the chart. The
// view paints the coloured picture and shows the driver its areas. User-interface thread only;
// a request blocks it from sending to reply.
#include <QImage>
#include <QWidget>
#include <optional>

#include "MapChart/MapChartDrawing.h"
#include "Value/ValueComponent.h"
#include "zelq/model/SettingsHolder.h"
#include "zelq/studio/DataView.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/UiTestDriver.h"
#include "zelq/widgets/print/Printing.h"

namespace zelq::studio {

class TIntMapChart : public components::TValueComponent<TDataView>,
                     public model::ISettingsHolder,
                     public model::IZoomable,
                     public model::IExportable,
                     public model::IPrintable,
                     public widgets::IPrintPages {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDirectValueSource zelq::model::IDivisionTarget zelq::model::ISettingsHolder
                   zelq::model::IFieldTarget zelq::model::INodeDropTarget zelq::model::IZoomable
                       zelq::model::IExportable zelq::model::IPrintable zelq::widgets::IPrintPages)
public:
  TIntMapChart(const model::TComponentClass& iClass, QObject* iParent);

  QString Reference() const { return Value("Reference").toString(); }

  // ---- the template ----
  // The prepared template (null while the worksheet holds none or an unreadable one).
  QImage TemplateImage() const;
  // The file read, prepared and stored as the template (one edit), the picture redrawn; false
  // with "Error loading file." shown when it cannot be read, the old template kept.
  bool LoadTemplate(const QString& iFile);
  // The picture as the view shows it: the coloured template, or the placeholder while inactive.
  const QImage& Picture() const { return FPicture; }
  // The picture drawn again from the template, the areas, the reply and the colour settings.
  void UpdateMapChart();
  // The colour the area's region was painted in by the last drawing; none while inactive, for
  // an area outside the template or on its background.
  std::optional<QColor> AreaColor(const components::TMapChartArea& iArea) const;

  // ---- the areas: an item's pixel in the template ----
  std::vector<components::TMapChartArea> AreaList() const;
  // The first area of the item (letters without case, not trimmed), -1 when none.
  int FindItem(const QString& iItem) const;
  // The item's area moved to the pixel, or added at the end; one edit, redrawn.
  void AddEditItem(const QString& iItem, int iX, int iY);
  // The item's area deleted, when there is one; one edit, redrawn.
  void DeleteItem(const QString& iItem);
  // Every area whose item is not in iItems deleted (one edit when any went); no redraw.
  void CheckItems(const QStringList& iItems);

  // ---- colour ranges ----
  int AddRange();
  void DeleteRange(int iIndex);
  // The range at iFrom put at iTo; the request reruns when active.
  bool MoveRange(int iFrom, int iTo);
  // Value becomes the item's caption: that item colours the areas.
  bool ActivateValue(int iIndex);

  // The editor opened after a drop shows its image page first: asked once.
  bool TakeImagePageFirst() {
    const bool first = FImagePageFirst;
    FImagePageFirst = false;
    return first;
  }

  // ---- settings ----
  void LoadSettings(const client::TIniStore& iStore) override;
  void SaveSettings(client::TIniStore& ioStore) const override;

  // ---- the designer ----
  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  void OpenZoom() override;
  void ExportWithDialog() override;
  // The picture as a bitmap file; a failure is shown when iDialog.
  bool Export(bool iDialog, const QString& iFile);

  // ---- paper: the picture under PrinterCaption and the filters' lines ----
  std::unique_ptr<widgets::IPageSource> PrintPages() override;
  widgets::TPageSetup PrintSetup() const override { return TDataView::PrinterSetup(*this); }
  // The preview (with ZELQ_PRINT_TO set: that PDF, no window) in the page setup Printer holds;
  // the setup the user leaves is stored back.
  bool Print() { return TDataView::PreviewPages(*this, PrintPages().get()); }
  // The pages as a PDF file without a dialog; a failure is shown.
  bool PDF(const QString& iFile, const QString& iOptions) {
    return TDataView::WritePdfPages(*this, PrintPages().get(), iFile, iOptions);
  }
  void PrintComponent(bool) override { Print(); }

  bool SetValue(const QString& iName, const QVariant& iValue) override;
  void Disconnect() override;

  // ---- direct values: the reference by kind, the items by caption ----
  client::TValue DirectValue(model::TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                             bool iUseName) const override;
  QStringList DirectFields(const QStringList& iKinds) const override;

protected:
  bool CanConnect() override;
  std::vector<std::string> RequestLines() override;
  void AfterConnect() override { UpdateMapChart(); }
  bool Reconnects(const QString& iName) const override;
  void AfterSet(const QString& iName, const QVariant& iOld) override;
  bool TakeTable(const QString& iTable, const QString& iSubtable) override {
    return SetTableSubtable(iTable, iSubtable);
  }

private:
  void StoreAreas(const QVariantList& iAreas);
  components::TMapChartLook Look() const;
  QImage FPicture;
  components::TMapChartTable FFills;  // region key -> fill of the last drawing
  // The decoded template and the bytes it came from.
  mutable QByteArray FTemplateBytes;
  mutable QImage FTemplate;
  bool FImagePageFirst = false;
};

// The painted map chart: the picture at the top left (centred with Properties.Center), the
// border (the designer's double click opens the editor). The driver reads the areas with the colour painted at each.
class TMapChartWidget : public QWidget, public widgets::IShownData {
  Q_OBJECT
public:
  TMapChartWidget(TIntMapChart& iChart, QWidget* iParent);
  QJsonObject ShownData() const override;
  // Where the picture lies in the widget.
  QRect PictureRect() const;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  QPointer<TIntMapChart> FChart;
};

widgets::TKindDescriptor MapChartKind(const widgets::TKindTable& iTable);
extern const char* const kMapChartIntOptions;

// The template file as a picture (BMP, PNG and the other formats Qt reads), within the sizes a
// worksheet picture may take; null when it cannot be read.
QImage ReadTemplateFile(const QString& iFile);

}  // namespace zelq::studio
