/*
 * Shows the properties of one inspected object as a two-column tree whose value cells hold real Qt
 * controls. UpdateInspector loads the rows into the model; a model reset gives the top rows their
 * controls through MakeControls, and an expansion does the same for nested rows. An edit travels
 * from the control through Written to the model's Write, and Sync then puts the stored value back
 * into the control. FSyncing marks the times when the code itself fills controls, so that their
 * signals are not taken for edits. Changed tells the registered editors first and the host after
 * them.
 */
#include "zelq/properties/WorkPropertyView.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <limits>

#include "zelq/properties/ValueDialogs.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::inspector {

namespace {
// Gives a reference, so that SetMain can assign through it and Main can read it. The QPointer
// turns null when the inspector is destroyed, so Main() then gives null and no dangling pointer.
QPointer<TWorkInspector>& MainInspector() {
  static QPointer<TWorkInspector> main;
  return main;
}
// The inspector whose menu was opened last. The menu's handlers act on this one, and it too turns
// null with its inspector.
QPointer<TWorkInspector>& LastMenu() {
  static QPointer<TWorkInspector> last;
  return last;
}

// The kinds of row control, as the table of the inspector gives them.
enum TControl { ctNone, ctButton, ctColor, ctSpin, ctNumber, ctCombo, ctComboEdit, ctEdit, ctDetails, ctLabel };

// The order of the tests decides. A group row wins over everything, and a TAlphaColor integer
// stays ctColor even when an editor is registered for it. A registered editor with Suggestions
// gives a combo box, another registered editor a button, and just without one does the kind count:
// a plain pkInteger ends as ctSpin.
TControl ControlKind(const QModelIndex& iIndex, const widgets::TEditorRow* iRow) {
  if (iIndex.data(TInspectorModel::GroupRole).toBool()) return ctDetails;
  const int kind = iIndex.data(TInspectorModel::KindRole).toInt();
  const QString type = iIndex.data(TInspectorModel::TypeRole).toString();
  if (kind == model::pkInteger && type == "TAlphaColor") return ctColor;
  if (iRow && iRow->Suggestions) return ctComboEdit;
  if (iRow) return ctButton;
  switch (kind) {
    case model::pkInteger: return ctSpin;
    case model::pkFloat: return ctNumber;
    case model::pkBool:
    case model::pkIdent: return ctCombo;
    case model::pkSet:
    case model::pkStrings:
    case model::pkCollection: return ctButton;
    case model::pkString:
    case model::pkReference: return ctEdit;
    // Kinds not named above, such as pkBinary, become a disabled label unless an editor is
    // registered for them.
    default: return ctLabel;
  }
}

// Rows as high as their controls.
class TRowDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // At least 26 pixels. The view has uniform row heights, so the height taken from one row serves
  // for the others too.
  QSize sizeHint(const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const override {
    QSize s = QStyledItemDelegate::sizeHint(iOption, iIndex);
    s.setHeight(std::max(s.height(), 26));
    return s;
  }
};

// An outline drawn with a one-pixel pen reaches one pixel further right and down than its
// rectangle. The 28 by 12 pixmap is therefore outlined with a 27 by 11 rectangle, which puts the
// lines on columns 0 and 27 and rows 0 and 11.
QIcon Swatch(const QColor& iColor) {
  QPixmap p(28, 12);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.fillRect(p.rect().adjusted(0, 0, -1, -1), iColor);
  painter.setPen(Qt::black);
  painter.drawRect(p.rect().adjusted(0, 0, -1, -1));
  return QIcon(p);
}
}  // namespace

TWorkInspector* TWorkInspector::Main() { return MainInspector(); }
void TWorkInspector::SetMain() { MainInspector() = this; }
TWorkInspector* TWorkInspector::MenuTarget() { return LastMenu(); }

