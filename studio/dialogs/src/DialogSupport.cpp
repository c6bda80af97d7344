/*
 * Collects what the studio's dialogs share: finding the field items around an inspected object,
 * building the column of list buttons and the closing button row, and keeping a dialog's layout
 * between openings. Layout is stored under the dialog's object name and column widths under each
 * grid's object name, so renaming either loses the stored values. Saving and restoring sit in one
 * function so that both use the same keys.
 */
#include "zelq/studio/DialogSupport.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTreeView>

#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

namespace {

QString CaptionOf(const QString& iFieldCaption, const QString& iField) {
  return iFieldCaption.isEmpty() ? iField : iFieldCaption;
}

// Key("GridFieldsView", "Width") gives "GridFieldsView\Width", to which the callers append the
// column number.
std::string Key(const QString& iPart, const char* iName) { return (iPart + "\\" + iName).toStdString(); }

}  // namespace

// The match is exact and case-sensitive; an empty kind is no number.
bool IsNumberKind(const QString& iKind) { return iKind == "fkDouble" || iKind == "fkCalcDouble"; }

// For a collection item the result is its whole collection, for a component its siblings of the
// same class, the object itself included in both cases. The order is that of the collection or of
// the parent's children; an invalid target gives an empty list.
std::vector<TGridItem> GridItemsOf(const model::TInspectorTarget& iObject) {
  std::vector<TGridItem> items;
  if (!iObject.Valid()) return items;
  model::TComponent* c = iObject.Component();
  if (iObject.IsItem()) {
    for (int i = 0; i < c->Value(iObject.Collection()).toList().size(); ++i) {
      const model::TInspectorTarget item(c, iObject.Collection(), i);
      items.push_back({CaptionOf(item.Value("FieldCaption").toString(), item.Value("Field").toString()),
                       item.Value("Kind").toString()});
    }
    return items;
  }
  model::TComponent* parent = c->ParentComponent();
  // A component without a parent is treated as its own only sibling.
  const std::vector<model::TComponent*> around = parent ? parent->Children() : std::vector<model::TComponent*>{c};
  for (model::TComponent* sibling : around)
    if (sibling->ClassName() == c->ClassName())
      items.push_back({CaptionOf(sibling->Value("FieldCaption").toString(), sibling->Value("Field").toString()),
                       sibling->Value("Kind").toString()});
  return items;
}

// Uses the same caption rule as GridItemsOf, so the result can be compared with the captions
// listed there.
QString FieldCaptionOf(const model::TInspectorTarget& iObject) {
  return CaptionOf(iObject.Value("FieldCaption").toString(), iObject.Value("Field").toString());
}

namespace {

// QAbstractItemView has no common accessor for its header; other kinds of view give null and are
// skipped by the callers.
QHeaderView* ColumnsOf(QAbstractItemView* iView) {
  if (auto* table = qobject_cast<QTableView*>(iView)) return table->horizontalHeader();
  if (auto* tree = qobject_cast<QTreeView*>(iView)) return tree->header();
  return nullptr;
}

}  // namespace

// Returns a layout that the caller must install, which also gives the buttons their parent; no
// click is connected here.
QVBoxLayout* ListButtons(const QString& iAddName, const QString& iAddCaption, TListButtons& oButtons) {
  auto* column = new QVBoxLayout;
  auto button = [column](const QString& iName, const QString& iCaption) {
    auto* b = widgets::Named(new QPushButton(model::LnStr(iCaption)), iName, iCaption);
    // Otherwise Enter in the dialog could press one of these buttons instead of the default one.
    b->setAutoDefault(false);
    column->addWidget(b);
    return b;
  };
  // Braced initialisation runs left to right, so this order is both the order on screen and the
  // order of the members in TListButtons.
  oButtons = {button(iAddName, iAddCaption), button("ButtonDelete", "Delete"), button("ButtonFirst", "First"),
              button("ButtonUp", "Up"),      button("ButtonDown", "Down"),     button("ButtonLast", "Last")};
  // Index 2 sets Add and Delete apart from the four moves, so the buttons must already be in the
  // column.
  column->insertSpacing(2, 12);
  column->addStretch(1);
  return column;
}

