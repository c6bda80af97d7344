/*
 * Two dialogs that edit one property of a dashboard tile: a colour from a fixed palette, or a link
 * to a table view and one of its numeric fields. Each is loaded with its target first, writes the
 * property through TInspectorTarget, marks the target's frame as modified and then accepts. In the
 * colour dialog a click on a colour is already the final choice. In the link dialog the focused
 * row of the left grid decides what the right grid lists, and both grids read their cells from the
 * member lists FTables and FFields, so a changed list has to be followed by a Fill.
 */
#include "zelq/studio/TilesDialogs.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "zelq/client/TileLines.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/Direct.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

// Names that differ only in case count as equal here, which is why the callers use stable_sort:
// such names keep the order in which they were found.
bool LessCi(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

// Does nothing when the target belongs to no frame.
void MarkModified(const model::TInspectorTarget& iObject) {
  if (model::TFrame* f = iObject.Frame()) f->AddModified();
}

QPushButton* PlainButton(const QString& iName, const QString& iCaption) {
  auto* b = Named(new QPushButton(LnStr(iCaption)), iName, iCaption);
  // A dialog lets Enter press an auto-default button; switching that off keeps Enter from choosing
  // "None" by accident.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// ---- Color ----

TEditorTilesColorForm::TEditorTilesColorForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(inspector::dpStudio, "EditorTilesColorForm", "Color", iPrompt, iParent) {
  auto* palette = Named(new QWidget, "PanelColors");
  // Room for five columns and four rows of 41 pixel buttons at a step of 48, which leaves gaps of
  // 7. Index 7 is column 2, row 1, at x 104 and y 56. A 21st colour would start at y 200, just
  // below the panel, and so would not be seen.
  palette->setFixedSize(8 + 48 * 5, 8 + 48 * 4);
  const auto colors = client::TileColors();
  for (int i = 0; i < int(colors.size()); ++i) {
    const int column = i % 5, row = i / 5;
    auto* b = Named(new QPushButton(palette), QString("ButtonColor%1").arg(i), colors[std::size_t(i)].Name);
    b->setGeometry(8 + 48 * column, 8 + 48 * row, 41, 41);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFlat(true);
    b->setToolTip(LnStr(colors[std::size_t(i)].Name));
    // Its colour in every state, no skin.
    const QColor c = model::StudioColor(quint32(colors[std::size_t(i)].Color), Qt::white);
    b->setStyleSheet(QString("QPushButton { background-color: %1; border: none; }").arg(c.name()));
    // Only the index is passed on. ChooseColor looks it up in a fresh TileColors list, so that
    // list must keep its order while the dialog is open.
    connect(b, &QPushButton::clicked, this, [this, i] { ChooseColor(i); });
    ColorButtons << b;
  }
  layout()->addWidget(palette);
  ButtonNone = PlainButton("ButtonNone", "None");
  connect(ButtonNone, &QPushButton::clicked, this, &TEditorTilesColorForm::DoNone);
  // OK comes from the base dialog and has no use here, because each colour button writes and
  // closes by itself.
  ButtonOK->hide();
  auto* row = new QHBoxLayout;
  row->addWidget(ButtonNone);
  row->addStretch(1);
  row->addWidget(ButtonCancel);
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// Has to be called before the dialog is shown, since Choose writes to the target and property name
// kept here. iNone tells whether the property may go back to its default colour.
void TEditorTilesColorForm::LoadTilesColor(const model::TInspectorTarget& iObject, const QString& iName, bool iNone) {
  FObject = iObject;
  FName = iName;
  ButtonNone->setVisible(iNone);
}

void TEditorTilesColorForm::Choose(qlonglong iColor) {
  FObject.Write(FName, iColor);
  MarkModified(FObject);
  accept();
}

void TEditorTilesColorForm::ChooseColor(int iIndex) {
  const auto colors = client::TileColors();
  if (iIndex >= 0 && iIndex < int(colors.size())) Choose(colors[std::size_t(iIndex)].Color);
}

// "None" is the default colour here as everywhere: the tile keeps its own colour (never black).
void TEditorTilesColorForm::DoNone() { Choose(client::kTileColorDefault); }

// ---- Tile ----

TEditorTilesSparkForm::TEditorTilesSparkForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(inspector::dpStudio, "EditorTilesSparkForm", "Tile", iPrompt, iParent) {
  Splitter = Named(new QSplitter(Qt::Horizontal, this), "Splitter");
  GridTablesView = new TEditorGrid("GridTablesView", Splitter);
  GridTablesView->SetReadOnly(true);
  TGridColumn object{"GridTablesViewObject", "Object", ckReadOnly};
  object.Width = 140;
  // The grid holds no cell data of its own and asks by row number, so a row past the end of
  // FTables must give an empty value instead of reading outside the vector.
  object.Get = [this](int iRow) {
    return iRow < int(FTables.size()) ? QVariant(FTables[std::size_t(iRow)].Name) : QVariant();
  };
  GridTablesView->AddColumn(std::move(object));
  TGridColumn table{"GridTablesViewTable", "Table", ckReadOnly};
  table.Width = 120;
  table.Get = [this](int iRow) {
    return iRow < int(FTables.size()) ? QVariant(FTables[std::size_t(iRow)].Table) : QVariant();
  };
  GridTablesView->AddColumn(std::move(table));
  GridFieldsView = new TEditorGrid("GridFieldsView", Splitter);
  GridFieldsView->SetReadOnly(true);
  TGridColumn field{"GridFieldsViewField", "Field", ckReadOnly};
  field.Width = 180;
  field.Get = [this](int iRow) { return QVariant(FFields.value(iRow)); };
  GridFieldsView->AddColumn(std::move(field));
  layout()->addWidget(Splitter);
  ButtonNone = PlainButton("ButtonNone", "None");
  connect(ButtonNone, &QPushButton::clicked, this, &TEditorTilesSparkForm::DoNone);
  auto* row = new QHBoxLayout;
  row->addWidget(ButtonNone);
  row->addStretch(1);
  row->addWidget(ButtonOK);
  row->addWidget(ButtonCancel);
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  // Another table means another field list, so the old row number would point to an unrelated
  // field. Dropping the focus makes the user pick a field again before DoOK accepts.
  connect(GridTablesView, &TEditorGrid::FocusedRowChanged, this, [this] {
    FillFields();
    GridFieldsView->FocusRow(-1);
  });
  connect(GridFieldsView, &TEditorGrid::CellDoubleClicked, this, [this] { DoOK(); });
  resize(520, 320);
  KeepDialogLayout(*this, {GridTablesView, GridFieldsView}, Splitter, false);
}

// Collects the table views of the tile's frame that can act as a value source, sorts them by name,
// then focuses the table and field of the current link. A null item gives no link to look up.
void TEditorTilesSparkForm::LoadTilesItem(model::TComponent* iTilesItem) {
  FTile = iTilesItem;
  FTables.clear();
  const model::TInspectorTarget tile(iTilesItem);
  if (model::TFrame* frame = tile.Frame())
    for (model::TComponent* c : frame->Tree())
      if (c->Class().Is("TIntTableView"))
        if (const model::IDirectValueSource* source = model::DirectSourceOf(c))
          FTables.push_back({c->Name(), source->DirectTable(), c});
  std::stable_sort(FTables.begin(), FTables.end(), [](const TTable& a, const TTable& b) { return LessCi(a.Name, b.Name); });
  const auto [name, caption] =
      client::SplitSparkLink(iTilesItem ? iTilesItem->Value("SparkLink").toString().toStdString() : std::string());
  // Stays -1 when the linked view is gone or renamed, so neither grid has a focus and DoOK asks
  // for a table.
  int focus = -1;
  for (std::size_t i = 0; i < FTables.size(); ++i)
    if (FTables[i].Name.compare(QString::fromStdString(name).trimmed(), Qt::CaseInsensitive) == 0) focus = int(i);
  {
    // Without the blocker, focusing the row would run the FocusedRowChanged handler in the middle
    // of loading. FillFields is called by hand below, and only then can the linked field be found
    // and focused.
    const QSignalBlocker quiet(GridTablesView);
    GridTablesView->Fill(int(FTables.size()));
    GridTablesView->FocusRow(focus);
  }
  FillFields();
  GridFieldsView->FocusRow(int(FFields.indexOf(QString::fromStdString(caption))));
}

QStringList TEditorTilesSparkForm::Tables() const {
  QStringList names;
  for (const TTable& t : FTables) names << t.Name;
  return names;
}

// Leaves the field list empty when no table is focused or its view gives no value source. Only the
// two double kinds are requested, so text fields are not offered.
void TEditorTilesSparkForm::FillFields() {
  FFields.clear();
  const int row = GridTablesView->FocusedRow();
  if (row >= 0 && row < int(FTables.size()))
    if (const model::IDirectValueSource* source = model::DirectSourceOf(FTables[std::size_t(row)].View.data()))
      FFields = source->DirectFields({"fkDouble", "fkCalcDouble"});
  std::stable_sort(FFields.begin(), FFields.end(), LessCi);
  GridFieldsView->Fill(int(FFields.size()));
}

void TEditorTilesSparkForm::DoOK() {
  const int table = GridTablesView->FocusedRow();
  if (table < 0 || table >= int(FTables.size())) {
    FPrompt.ShowMessage(LnStr("No table selected."));
    return;
  }
  const int field = GridFieldsView->FocusedRow();
  if (field < 0 || field >= FFields.size()) {
    FPrompt.ShowMessage(LnStr("No field selected."));
    return;
  }
  const model::TInspectorTarget tile(FTile.data());
  // The view "ViewA" with the field "Amount" is stored as "ViewA=Amount", the form that
  // LoadTilesItem hands to SplitSparkLink when the dialog is opened again.
  tile.Write("SparkLink", FTables[std::size_t(table)].Name + "=" + FFields[field]);
  MarkModified(tile);
  accept();
}

// Needs no focused row in either grid, unlike DoOK.
void TEditorTilesSparkForm::DoNone() {
  const model::TInspectorTarget tile(FTile.data());
  tile.Write("SparkLink", QString());
  MarkModified(tile);
  accept();
}

// QDialog sends accept, reject and the window's close button through done, so the layout call is
// made however the dialog ends. It comes before the base call, while the dialog is still open.
void TEditorTilesSparkForm::done(int iResult) {
  KeepDialogLayout(*this, {GridTablesView, GridFieldsView}, Splitter, true);
  TValueDialog::done(iResult);
}

}  // namespace zelq::studio
