#pragma once
// The studio's tile board TIntTiles: groups of tiles (the Groups collection) and the tiles
// themselves, child components of class TIntTilesItem, each opening a worksheet of the server
// (FileName). A tile shows up to four text lines, takes its texts and its colour from direct
// values of the worksheet's data components (five links) and draws a table view's number
// column as a spark. The board keeps its links current on mkDirectRefresh and passes every
// notice on to the worksheet open in its detail page.
//
// A click on a tile opens its worksheet as a locked detail page inside the board (a frame of
// its own, owned by the board but outside the worksheet's tree, so it is never written with
// it), or, with NewForm, as a new page of the program. The view (TTilesBoard) paints the board
// in a scroll area, lets the designer reorder tiles by dragging them and shows the detail page
// in a stack. User-interface thread only.
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QStackedWidget>
#include <array>
#include <functional>
#include <memory>

#include "zelq/client/TileLines.h"
#include "zelq/model/Direct.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Messenger.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/UiTestDriver.h"

class QScrollArea;
class QToolButton;

namespace zelq::studio {

class TIntTiles;

class TIntTilesItem : public model::TComponent {
  Q_OBJECT
public:
  enum TLink { lkColor, lkText1, lkText2, lkText3, lkText4 };
  TIntTilesItem(const model::TComponentClass& iClass, QObject* iParent);
  TIntTiles* Board() const;

  // A new tile's texts, colours and size (through the worksheet's edit when it has one).
  void InitItem();
  // Each link takes its value again when it names that component (any when empty); the linked
  // text lines and the colour follow.
  void UpdateLinks(const QString& iName);
  // The spark drawn anew (or cleared) when its link names that component (any when empty).
  void UpdateSpark(const QString& iName);

  // What the tile shows: a linked line's link text, else its own text (1 to 4).
  QString ShownText(int iLine) const;
  std::int64_t ShownColor() const;
  client::TTileSize Size() const;
  int GroupIndex() const { return int(Value("GroupIndex").toLongLong()); }
  const QImage& Spark() const { return FSpark; }
  const model::TIntDirectLink& Link(TLink iLink) const { return FLinks[iLink]; }

  bool SetValue(const QString& iName, const QVariant& iValue) override;

signals:
  void ViewChanged();

private:
  void ReadLinks();
  std::array<model::TIntDirectLink, 5> FLinks;
  QImage FSpark;
};

// Where the board places its groups and tiles, in the board's pixels.
struct TTilesLayout {
  struct TGroup {
    int Index;  // into Groups; -1 for the tiles of no group
    QRect Rect;
    QRect Caption;
    QString Text;
  };
  std::vector<TGroup> Groups;
  std::vector<std::pair<QPointer<TIntTilesItem>, QRect>> Tiles;
  QSize Size;
  QRect Title;
};

class TIntTiles : public model::TComponent, public model::IMessengerReceiver {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver)
public:
  TIntTiles(const model::TComponentClass& iClass, QObject* iParent);
  ~TIntTiles() override;

  std::vector<TIntTilesItem*> Items() const;
  TTilesLayout Layout() const;
  // The pixel size of a tile of that size on this board.
  QSize TileSize(client::TTileSize iSize) const;

  // ---- the published operations ----
  TIntTilesItem* AddItem(const QString& iCaption, const QString& iFileName);
  QString GetItemText(const QString& iFileName, int iLine) const;
  void SetItemText(const QString& iFileName, int iLine, const QString& iText);
  // The first tile whose FileName is the file ("\" as "/", trimmed, any case) opens; false when
  // none does.
  bool OpenFile(const QString& iFile);
  void UpdateLinks(const QString& iName);

  // ---- the detail page ----
  // Opens the tile's worksheet: nothing for an empty file name or the tile shown already; with
  // NewForm as a new page of the program; else as the locked detail frame (false, and no
  // detail, when it cannot be loaded).
  bool OpenTile(TIntTilesItem& iTile);
  void CloseDetail();
  model::TFrame* Detail() const { return FDetail.get(); }
  TIntTilesItem* DetailTile() const { return FDetailTile; }
  // The program's repairs of a loaded worksheet (the studio's, installed with its kinds).
  static void SetDetailPrepare(std::function<void(model::TFrame&)> iPrepare);
  // The widget that opens new pages for NewForm (the board's view).
  void SetView(QWidget* iView) { FView = iView; }

  // ---- notices and the designer ----
  void Messenger(const model::TMessenger& iNotice) override;
  void Init(model::IDesignHost& iHost) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  // A server file dropped: a tile named after it.
  TIntTilesItem* DropFile(const QString& iPath);
  // The tile goes before iBefore (null: last of group iGroup), in one edit; false when nothing moved.
  bool MoveTile(TIntTilesItem& iTile, TIntTilesItem* iBefore, int iGroup);

signals:
  void ViewChanged();
  void DetailChanged();

private:
  model::TFrame* Frame() const;
  std::unique_ptr<model::TFrame> FDetail;
  QPointer<TIntTilesItem> FDetailTile;
  QPointer<QWidget> FView;
};

// The board's face: the painted tiles in a scroll area (page 0), the detail page (page 1).
class TTilesBoard : public QStackedWidget, public widgets::IShownData {
  Q_OBJECT
public:
  TTilesBoard(TIntTiles& iTiles, const widgets::TGuiRegistry& iGui, QWidget* iParent);
  QJsonObject ShownData() const override;
  TIntTiles* Tiles() const { return FTiles; }
  QWidget* Canvas() const { return FCanvas; }
  // The tile at a point of the canvas, or null.
  TIntTilesItem* TileAt(const QPoint& iPoint) const;
  QRect TileRect(const TIntTilesItem& iTile) const;
  widgets::TWorksheetView* DetailView() const { return FDetailView; }

private:
  void ShowDetail();
  QPointer<TIntTiles> FTiles;
  const widgets::TGuiRegistry& FGui;
  QScrollArea* FScroll;
  QWidget* FCanvas;
  QWidget* FDetailPage;
  QToolButton* FBack;
  QPointer<widgets::TWorksheetView> FDetailView;
};

// The board's row and the tiles' row of the kind table.
void AddTilesKinds(widgets::TKindTable& ioTable);
extern const char* const kTilesIntOptions;

}  // namespace zelq::studio
