/*
 * Builds a form of three pages that edits a tile board: checks and spins for the board's options,
 * a grid of its tiles and a grid of its groups. Grid columns look values up by row number, which
 * TargetOf turns into a tile component or an entry of the board's Groups list. Cell edits go
 * through WriteValue, whose empty message means success; changes of structure go to the frame or
 * the board itself. Tiles name their group by number, so moving or deleting a group runs through
 * Regroup, which renumbers the tiles along with the list.
 */
#include "zelq/studio/TilesEditor.h"

#include <QFormLayout>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <algorithm>

#include "Tiles/Tiles.h"
#include "zelq/client/TileLines.h"
#include "zelq/designer/DragData.h"
#include "zelq/files/FileDialogs.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/studio/StudioWorksheets.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using model::TComponent;
using model::TInspectorTarget;

namespace {

QString Text(const std::string& iText) { return QString::fromStdString(iText); }

}  // namespace

// TabTiles is set by BuildTiles, so the page can be chosen only after the builders have run. The
// form thus opens on the tiles, though the properties page is built first.
TEditorTilesForm::TEditorTilesForm(TEditorContext iContext) : TEditorForm("EditorTilesForm", std::move(iContext)) {
  BuildProperties();
  BuildTiles();
  BuildGroups();
  PageControl->setCurrentWidget(TabTiles);
  resize(760, 380);
}

// Null when nothing is bound or the bound component is of another class, so callers that may run
// unbound test it.
TIntTiles* TEditorTilesForm::Tiles() const { return qobject_cast<TIntTiles*>(Component()); }

// The read and write functions call Component() when they run and do not capture it, so the same
// controls serve whichever board is bound at that moment.
void TEditorTilesForm::BuildProperties() {
  TabProperties = AddPage("TabProperties", "Properties");
  EditNewForm = AddCheck(
      TabProperties, "EditNewForm", "New Form", [this] { return Component()->Value("NewForm").toBool(); },
      [this](bool iOn) { WriteValue(TInspectorTarget(Component()), "NewForm", iOn); });
  EditBorder = AddCheck(
      TabProperties, "EditBorder", "Border", [this] { return Component()->Value("Border").toBool(); },
      [this](bool iOn) { WriteValue(TInspectorTarget(Component()), "Border", iOn); });
  auto* form = new QWidget(TabProperties);
  auto* layout = new QFormLayout(form);
  TabProperties->layout()->addWidget(form);
  // The order of these rows matters: the members EditTop to EditRows are taken from FSpins by
  // index below. The upper limit of 10000 is shared; only the minimum and the step differ.
  const struct {
    const char* Name;
    const char* Caption;
    const char* Property;
    int Minimum, Step;
  } spins[] = {{"EditTop", "Top", "OptionsView.IndentVert", 0, 1},
               {"EditLeft", "Left", "OptionsView.IndentHorz", 0, 1},
               {"EditHeight", "Height", "OptionsView.ItemHeight", 0, 10},
               {"EditWidth", "Width", "OptionsView.ItemWidth", 10, 10},
               {"EditIndent", "Indent", "OptionsView.ItemIndent", 0, 1},
               {"EditRows", "Rows", "OptionsView.GroupMaxRowCount", 2, 1}};
  for (const auto& s : spins) {
    auto* spin = widgets::Named(new QSpinBox(form), s.Name, s.Caption);
    // The range is set before the signal is connected. A new spin box holds 0, so the Width
    // minimum of 10 lifts it to 10 and emits valueChanged, which must not reach the model.
    spin->setRange(s.Minimum, 10000);
    spin->setSingleStep(s.Step);
    layout->addRow(LnStr(s.Caption), spin);
    // Captured by value, because the slot runs long after the local table is gone.
    const QString property = s.Property;
    connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, [this, property](int iValue) {
      // Changes that arrive while the form is updating itself are not user input and are not
      // written back.
      if (Updating() || !Component()) return;
      WriteValue(TInspectorTarget(Component()), property, qlonglong(iValue));
      RefreshInspector();
    });
    // FillControls walks these pairs, so a spin left out here would never show the model's value.
    FSpins.emplace_back(spin, property);
  }
  // Indexes into the table above; a row inserted or moved there must be matched here.
  EditTop = FSpins[0].first;
  EditLeft = FSpins[1].first;
  EditHeight = FSpins[2].first;
  EditWidth = FSpins[3].first;
  EditIndent = FSpins[4].first;
  EditRows = FSpins[5].first;
}

