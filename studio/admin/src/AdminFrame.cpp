/*
 * Supplies the building blocks of the admin windows: text boxes and memos that drop name keys,
 * named actions and bars, OK/Cancel dialogs that send one request, the copy windows and the
 * editable record grid. A dialog built on TAdminDialog turns its boxes into a request, and Confirm
 * sends it, leaves the name from the reply in DialogResultText and only then accepts. TAdminGrid
 * copies a reply into a table of its own, FRows, whose field numbers equal the column numbers. An
 * edited cell travels from its delegate to the view's CommitCell, through the optional Validate,
 * into FRows. Requests can outlast their window, so Confirm and LoadRecord check through a
 * QPointer that it still exists before they go on.
 */
#include "zelq/studio/AdminFrame.h"

#include <QStyledItemDelegate>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "zelq/client/TextHelpers.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/FilterHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

// ---- name keys ----

QString WithoutNameKeys(const QString& iText) {
  QString text;
  text.reserve(iText.size());
  for (const QChar c : iText)
    if (!client::IsNameKey(c.unicode())) text += c;
  return text;
}

// Rewrites the text instead of refusing it, so a paste with some name keys in it still goes in
// without them; the answer is Acceptable for whatever text comes. Example: five characters with a
// name key at index 1 and the cursor at 3 become four characters with the cursor at 2.
QValidator::State TNameKeyValidator::validate(QString& ioText, int& ioPos) const {
  // The cursor stays behind what it was behind: the keys before it go with them.
  const QString before = WithoutNameKeys(ioText.left(ioPos));
  // The first test finds name keys before the cursor, the second those anywhere in the text. When
  // neither finds one, text and cursor are left as they were.
  if (before.size() != ioPos || WithoutNameKeys(ioText).size() != ioText.size()) {
    ioText = before + WithoutNameKeys(ioText.mid(ioPos));
    ioPos = int(before.size());
  }
  return Acceptable;
}

// Can be called again on the same box: a validator of this kind is kept, one of another kind is
// replaced. The box is the validator's parent, so they go together.
void NameKeys(QLineEdit& ioEdit) {
  if (!qobject_cast<const TNameKeyValidator*>(ioEdit.validator())) ioEdit.setValidator(new TNameKeyValidator(&ioEdit));
}

namespace {

// Gives each line editor that appears over the view's cells the validator.
class TEditorKeys : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override {
    // ChildPolished and not ChildAdded: when a child is added its constructor may still be
    // running, and the cast to QLineEdit would fail.
    if (iEvent->type() == QEvent::ChildPolished)
      if (auto* edit = qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(iEvent)->child())) NameKeys(*edit);
    return QObject::eventFilter(iWatched, iEvent);
  }
};

}  // namespace

// The viewport is watched because a view creates its cell editors as the viewport's children. The
// filter belongs to the view and lives as long as it does.
void NameKeysInEditors(QAbstractItemView& ioView) { ioView.viewport()->installEventFilter(new TEditorKeys(&ioView)); }

namespace {

bool IsCellEditor(const QWidget& iWidget) {
  // An editor is told from other children of the viewport by its user property, the one item
  // delegates read and write. A closed editor is hidden first and deleted later, so the hidden
  // test keeps it from being counted or committed again. isHidden asks for the widget's own state:
  // an open editor still counts while its window is not on screen.
  return iWidget.metaObject()->userProperty().isValid() && !iWidget.isHidden();
}

}  // namespace

