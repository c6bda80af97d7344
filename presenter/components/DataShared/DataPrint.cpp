/*
 * Shows an enlarged chart or picture in a zoom window, and turns a data component into printed
 * pages or a JPEG picture. Print and picture both read the component through one page source,
 * which takes columns, widths, looks, caption and filter lines when it is built but asks the model
 * for rows and texts as they are drawn. Printing hands that source to the shared print code;
 * sharing paints it into one tall image, asks for a file name and writes it. The zoom windows
 * stand apart: they keep a render function or a finished picture and fit it to their label.
 */
#include "DataPrint.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <cmath>

#include "GridViews.h"
#include "zelq/data/Export.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Language.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/widgets/WorksheetTabs.h"
#include "zelq/widgets/grid/SparkChart.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::presenter {

using namespace zelq::model;
using widgets::Named;

// ---- the zoom windows ----

namespace {

// A chart drawn for the window's size, over the window's ground (its own background may be
// transparent).
QPixmap Rendered(const std::function<QImage(const QSize&)>& iRender, const QSize& iSize, const QColor& iGround) {
  // A label not laid out yet can have an empty size; at least one pixel each way keeps the image
  // valid for the painter.
  QImage image(iSize.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  image.fill(iGround);
  QPainter p(&image);
  p.drawImage(QPoint(0, 0), iRender(image.size()));
  p.end();
  return QPixmap::fromImage(image);
}

}  // namespace

TDesktopZoomForm::TDesktopZoomForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, "DesktopZoomForm", LnStr("Zoom"));
  setWindowTitle(LnStr("Zoom"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  Image = Named(new QLabel(this), "Image", "Image");
  Image->setAlignment(Qt::AlignCenter);
  // An explicit minimum replaces the one the label would derive from its pixmap, so the window can
  // be made smaller again after a large picture was set.
  Image->setMinimumSize(1, 1);
  // The label stretches its pixmap itself, which is why a plain picture needs no work in
  // resizeEvent.
  Image->setScaledContents(true);
  layout->addWidget(Image, 1);
  auto* bottom = new QWidget(this);
  bottom->setFixedHeight(40);
  auto* row = new QHBoxLayout(bottom);
  ButtonClose = Named(new QPushButton(LnStr("Close"), bottom), "ButtonClose", LnStr("Close"));
  ButtonClose->setFixedSize(81, 25);
  row->addStretch(1);
  row->addWidget(ButtonClose);
  layout->addWidget(bottom);
  resize(800, 600);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
}

// When both are given, iRender wins and iPicture is not shown.
void TDesktopZoomForm::LoadZoom(std::function<QImage(const QSize&)> iRender, const QImage& iPicture) {
  FRender = std::move(iRender);
  FPicture = iPicture;
  UpdateZoom();
}

void TDesktopZoomForm::UpdateZoom() {
  // A chart is drawn anew for the image's size; a picture is only stretched.
  if (FRender)
    Image->setPixmap(Rendered(FRender, Image->size(), QColor::fromRgba(0xFFE1E1E1)));
  else
    Image->setPixmap(QPixmap::fromImage(FPicture));
}

void TDesktopZoomForm::resizeEvent(QResizeEvent* iEvent) {
  QDialog::resizeEvent(iEvent);
  if (FRender) UpdateZoom();
}

TAppZoomForm::TAppZoomForm(QWidget* iParent) : QWidget(iParent, Qt::Window) {
  Named(this, "AppZoomForm", LnStr("Zoom"));
  setWindowTitle(LnStr("Zoom"));
  // Closing frees the window, so it has to be created with new and not touched by its opener
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Image = Named(new QLabel(this), "Image", "Image");
  Image->setAlignment(Qt::AlignCenter);
  Image->setMinimumSize(1, 1);
  layout->addWidget(Image);
  resize(480, 854);
}

void TAppZoomForm::LoadZoom(std::function<QImage(const QSize&)> iRender, const QImage& iPicture) {
  FRender = std::move(iRender);
  FPicture = iPicture;
  UpdateZoom();
}

void TAppZoomForm::UpdateZoom() {
  if (FRender)
    Image->setPixmap(Rendered(FRender, Image->size(), Qt::white));
  else
    Image->setPixmap(QPixmap::fromImage(FPicture.scaled(Image->size(), Qt::KeepAspectRatio)));
}

// Unlike the desktop window, a plain picture is scaled again here too: this label does not stretch
// its contents, and the scaling keeps the picture's proportions.
void TAppZoomForm::resizeEvent(QResizeEvent* iEvent) {
  QWidget::resizeEvent(iEvent);
  UpdateZoom();
}

void TAppZoomForm::mousePressEvent(QMouseEvent*) { close(); }

// On a phone the window is shown without waiting, and the caller's widget is disabled just while
// the window loads and appears. On a desktop the call returns after the dialog is closed, so the
// form can live on the stack.
void OpenZoom(std::function<QImage(const QSize&)> iRender, const QImage& iPicture, QWidget* iCaller) {
  if (DataHost().Phone) {
    // Guarded, since the widget may be gone by the time it is enabled again; a caller that was
    // disabled before stays disabled.
    const QPointer<QWidget> caller(iCaller);
    const bool enabled = caller && caller->isEnabled();
    if (caller) caller->setEnabled(false);
    auto* form = new TAppZoomForm(DataHost().Window);
    form->LoadZoom(std::move(iRender), iPicture);
    form->show();
    if (caller) caller->setEnabled(enabled);
    return;
  }
  TDesktopZoomForm form(DataHost().Window);
  form.setWindowState(Qt::WindowMaximized);
  // The place the window had when it last closed replaces the maximized one.
  inspector::PlaceForm(form, false);
  form.LoadZoom(std::move(iRender), iPicture);
  form.exec();
  inspector::PlaceForm(form, true);
}

// ---- printing and pictures ----

namespace {

// The place of a column in the three vectors doubles as its model column, so the model has to show
// the visible columns in the order of Columns(). The model is held by a plain pointer: use the
// source while the component and its model live.
class TComponentPageSource : public widgets::IPageSource {
public:
  explicit TComponentPageSource(TDataComponent& iComponent) : FComponent(&iComponent), FModel(&iComponent.Model()) {
    // Without a positive Width the columns are laid out for 800. The result is indexed by all
    // columns, hidden ones included: with A, hidden B and C, C takes widths[2] yet becomes column
    // 1 here.
    const std::vector<int> widths =
        iComponent.ColumnWidths(iComponent.Value("Width").toInt() > 0 ? iComponent.Value("Width").toInt() : 800);
    const auto columns = iComponent.Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i]->Value("Visible").toBool()) {
        FColumns.push_back(columns[i]);
        FWidths.push_back(std::max(1, widths[i]));
        FLooks.push_back(iComponent.ColumnLook(*columns[i], true));
      }
    FCaption = iComponent.Value("PrinterCaption").toString();
    FFilters = PrintFilterLines(iComponent);
  }
  QString Caption() const override { return FCaption; }
  QStringList FilterLines() const override { return FFilters; }
  int ColumnCount() const override { return int(FColumns.size()); }
  QString Header(int c) const override { return FModel->headerData(c, Qt::Horizontal).toString(); }
  double ColumnWidth(int c) const override { return FWidths[std::size_t(c)]; }
  // A fixed number column counts as text, so its cells are aligned left in the picture.
  bool IsNumber(int c) const override {
    auto* d = qobject_cast<TDataColumn*>(FColumns[std::size_t(c)].data());
    return d && d->IsDouble() && !d->Value("Fixed").toBool();
  }
  int RowCount() const override { return FModel->rowCount(); }
  bool IsGroupRow(int r) const override { return FComponent && FComponent->GroupRow(r); }
  QString Text(int r, int c) const override { return FModel->index(r, c).data().toString(); }
  QColor TextColor(int r, int c) const override {
    const widgets::TCellLook& look = FLooks[std::size_t(c)];
    const QColor color = look.Color ? look.Color(FModel->index(r, c)) : QColor();
    return color.isValid() ? color : QColor(0, 0, 0);
  }
  bool Bold(int r, int) const override { return FComponent && FComponent->BoldRow(r); }
  double RowHeight(double iText) const override { return FComponent ? FComponent->PrintRowHeight(iText) : iText * 1.2; }
  // False tells the caller to write the cell's text. A column's own Paint goes first; any other
  // layout than clText answers true even when nothing was drawn, so a spark without data leaves an
  // empty cell instead of a text.
  bool PaintCell(QPainter& p, const QRectF& iRect, int r, int c) const override {
    const widgets::TCellLook& look = FLooks[std::size_t(c)];
    if (look.Paint) {
      look.Paint(p, iRect, FModel->index(r, c));
      return true;
    }
    if (look.Layout == clText) return false;
    p.save();
    const QModelIndex i = FModel->index(r, c);
    const double v = i.data(data::TRowViewModel::NumberRole).toDouble();
    const QColor color = TextColor(r, c);
    switch (look.Layout) {
      case clArrow: DrawArrow(p, iRect, color, look.Arrow ? look.Arrow(i) : arNone, TCellRules::Presenter); break;
      case clCircle: DrawCircle(p, iRect, color, TCellRules::Presenter); break;
      case clPercent: DrawPercentBar(p, iRect, color, v, TCellRules::Presenter); break;
      case clPercentPoint: DrawPercentPoint(p, iRect, color, v, TCellRules::Presenter); break;
      case clPercentPositive: DrawPositiveBar(p, iRect, color, v, TCellRules::Presenter); break;
      case clPercentPositivePoint: DrawPositivePoint(p, iRect, color, v, TCellRules::Presenter); break;
      case clSparkBars:
      case clSparkLines: {
        TGridSpark spark;
        if (look.Spark && look.Spark(i, spark)) DrawGridSpark(spark, look.Layout, p, iRect);
        break;
      }
      default: break;
    }
    p.restore();
    return true;
  }

private:
  QPointer<TDataComponent> FComponent;
  QAbstractItemModel* FModel = nullptr;
  std::vector<QPointer<TComponent>> FColumns;
  std::vector<double> FWidths;
  std::vector<widgets::TCellLook> FLooks;
  QString FCaption;
  QStringList FFilters;
};

}  // namespace