// Copies the model's numbers into the spins and never the other way.
void TEditorTilesForm::FillControls() {
  if (!Component()) return;
  for (const auto& [spin, property] : FSpins) {
    // Without the blocker setValue would emit valueChanged. The spin also clamps: a stored
    // ItemWidth of 4 is shown as 10, and with signals blocked the model keeps its 4.
    const QSignalBlocker quiet(spin);
    spin->setValue(int(Component()->Value(property).toLongLong()));
  }
}

void TEditorTilesForm::BuildTiles() {
  TabTiles = AddPage("TabTiles", "Tiles");
  BarItems = AddBar(TabTiles, "BarItems", "Items");
  GridItemsView = AddGrid(TabTiles, "GridItemsView");
  AddGridCommands(
      BarItems, *GridItemsView, "MenuItems", [this] { NewTile(); }, [this] { DeleteTile(); });
  QAction* multi = AddCommand(BarItems, "MenuItemsMultiColor", "Multi Color", [this] { MultiColor(); });
  // Puts Multi Color before the third action of the bar. The bar must already hold at least three
  // actions for at(2), so this stays after AddGridCommands.
  BarItems->insertAction(BarItems->actions().at(2), multi);
  PopupItems = AddPopup(*GridItemsView, "PopupItems",
                        {{"MenuPopupItemsDelete", GridItemsView->DeleteAction}, {"MenuPopupItemsMultiColor", multi}});
  // Looks the row up again on each call, so a cell follows its tile's current place after moves
  // and deletions. A row without a tile gives null, which the getters turn into an empty cell. The
  // columns keep copies of this function, since the local one ends with BuildTiles.
  const auto tile = [this](int iRow) -> TComponent* {
    const TInspectorTarget t = TargetOf(*GridItemsView, iRow);
    return t.Valid() ? t.Component() : nullptr;
  };
  TGridColumn file{"GridItemsViewFile", "File", ckButton};
  file.Width = 160;
  file.Get = [tile](int iRow) { return tile(iRow) ? tile(iRow)->Value("FileName") : QVariant(); };
  file.Button = [this](int iRow) { FileButton(iRow); };
  GridItemsView->AddColumn(std::move(file));
  // Four columns over the properties Text1.Value to Text4.Value; the line number also goes into
  // the column's name and caption.
  for (int line = 1; line <= 4; ++line) {
    const QString property = QString("Text%1.Value").arg(line);
    TGridColumn text{QString("GridItemsViewText%1").arg(line), QString("Text %1").arg(line), ckText};
    text.Width = 100;
    text.Get = [tile, property](int iRow) { return tile(iRow) ? tile(iRow)->Value(property) : QVariant(); };
    text.Set = [this, property](int iRow, const QVariant& iText) {
      // The message goes back to the grid; the inspector is refreshed only when the write
      // succeeded.
      QString message = WriteValue(TargetOf(*GridItemsView, iRow), property, iText.toString());
      if (message.isEmpty()) RefreshInspector();
      return message;
    };
    GridItemsView->AddColumn(std::move(text));
  }
  // Size exists in three parallel lists, values, descriptions and idents, all indexed by the size
  // enumerator. The model stores the ident, while the combo works with the value and the
  // description.
  TGridColumn size{"GridItemsViewSize", "Size", ckCombo};
  for (const char* v : client::TileSizeValues()) size.Values << v;
  for (const char* d : client::TileSizeDescriptions()) size.Descriptions << d;
  size.Width = 90;
  size.Get = [tile](int iRow) {
    if (!tile(iRow)) return QVariant();
    // From stored ident to enumerator, and from there by index to the combo's value.
    const auto s = client::TileSizeOfIdent(tile(iRow)->Value("Size").toString().toStdString());
    return QVariant(client::TileSizeValues()[std::size_t(s)]);
  };
  size.Set = [this](int iRow, const QVariant& iText) {
    // The description looked up (translated); none gives Regular.
    int chosen = client::tsRegular;
    const auto descriptions = client::TileSizeDescriptions();
    for (int i = 0; i < int(descriptions.size()); ++i)
      if (LnStr(descriptions[std::size_t(i)]) == iText.toString()) {
        // The first match wins if two sizes should read the same in the current language.
        chosen = i;
        break;
      }
    // The index found among the descriptions picks the ident, so both lists must keep the same
    // order: a match at index 2 writes ident 2.
    const QString message =
        WriteValue(TargetOf(*GridItemsView, iRow), "Size", QString(client::TileSizeIdents()[std::size_t(chosen)]));
    if (message.isEmpty()) RefreshInspector();
    return message;
  };
  GridItemsView->AddColumn(std::move(size));
  TGridColumn color{"GridItemsViewColor", "Color", ckCombo};
  for (const client::TTileColor& c : client::TileColors()) {
    // The number as decimal text, the same form in which the getter returns the stored colour, so
    // that the two can be matched.
    color.Values << QString::number(c.Color);
    color.Descriptions << c.Name;
  }
  color.Width = 90;
  color.Get = [tile](int iRow) { return tile(iRow) ? QVariant(tile(iRow)->Value("Color").toString()) : QVariant(); };
  color.Set = [this](int iRow, const QVariant& iText) {
    const TGridColumn& c = GridItemsView->Column(GridItemsView->ColumnOf("GridItemsViewColor"));
    bool number = false;
    // The text is passed as its own fallback, so a colour outside the list can be typed as a
    // number: "255" matches no name, comes back unchanged and is written as 255. Text such as
    // "abc" fails the conversion and leaves the model alone.
    const qlonglong value = ComboValue(c, iText.toString(), iText.toString()).toLongLong(&number);
    if (!number) return LnStr("Invalid property value.");
    QString message = WriteValue(TargetOf(*GridItemsView, iRow), "Color", value);
    if (message.isEmpty()) RefreshInspector();
    return message;
  };
  GridItemsView->AddColumn(std::move(color));
  // The pictures by their names, "None" first.
  TGridColumn image{"GridItemsViewImage", "Image", ckCombo, {"-1"}, {"None"}};
  // Pairs of shown name and picture number. Sorting happens after translation, so the order fits
  // the names in the user's language; equal names fall back to the number.
  std::vector<std::pair<QString, int>> names;
  for (int i = 0; i < client::kTileImageCount; ++i)
    names.emplace_back(LnStr(Text(client::TileImageName(i))).remove('='), i);
  std::stable_sort(names.begin(), names.end());
  for (const auto& [name, index] : names) {
    // The value is the picture's own number and not its place in the sorted list, so sorting never
    // changes which picture a stored number means.
    image.Values << QString::number(index);
    image.Descriptions << name;
  }
  image.Width = 110;
  image.Get = [tile](int iRow) {
    return tile(iRow) ? QVariant(tile(iRow)->Value("Glyph.ImageIndex").toString()) : QVariant();
  };
  image.Set = [this](int iRow, const QVariant& iText) {
    const TGridColumn& c = GridItemsView->Column(GridItemsView->ColumnOf("GridItemsViewImage"));
    // Text that matches no picture is written as -1, the same value as "None".
    QString message = WriteValue(TargetOf(*GridItemsView, iRow), "Glyph.ImageIndex",
                                 ComboValue(c, iText.toString(), "-1").toLongLong());
    if (message.isEmpty()) RefreshInspector();
    return message;
  };
  GridItemsView->AddColumn(std::move(image));
  // A worksheet file of the files pane dropped on the grid: a tile for it.
  GridItemsView->SetDrops([this](const QMimeData& iData, bool iDrop) {
    // Runs both to ask whether the data is welcome and to carry out the drop. The tests come first
    // in either case, and a tile is made only when iDrop is set.
    designer::TDragData d;
    if (!designer::TDragData::FromMime(&iData, d) || d.Kind != designer::dgFile || d.NodeKind != "File" ||
        d.Path.isEmpty())
      return false;
    if (iDrop) NewTile(d.Path);
    return true;
  });
}