TWorkInspector::TWorkInspector(const widgets::TGuiRegistry& iGui, IInspectorHost& iHost, QWidget* iParent)
    : QTreeView(iParent), FGui(iGui), FHost(iHost) {
  widgets::Named(this, "Inspector", "Properties");
  FModel = new TInspectorModel(isPresenter, &FGui, this);
  // Gives the model the names of the rows to show for a level from the classes of that level.
  FModel->SetLevelLists(
      [](const QStringList& iClasses) { return model::InspectorPathsFor(model::PresenterInspectorRows(), iClasses); });
  setModel(FModel);
  // A view does not take ownership of its delegate; the parent given here does.
  setItemDelegate(new TRowDelegate(this));
  setUniformRowHeights(true);
  header()->setVisible(false);
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::Stretch);
  header()->setSectionResizeMode(1, QHeaderView::Fixed);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The view opens no editors of its own. Values are edited in the controls that MakeControl sets
  // on the cells.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setContextMenuPolicy(Qt::CustomContextMenu);
  FMenu = new QMenu(this);
  FMenu->setObjectName("PopupInspector");
  QAction* all = FMenu->addAction(model::LnStr("All"));
  all->setObjectName("MenuInspectorAll");
  QAction* def = FMenu->addAction(model::LnStr("Default"));
  def->setObjectName("MenuInspectorDefault");
  // The target comes from MenuTarget when the action is triggered; the test covers an inspector
  // that was destroyed after its menu opened.
  connect(all, &QAction::triggered, this, [] {
    if (TWorkInspector* t = MenuTarget()) {
      t->SetAll(true);
      t->UpdateInspector();
    }
  });
  connect(def, &QAction::triggered, this, [] {
    if (TWorkInspector* t = MenuTarget()) {
      t->SetAll(false);
      t->UpdateInspector();
    }
  });
  connect(this, &QWidget::customContextMenuRequested, this, &TWorkInspector::OpenMenu);
  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) { MakeControls(i); });
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) { DropControls(i); });
  // The signalled range is not looked at: the controls of all rows read their values again.
  connect(FModel, &QAbstractItemModel::dataChanged, this, [this] { SyncAll(); });
  // A view drops its cell widgets on a model reset. Its own handler was connected by setModel
  // above and so runs first; the top rows then get new controls here.
  connect(FModel, &QAbstractItemModel::modelReset, this, [this] { MakeControls({}); });
}

TWorkInspector::~TWorkInspector() = default;

// The target is set before the menu shows, because popup returns at once and the chosen action
// arrives later. The point is in viewport coordinates, hence the mapping through viewport().
void TWorkInspector::OpenMenu(const QPoint& iAt) {
  LastMenu() = this;
  FMenu->popup(viewport()->mapToGlobal(iAt));
}

// Half the width, but at most 120 pixels: a width of 300 gives 120, one of 200 gives 100.
int TWorkInspector::EditorWidth() const { return std::min(width() / 2, 120); }

// The controls have a fixed width and do not follow the column, so each existing one is resized by
// hand. Rows without a control, such as those never expanded, are passed over.
void TWorkInspector::resizeEvent(QResizeEvent* iEvent) {
  QTreeView::resizeEvent(iEvent);
  setColumnWidth(1, EditorWidth());
  for (const QModelIndex& i : FModel->AllRows())
    if (QWidget* w = indexWidget(i.siblingAtColumn(1))) w->setFixedWidth(EditorWidth());
}

// The same target again does nothing, which keeps FAll and the expansion. The exception is an
// invalid target while rows are still there: that goes on and empties them. A new target starts
// with its default list, since FAll is reset.
void TWorkInspector::SetInspectedObject(const model::TInspectorTarget& iTarget) {
  if (iTarget == InspectedObject() && (iTarget.Valid() || FModel->rowCount() == 0)) return;
  FAll = false;
  // Makes iTarget the inspected object, which UpdateInspector reads back before it loads the
  // proper list.
  FModel->Load(iTarget, {});
  UpdateInspector(false);
}

// iEditor makes the host clear its selection before the new rows load. The test for the same
// target stands before that, so loading the shown object again leaves the selection alone.
void TWorkInspector::Load(const model::TInspectorTarget& iTarget, bool iEditor) {
  if (!iTarget.Valid()) {
    ClearAll();
    return;
  }
  if (iTarget == InspectedObject()) return;
  if (iEditor) FHost.ClearSelection(false);
  SetInspectedObject(iTarget);
}

