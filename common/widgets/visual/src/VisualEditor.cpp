/*
 * Builds the window side of the visual formula editors: actions are made once in the window and
 * find the active canvas through the virtual page methods at the moment they run. CanvasHost hands
 * each canvas a set of callbacks into this window, so the canvas reads catalogue, rules and grid
 * switches from here and keeps no copy of the switches. AddGridActions has to run before the grid
 * switches are read from or written to settings. The free functions at the end turn a worksheet
 * component into the field rows of the trees.
 */
#include "zelq/visual/VisualEditor.h"

#include <QAction>
#include <QMenu>

#include "zelq/model/Component.h"
#include "zelq/model/Direct.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyTarget.h"

namespace zelq::visual {

using model::LnStr;

namespace {

struct TColorRow {
  const char* Caption;
  client::TMainColor Color;
};
constexpr TColorRow kColors[] = {
    {"Default", client::mcDefault}, {"Red", client::mcRed},       {"Orange", client::mcOrange},
    {"Yellow", client::mcYellow},   {"Green", client::mcGreen},   {"Teal", client::mcTeal},
    {"Blue", client::mcBlue},       {"Purple", client::mcPurple}, {"Magenta", client::mcMagenta}};

struct TFieldKindRow {
  const char* Kind;
  const char* Kinds[2];
};
// The row order is the order of the resulting list. Calculated numbers and texts share a row with
// the plain ones and so share one index count; the row with the empty kind is used only with
// iOther.
constexpr TFieldKindRow kFieldKinds[] = {{"Dimension", {"fkDimension", nullptr}},
                                         {"Double", {"fkDouble", "fkCalcDouble"}},
                                         {"String", {"fkString", "fkCalcString"}},
                                         {"", {"fkNone", nullptr}}};

}  // namespace

// Both references are kept, not copied, and every canvas host points at the same rules, so the
// prompt and the rules must outlive the window.
TVisualEditorBase::TVisualEditorBase(model::IUserPrompt& iPrompt, const client::TVisualRules& iRules, QWidget* iParent)
    : QDialog(iParent), FPrompt(iPrompt), FRules(iRules) {}

TVisualEditorBase::~TVisualEditorBase() = default;

QString TVisualEditorBase::FindField(const QString& iField) const { return FindVisualField(FFields, iField); }

std::optional<client::TVisualItemCommand> TVisualEditorBase::FindCommand(const QString& iCommand) const {
  return FindVisualCommand(FCommands, iCommand.toStdString());
}

QAction* TVisualEditorBase::AddAction(QMenu* iMenu, const QString& iName, const QString& iCaption,
                                      std::function<void()> iDo, const QKeySequence& iKey) {
  auto* a = new QAction(LnStr(iCaption), this);
  a->setObjectName(iName);
  if (!iKey.isEmpty()) {
    a->setShortcut(iKey);
    a->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only for an action that some widget holds; adding it to the dialog makes
    // the key work without a menu.
    addAction(a);
  }
  if (iMenu) iMenu->addAction(a);
  connect(a, &QAction::triggered, this, [iDo = std::move(iDo)] { iDo(); });
  return a;
}

void TVisualEditorBase::AddColorActions(QMenu* iMenu, QMenu* iCanvas, const QString& iCanvasPrefix) {
  for (const TColorRow& c : kColors) {
    auto apply = [this, c] {
      // The page is looked up when the action runs, so one action serves pages added later;
      // without an active page nothing happens.
      if (TVisualGroup* g = ActiveGroup()) g->DoColor(c.Color);
    };
    AddAction(iMenu, QString("MenuColor") + c.Caption, c.Caption, apply);
    AddAction(iCanvas, iCanvasPrefix + c.Caption, c.Caption, apply);
  }
}

void TVisualEditorBase::AddGridActions(QMenu* iGrid) {
  AddAction(
      iGrid, "MenuGridAlign", "Align",
      [this] {
        if (TVisualGroup* g = ActiveGroup()) g->AlignToGrid(false);
      },
      QKeySequence("Ctrl+G"));
  // The handler only repaints: the checked state itself is read by the canvas through GridVisible
  // while it draws its background.
  FGridVisible = AddAction(iGrid, "MenuGridGridVisible", "Grid Visible", [this] {
    for (int i = 0; i < PageCount(); ++i)
      if (TVisualGroup* g = Group(i)) g->viewport()->update();
  });
  // Nothing to do on a click, since canvases ask for the state when a drop or a move ends.
  FGridAutomatic = AddAction(iGrid, "MenuGridAutomaticAlign", "Automatic Align", [] {});
  for (QAction* a : {FGridVisible, FGridAutomatic}) {
    a->setCheckable(true);
    // setChecked does not emit triggered, so the repaint handler does not run while the window is
    // still being built.
    a->setChecked(true);
  }
}

TVisualHost TVisualEditorBase::CanvasHost(QMenu* iMenu, bool iTranslate) {
  TVisualHost host;
  host.FindCommand = [this](std::string_view n) { return FindCommand(QString::fromStdString(std::string(n))); };
  // Until AddGridActions has run the pointers are null and both switches count as on.
  host.GridVisible = [this] { return !FGridVisible || FGridVisible->isChecked(); };
  host.AutomaticAlign = [this] { return !FGridAutomatic || FGridAutomatic->isChecked(); };
  host.ItemDialog = [this](TVisualGroup& g, TVisualItem& i, bool iNew) { return ItemDialog(g, i, iNew); };
  host.Ask = [this, iTranslate](const QString& q) { return Yes(iTranslate ? LnStr(q) : q); };
  host.Menu = iMenu;
  host.Translate = [](const char* t) { return LnStr(t); };
  host.Rules = &FRules;
  return host;
}

void TVisualEditorBase::ReadGridSwitches(const std::function<int(const QString&, int)>& iRead) {
  // Dereferences the switches, so AddGridActions must come first. A setting that is missing reads
  // as 1, which is on.
  FGridVisible->setChecked(iRead("GridVisible", 1) != 0);
  FGridAutomatic->setChecked(iRead("GridAutomatic", 1) != 0);
}

void TVisualEditorBase::WriteGridSwitches(const std::function<void(const QString&, int)>& iWrite) const {
  iWrite("GridVisible", FGridVisible->isChecked() ? 1 : 0);
  iWrite("GridAutomatic", FGridAutomatic->isChecked() ? 1 : 0);
}

model::TComponent* VisualDataComponent(model::TComponent* iComponent) {
  // The walk starts at the component itself and stops at the nearest ancestor that can supply
  // values.
  for (model::TComponent* c = iComponent; c; c = c->ParentComponent())
    if (dynamic_cast<model::IDirectValueSource*>(c)) return c;
  return nullptr;
}

std::vector<TVisualField> ComponentVisualFields(const model::TComponent* iComponent, const QStringList& iFixed,
                                                bool iOther) {
  std::vector<TVisualField> fields;
  const auto* source = dynamic_cast<const model::IDirectValueSource*>(iComponent);
  if (!source) return fields;
  const model::TInspectorTarget object(const_cast<model::TComponent*>(iComponent));
  // Only the part before the first equals sign names the dimension: "Region=2" gives "Region". An
  // empty result leaves the dimension names as they are.
  const QString tree = object.Find("Tree") ? object.Value("Tree").toString().section('=', 0, 0).trimmed() : QString();
  for (const TFieldKindRow& k : kFieldKinds) {
    if (!*k.Kind && !iOther) continue;
    QStringList kinds;
    for (const char* n : k.Kinds)
      if (n) kinds << n;
    // Counting restarts for each kind: dimensions Region and Product with the number Amount get 0,
    // 1 and 0. A name replaced by the tree's keeps the index of its column.
    int index = 0;
    for (QString f : source->DirectFields(kinds)) {
      const bool dimension = QLatin1String(k.Kind) == QLatin1String("Dimension");
      if (dimension && !tree.isEmpty()) f = tree;
      fields.push_back({f, k.Kind, index++, dimension && iFixed.contains(f, Qt::CaseInsensitive)});
    }
  }
  return fields;
}

const QStringList& HiddenVisualKinds(const QString& iClassName) {
  static const QStringList kNone;
  static const std::vector<std::pair<QString, QStringList>> kRows = {
      {"TIntTree", {"CUMULATEDINDEX", "CUMULATEDSUM", "FIELDMAX", "FIELDMIN", "FIELDSUM", "RECORDS"}}};
  // The class name must match exactly, case included. Both returns refer to static lists, so the
  // caller may keep the reference.
  for (const auto& [cls, kinds] : kRows)
    if (cls == iClassName) return kinds;
  return kNone;
}

}  // namespace zelq::visual