// Needs a dialog whose layout is a box layout, as the cast is unchecked. The result is null when a
// plain row is asked for.
QStatusBar* AddDialogButtons(QWidget& iDialog, const std::vector<QPushButton*>& iButtons, bool iStatusBar) {
  auto* body = static_cast<QBoxLayout*>(iDialog.layout());
  if (iStatusBar) {
    auto* bar = new QStatusBar(&iDialog);
    bar->setObjectName("StatusBar");
    bar->setSizeGripEnabled(true);
    // Its own height only: the body takes what the window grows by.
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (QPushButton* b : iButtons) bar->addPermanentWidget(b);
    body->addWidget(bar);
    return bar;
  }
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* b : iButtons) row->addWidget(b);
  body->addLayout(row);
  return nullptr;
}

// When restoring, the grids must already have their columns, since widths are applied to the
// sections that exist.
void KeepDialogLayout(QWidget& iDialog, const std::vector<QAbstractItemView*>& iGrids, QSplitter* iSplitter,
                      bool iSave) {
  const std::string section = ("Form\\" + iDialog.objectName()).toStdString();
  // Loaded for saving too, because the whole store is written back and the sections of other
  // dialogs must survive.
  client::TIniStore store = inspector::LoadEditorStore();
  if (iSave) {
    const QRect g = iDialog.geometry();
    store.WriteInteger(section, "Form\\Top", g.top());
    store.WriteInteger(section, "Form\\Left", g.left());
    store.WriteInteger(section, "Form\\Width", g.width());
    store.WriteInteger(section, "Form\\Height", g.height());
    for (QAbstractItemView* grid : iGrids)
      if (QHeaderView* columns = ColumnsOf(grid))
        for (int c = 0; c < columns->count(); ++c)
          store.WriteInteger(section, Key(grid->objectName(), "Width") + std::to_string(c), columns->sectionSize(c));
    if (iSplitter && !iSplitter->sizes().isEmpty()) store.WriteInteger(section, "Left\\Width", iSplitter->sizes()[0]);
    inspector::SaveEditorStore(store);
    return;
  }
  if (!store.SectionExists(section)) return;
  // The present geometry stands in for a missing key.
  const QRect g = iDialog.geometry();
  const QRect stored(
      store.ReadInteger(section, "Form\\Left", g.left()), store.ReadInteger(section, "Form\\Top", g.top()),
      store.ReadInteger(section, "Form\\Width", g.width()), store.ReadInteger(section, "Form\\Height", g.height()));
  // Overlapping one screen is enough; a position on a monitor that is gone is ignored and the
  // dialog keeps its own.
  bool onScreen = false;
  for (const QScreen* s : QGuiApplication::screens()) onScreen = onScreen || s->availableGeometry().intersects(stored);
  if (stored.width() > 0 && stored.height() > 0 && stored.width() < 10000 && stored.height() < 10000 && onScreen)
    iDialog.setGeometry(stored);
  for (QAbstractItemView* grid : iGrids)
    if (QHeaderView* columns = ColumnsOf(grid))
      for (int c = 0; c < columns->count(); ++c) {
        const int w = store.ReadInteger(section, Key(grid->objectName(), "Width") + std::to_string(c), 0);
        // 0 means nothing stored, or a column that was hidden when saved, so the current width
        // stays.
        if (w > 0 && w < 10000) columns->resizeSection(c, w);
      }
  if (iSplitter && iSplitter->count() == 2) {
    const int left = store.ReadInteger(section, "Left\\Width", 0);
    // The stored left width is fitted to the present total: with panes of 200 and 400, a stored
    // 250 gives 250 and 350, while 600 would leave nothing on the right and is ignored.
    const int total = iSplitter->sizes()[0] + iSplitter->sizes()[1];
    if (left > 0 && left < total) iSplitter->setSizes({left, total - left});
  }
}

}  // namespace zelq::studio