// Builds the rows anew for the inspected object. With iRefresh the expanded rows open again;
// without it they start collapsed. Outside design mode, or without a valid target, the inspector
// ends up empty.
void TWorkInspector::UpdateInspector(bool iRefresh) {
  const model::TInspectorTarget target = InspectedObject();
  // The focus leaves a control before the rows go, so that it does not write into a new row.
  setFocus();
  // Remembered as paths, because the indexes do not outlive the Load below.
  std::set<QString> expanded;
  if (iRefresh)
    for (const QModelIndex& i : FModel->AllRows())
      if (isExpanded(i)) expanded.insert(i.data(TInspectorModel::PathRole).toString());
  if (!FHost.DesignMode() || !target.Valid()) {
    FModel->Load({}, {});
    return;
  }
  // The model has to know the mode before Load builds the rows.
  FModel->SetAll(FAll);
  FModel->Load(target, FAll ? QStringList() : FHost.DefaultList(target));
  if (!iRefresh) return;
  // Top down, so that a row's rows exist before they are looked at.
  std::function<void(const QModelIndex&)> expand = [&](const QModelIndex& iParent) {
    for (int r = 0; r < FModel->rowCount(iParent); ++r) {
      const QModelIndex i = FModel->index(r, 0, iParent);
      if (FModel->rowCount(i) > 0 && expanded.count(i.data(TInspectorModel::PathRole).toString())) {
        // The nested rows are opened before their parent. Each expansion raises the signal that
        // makes the controls of the row's direct children.
        expand(i);
        setExpanded(i, true);
      }
    }
  };
  expand({});
}

// iComponent just decides whether anything happens; it is not compared with the inspected object,
// whose rows are the ones refreshed.
void TWorkInspector::CheckRefresh(model::TComponent* iComponent) {
  if (!iComponent) return;
  UpdateInspector(true);
  ChangeEditors();
}

void TWorkInspector::ClearAll(bool iCloseEditors) {
  if (iCloseEditors) CloseEditors();
  FAll = false;
  FModel->Load({}, {});
}

// Without registered editors nothing happens, and the rows stay. Otherwise the editors are asked
// to close and waited for, and the rows are cleared after that.
void TWorkInspector::CloseEditors() {
  if (FEditors.Count() == 0) return;
  FEditors.Close();
  WaitClose();
  ClearAll();
}

// Makes controls for the direct children of iParent. A row that has one keeps it, so a second call
// makes nothing twice.
void TWorkInspector::MakeControls(const QModelIndex& iParent) {
  for (int r = 0; r < FModel->rowCount(iParent); ++r) {
    const QModelIndex value = FModel->index(r, 1, iParent);
    if (indexWidget(value)) continue;
    if (QWidget* w = MakeControl(value)) w->setFixedWidth(EditorWidth());
  }
  setColumnWidth(1, EditorWidth());
}

// Setting a null widget removes the control and has the view delete it. The nested rows go first;
// a later expansion makes new controls from the stored values.
void TWorkInspector::DropControls(const QModelIndex& iParent) {
  for (int r = 0; r < FModel->rowCount(iParent); ++r) {
    const QModelIndex i = FModel->index(r, 0, iParent);
    DropControls(i);
    setIndexWidget(i.siblingAtColumn(1), nullptr);
  }
}

// Null when no row has the path, and also when the row's control is not made yet because its
// parent was not expanded.
QWidget* TWorkInspector::ControlOf(const QString& iPath) const {
  const QModelIndex i = FModel->IndexOf(iPath, 1);
  return i.isValid() ? indexWidget(i) : nullptr;
}

void TWorkInspector::Changed() {
  ChangeEditors();
  FHost.PropertyChanged(InspectedObject(), Main() == this);
}