bool CellEditing(const QAbstractItemView& iView) {
  // Direct children only: the line edit inside a spin box editor is a part of that editor, not
  // another one.
  for (const QWidget* editor : iView.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (IsCellEditor(*editor)) return true;
  return false;
}

// Writes the text of an open cell editor to its cell and closes the editor, for callers about to
// read or rebuild the rows. With no editor open it does nothing.
void PostEdits(QAbstractItemView& ioView) {
  for (QWidget* editor : ioView.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (IsCellEditor(*editor)) {
      // commitData and closeEditor are protected slots of the view, so they are called by name.
      // The commit has to come first, since closing alone would drop the typed text; NoHint keeps
      // the view from opening the next cell's editor.
      QMetaObject::invokeMethod(&ioView, "commitData", Q_ARG(QWidget*, editor));
      QMetaObject::invokeMethod(&ioView, "closeEditor", Q_ARG(QWidget*, editor),
                                Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

TAdminMemo::TAdminMemo(bool iNameKeys, QWidget* iParent) : QPlainTextEdit(iParent), FNameKeys(iNameKeys) {
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Without wrapping, a line on the screen is a line of the text; long ones scroll sideways.
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Tab types a tab character here instead of moving to the next control.
  setTabChangesFocus(false);
}

// With FNameKeys set, a key press that yields one name key is swallowed. Line breaks are let
// through before IsNameKey is asked, so Enter works whatever it says of them. Presses without
// text, such as the arrows, go on to the base class.
void TAdminMemo::keyPressEvent(QKeyEvent* iEvent) {
  const QString text = iEvent->text();
  if (FNameKeys && text.size() == 1 && text[0] != '\r' && text[0] != '\n' && client::IsNameKey(text[0].unicode()))
    return;
  QPlainTextEdit::keyPressEvent(iEvent);
}

// Pasted and dropped text does not pass keyPressEvent, so the name keys are taken out here as
// well.
void TAdminMemo::insertFromMimeData(const QMimeData* iSource) {
  if (!FNameKeys || !iSource->hasText()) {
    QPlainTextEdit::insertFromMimeData(iSource);
    return;
  }
  // Lines stay lines; within them the keys go.
  QStringList lines = iSource->text().split('\n');
  for (QString& line : lines) line = WithoutNameKeys(line);
  insertPlainText(lines.join('\n'));
}

// The entries belong to the bar's parent widget, so the bar must have one. Names are built from
// iPrefix: with "MenuEdit" the entry "Select All" is "MenuEditSelectAll", the menu's action
// "MenuEditMenu" and its button "MenuEditButton".
QMenu* MemoMenu(QToolBar& ioBar, QPlainTextEdit& ioMemo, const QString& iPrefix) {
  auto* menu = new QMenu(LnStr("Edit"), &ioBar);
  menu->setObjectName(iPrefix);
  QPlainTextEdit* memo = &ioMemo;
  const std::pair<const char*, std::function<void()>> entries[] = {
      {"Cut", [memo] { memo->cut(); }},
      {"Copy", [memo] { memo->copy(); }},
      {"Paste", [memo] { memo->paste(); }},
      {"Clear", [memo] { memo->textCursor().removeSelectedText(); }},
      {"Select All", [memo] { memo->selectAll(); }},
  };
  for (const auto& [caption, run] : entries) {
    QAction* a = AdminAction(*ioBar.parentWidget(), iPrefix + QString(caption).remove(' '), caption);
    // The function is copied into the lambda because the entries array ends with this call. The
    // memo is the connection's context, so nothing runs once the memo is gone. Focus goes back to
    // the memo first, so typing goes on there after the menu was used.
    QObject::connect(a, &QAction::triggered, memo, [memo, run = run] {
      memo->setFocus();
      run();
    });
    menu->addAction(a);
  }
  QAction* edit = menu->menuAction();
  edit->setObjectName(iPrefix + "Menu");
  ioBar.addAction(edit);
  if (auto* b = qobject_cast<QToolButton*>(ioBar.widgetForAction(edit))) {
    // A click on the button opens the menu at once; the menu's own action has nothing to run.
    b->setPopupMode(QToolButton::InstantPopup);
    Named(b, iPrefix + "Button", "Edit");
  }
  return menu;
}

// Runs a request that must answer exactly one record and gives its values in the order of iFields.
// Use oValues only when the answer is true: a missing field ends the loop with the values before
// it already added. oDropped tells a caller that its window is gone or the request was dropped, in
// which case it should touch nothing of its own. iSource must not be null, as a null one counts as
// gone.
bool LoadRecord(const QObject* iSource, const client::TLines& iRequest, const std::vector<std::string>& iFields,
                QStringList& oValues, bool& oDropped) {
  oValues.clear();
  // Watches the source across the request, during which it may be destroyed.
  QPointer<const QObject> source(iSource);
  client::TCommand command = model::DataCommand();
  command.Input() = iRequest;
  const bool ok = model::RunDataRequest(command, true, iSource);
  oDropped = model::Dropped(command) || !source;
  if (!ok || oDropped) return false;
  const client::TCommandTable& t = command.Table();
  if (t.RecordCount() != 1) return false;
  for (const std::string& f : iFields) {
    int index = -1;
    if (!t.FindIndex(f, index)) return false;
    oValues << QString::fromStdString(t.Value(0, index).AsString());
  }
  return true;
}

// Appends the ten caption fields to the fields given: {"Name"} becomes Name, Caption1 … Caption10,
// eleven in all, and LoadRecord returns the values in that order.
std::vector<std::string> WithCaptions(std::vector<std::string> iFirst) {
  for (int i = 1; i <= 10; ++i) iFirst.push_back("Caption" + std::to_string(i));
  return iFirst;
}

// Disabling OK keeps a window whose record did not load from sending its empty boxes. The button
// is disabled even when the host has no prompt to show the message.
void NotLoaded(QPushButton& ioOK) {
  ioOK.setEnabled(false);
  if (model::IUserPrompt* prompt = model::DataHost().Prompt) prompt->ShowMessage(LnStr("Not loaded."));
}

// Creates a named action owned by iOwner, and with a bar also its button, named iName + "Button".
// The text shown is translated, while the button's Named call gets the caption as passed in.
QAction* AdminAction(QWidget& iOwner, const QString& iName, const QString& iCaption, QToolBar* iBar,
                     const QString& iShortcut) {
  auto* a = new QAction(LnStr(iCaption), &iOwner);
  a->setObjectName(iName);
  if (!iShortcut.isEmpty()) {
    a->setShortcut(QKeySequence(iShortcut));
    // The shortcut works while the focus is in iOwner or one of its children. For that the action
    // must be added to the widget; being its child object is not enough.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    iOwner.addAction(a);
  }
  if (iBar) {
    iBar->addAction(a);
    if (QWidget* b = iBar->widgetForAction(a)) Named(b, iName + "Button", iCaption);
  }
  return a;
}

QToolBar* AdminBar(const QString& iName, const QString& iCaption, QWidget* iParent) {
  auto* bar = Named(new QToolBar(iParent), iName, iCaption);
  bar->setWindowTitle(LnStr(iCaption));
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return bar;
}

namespace {

// The frame common to both AdminWindow overloads. The window deletes itself when closed, so it
// must be created with new, and a pointer kept to it needs a guard such as QPointer.
QVBoxLayout* Window(QDialog& ioWindow, const QString& iName, const QString& iCaption, bool iTight) {
  Named(&ioWindow, iName, iCaption);
  ioWindow.setAttribute(Qt::WA_DeleteOnClose);
  ioWindow.setWindowTitle(LnStr(iCaption));
  ioWindow.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  ioWindow.setWindowFlag(Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(&ioWindow);
  if (iTight) {
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  return layout;
}

}  // namespace

QVBoxLayout* AdminWindow(QDialog& ioWindow, const QString& iName, const QString& iCaption) {
  return Window(ioWindow, iName, iCaption, true);
}

// The overload for windows of a given starting size: they open at iSize but cannot shrink below
// 400 x 300. The margins go only when iTight says so, while the other overload drops them in any
// case.
QVBoxLayout* AdminWindow(QDialog& ioWindow, const QString& iName, const QString& iCaption, QSize iSize, bool iTight) {
  QVBoxLayout* layout = Window(ioWindow, iName, iCaption, iTight);
  ioWindow.setMinimumSize(400, 300);
  ioWindow.resize(iSize);
  return layout;
}

QSplitter* AdminPanels(QWidget& iOwner, const QString& iName, QWidget*& oLeft, QWidget*& oRight) {
  auto* splitter = Named(new QSplitter(&iOwner), iName);
  // A splitter takes a widget created as its child as its next pane, so the order of these two
  // lines puts oLeft on the left.
  oLeft = Named(new QWidget(splitter), "PanelLeft");
  oRight = Named(new QWidget(splitter), "PanelRight");
  for (QWidget* p : {oLeft, oRight}) p->setMinimumWidth(100);
  return splitter;
}

// The buttons come back in the order of iButtons and unconnected; the caller wires them by
// position.
QList<QPushButton*> AdminStatusBar(QDialog& ioWindow, QVBoxLayout& ioColumn,
                                   const QList<std::pair<QString, QString>>& iButtons) {
  auto* status = Named(new QWidget(&ioWindow), "StatusBar");
  QList<QPushButton*> buttons;
  auto* row = new QHBoxLayout(status);
  row->addStretch();
  for (const auto& [name, caption] : iButtons) {
    QPushButton* b = filters::NamedButton(name, caption, status);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a box would then
    // press one of them.
    b->setAutoDefault(false);
    row->addWidget(b);
    buttons << b;
  }
  ioColumn.addWidget(status);
  return buttons;
}

void AdminOkCancelBar(QDialog& ioWindow, QVBoxLayout& ioColumn, QPushButton*& oOK, QPushButton*& oCancel, bool iTight) {
  auto* status = Named(new QWidget(&ioWindow), "StatusBar");
  oOK = filters::NamedButton("ButtonOK", "OK", status);
  oCancel = filters::NamedButton("ButtonCancel", "Cancel", status);
  for (QPushButton* b : {oOK, oCancel}) b->setAutoDefault(false);
  status->setLayout(filters::ButtonRow({oOK, oCancel}));
  // Has to follow setLayout: before it the widget has no layout whose margins could be set.
  if (iTight) status->layout()->setContentsMargins(0, 0, 0, 0);
  ioColumn.addWidget(status);
}

// ---- the dialog ----

TAdminDialog::TAdminDialog(const QString& iName, const QString& iCaption, QWidget* iParent) : QDialog(iParent) {
  Named(this, iName, iCaption);
  // Deletes the dialog after it closes, so it must live on the heap and its members cannot be read
  // once exec has returned. Results travel in DialogResultText instead.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(LnStr(iCaption));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* client = Named(new QWidget(this), "PanelClient");
  FClient = new QFormLayout(client);
  FClient->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(client);
  auto* bottom = Named(new QWidget(this), "PanelBottom");
  ButtonOK = filters::NamedButton("ButtonOK", "OK", bottom);
  ButtonCancel = filters::NamedButton("ButtonCancel", "Cancel", bottom);
  // Enter and Escape are the window's keys, never a button's default.
  ButtonOK->setAutoDefault(false);
  ButtonCancel->setAutoDefault(false);
  bottom->setLayout(filters::ButtonRow({ButtonOK, ButtonCancel}));
  bottom->layout()->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bottom);
  // Ties the window's size to its contents: rows that a derived class adds later with AddEdit make
  // it grow by themselves, and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(ButtonOK, &QPushButton::clicked, this, &TAdminDialog::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &TAdminDialog::ButtonCancelClick);
}

// Adds a labelled box as the next row of the form. The first four characters of iName are replaced
// to name the label, so iName has to begin with "Edit": "EditCopy" gives "LabelCopy". iNameKeys
// true means that name keys are kept out of the box.
QLineEdit* TAdminDialog::AddEdit(const QString& iName, const QString& iLabel, bool iNameKeys) {
  auto* edit = Named(new QLineEdit(this), iName, iLabel);
  edit->setMinimumWidth(280);
  if (iNameKeys) NameKeys(*edit);
  QString label = iName;
  label.replace(0, 4, "Label");
  FClient->addRow(Named(new QLabel(LnStr(iLabel), this), label, iLabel), edit);
  return edit;
}

void TAdminDialog::keyPressEvent(QKeyEvent* iEvent) {
  if (FKeys && iEvent->modifiers() == Qt::NoModifier) {
    // As if the button had been pressed, a box's unfinished text included.
    if (iEvent->key() == Qt::Key_Return || iEvent->key() == Qt::Key_Enter) {
      // click does nothing on a disabled button, so Enter cannot confirm a window that NotLoaded
      // has barred.
      ButtonOK->click();
      return;
    }
    if (iEvent->key() == Qt::Key_Escape) {
      ButtonCancel->click();
      return;
    }
  }
  // Without the frame's keys Escape is the controls' own: the window closes by its buttons.
  if (!FKeys && iEvent->key() == Qt::Key_Escape) {
    QWidget::keyPressEvent(iEvent);  // NOLINT(bugprone-parent-virtual-call): not QDialog's Escape
    return;
  }
  QDialog::keyPressEvent(iEvent);
}

void TAdminDialog::ButtonOKClick() {
  // Taking the focus ends the editing in the box that had it, so a spin box has interpreted its
  // typed text before Confirm reads the values through Request. A mouse click may move the focus
  // already, the Enter key does not.
  if (FFocusOK) ButtonOK->setFocus();
  Confirm();
}

// Sends Request and accepts only when exactly one record with the field ResultField comes back.
// Otherwise the window stays open with its input, so the user can change it and try again.
void TAdminDialog::Confirm() {
  client::TCommand command = model::DataCommand();
  command.Input() = Request();
  QPointer<TAdminDialog> self(this);
  // The window may be destroyed while the request runs; self is then null and no member may be
  // touched.
  if (!model::RunDataRequest(command, true, this) || !self) return;
  const client::TCommandTable& reply = command.Table();
  int field = -1;
  if (reply.RecordCount() != 1 || !reply.FindIndex(ResultField(), field)) return;
  // Set before accept, because accept ends the dialog and the caller reads this text afterwards.
  DialogResultText() = QString::fromStdString(reply.Value(0, field).AsString());
  accept();
}

// ---- the memo windows ----

TAdminMemoWindow::TAdminMemoWindow(const QString& iName, const QString& iCaption, const QString& iBar, bool iNameKeys,
                                   QWidget* iParent)
    : QDialog(iParent) {
  Named(this, iName, iCaption);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(LnStr(iCaption));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Bar = AdminBar("Bar" + iBar, iBar, this);
  layout->addWidget(Bar);
  Memo = Named(new TAdminMemo(iNameKeys, this), "Memo", iCaption);
  MemoMenu(*Bar, *Memo, "MenuEdit");
  // The stretch of 1 gives the memo all the height the bar and the buttons leave.
  layout->addWidget(Memo, 1);
  auto* status = Named(new QWidget(this), "StatusBar");
  ButtonOK = filters::NamedButton("ButtonOK", "OK", status);
  ButtonCancel = filters::NamedButton("ButtonCancel", "Cancel", status);
  ButtonOK->setAutoDefault(false);
  ButtonCancel->setAutoDefault(false);
  status->setLayout(filters::ButtonRow({ButtonOK, ButtonCancel}));
  layout->addWidget(status);
  connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The window starts centred; done saves the place where the user left it.
  filters::CentreOnScreen(*this);
}

void TAdminMemoWindow::keyPressEvent(QKeyEvent* iEvent) {
  // Escape is the controls' own: the window closes by its buttons and its frame.
  if (iEvent->key() == Qt::Key_Escape) {
    QWidget::keyPressEvent(iEvent);  // NOLINT(bugprone-parent-virtual-call): not QDialog's Escape
    return;
  }
  QDialog::keyPressEvent(iEvent);
}

// OK, Cancel and the frame's close button all end a shown dialog through done, so the place is
// saved here once for each of them. It is saved before the base class hides the window.
void TAdminMemoWindow::done(int iResult) {
  filters::SavePlace(*this, Section());
  QDialog::done(iResult);
}

// ---- the copies ----

TDatabaseCopyForm::TDatabaseCopyForm(client::TCopyKind iKind, QWidget* iParent)
    : TAdminDialog(QString::fromStdString(client::CopyRow(iKind).Window),
                   QString::fromStdString(client::CopyRow(iKind).Caption), iParent),
      FKind(iKind) {
  // Makes ButtonOKClick move the focus to OK first, which settles a number half typed in the date
  // offset.
  FFocusOK = true;
  const QString field = QString::fromStdString(client::AdminKind(client::CopyRow(iKind).Kind).Field);
  // The source box is named after the kind's field and only shows what is copied; the new name
  // goes into EditCopy.
  EditSource = AddEdit("Edit" + field, field);
  EditSource->setEnabled(false);
  EditCopy = AddEdit("EditCopy", "Copy");
  if (iKind == client::ckUser) {
    // The boxes for the password and the date offset exist only for their kinds and are otherwise
    // null, which the other methods test. The password box takes name keys, since a password is
    // not a name.
    EditPassword = AddEdit("EditPassword", "Password", false);
    EditPassword->setEchoMode(QLineEdit::Password);
  }
  if (iKind == client::ckDistribution) {
    EditDateOffset = Named(new QSpinBox(this), "EditDateOffset", "Date offset");
    EditDateOffset->setRange(-100000, 100000);
    // Disabled until LoadCopy finds that the first owner is a day.
    EditDateOffset->setEnabled(false);
    Client()->addRow(Named(new QLabel(LnStr("Date offset"), this), "LabelDateOffset", "Date offset"), EditDateOffset);
  }
  filters::CentreOnScreen(*this);
}

// Keeps the owners and the source for Request and fills the boxes. The copy starts with the
// source's own name fully selected, so typing replaces it while a cursor key keeps it for a small
// change.
void TDatabaseCopyForm::LoadCopy(const QStringList& iOwners, const QString& iSource) {
  FOwners.clear();
  for (const QString& owner : iOwners) FOwners.push_back(owner.toStdString());
  FSource = iSource.toStdString();
  EditSource->setText(iSource);
  EditCopy->setText(iSource);
  EditCopy->selectAll();
  EditCopy->setFocus();
  // Shifting a date makes sense only if the first owner is a day. Without owners the box stays as
  // the constructor left it, disabled at 0.
  if (EditDateOffset && !iOwners.isEmpty()) EditDateOffset->setEnabled(model::CheckDay(iOwners.front()));
}

// Called by Confirm. A window without one of the optional boxes sends an offset of 0 or an empty
// password in its place.
client::TLines TDatabaseCopyForm::Request() {
  return client::CopyRequest(FKind, FOwners, FSource, EditCopy->text().toStdString(),
                             EditDateOffset ? EditDateOffset->value() : 0,
                             EditPassword ? EditPassword->text().toStdString() : std::string());
}

// The reply's field to look up for the new name, from the same kind row that named the source box.
std::string TDatabaseCopyForm::ResultField() const { return client::AdminKind(client::CopyRow(FKind).Kind).Field; }

// Registers an opener for each copy kind under "window name.load name". kLoads is indexed by
// TCopyKind, so a new or moved kind needs its entry at the same position.
void InstallCopyWindows() {
  static const char* const kLoads[client::ckCopyKindCount] = {"LoadTree",         "LoadSubtree",     "LoadSubtable",
                                                              "LoadDistribution", "LoadCalculation", "LoadStep",
                                                              "LoadScript",       "LoadRole",        "LoadUser"};
  for (int k = 0; k < client::ckCopyKindCount; ++k) {
    const auto kind = client::TCopyKind(k);
    SetOpener(QString::fromStdString(client::CopyRow(kind).Window) + "." + kLoads[k],
              [kind](const QStringList& iNames, QWidget* iParent) {
                if (iNames.isEmpty()) return false;
                auto* form = new TDatabaseCopyForm(kind, iParent);
                // The last name is the source and those before it are its owners: {"A", "B", "C"}
                // copies C with the owners A and B. A single name leaves the owners empty.
                form->LoadCopy(iNames.mid(0, iNames.size() - 1), iNames.back());
                // exec deletes the form on its way out because of WA_DeleteOnClose, so nothing may
                // be read from it after this.
                return form->exec() == QDialog::Accepted;
              });
  }
}

// ---- the grid ----

namespace {

// A cell editor of its own over a column whose cells are painted as the view paints its others;
// the editor's text goes to the view's commit.
class TOwnEditorDelegate : public QStyledItemDelegate {
public:
  // iCells is the delegate that painted the column until now, or null when the column had none;
  // painting then falls back to the standard one. It is held by a QPointer because this class does
  // not own it.
  TOwnEditorDelegate(QAbstractItemDelegate* iCells, widgets::TBandedView& iView)
      : QStyledItemDelegate(&iView), FCells(iCells), FView(iView) {}
  void paint(QPainter* iPainter, const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const override {
    if (FCells)
      FCells->paint(iPainter, iOption, iIndex);
    else
      QStyledItemDelegate::paint(iPainter, iOption, iIndex);
  }
  QSize sizeHint(const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const override {
    return FCells ? FCells->sizeHint(iOption, iIndex) : QStyledItemDelegate::sizeHint(iOption, iIndex);
  }

protected:
  // Hands the text to the view's CommitCell instead of writing to the item model, so it passes the
  // same Validate as a plain cell's text. Rows that are not records give a negative number and are
  // left alone.
  void Commit(const QModelIndex& iIndex, const QString& iText) const {
    const int record = FView.Model()->RecordOf(iIndex);
    if (record >= 0 && FView.CommitCell) FView.CommitCell(record, iIndex.column(), iText);
  }

private:
  QPointer<QAbstractItemDelegate> FCells;
  widgets::TBandedView& FView;
};

// The memo of a cell of lines: it drops down below the cell, keeps "=" (an attribute's name
// from its value) and hands its text to the view's commit when it closes.
class TMemoCellDelegate : public TOwnEditorDelegate {
public:
  using TOwnEditorDelegate::TOwnEditorDelegate;
  QWidget* createEditor(QWidget* iParent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* memo = new TAdminMemo(false, iParent);
    memo->setObjectName("CellMemo");
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
  }
  // Cells keep their lines with "\r\n" while the memo works with "\n": "a\r\nb" is edited as
  // "a\nb", and setModelData turns it back. Both replacements must stay paired, or line ends would
  // change with an edit.
  void setEditorData(QWidget* iEditor, const QModelIndex& iIndex) const override {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(iEditor))
      memo->setPlainText(iIndex.data(Qt::EditRole).toString().replace("\r\n", "\n"));
  }
  void setModelData(QWidget* iEditor, QAbstractItemModel*, const QModelIndex& iIndex) const override {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(iEditor)) Commit(iIndex, memo->toPlainText().replace('\n', "\r\n"));
  }
  void updateEditorGeometry(QWidget* iEditor, const QStyleOptionViewItem& iOption, const QModelIndex&) const override {
    // The memo starts at the cell's top left corner, 120 high and at least 220 wide: a column of
    // 90 gets 220, one of 300 keeps 300.
    iEditor->setGeometry(QRect(iOption.rect.topLeft(), QSize(std::max(iOption.rect.width(), 220), 120)));
  }
};

// A cell chosen from a list of 20 rows dropped down; the choice is taken when it is made.
class TChoiceCellDelegate : public TOwnEditorDelegate {
public:
  TChoiceCellDelegate(QAbstractItemDelegate* iCells, widgets::TBandedView& iView, std::function<QStringList()> iChoices)
      : TOwnEditorDelegate(iCells, iView), FChoices(std::move(iChoices)) {}
  QWidget* createEditor(QWidget* iParent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* combo = new QComboBox(iParent);
    combo->setObjectName("CellChoice");
    combo->setMaxVisibleItems(20);
    // The choices are asked for each time an editor opens, so a list changed in between shows up
    // without a new delegate.
    combo->addItems(FChoices());
    // createEditor is const but emitting the delegate's signals is not, hence the cast. activated
    // comes from the user's choice only, so the setCurrentText in setEditorData does not commit
    // anything. The commit goes before the close, which discards the combo box.
    auto* self = const_cast<TChoiceCellDelegate*>(this);
    QObject::connect(combo, &QComboBox::activated, self, [self, combo] {
      emit self->commitData(combo);
      emit self->closeEditor(combo);
    });
    return combo;
  }
  void setEditorData(QWidget* iEditor, const QModelIndex& iIndex) const override {
    if (auto* combo = qobject_cast<QComboBox*>(iEditor)) combo->setCurrentText(iIndex.data(Qt::EditRole).toString());
  }
  void setModelData(QWidget* iEditor, QAbstractItemModel*, const QModelIndex& iIndex) const override {
    if (auto* combo = qobject_cast<QComboBox*>(iEditor)) Commit(iIndex, combo->currentText());
  }

private:
  std::function<QStringList()> FChoices;
};

}  // namespace

// Puts the list editor on a column and passes on the delegate the column has now, so its cells go
// on looking as before. The view does not own column delegates; this one is freed as the view's
// child.
void ChoiceCells(widgets::TBandedView& ioView, int iColumn, std::function<QStringList()> iChoices) {
  ioView.Records()->setItemDelegateForColumn(
      iColumn, new TChoiceCellDelegate(ioView.Records()->itemDelegateForColumn(iColumn), ioView, std::move(iChoices)));
}

// Builds the parameter line of a changed cell for an edit request. A yes/no cell holds translated
// text, so it is compared with the translated "Yes", without regard to case and outer blanks, and
// sent as "True"; other text becomes "False". Check cells and yes/no cells are both marked as
// flags for ManagerCellLine.
std::string AdminCellLine(const TAdminColumn& iColumn, const QString& iText) {
  QString text = iText;
  if (iColumn.Type == ctYesNo)
    text = iText.trimmed().compare(LnStr("Yes"), Qt::CaseInsensitive) == 0 ? "True" : "False";
  return client::ManagerCellLine(iColumn.Parameter.toStdString(), text.toStdString(),
                                 iColumn.Type == ctCheck || iColumn.Type == ctYesNo);
}

// The usual columns of a listing: the name first, then one for each caption. The name is read from
// the reply's field iField but sent back as the parameter "Name"; a caption uses one key for both,
// so "Caption 3" is read from and sent as "Caption3".
std::vector<TAdminColumn> NameAndCaptions(const QString& iField, const QString& iCaption, bool iEditable) {
  std::vector<TAdminColumn> columns{{iField, iCaption, ctText, iEditable, false, "Name"}};
  for (int i = 1; i <= client::kCaptionCount; ++i)
    columns.push_back({"Caption" + QString::number(i), "Caption " + QString::number(i), ctText, iEditable, true,
                       "Caption" + QString::number(i)});
  return columns;
}

// Column i of FColumns, field i of FRows and column i of the view are the same thing throughout
// this class, so the three are built in one order and must stay so. iKey is the column with the
// record's name.
TAdminGrid::TAdminGrid(const QString& iName, std::vector<TAdminColumn> iColumns, QWidget* iParent, int iKey)
    : QObject(iParent), FColumns(std::move(iColumns)), FRows(std::make_shared<client::TCommandTable>()), FKey(iKey) {
  FView = Named(new widgets::TBandedView(iParent), iName);
  // The stored type follows the column's: counts are numbers and checks are booleans, the rest is
  // text, also yes/no and role kind, which hold the words shown.
  for (const TAdminColumn& c : FColumns)
    FRows->AddField({c.Field.toStdString(), c.Type == ctCount   ? client::ftDouble
                                            : c.Type == ctCheck ? client::ftBoolean
                                                                : client::ftString});
  std::vector<widgets::TBandedColumn> columns;
  for (std::size_t i = 0; i < FColumns.size(); ++i) {
    const TAdminColumn& c = FColumns[i];
    widgets::TBandedColumn column;
    column.Caption = LnStr(c.Caption);
    column.Field = int(i);
    column.Visible = !c.Hidden;
    column.Editing = c.Editable;
    column.Check = c.Type == ctCheck;
    column.Width = i == 0 ? 160 : c.Type == ctCount || c.Type == ctCheck ? 80 : 120;
    if (c.Type == ctCount) {
      column.Kind = data::vkNumber;
      // A count of nothing shows nothing.
      column.Format = [](double v) { return v == 0 ? QString() : widgets::FormatPattern("#,##0", v); };
    }
    columns.push_back(std::move(column));
  }
  // The name column (and those before it) is fixed at the left.
  FView->SetBands({{QString(), widgets::fkLeft, true, 0}, {QString(), widgets::fkNone, true, 0}});
  // Columns up to FKey go into the fixed band, the rest into the scrolling one: with FKey 1,
  // columns 0 and 1 stay in sight.
  for (std::size_t i = 0; i < columns.size(); ++i) columns[i].BandIndex = int(i) <= FKey ? 0 : 1;
  FView->SetColumns(std::move(columns));
  widgets::TBandedOptions options;
  options.GroupByBox = false;
  options.FilterBox = true;
  options.MultiSelect = true;
  options.Editing = true;
  options.CellAutoHeight = true;
  options.GridLines = widgets::glBoth;
  FView->SetOptions(options);
  // A cell's editor opens on a second click or on typing: a double click is the window's.
  FView->Records()->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
  // This reaches line edits only. The memo of an attributes cell is not a QLineEdit and so keeps
  // the keys that its text needs.
  NameKeysInEditors(*FView->Records());
  for (std::size_t i = 0; i < FColumns.size(); ++i)
    if (FColumns[i].Type == ctAttributes)
      FView->Records()->setItemDelegateForColumn(
          int(i), new TMemoCellDelegate(FView->Records()->itemDelegateForColumn(int(i)), *FView));
  FView->SortBy(0, data::vsAsc);
  FView->SetTable(FRows);
  // Receives each committed text, from plain cells and from the delegates above. Only plain text
  // is trimmed; lines keep their blanks. Without a Validate the text is taken as it is. The grid
  // changes its own row only, so telling the server is Validate's part.
  FView->CommitCell = [this](int iRecord, int iColumn, const QString& iText) {
    const TAdminColumn& c = FColumns[std::size_t(iColumn)];
    const QString text = c.Type == ctText ? iText.trimmed() : iText;
    // A refused text is dropped: the cell keeps its value (the refusal has been shown).
    if (Validate && !Validate(iRecord, iColumn, text)) return true;
    // The field of a check column is boolean, so the text is converted before it is stored.
    if (c.Type == ctCheck)
      FRows->SetValue(iRecord, iColumn, client::TValue(client::TextToBool(text.toStdString())));
    else
      FRows->SetValue(iRecord, iColumn, client::TValue(text.toStdString()));
    FView->TableCellsChanged();
    return true;
  };
  connect(FView->Records(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& iIndex) {
    // A double click on a row that is not a record does not count as opening one.
    if (FView->Model()->RecordOf(iIndex) >= 0) emit DoubleClicked();
  });
}

QString TAdminGrid::Text(int iRecord, int iColumn) const {
  return QString::fromStdString(FRows->Value(iRecord, iColumn).AsString());
}

QString TAdminGrid::FocusedName() const {
  const int record = FView->FocusedRecord();
  return record < 0 ? QString() : Name(record);
}

// The names come in the order of the selection model, which need not be the order on the screen.
// Rows that are not records are skipped.
QStringList TAdminGrid::SelectedNames() const {
  QStringList names;
  for (const QModelIndex& i : FView->Records()->selectionModel()->selectedRows())
    if (const int r = FView->Model()->RecordOf(i); r >= 0) names << Name(r);
  return names;
}

// Finds the reply's field for each column before any row is touched; oFields runs parallel to
// FColumns and is complete only when the answer is true. A role kind has no field of its own: it
// needs both Admin and Designer, and Admin's index merely holds its place.
bool TAdminGrid::HasFields(const client::TCommandTable& iReply, std::vector<int>& oFields) const {
  oFields.clear();
  for (const TAdminColumn& c : FColumns) {
    int field = -1;
    if (c.Type == ctRoleKind) {
      int designer = -1;
      if (!iReply.FindIndex("Admin", field) || !iReply.FindIndex("Designer", designer)) return false;
    } else if (!iReply.FindIndex(c.Field.toStdString(), field)) {
      return false;
    }
    oFields.push_back(field);
  }
  return true;
}

// Writes one reply record over a row of FRows, turned into what the cells show. iFields must come
// from HasFields for the same reply. List and attribute texts become lines, and flags become
// translated words, which AdminCellLine turns back when a cell is edited.
void TAdminGrid::Put(int iRecord, const client::TCommandTable& iReply, int iReplyRecord,
                     const std::vector<int>& iFields) {
  for (std::size_t i = 0; i < FColumns.size(); ++i) {
    const client::TValue value = iReply.Value(iReplyRecord, iFields[i]);
    client::TValue shown = value;
    switch (FColumns[i].Type) {
      case ctLines: shown = client::TValue(client::BracketListToLines(value.AsString())); break;
      case ctAttributes: shown = client::TValue(client::AttributesToLines(value.AsString())); break;
      case ctYesNo: shown = client::TValue(LnStr(value.AsBoolean() ? "Yes" : "No").toStdString()); break;
      case ctRoleKind:
        // The kind is worked out from two flags read by name, so the value fetched above is not
        // used here.
        shown = client::TValue(
            LnStr(QString::fromStdString(client::RoleKindToText(iReply.Value(iReplyRecord, "Admin").AsBoolean(),
                                                                iReply.Value(iReplyRecord, "Designer").AsBoolean())))
                .toStdString());
        break;
      default: break;
    }
    FRows->SetValue(iRecord, int(i), shown);
  }
}

// Replaces all rows by the reply's and focuses the record named iKeep. The fields are checked
// first, so a reply that lacks one answers false and leaves the present rows as they are. With the
// names A, B, B and iKeep "B" the focus goes to record 2.
bool TAdminGrid::Fill(const client::TCommandTable& iReply, const QString& iKeep) {
  std::vector<int> fields;
  if (!HasFields(iReply, fields)) return false;
  // A new table, not the old one emptied, so that Show sees a different pointer and hands it to
  // the view.
  auto rows = std::make_shared<client::TCommandTable>();
  for (const client::TField& f : FRows->Fields()) rows->AddField(f);
  FRows = rows;
  int focus = -1;
  const std::string keep = iKeep.toStdString();
  for (int r = 0; r < iReply.RecordCount(); ++r) {
    const int record = FRows->AddRecord({});
    Put(record, iReply, r, fields);
    // The last record of that name wins.
    if (FRows->Value(record, FKey).AsString() == keep) focus = record;
  }
  Show(focus);
  return true;
}

// Brings the view up to date with FRows and leaves one row both current and selected, as
// SelectedNames and the window's entries work on the selection. A negative iFocus, or a record
// that the view cannot focus, falls back to the first row shown; with no rows nothing is selected.
void TAdminGrid::Show(int iFocus) {
  // The same table grown in place (a new record) is shown anew too.
  if (FView->Table() == FRows.get()) {
    FView->TableCellsChanged();
    FView->Refresh();
  } else {
    FView->SetTable(FRows);
  }
  if (iFocus < 0 || !FView->SetFocusedRecord(iFocus)) {
    const QModelIndex first = FView->Records()->ShownIndex(0);
    if (first.isValid()) FView->Records()->setCurrentIndex(first);
  }
  const QModelIndex current = FView->Records()->currentIndex();
  if (current.isValid())
    FView->Records()->selectionModel()->select(current,
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool TAdminGrid::Load(const client::TLines& iRequest, QString iKeep, const QObject* iSource) {
  // The focused name has to be read now, since Fill replaces the rows it is read from.
  if (iKeep.isEmpty()) iKeep = FocusedName();
  client::TCommand command = model::DataCommand();
  command.Input() = iRequest;
  if (!model::RunDataRequest(command, true, iSource)) return false;
  Fill(command.Table(), iKeep);
  return true;
}

// Fetches the focused record anew and rewrites its row in place; the other rows are not listed
// again. It answers false and leaves the row alone unless exactly one record with all fields comes
// back.
bool TAdminGrid::RefreshFocused(const client::TLines& iRequest, const QObject* iSource) {
  const int record = FView->FocusedRecord();
  client::TCommand command = model::DataCommand();
  command.Input() = iRequest;
  // The record was noted before the request, so it is checked against the rows as they are now,
  // which may be fewer.
  if (!model::RunDataRequest(command, true, iSource) || record < 0 || record >= FRows->RecordCount()) return false;
  std::vector<int> fields;
  if (command.Table().RecordCount() != 1 || !HasFields(command.Table(), fields)) return false;
  Put(record, command.Table(), 0, fields);
  FView->TableCellsChanged();
  FView->Refresh();
  // Focus is set again by record number, so it stays on the same record even if its new values
  // give it another place on the screen.
  FView->SetFocusedRecord(record);
  return true;
}

// Adds a blank row and focuses it, for a record about to be filled in. An open editor is posted
// first, or its text could be lost when Show refreshes the view.
void TAdminGrid::AppendEmpty() {
  PostEdit();
  const int record = FRows->AddRecord({});
  // Each value matches its field's type. The count of 0 shows as an empty cell through the
  // column's Format.
  for (int f = 0; f < FRows->FieldCount(); ++f)
    FRows->SetValue(record, f,
                    FColumns[std::size_t(f)].Type == ctCount   ? client::TValue(0.0)
                    : FColumns[std::size_t(f)].Type == ctCheck ? client::TValue(false)
                                                               : client::TValue(std::string()));
  Show(record);
}

// Takes the selected rows out of the grid only; no request is sent. The rows are marked before
// anything is rebuilt, because the selection refers to the present table. With records 0 to 3 and
// 1 and 3 selected, 0 and 2 remain and become 0 and 1.
void TAdminGrid::RemoveSelected() {
  std::vector<char> gone(std::size_t(FRows->RecordCount()), 0);
  for (const QModelIndex& i : FView->Records()->selectionModel()->selectedRows())
    if (const int r = FView->Model()->RecordOf(i); r >= 0) gone[std::size_t(r)] = 1;
  auto rows = std::make_shared<client::TCommandTable>();
  for (const client::TField& f : FRows->Fields()) rows->AddField(f);
  client::TValueArray values;
  for (int r = 0; r < FRows->RecordCount(); ++r)
    if (!gone[std::size_t(r)] && FRows->RecordValue(r, values)) rows->AddRecord(values);
  FRows = rows;
  Show(-1);
}

void TAdminGrid::PostEdit() { PostEdits(*FView->Records()); }

// The flag is held twice, in FColumns and in the view's column, and both are set so that they
// agree.
void TAdminGrid::SetEditable(int iColumn, bool iEditable) {
  FColumns[std::size_t(iColumn)].Editable = iEditable;
  FView->Column(iColumn).Editing = iEditable;
}

}  // namespace zelq::studio