// Lines follow the order of FilterNames. A name the frame does not find, a filter that does not
// print and one without a text are left out, so there can be fewer lines than names.
QStringList PrintFilterLines(const TDataComponent& iComponent) {
  QStringList lines;
  auto* frame = qobject_cast<TComponent*>(FrameOf(const_cast<TDataComponent*>(&iComponent)));
  if (!frame) return lines;
  for (const QString& name : iComponent.FilterNames()) {
    const IFilter* f = FilterOf(frame->FindComponent(name));
    QString text;
    if (f && f->PrintsFilter() && f->ItemsText(true, text) && !text.isEmpty()) lines << text;
  }
  return lines;
}

std::unique_ptr<widgets::IPageSource> PageSource(TDataComponent& iComponent) {
  return std::make_unique<TComponentPageSource>(iComponent);
}

widgets::TPageSetup PageSetupOf(const TDataComponent& iComponent) {
  widgets::TPageSetup s;
  // Any value but "poPortrait", an empty one included, gives landscape.
  s.Orientation = iComponent.Value("PrinterOrientation").toString() == "poPortrait" ? widgets::TPageSetup::poPortrait
                                                                                    : widgets::TPageSetup::poLandscape;
  return s;
}

// Paints from top to bottom: caption, filter lines, header, rows. On failure oImage is left as it
// was and oError, when given, holds the message.
bool RenderPicture(TDataComponent& iComponent, QImage& oImage, QString* oError) {
  const std::unique_ptr<widgets::IPageSource> source = PageSource(iComponent);
  QFont font("DejaVu Sans");
  font.setPixelSize(12);
  const QFontMetricsF metrics(font);
  const double T = metrics.height();
  const double rowHeight = iComponent.Value("RowHeight").toDouble();
  // RowHeight is relative to 21: 21 or none gives the text height, 42 twice that.
  const double R = T * (rowHeight > 0 ? rowHeight : 21) / 21;
  double W = 0;
  for (int c = 0; c < source->ColumnCount(); ++c) W += source->ColumnWidth(c);
  // An estimate made before the filter texts are read, counting every filter name; with R = 15,
  // two filters and 10 rows it is 15 + 22.5 + 67.5 + 150 + 30 = 285. CropBitmapBottom deals with
  // the surplus at the end.
  const double H = R + 1.5 * R + 1.5 * R * (iComponent.FilterNames().size() + 1) + R * source->RowCount() + 2 * R;
  // Shared by the size test and a failed allocation. At 4 bytes a pixel the limit is 268,435,456
  // bytes: 8192 by 8192 just passes, 10000 by 7000 is refused although each side is below 65535.
  // No visible column gives width 0, which is refused too.
  auto tooLarge = [&] {
    if (oError)
      *oError = LnFormat("The picture is too large (%s by %s pixels).",
                         {QString::number(qint64(W)), QString::number(qint64(H))});
    return false;
  };
  // A picture beyond what an image can hold is refused before anything is drawn.
  if (W < 1 || H > 65535 || W > 65535 || W * H * 4 > 256.0 * 1024 * 1024) return tooLarge();
  QImage image(int(W), int(H), QImage::Format_ARGB32);
  if (image.isNull()) return tooLarge();
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(font);
  double y = 0;
  const QString caption = source->Caption().trimmed();
  if (!caption.isEmpty()) {
    QFont big = font;
    big.setPixelSize(18);
    p.setFont(big);
    p.setPen(Qt::black);
    const double h = QFontMetricsF(big).height();
    p.drawText(QRectF(0, y, W, h), int(Qt::AlignHCenter | Qt::AlignTop), caption);
    y += h;
    p.setFont(font);
  }
  for (const QString& line : source->FilterLines()) {
    p.setPen(Qt::black);
    p.drawText(QRectF(0, y, W, T), int(Qt::AlignLeft | Qt::AlignTop), line);
    y += T;
  }
  if (!source->FilterLines().isEmpty()) y += T / 2;
  // Left edges as running sums: widths 100, 50 and 80 give 0, 100 and 150.
  std::vector<double> lefts;
  double x = 0;
  for (int c = 0; c < source->ColumnCount(); ++c) {
    lefts.push_back(x);
    x += source->ColumnWidth(c);
  }
  // Row -1 stands for the header. Inverse cells, white on black, skip PaintCell, so a group row
  // shows its texts even in columns with a drawn layout.
  auto cell = [&](int r, int c, double top, double height, bool inverse) {
    const QRectF box(lefts[std::size_t(c)], top, source->ColumnWidth(c), height);
    if (inverse) p.fillRect(box, Qt::black);
    if (r >= 0 && !inverse && source->PaintCell(p, box, r, c)) return;
    const QString text = r < 0 ? source->Header(c) : source->Text(r, c);
    if (text.isEmpty()) return;
    QFont f = font;
    f.setBold(r >= 0 && source->Bold(r, c));
    p.setFont(f);
    p.setPen(inverse ? QColor(Qt::white) : source->TextColor(r, c));
    // Two pixels free at each side; raising the top alone by 2 moves the centred text up by 1.
    const QRectF t = box.adjusted(2, -2, -2, 0);
    p.drawText(t, int((source->IsNumber(c) && r >= 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter),
               metrics.elidedText(text, Qt::ElideRight, t.width()));
  };
  for (int c = 0; c < source->ColumnCount(); ++c) cell(-1, c, y, T, true);
  y += T;
  for (int r = 0; r < source->RowCount(); ++r) {
    const bool group = source->IsGroupRow(r);
    for (int c = 0; c < source->ColumnCount(); ++c) cell(r, c, y, R, group);
    y += R;
  }
  // The painter has to let go of the image before it is cropped and moved.
  p.end();
  CropBitmapBottom(image);
  oImage = std::move(image);
  return true;
}

namespace {

bool PrintComponent(TDataComponent& iComponent, bool iDialog) {
  if (DataHost().Phone || !iComponent.IsActive()) return false;
  const std::unique_ptr<widgets::IPageSource> source = PageSource(iComponent);
  return widgets::Print(*source, PageSetupOf(iComponent), iDialog, DataHost().Window,
                        widgets::ComponentPrintTexts(iComponent.Name()));
}

// The picture is made before a file name is asked for, so one that is too large is reported
// without a dialog. An empty name ends it with false.
bool ShareComponent(TDataComponent& iComponent) {
  QImage image;
  QString error;
  if (!RenderPicture(iComponent, image, &error)) {
    ShowDataMessage(error);
    return false;
  }
  const QString filter = LnStr("JPEG File") + " (*.jpg)";
  QString file;
  const QString proposal = iComponent.Value("PrinterCaption").toString();
  // A host that supplies its own SaveFileName replaces the export dialog.
  if (DataHost().SaveFileName) {
    file = DataHost().SaveFileName(proposal, filter);
  } else {
    file = widgets::AskExportFile(DataHost().Window, {{"JPEG File", ".jpg"}}, proposal);
  }
  if (file.isEmpty()) return false;
  // Only a name without any suffix gets one: "report" becomes "report.jpg", "report.png" stays.
  if (QFileInfo(file).suffix().isEmpty()) file += ".jpg";
  return data::WriteImageFile(image, file);
}

}  // namespace

bool TDataComponent::Print(bool iDialog) { return PrintComponent(*this, iDialog); }
bool TDataComponent::SharePicture() { return ShareComponent(*this); }

// "Print" passes on the answer of Print, so false can mean an unknown command as well as a print
// that did not take place, as on a phone or with an inactive component.
bool TDataComponent::DesignCommand(model::IDesignHost&, const QString& iCommand) {
  if (iCommand == "Customize") {
    Customize();
    return true;
  }
  if (iCommand == "Print") return Print(true);
  return false;
}

}  // namespace zelq::presenter