// Takes a value from a control to the model. Filling a control raises the same signals as typing,
// and FSyncing turns those away here. The index is kept as a persistent one because a write may
// remove or rebuild the row. Changed runs for a refused value as well.
void TWorkInspector::Written(const QModelIndex& iIndex, const QVariant& iValue) {
  if (FSyncing) return;
  const QPersistentModelIndex keep(iIndex);
  // A refused value changes nothing and shows no message; the control shows the stored one.
  FModel->Write(iIndex, iValue);
  if (keep.isValid()) Sync(keep);
  Changed();
}

// Opens the dialog of a row. A registered editor comes first, and the built-in dialogs serve just
// the rows without one. The set and strings dialogs store the value themselves on OK, while a
// chosen colour is written here.
void TWorkInspector::RunButton(const QModelIndex& iIndex) {
  const QModelIndex value = iIndex.siblingAtColumn(1);
  const model::TPropertyInfo* info = FModel->InfoOf(value);
  if (!info) return;
  // The dialog runs its own event loop, in which the row may go away; the index is tested before
  // it is used again.
  const QPersistentModelIndex keep(value);
  const model::TInspectorTarget target = InspectedObject();
  const widgets::TEditorCall call{target, *info, target.Value(info->Name), window(), &FHost.Prompt()};
  const widgets::TEditorRow* row = FModel->EditorOf(value);
  bool changed = false;
  if (row && row->Open) {
    changed = row->Open(call);
  } else if (!row && info->Kind == model::pkSet) {
    TEditorSetForm dialog(FHost.Prompt(), window());
    dialog.LoadSet(target, info->Name, target.Value(info->Name).toStringList().join(','));
    changed = dialog.exec() == QDialog::Accepted;
  } else if (!row && info->Kind == model::pkStrings) {
    TEditorStringsForm dialog(dpPresenter, FHost.Prompt(), window());
    dialog.LoadStrings(target, info->Name, nullptr, false);
    changed = dialog.exec() == QDialog::Accepted;
  } else if (!row && info->TypeName == "TAlphaColor") {
    // The property holds the colour as a signed 32-bit number, so it is cast both ways: -16777216
    // is read as 4278190080 and goes back through qint32 as -16777216.
    const QColor start = model::PresenterColor(std::uint32_t(target.Value(info->Name).toLongLong()), Qt::black);
    const QColor chosen = PickColor(start, window());
    if (chosen.isValid()) changed = target.Write(info->Name, qlonglong(qint32(model::ToPresenterColor(chosen))));
  }
  if (keep.isValid()) Sync(keep);
  if (changed) Changed();
}

