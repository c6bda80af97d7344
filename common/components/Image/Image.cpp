/*
 * Decodes, places, paints and exports the picture of an image component, and describes the
 * component's class for both programs. MakeImageView takes the Picture bytes through the Decoded
 * cache, picks a size mode with PictureModeOf and gives both to a TImageWidget, which asks
 * PictureRect for the place at each paint. Empty or unreadable bytes end in the placeholder
 * instead. The studio and the presenter share this path; the presence of the property WrapMode in
 * the class tells MakeImageView and PictureModeOf which program's properties to read.
 */
#include "Image/Image.h"

#include <QApplication>
#include <QBuffer>
#include <QCache>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "Button/Button.h"
#include "Button/ButtonActions.h"
#include "Image/ZoomForm.h"
#include "Shared/Shared.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/FilterHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/Messenger.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::components {

using namespace zelq::model;

namespace {

const QColor kStudioBorder(0x80, 0x80, 0x80);

// What a picture decodes to: the image, or why there is none.
struct TDecoded {
  // Image is null exactly when Error has a text, as DecodePicture leaves them.
  QImage Image;
  QString Error;
};

// Worksheet views are made again after every edit; a picture is decoded once while it stays
// the same bytes.
TDecoded Decoded(const QByteArray& iBytes) {
  static QCache<QByteArray, TDecoded> cache(256 * 1024);  // in kilobytes of decoded pixels
  // The key is a hash of the bytes and not the component, so two images with the same picture
  // share one entry, and a changed picture gets a new one.
  const QByteArray key = QCryptographicHash::hash(iBytes, QCryptographicHash::Sha1);
  if (const TDecoded* hit = cache.object(key)) return *hit;
  auto* d = new TDecoded;
  // A failure is cached like a picture, so broken bytes are not tried again at each new view while
  // their entry stays.
  DecodePicture(iBytes, d->Image, d->Error);
  // A picture of 1000 by 1000 pixels at 4 bytes each costs 4000000 / 1024 = 3906; a null image
  // still costs 1, so failed entries count towards the limit too.
  const qsizetype cost = std::max<qsizetype>(1, d->Image.sizeInBytes() / 1024);
  // The copy must be made before the insert, since d may already be freed after it; QImage shares
  // its pixels, so the copy is cheap.
  const TDecoded copy = *d;
  cache.insert(key, d, cost);  // takes d, or frees it when it is larger than the cache
  return copy;
}

// The image's widget: fill, picture by its size mode, border.
class TImageWidget : public QLabel {
public:
  TImageWidget(QImage iPicture, TPictureMode iMode, std::optional<QColor> iFill, std::optional<QColor> iBorder,
               QWidget* iParent)
      : QLabel(iParent), FPicture(std::move(iPicture)), FMode(iMode), FFill(iFill), FBorder(iBorder) {}
  // The image's click action.
  QPointer<TComponent> Component;
  // Both pointers become null when their object is destroyed, so a click that comes later finds no
  // component to act for.
  QPointer<widgets::TWorksheetView> View;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The fill covers the whole widget, including the margin under the border; the picture is then
    // clipped to the contents inside it.
    if (FFill) p.fillRect(rect(), *FFill);
    const QRect room = contentsRect();
    p.save();
    p.setClipRect(room);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect place = PictureRect(FMode, FPicture.size(), room);
    // For tiles, PictureRect gives just the first one, so the repeating is left to drawTiledPixmap
    // over the whole room.
    if (FMode == pmTile && !FPicture.isNull())
      p.drawTiledPixmap(room, QPixmap::fromImage(FPicture));
    else if (!place.isEmpty())
      p.drawImage(place, FPicture);
    // Restoring lifts the clip; with it still set, the border on the outer edge would be cut away.
    p.restore();
    if (FBorder) DrawBorder(p, rect(), *FBorder, 1);
  }
  void mousePressEvent(QMouseEvent* iEvent) override {
    QLabel::mousePressEvent(iEvent);
    const TActionHost* host = ActionHostOf(this);
    // Outside a phone the action is queued on the press, and on a phone on the release, so one tap
    // or click never queues it twice. Without an action host neither happens.
    if (!Component || !host || host->Phone()) return;
    if (!DesignerTakesPress(View && View->DesignMode(), iEvent->button(), iEvent->modifiers()))
      QueueClickAction(this, *Component);
  }
  void mouseReleaseEvent(QMouseEvent* iEvent) override {
    QLabel::mouseReleaseEvent(iEvent);
    // A phone runs it on the tap.
    const TActionHost* host = ActionHostOf(this);
    // A finger that has slid off the image before it is lifted runs nothing.
    if (Component && host && host->Phone() && rect().contains(iEvent->position().toPoint()))
      QueueClickAction(this, *Component);
  }

private:
  QImage FPicture;
  TPictureMode FMode;
  std::optional<QColor> FFill, FBorder;
};

}  // namespace