void TEditorTilesForm::BuildGroups() {
  TabGroups = AddPage("TabGroups", "Groups");
  BarGroups = AddBar(TabGroups, "BarGroups", "Groups");
  GridGroupsView = AddGrid(TabGroups, "GridGroupsView");
  AddGridCommands(
      BarGroups, *GridGroupsView, "MenuGroups", [this] { NewGroup(); }, [this] { DeleteGroup(); });
  PopupGroups = AddPopup(*GridGroupsView, "PopupGroups", {{"MenuPopupGroupsDelete", GridGroupsView->DeleteAction}});
  TGridColumn caption{"GridGroupsViewCaption", "Caption", ckText};
  caption.Width = 240;
  caption.Get = [this](int iRow) {
    // Each group is a map in which "Caption.Text" is one flat key, dot included. A row past the
    // end yields an empty map and so an empty cell.
    return Component() ? Component()->Value("Groups").toList().value(iRow).toMap().value("Caption.Text") : QVariant();
  };
  caption.Set = [this](int iRow, const QVariant& iText) {
    QString message = WriteValue(TargetOf(*GridGroupsView, iRow), "Caption.Text", iText.toString());
    if (message.isEmpty()) RefreshInspector();
    return message;
  };
  GridGroupsView->AddColumn(std::move(caption));
}