// Builds the control, connects it, names it after its path, sets it on the cell and fills it
// through Sync. The handlers hold a persistent index and test it, since a signal may come after
// the row has gone.
QWidget* TWorkInspector::MakeControl(const QModelIndex& iIndex) {
  const widgets::TEditorRow* row = FModel->EditorOf(iIndex);
  const TControl kind = ControlKind(iIndex, row);
  const bool writable = !iIndex.data(TInspectorModel::ReadOnlyRole).toBool();
  const QPersistentModelIndex keep(iIndex);
  const model::TPropertyInfo* info = FModel->InfoOf(iIndex);
  const QString path = iIndex.data(TInspectorModel::PathRole).toString();
  QWidget* control = nullptr;
  switch (kind) {
    case ctNone: return nullptr;
    case ctDetails: {
      auto* edit = new QLineEdit;
      edit->setReadOnly(true);
      QFont bold = edit->font();
      bold.setBold(true);
      edit->setFont(bold);
      control = edit;
      break;
    }
    case ctButton:
    case ctColor: {
      auto* button = new QPushButton;
      button->setStyleSheet("text-align: left; padding-left: 3px;");
      // A row whose dialog is not built yet shows its value on a button that opens nothing.
      const bool opens = !row || row->Open;
      button->setEnabled(opens);
      connect(button, &QPushButton::clicked, this, [this, keep] {
        if (keep.isValid()) RunButton(keep);
      });
      control = button;
      break;
    }
    case ctSpin: {
      auto* spin = new QSpinBox;
      // A spin box starts with the range 0 to 99 and would clamp other values, so the range is
      // opened to the whole of int.
      spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
      // Without keyboard tracking, typing 42 gives one write at the end and not one for 4 and
      // another for 42.
      spin->setKeyboardTracking(false);
      spin->setEnabled(writable);
      connect(spin, &QSpinBox::valueChanged, this, [this, keep](int v) {
        if (keep.isValid()) Written(keep, qlonglong(v));
      });
      control = spin;
      break;
    }
    case ctNumber: {
      auto* number = new QDoubleSpinBox;
      // The box rounds to four decimals, so 1.23456 shows as 1.2346. Sync fills it under FSyncing,
      // and the rounded number is therefore not written back.
      number->setDecimals(4);
      number->setRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
      number->setButtonSymbols(QAbstractSpinBox::NoButtons);
      number->setKeyboardTracking(false);
      number->setEnabled(writable);
      connect(number, &QDoubleSpinBox::valueChanged, this, [this, keep](double v) {
        if (keep.isValid()) Written(keep, v);
      });
      control = number;
      break;
    }
    case ctCombo: {
      auto* combo = new QComboBox;
      if (info && info->Kind == model::pkBool)
        combo->addItems({"True", "False"});
      else if (info)
        combo->addItems(info->Values);
      combo->setMaxVisibleItems(20);
      combo->setEnabled(writable);
      // activated comes from a choice of the user and not from setCurrentIndex, so Sync does not
      // raise it. The index is -1 when the stored value is not in the list.
      connect(combo, &QComboBox::activated, this, [this, keep, combo] {
        if (!keep.isValid() || combo->currentIndex() < 0) return;
        const model::TPropertyInfo* i = FModel->InfoOf(keep);
        if (i && i->Kind == model::pkBool)
          Written(keep, combo->currentText() == "True");
        else
          Written(keep, combo->currentText());
      });
      control = combo;
      break;
    }
    case ctComboEdit: {
      auto* combo = new QComboBox;
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      combo->setMaxVisibleItems(20);
      if (info) {
        const model::TInspectorTarget target = InspectedObject();
        // ControlKind gives ctComboEdit just for a row with Suggestions, so row is not null here.
        // The list is asked for once, when the control is made.
        combo->addItems(row->Suggestions(widgets::TEditorCall{target, *info, target.Value(info->Name)}));
      }
      // A picked suggestion arrives through activated, typed text through editingFinished on Enter
      // or when the focus leaves.
      auto write = [this, keep, combo] {
        if (keep.isValid()) Written(keep, combo->currentText());
      };
      connect(combo, &QComboBox::activated, this, write);
      connect(combo->lineEdit(), &QLineEdit::editingFinished, this, write);
      control = combo;
      break;
    }
    case ctEdit: {
      auto* edit = new QLineEdit;
      edit->setReadOnly(!writable);
      edit->setEnabled(writable);
      connect(edit, &QLineEdit::editingFinished, this, [this, keep, edit] {
        // editingFinished also comes when the focus leaves an untouched field; the modified flag
        // lets through what the user typed. It is cleared before the write, so a second signal
        // during the write finds nothing to do.
        if (keep.isValid() && edit->isModified()) {
          edit->setModified(false);
          Written(keep, edit->text());
        }
      });
      control = edit;
      break;
    }
    case ctLabel: {
      auto* label = new QLabel;
      label->setEnabled(false);
      control = label;
      break;
    }
  }
  // Font.Name gives the object name EditFont_Name.
  control->setObjectName("Edit" + QString(path).replace('.', '_'));
  control->setAccessibleName(path);
  // Sync and EditItem read the kind back from here and cast the widget by it without a check, so
  // it must match the class made above.
  control->setProperty("control", int(kind));
  control->setProperty("path", path);
  FSyncing = true;
  // The first Sync needs the control at its row.
  setIndexWidget(iIndex, control);
  FSyncing = false;
  Sync(iIndex);
  return control;
}