TIntImage::TIntImage(const TComponentClass& iClass, QObject* iParent, bool iPresenter)
    : TComponent(iClass, iParent), FPresenter(iPresenter) {}

void TIntImage::Init(IDesignHost&) {
  SetValue("Align", "alClient");
  // These three properties are set for the studio alone, whose class declares them. With
  // Proportional on and Stretch off by default, a new studio image is shown as pmPlace.
  if (!FPresenter) {
    SetValue("Properties.Center", true);
    SetValue("Style.BorderStyle", "ebsSingle");
    SetValue("Transparent", true);
  }
  // The placeholder shows while Picture is empty; it is not stored.
}

bool TIntImage::OpenEditor(IDesignHost& iHost) {
  auto* frame = qobject_cast<TFrame*>(FrameOf(this));
  // A component outside any frame counts as not locked. The window is asked for last, so outside
  // design mode or in a locked frame it is not opened.
  return iHost.DesignMode() && !(frame && frame->Locked()) && iHost.OpenEditorWindow("TEditorImageForm", *this);
}

void TIntImage::ExportWithDialog() { ExportPicture(Decoded(Value("Picture").toByteArray()).Image, Name()); }

void TIntImage::OpenZoom() {
  const QImage picture = Decoded(Value("Picture").toByteArray()).Image;
  if (FPresenter || picture.isNull()) return;
  TWinZoomForm zoom(QApplication::activeWindow());
  zoom.LoadZoom(picture, Name());
  zoom.exec();
}

bool DecodePicture(const QByteArray& iBytes, QImage& oImage, QString& oError) {
  // Clearing the result first means that each return of false leaves a null image, whatever the
  // caller passed in.
  oImage = QImage();
  static const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);
  if (!iBytes.startsWith(kSignature)) {
    oError = LnStr("The picture is no PNG picture.");
    return false;
  }
  QBuffer buffer;
  buffer.setData(iBytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  reader.setDecideFormatFromContent(false);
  // The limit is the program's, for every picture it reads; none of its own is larger.
  QImageReader::setAllocationLimit(kMaxPictureMegabytes);
  // The size comes from the picture's header, so a picture 9000 pixels wide is refused before its
  // pixels are decoded. One of 8192 by 8192 at 4 bytes a pixel passes this test, but would need
  // 256 MB and fails in read at the allocation limit.
  const QSize size = reader.size();
  if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) {
    oError = LnFormat("The picture is too large (%s by %s pixels).",
                      {QString::number(size.width()), QString::number(size.height())});
    return false;
  }
  if (!reader.read(&oImage) || oImage.isNull()) {
    oError = LnFormat("The picture cannot be read: %s", {reader.errorString()});
    // A read that fails midway may have left part of a picture behind.
    oImage = QImage();
    return false;
  }
  oError.clear();
  return true;
}

QByteArray EncodePicture(const QImage& iImage) {
  // A null picture gives empty bytes, which MakeImageView treats as no picture and not as a broken
  // one.
  if (iImage.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  iImage.save(&buffer, "PNG");
  return bytes;
}

QImage MissingImagePicture() {
  QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x80, 0x80, 0x80), 16, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(12, 12, 52, 52);
  p.drawLine(52, 12, 12, 52);
  return image;
}