void TEditorTilesForm::LoadTiles(TComponent* iTiles) { Bind(iTiles); }

// A group has no component of its own and is addressed as the board plus list name plus index; a
// tile is addressed by its component. A row out of range gives an empty target, which callers test
// with Valid().
TInspectorTarget TEditorTilesForm::TargetOf(const TEditorGrid& iGrid, int iRow) const {
  if (&iGrid == GridGroupsView) {
    if (!Component() || iRow < 0 || iRow >= Component()->Value("Groups").toList().size()) return {};
    return {Component(), "Groups", iRow};
  }
  const std::vector<TIntTilesItem*> items = Tiles() ? Tiles()->Items() : std::vector<TIntTilesItem*>();
  return iRow >= 0 && iRow < int(items.size()) ? TInspectorTarget(items[std::size_t(iRow)]) : TInspectorTarget();
}

int TEditorTilesForm::CountOf(const TEditorGrid& iGrid) const {
  if (&iGrid == GridGroupsView) return Component() ? int(Component()->Value("Groups").toList().size()) : 0;
  return Tiles() ? int(Tiles()->Items().size()) : 0;
}

// Moves a row of either grid; false means that nothing was moved. Both rows must exist.
bool TEditorTilesForm::MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) {
  model::TFrame* frame = Frame();
  if (!frame || !Component()) return false;
  if (&iGrid == GridGroupsView) {
    QVariantList groups = Component()->Value("Groups").toList();
    if (iFrom < 0 || iFrom >= groups.size() || iTo < 0 || iTo >= groups.size()) return false;
    // Holds, for each new place, the old index of the group that ends up there. Moving group 0 to
    // place 2 among four turns 0,1,2,3 into 1,2,0,3, the same shift that groups.move makes in the
    // list.
    std::vector<int> order(std::size_t(groups.size()));
    for (int i = 0; i < int(order.size()); ++i) order[std::size_t(i)] = i;
    const int moved = order[std::size_t(iFrom)];
    order.erase(order.begin() + iFrom);
    order.insert(order.begin() + iTo, moved);
    groups.move(iFrom, iTo);
    return Regroup(groups, order);
  }
  const std::vector<TIntTilesItem*> items = Tiles()->Items();
  if (iFrom < 0 || iFrom >= int(items.size()) || iTo < 0 || iTo >= int(items.size())) return false;
  // The frame wants a place among the board's children, so the target tile's place in Items() is
  // first looked up there.
  const auto children = Component()->Children();
  const auto at = std::find(children.begin(), children.end(), items[std::size_t(iTo)]);
  return frame->MoveComponent(*items[std::size_t(iFrom)], int(at - children.begin()));
}

// Writes the new list and renumbers the tiles to match. iOrder[new place] is the old index; a
// group missing from it counts as deleted. Writing the list alone would leave tiles pointing at
// whichever group slid into their old number.
bool TEditorTilesForm::Regroup(const QVariantList& iGroups, const std::vector<int>& iOrder) {
  model::TFrame* frame = Frame();
  if (!frame) return false;
  // Lives until the function returns, so the list and the tile numbers are changed inside one
  // edit.
  model::TFrameEdit edit(*frame);
  bool changed = frame->SetProperty(*Component(), "Groups", iGroups);
  for (TIntTilesItem* item : Tiles()->Items()) {
    const int old = item->GroupIndex();
    // With group 1 of three deleted, iOrder is 0,2: a tile of group 2 is found at place 1 and gets
    // 1, a tile of group 1 is not found and gets -1. A tile that was in no group stays as it was.
    const auto at = std::find(iOrder.begin(), iOrder.end(), old);
    // A tile of a deleted group keeps its place on the board, in no group.
    const int now = old < 0 ? old : at == iOrder.end() ? -1 : int(at - iOrder.begin());
    // SetProperty stands on the left of the || on purpose of order: on the right it would be
    // skipped for the remaining tiles once changed is true.
    changed = frame->SetProperty(*item, "GroupIndex", now) || changed;
  }
  return changed;
}