// Shows the stored value in the row's control, if it has one. FSyncing is on meanwhile, because
// setting a value raises the signals that would write it.
void TWorkInspector::Sync(const QModelIndex& iIndex) {
  QWidget* w = indexWidget(iIndex.siblingAtColumn(1));
  if (!w) return;
  const QModelIndex value = iIndex.siblingAtColumn(1);
  const QString text = FModel->ValueText(value);
  const QVariant v = value.data(Qt::EditRole);
  FSyncing = true;
  switch (TControl(w->property("control").toInt())) {
    case ctButton: static_cast<QPushButton*>(w)->setText(text); break;
    case ctColor: {
      auto* b = static_cast<QPushButton*>(w);
      b->setIcon(Swatch(model::PresenterColor(std::uint32_t(v.toLongLong()), Qt::black)));
      b->setText(QString());
      break;
    }
    case ctSpin: {
      auto* s = static_cast<QSpinBox*>(w);
      // The model's number has 64 bits, the box takes an int: 3000000000 shows as 2147483647.
      const qlonglong n =
          std::clamp<qlonglong>(v.toLongLong(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
      if (s->value() != n) s->setValue(int(n));
      break;
    }
    case ctNumber: {
      auto* d = static_cast<QDoubleSpinBox*>(w);
      if (d->value() != v.toDouble()) d->setValue(v.toDouble());
      break;
    }
    case ctCombo: {
      auto* c = static_cast<QComboBox*>(w);
      const QString current = v.typeId() == QMetaType::Bool ? (v.toBool() ? "True" : "False") : v.toString();
      // A value that is not in the list gives -1, which leaves the combo box without a selection.
      c->setCurrentIndex(c->findText(current));
      break;
    }
    case ctComboEdit: {
      auto* c = static_cast<QComboBox*>(w);
      if (c->currentText() != text) c->setEditText(text);
      break;
    }
    case ctEdit: {
      auto* e = static_cast<QLineEdit*>(w);
      // Setting even the same text would move the cursor, so equal text is left alone.
      if (e->text() != text) e->setText(text);
      // setText clears this flag itself, but the case where the text was already equal does not.
      e->setModified(false);
      break;
    }
    case ctDetails: static_cast<QLineEdit*>(w)->setText(text); break;
    case ctLabel: static_cast<QLabel*>(w)->setText(text); break;
    case ctNone: break;
  }
  FSyncing = false;
}

void TWorkInspector::SyncAll() {
  for (const QModelIndex& i : FModel->AllRows()) Sync(i);
}

// Opens the dialog of a top-level row found by its name, without regard to case or outer blanks.
// True means that a dialog could be run, also when it was cancelled; false that no row of that
// name has an enabled control with a dialog.
bool TWorkInspector::EditItem(const QString& iText) {
  const QString wanted = iText.trimmed().toUpper();
  for (int r = 0; r < FModel->rowCount(); ++r) {
    const QModelIndex i = FModel->index(r, 1);
    if (i.data(TInspectorModel::NameRole).toString().trimmed().toUpper() != wanted) continue;
    QWidget* w = indexWidget(i);
    if (!w) continue;
    const auto kind = TControl(w->property("control").toInt());
    if ((kind == ctButton || kind == ctColor) && w->isEnabled()) {
      RunButton(i);
      return true;
    }
    if (kind == ctComboEdit && w->isEnabled()) {
      const model::TPropertyInfo* info = FModel->InfoOf(i);
      auto* combo = static_cast<QComboBox*>(w);
      QStringList suggestions;
      // The suggestions come from the combo box, which got them when it was made, so the
      // registered function is not asked again.
      for (int s = 0; s < combo->count(); ++s) suggestions << combo->itemText(s);
      TEditorComboEditForm dialog(FHost.Prompt(), window());
      dialog.LoadCombo(InspectedObject(), info->Name, suggestions);
      const QPersistentModelIndex keep(i);
      if (dialog.exec() == QDialog::Accepted) {
        if (keep.isValid()) Sync(keep);
        Changed();
      }
      return true;
    }
  }
  return false;
}

}  // namespace zelq::inspector