TPictureMode PictureModeOf(const TComponent& c) {
  if (c.Class().Find("WrapMode")) {
    const QString mode = c.Value("WrapMode").toString();
    // A text that is none of these names falls to pmFit, the same as the property's default "Fit".
    return mode == "Original"  ? pmOriginal
           : mode == "Stretch" ? pmStretch
           : mode == "Tile"    ? pmTile
           : mode == "Center"  ? pmCenter
           : mode == "Place"   ? pmPlace
                               : pmFit;
  }
  const bool center = c.Value("Properties.Center").toBool(), stretch = c.Value("Properties.Stretch").toBool(),
             proportional = c.Value("Properties.Proportional").toBool();
  // Stretch is tested first: without Proportional it fills the room and Center has no effect. With
  // Proportional, Center decides between the middle and the top left corner. Without Stretch,
  // Proportional only shrinks a picture that is too large. The studio has no way to reach pmTile.
  if (stretch) return !proportional ? pmStretch : center ? pmFit : pmFitTopLeft;
  if (proportional) return center ? pmPlace : pmPlaceTopLeft;
  return center ? pmCenter : pmOriginal;
}

QRect PictureRect(TPictureMode iMode, const QSize& iSize, const QRect& iRoom) {
  if (iSize.isEmpty() || iRoom.isEmpty()) return {};
  // One side that is too long is enough: 120 by 10 in a room of 100 by 100 counts as larger, so
  // pmPlace shrinks it to 100 by 8.
  const bool larger = iSize.width() > iRoom.width() || iSize.height() > iRoom.height();
  QSize size = iSize;
  bool centred = true;
  switch (iMode) {
    case pmOriginal:
    case pmTile: centred = false; break;
    case pmCenter: break;
    case pmStretch: return iRoom;
    case pmFitTopLeft: centred = false; [[fallthrough]];
    // A picture of 400 by 200 in a room of 100 by 100 becomes 100 by 50 and is centred 25 pixels
    // from the top; as pmFitTopLeft it starts at the room's corner.
    case pmFit: size = iSize.scaled(iRoom.size(), Qt::KeepAspectRatio); break;
    case pmPlaceTopLeft: centred = false; [[fallthrough]];
    case pmPlace:
      if (larger) size = iSize.scaled(iRoom.size(), Qt::KeepAspectRatio);
      break;
  }
  if (!centred) return QRect(iRoom.topLeft(), size);
  // The offset is negative when pmCenter has a picture larger than the room: 400 wide in 100
  // starts at -150, and the widget's clip leaves its middle visible.
  return QRect(iRoom.left() + (iRoom.width() - size.width()) / 2, iRoom.top() + (iRoom.height() - size.height()) / 2,
               size.width(), size.height());
}

QStringList StudioButtonActions() {
  // The place in the list is the value's ordinal, so a name put in between shifts all those after
  // it. The ordinals differ between the programs: baNone is 12 here and 9 in the presenter,
  // counted from 0.
  return {"baClear",          "baClose",        "baCustomize",     "baDatabaseCalculation",
          "baDatabaseScript", "baDimension",    "baDivision",      "baExit",
          "baExport",         "baFilter",       "baInput",         "baLoadSettings",
          "baNone",           "baOpen",         "baOpenExclusive", "baPrint",
          "baRefresh",        "baSaveSettings", "baScript",        "baSparkDimension",
          "baSubtable",       "baSubtree",      "baTree",          "baZoom"};
}

QStringList PresenterButtonActions() {
  return {"baClear",   "baCustomize",      "baDimension",    "baDivision",   "baDrilldown",   "baEdit",
          "baFilter",  "baInput",          "baLoadSettings", "baNone",       "baOpen",        "baOpenExclusive",
          "baRefresh", "baSaveSettings",   "baScrollDown",   "baScrollLeft", "baScrollRight", "baScrollUp",
          "baShare",   "baSparkDimension", "baSubtable",     "baSubtree",    "baTree",        "baZoom"};
}