// No value means that nothing was chosen, which differs from an empty path: FileButton writes an
// empty path, NewTile ignores it. A set AskFile answers in place of the dialog.
std::optional<QString> TEditorTilesForm::OpenDialog(const QString& iFocused, bool iNone) {
  if (AskFile) return AskFile(iFocused, iNone);
  if (!HasLookup()) return std::nullopt;
  const files::TFilesRules rules = StudioFileRules();
  files::TOpenFileDialog dialog(rules, {Context().Connection, Context().Runner, Context().Prompt, {}, {}}, this);
  dialog.LoadFile(iFocused, iFocused.isEmpty(), iNone);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Result();
}

void TEditorTilesForm::NewTile() {
  const std::optional<QString> path = OpenDialog({}, false);
  if (path && !path->isEmpty()) NewTile(*path);
}

// Shared by the file dialog and the drop on the grid; the tile's caption is derived from the path.
void TEditorTilesForm::NewTile(const QString& iPath) {
  if (!Tiles()) return;
  TIntTilesItem* item = Tiles()->AddItem(Text(client::TileCaptionOfPath(iPath.toStdString())), iPath);
  if (item) SelectNew(TInspectorTarget(item));
}

void TEditorTilesForm::DeleteTile() {
  // Read before the deletion, because AfterDelete needs the old row together with the new count.
  const int row = GridItemsView->FocusedRow();
  const TInspectorTarget t = TargetOf(*GridItemsView, row);
  model::TFrame* frame = Frame();
  if (!frame || !t.Valid()) return;
  if (!frame->DeleteComponent(t.Component())) {
    ShowMessage(LnStr("Invalid property value."));
    return;
  }
  AfterDelete(*GridItemsView, CountOf(*GridItemsView), row);
}

void TEditorTilesForm::MultiColor() {
  model::TFrame* frame = Frame();
  if (!frame || !Tiles()) return;
  const auto colors = client::TileColorsByName();
  {
    // The inner block ends this edit before the grid and the inspector read the tiles again.
    model::TFrameEdit edit(*frame);
    // Colours are dealt out in turn and start over when they run out: with ten colours, tile 10
    // gets the same one as tile 0.
    const std::vector<TIntTilesItem*> items = Tiles()->Items();
    for (std::size_t i = 0; i < items.size(); ++i)
      frame->SetProperty(*items[i], "Color", qlonglong(colors[i % colors.size()].Color));
    // A board whose tiles had these colours already is marked all the same.
    frame->AddModified();
  }
  FillGrid(*GridItemsView);
  RefreshInspector();
}

void TEditorTilesForm::FileButton(int iRow) {
  const TInspectorTarget t = TargetOf(*GridItemsView, iRow);
  if (!t.Valid()) return;
  const std::optional<QString> path = OpenDialog(t.Value("FileName").toString(), true);
  if (!path) return;
  QString message = WriteValue(t, "FileName", *path);
  if (!message.isEmpty()) ShowMessage(message);
  // Refilled after a failed write as well, so the cell shows what the model really holds.
  FillGrid(*GridItemsView);
  RefreshInspector();
}

void TEditorTilesForm::NewGroup() {
  QString caption;
  // Trimming is only for the test: a caption of blanks is refused, but one with blanks around it
  // is stored as typed.
  if (!Component() || !AskText("Caption", LnStr("New"), caption) || caption.trimmed().isEmpty()) return;
  QVariantList groups = Component()->Value("Groups").toList();
  // Appended at the end, so existing group numbers stay right and no Regroup is needed.
  groups << QVariantMap{{"Caption.Text", caption}};
  model::TFrame* frame = Frame();
  if (!frame || !frame->SetProperty(*Component(), "Groups", groups)) return;
  SelectNew(TInspectorTarget(Component(), "Groups", int(groups.size()) - 1));
}

void TEditorTilesForm::DeleteGroup() {
  const int row = GridGroupsView->FocusedRow();
  QVariantList groups = Component() ? Component()->Value("Groups").toList() : QVariantList();
  if (row < 0 || row >= groups.size()) return;
  // The old indexes that survive, in order; leaving row out is what tells Regroup that its tiles
  // lose their group.
  std::vector<int> order;
  for (int i = 0; i < int(groups.size()); ++i)
    if (i != row) order.push_back(i);
  groups.removeAt(row);
  if (!Regroup(groups, order)) return;
  AfterDelete(*GridGroupsView, int(groups.size()), row);
}

}  // namespace zelq::studio