QWidget* MakeImageView(TComponent& c, widgets::TWorksheetView& iView, QWidget* iParent) {
  const bool presenter = c.Class().Find("WrapMode") != nullptr;
  const QPalette palette = iParent ? iParent->palette() : QPalette();
  const QByteArray bytes = c.Value("Picture").toByteArray();
  QImage picture;
  QString error;
  TPictureMode mode = PictureModeOf(c);
  if (bytes.isEmpty()) {
    picture = MissingImagePicture();
    // The placeholder is shown at its own size in the middle, whatever mode the component has, so
    // it is neither stretched nor tiled.
    mode = pmCenter;
  } else {
    const TDecoded d = Decoded(bytes);
    picture = d.Image;
    // The error is kept for the tool tip below; an empty Picture sets none, so its placeholder
    // comes without a message.
    error = d.Error;
    if (picture.isNull()) {
      picture = MissingImagePicture();
      mode = pmCenter;
    }
  }
  std::optional<QColor> fill, border;
  // The presenter's image gets neither fill nor border here; its widget paints just the picture.
  if (!presenter) {
    if (!c.Value("Transparent").toBool()) fill = StudioColor(c.Value("Color").toLongLong(), palette);
    if (c.Value("Style.BorderStyle").toString() != "ebsNone") border = kStudioBorder;
  }
  auto* w = new TImageWidget(picture, mode, fill, border, iParent);
  w->Component = &c;
  w->View = &iView;
  // The margin of 1 makes room for the border line, so contentsRect keeps the picture from being
  // painted beneath it.
  if (border) w->setContentsMargins(1, 1, 1, 1);
  widgets::ApplyCommon(w, c);
  if (!error.isEmpty()) {
    w->setAccessibleDescription(error);
    // This runs after ApplyCommon, so a tool tip that is already set is kept; the accessible
    // description holds the error in either case.
    if (w->toolTip().isEmpty()) w->setToolTip(error);
  }
  return w;
}

widgets::TKindDescriptor ImageKind() {
  widgets::TKindDescriptor k{"TIntImage", {}, {}, MakeImageView};
  // One description of Picture serves both classes, so the property has the same name, kind and
  // empty default in both programs.
  const TPropertyInfo picture = Typed(
      [] {
        TPropertyInfo p;
        p.Name = "Picture";
        p.Kind = pkBinary;
        p.Default = QByteArray();
        return p;
      }(),
      "TPicture");
  TComponentClass studio{"TIntImage", "Image",
                         "ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,ioEditCopy,ioEditDuplicate,"
                         "ioEditClear,ioHelp,ioLayout,ioObject,ioObjectExport,ioObjectZoom",
                         ComponentVocabulary(),
                         [](const TComponentClass& c, QObject* p) { return new TIntImage(c, p, false); }};
  Append(studio.Properties, ControlVocabulary(cfStudio, false));
  Append(
      studio.Properties,
      {Typed(IntegerProperty("Color", 536870912), "TColor"), picture, BoolProperty("Properties.Center", true),
       BoolProperty("Properties.Proportional", true), BoolProperty("Properties.Stretch"), StudioBorderStyleProperty(),
       BoolProperty("Transparent"), Typed(IdentProperty("Action", "baNone", StudioButtonActions()), "TButtonAction"),
       StudioBorderProperty(), StringProperty("Parameter1"), StringProperty("Parameter2"), StringsProperty("Help")});
  studio.Image = 132;
  studio.Palette = {"Worksheet", "Image", "Image", 303, 0, {}, "OpenEditor"};
  studio.InspectorList = {"Action",
                          "Border",
                          "Help",
                          "Name",
                          "Parameter1",
                          "Parameter2",
                          "Properties",
                          "Properties.Center",
                          "Properties.Stretch"};
  k.Studio = std::move(studio);

  TComponentClass presenter{"TIntImage", "Image",
                            "ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioEditCut,ioEditCopy,ioEditDuplicate,"
                            "ioEditClear,ioLayout,ioPopup",
                            ComponentVocabulary(),
                            [](const TComponentClass& c, QObject* p) { return new TIntImage(c, p, true); }};
  Append(presenter.Properties, ControlVocabulary(cfPresenter, false));
  // WrapMode must stay in this class and out of the studio's: without it, the presenter's images
  // would be read by Properties.Center, Stretch and Proportional, which are not declared here.
  Append(presenter.Properties,
         {picture, Typed(IdentProperty("WrapMode", "Fit", {"Original", "Fit", "Stretch", "Tile", "Center", "Place"}),
                         "TImageWrapMode")});
  Append(presenter.Properties, MarginProperties());
  Append(presenter.Properties, {Typed(IdentProperty("Action", "baNone", PresenterButtonActions()), "TButtonAction"),
                                StringProperty("Parameter1"), StringProperty("Parameter2")});
  presenter.Image = 55;
  presenter.Palette = {"Worksheet", "Image", "Image", 303, 0, {}, "OpenEditor"};
  presenter.InspectorList = {"Action", "Name", "Parameter1", "Parameter2", "WrapMode"};
  k.Presenter = std::move(presenter);
  return k;
}

}  // namespace zelq::components
