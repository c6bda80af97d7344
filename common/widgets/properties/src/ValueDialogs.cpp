/*
 * Modal dialogs that each edit one kind of value for two programs, told apart by dpStudio and
 * dpPresenter. A common base supplies the caption, the OK and Cancel buttons and the saving of
 * window placement; each form adds its controls and, where OK is offered, its own DoOK. A caller
 * constructs a form, calls its Load method to fill the controls and remember what is being edited,
 * then runs it. The number and text forms leave their value in one shared result object that the
 * caller reads after acceptance. The strings, picture, pattern, set and suggestion forms write
 * straight to the property they were loaded with, and the name form renames its component through
 * the frame.
 */
#include "zelq/properties/ValueDialogs.h"

#include <QBuffer>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <limits>

#include "zelq/model/CellDrawing.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::inspector {

using model::LnStr;
using widgets::Named;

// One object for the whole process, created on first use. A later dialog overwrites the same
// field, so a caller should read its value right after an accepted dialog and before opening
// another.
TDialogResults& DialogResults() {
  static TDialogResults results;
  return results;
}

namespace {
// The installed placement hook. It may be empty, so it is tested before each call.
TFormPlacement& Placement() {
  static TFormPlacement placement;
  return placement;
}

// The lines of a memo: a text without a line break at its end has no empty last line.
QStringList LinesOf(const QPlainTextEdit& iMemo) {
  QStringList lines = iMemo.toPlainText().split('\n');
  // Splitting an empty text gives one empty string, which would turn an empty memo into a list of
  // one blank line. It becomes an empty list instead, while "a\nb\n" still gives three entries,
  // the last one empty.
  if (lines.size() == 1 && lines[0].isEmpty()) lines.clear();
  return lines;
}

// A target without a frame has nothing to mark, so the call then does nothing.
void MarkModified(const model::TInspectorTarget& iTarget) {
  if (model::TFrame* f = iTarget.Frame()) f->AddModified();
}
}  // namespace

// Should run before the dialogs are constructed: the resizable ones call the hook at the end of
// their constructors and would otherwise open at their default size.
void SetFormPlacement(TFormPlacement iPlacement) { Placement() = std::move(iPlacement); }

// Gives other forms the same hook that the dialogs here use; iSave is false when a form is set up
// and true when it closes. Without a hook the form stays as it is.
void PlaceForm(QWidget& iForm, bool iSave) {
  if (Placement()) Placement()(iForm, iSave);
}

// Leaves both buttons outside the layout, because the derived form has to add its own controls
// first and then place the buttons below them. The box layout made here is what AddButtons later
// casts to, so a derived form must not replace it with another kind.
TValueDialog::TValueDialog(TDialogProgram iProgram, const QString& iFormName, const QString& iCaption,
                           model::IUserPrompt& iPrompt, QWidget* iParent)
    : QDialog(iParent), FProgram(iProgram), FPrompt(iPrompt) {
  Named(this, iFormName, iCaption);
  setWindowTitle(LnStr(iCaption));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  ButtonOK = Named(new QPushButton(LnStr("OK")), "ButtonOK", "OK");
  ButtonCancel = Named(new QPushButton(LnStr("Cancel")), "ButtonCancel", "Cancel");
  ButtonOK->setDefault(true);
  ButtonOK->setAutoDefault(true);
  ButtonCancel->setAutoDefault(false);
  // Goes through a lambda so that the derived form's DoOK runs. Clicking OK does not close the
  // dialog by itself: DoOK has to call accept, and a form refuses input by returning without doing
  // so.
  connect(ButtonOK, &QPushButton::clicked, this, [this] { DoOK(); });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// QDialog routes both accept and reject through done, so the placement is saved after Cancel as
// well as after OK. It is saved before the base call, while the window is still open. Forms of
// fixed size leave FPlaced unset and are skipped.
void TValueDialog::done(int iResult) {
  if (FPlaced && Placement()) Placement()(*this, true);
  QDialog::done(iResult);
}

namespace {
// The dialog's body above a row of its buttons, right-aligned.
void AddButtons(QDialog* iDialog, QPushButton* iOK, QPushButton* iCancel, QWidget* iFirst = nullptr) {
  auto* row = new QHBoxLayout;
  if (iFirst) row->addWidget(iFirst);
  row->addStretch(1);
  row->addWidget(iOK);
  row->addWidget(iCancel);
  static_cast<QVBoxLayout*>(iDialog->layout())->addLayout(row);
}
}  // namespace

// ---- Number ----

TEditorDoubleForm::TEditorDoubleForm(TDialogProgram iProgram, model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(iProgram, "EditorDoubleForm", "Number", iPrompt, iParent) {
  EditDouble = Named(new QDoubleSpinBox, "EditDouble", "Number");
  // The spin box clamps to its range and rounds to its decimals, so both are set here, before
  // LoadDouble supplies a value. With 0.123456 the presenter shows and returns 0.1235, while the
  // studio keeps all six digits.
  if (iProgram == dpStudio) {
    EditDouble->setRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    EditDouble->setDecimals(10);
    EditDouble->setSingleStep(1);
  } else {
    EditDouble->setRange(-2147483648.0, 2147483648.0);
    EditDouble->setDecimals(4);
    EditDouble->setButtonSymbols(QAbstractSpinBox::NoButtons);
  }
  EditDouble->setKeyboardTracking(true);
  layout()->addWidget(EditDouble);
  AddButtons(this, ButtonOK, ButtonCancel);
  setFixedSize(320, 100);
}

// The value is selected and focused so that the first key typed replaces it.
void TEditorDoubleForm::LoadDouble(const QString& iCaption, double iDouble) {
  setWindowTitle(LnStr(iCaption));
  EditDouble->setValue(iDouble);
  EditDouble->selectAll();
  EditDouble->setFocus();
}

void TEditorDoubleForm::DoOK() {
  // What is typed counts, also while the box still has the focus.
  EditDouble->interpretText();
  // Reads the value as clamped and rounded by the box, which may differ from the number that was
  // loaded even if nothing was typed.
  DialogResults().Number = EditDouble->value();
  accept();
}

// ---- Text ----

TEditorStringForm::TEditorStringForm(TDialogProgram iProgram, model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(iProgram, "EditorStringForm", "Text", iPrompt, iParent) {
  EditString = Named(new QLineEdit, "EditString", "Text");
  layout()->addWidget(EditString);
  AddButtons(this, ButtonOK, ButtonCancel);
  setFixedSize(360, 100);
}

void TEditorStringForm::LoadString(const QString& iCaption, const QString& iString, bool iEmpty, bool iPassword) {
  setWindowTitle(LnStr(iCaption));
  // True lets a blank text through DoOK; false makes DoOK keep the dialog open until something
  // other than white space is entered.
  FEmpty = iEmpty;
  EditString->setEchoMode(iPassword ? QLineEdit::Password : QLineEdit::Normal);
  EditString->setText(iString);
  EditString->selectAll();
  EditString->setFocus();
}

void TEditorStringForm::DoOK() {
  const QString text = EditString->text();
  // Trimming serves only this test. The text is stored as typed, so " ab " keeps its spaces, while
  // a text of spaces alone counts as empty.
  if (!FEmpty && text.trimmed().isEmpty()) {
    // The presenter stays open silently.
    if (FProgram == dpStudio) FPrompt.ShowMessage(LnStr("Text is empty."));
    return;
  }
  DialogResults().Text = text;
  accept();
}

// ---- Strings ----

TEditorStringsForm::TEditorStringsForm(TDialogProgram iProgram, model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(iProgram, "EditorStringsForm", "Strings", iPrompt, iParent) {
  auto* bar = Named(new QMenuBar(this), "BarEdit", "Edit");
  MenuEdit = bar->addMenu(LnStr("Edit"));
  MenuEdit->setObjectName("MenuEdit");
  Memo = Named(new QPlainTextEdit, "Memo", "Strings");
  QFont mono("Courier New");
  mono.setStyleHint(QFont::TypeWriter);
  mono.setFixedPitch(true);
  Memo->setFont(mono);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setTabChangesFocus(false);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Adds a menu entry that runs a slot of the memo. The memo takes the focus first, so typing can
  // go on there after the menu closes.
  auto add = [this](const QString& iName, const QString& iCaption, void (QPlainTextEdit::*iSlot)()) {
    QAction* a = MenuEdit->addAction(LnStr(iCaption));
    a->setObjectName(iName);
    connect(a, &QAction::triggered, this, [this, iSlot] {
      Memo->setFocus();
      (Memo->*iSlot)();
    });
    return a;
  };
  if (iProgram == dpPresenter) {
    MenuUndo = add("MenuUndo", "Undo", &QPlainTextEdit::undo);
    MenuEdit->addSeparator()->setObjectName("MenuSeparator");
  }
  MenuCut = add("MenuCut", "Cut", &QPlainTextEdit::cut);
  MenuCopy = add("MenuCopy", "Copy", &QPlainTextEdit::copy);
  MenuPaste = add("MenuPaste", "Paste", &QPlainTextEdit::paste);
  MenuClear = MenuEdit->addAction(LnStr("Clear"));
  MenuClear->setObjectName("MenuClear");
  // Removes the selection only. QPlainTextEdit::clear would drop the whole text together with the
  // undo history, whereas an edit through the cursor can be undone.
  connect(MenuClear, &QAction::triggered, this, [this] {
    Memo->setFocus();
    Memo->textCursor().removeSelectedText();
  });
  MenuSelectAll = add("MenuSelectAll", "Select All", &QPlainTextEdit::selectAll);
  layout()->setMenuBar(bar);
  layout()->addWidget(Memo);
  AddButtons(this, ButtonOK, ButtonCancel);
  // Enter and Tab go into the memo.
  ButtonOK->setDefault(false);
  // Both flags have to go: an auto-default button can become the default again when it gets the
  // focus.
  ButtonOK->setAutoDefault(false);
  setMinimumSize(305, 200);
  resize(500, 400);
  setSizeGripEnabled(true);
  if (iProgram == dpPresenter) setWindowFlag(Qt::WindowMaximizeButtonHint);
  // Set together with the restoring call below, so that done saves what was restored here. The
  // hook runs after the default size is set and can therefore override it.
  FPlaced = true;
  if (Placement()) Placement()(*this, false);
}

// Lines come from ioStrings when it is given, otherwise from the property's current value.
// Read-only mode applies if the caller asks for it or if the property cannot be written.
void TEditorStringsForm::LoadStrings(const model::TInspectorTarget& iTarget, const QString& iName,
                                     QStringList* ioStrings, bool iReadOnly) {
  FTarget = iTarget;
  FName = iName;
  FStrings = ioStrings;
  setWindowTitle(iName);
  const model::TPropertyInfo* info = iTarget.Find(iName);
  // Writable means that the property exists, is not flagged read-only and does not have a getter
  // without a setter. A property with neither getter nor setter passes this test.
  FWritable = info && !info->ReadOnly && !(info->Get && !info->Set);
  FReadOnly = iReadOnly || !FWritable;
  const QStringList lines = ioStrings ? *ioStrings : iTarget.Value(iName).toStringList();
  Memo->setPlainText(lines.join('\n'));
  if (FReadOnly) {
    Memo->setReadOnly(true);
    // Only Copy and Select All stay, since the other entries would edit the text; the separator
    // goes too. actions() returns a copy of the list, so removing entries inside the loop does not
    // disturb it.
    for (QAction* a : MenuEdit->actions())
      if (a != MenuCopy && a != MenuSelectAll) MenuEdit->removeAction(a);
    ButtonOK->hide();
    ButtonCancel->setText(LnStr("Close"));
  }
}

void TEditorStringsForm::DoOK() {
  // The OK button is hidden in read-only mode; this check also keeps any other call of DoOK from
  // writing.
  if (FReadOnly) return;
  const QStringList lines = LinesOf(*Memo);
  if (FWritable)
    FTarget.Write(FName, lines);
  else if (FStrings)
    *FStrings = lines;
  MarkModified(FTarget);
  accept();
}

void OpenWorksheetInfos(model::TFrame& iFrame, bool iEditable, TDialogProgram iProgram, model::IUserPrompt& iPrompt,
                        QWidget* iParent) {
  // Allocated on the heap because open() returns at once, while the dialog is still showing.
  // WA_DeleteOnClose frees it, so the pointer must not be kept. Nothing is returned to the caller:
  // an edit reaches the frame through DoOK.
  auto* dialog = new TEditorStringsForm(iProgram, iPrompt, iParent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->LoadStrings(model::TInspectorTarget(&iFrame), "Infos", nullptr, !iEditable);
  dialog->open();
}

// ---- Name ----

QString RenameRefusal(const model::TComponent& iComponent, const QString& iName) {
  // The empty test has to come first because front() needs at least one character. The last
  // condition turns away a leading digit, so "1abc" is refused while "_abc" may pass.
  if (iName.isEmpty() || !model::IsIdentifier(iName) || !(iName.front().isLetter() || iName.front() == '_'))
    return QString("'%1' is not a valid component name").arg(iName);
  // Climbs to the outermost component, stopping at the first parent that is not a TComponent, so
  // the search for a clash starts from the top rather than from the component's own children.
  const QObject* root = &iComponent;
  while (root->parent() && qobject_cast<const model::TComponent*>(root->parent())) root = root->parent();
  const auto* top = qobject_cast<const model::TComponent*>(root);
  const model::TComponent* other = top ? top->FindComponent(iName) : nullptr;
  // Finding the component itself is not a clash. The top component is compared separately and
  // without regard to case, so a child of "Main" cannot be called "main"; when the top itself is
  // being renamed, that comparison is skipped.
  if ((other && other != &iComponent) || (top != &iComponent && top->Name().compare(iName, Qt::CaseInsensitive) == 0))
    return QString("A component named %1 already exists").arg(iName);
  // An empty string means there is no objection.
  return {};
}

TEditorNameForm::TEditorNameForm(TDialogProgram iProgram, model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(iProgram, "EditorNameForm", "Name", iPrompt, iParent) {
  EditName = Named(new QLineEdit, "EditName", "Name");
  // Only what a name may hold can be typed (the studio's rule).
  if (iProgram == dpStudio)
    EditName->setValidator(new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9_]*"), EditName));
  layout()->addWidget(EditName);
  AddButtons(this, ButtonOK, ButtonCancel);
  setFixedSize(360, 100);
}

void TEditorNameForm::LoadName(model::TComponent* iComponent) {
  FComponent = iComponent;
  EditName->setText(iComponent ? iComponent->Name() : QString());
  EditName->selectAll();
  EditName->setFocus();
}

void TEditorNameForm::DoOK() {
  const QString name = EditName->text();
  if (name.isEmpty()) {
    FPrompt.ShowMessage(LnStr("Name is empty."));
    return;
  }
  // Without a component there is nothing to rename, so the dialog closes as if cancelled.
  if (!FComponent) {
    reject();
    return;
  }
  // An unchanged name counts as success and skips both the check and the rename.
  if (name == FComponent->Name()) {
    accept();
    return;
  }
  const QString refusal = RenameRefusal(*FComponent, name);
  model::TFrame* frame = model::TInspectorTarget(FComponent).Frame();
  // The order matters: the rename is tried only when there is no refusal and a frame exists. If
  // the frame declines, refusal is still empty and the general message is shown. In each failing
  // case the dialog stays open with the typed name.
  if (!refusal.isEmpty() || !frame || !frame->RenameComponent(*FComponent, name)) {
    FPrompt.ShowMessage(refusal.isEmpty() ? QString("'%1' is not a valid component name").arg(name) : refusal);
    return;
  }
  accept();
}

// ---- Image ----

TEditorImageForm::TEditorImageForm(TDialogProgram iProgram, model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(iProgram, "EditorImageForm", "Image", iPrompt, iParent) {
  BarImage = Named(new QToolBar, "BarImage", "Image");
  MenuLoad = BarImage->addAction(LnStr("Load"));
  MenuLoad->setObjectName("MenuLoad");
  connect(MenuLoad, &QAction::triggered, this, [this] {
    QStringList patterns;
    // Builds the filter from the formats this Qt installation can read, for example "png" becomes
    // "*.png", all joined by spaces inside the parentheses.
    for (const QByteArray& f : QImageReader::supportedImageFormats()) patterns << "*." + QString::fromLatin1(f);
    // The program's own file dialog, the same on every desktop (its name "OpenDialog").
    QFileDialog dialog(this, LnStr("Load"), {}, LnStr("Pictures") + " (" + patterns.join(' ') + ")");
    dialog.setObjectName("OpenDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      LoadFile(dialog.selectedFiles().first());
  });
  Image = Named(new QLabel, "Image", "Image");
  Image->setAlignment(Qt::AlignCenter);
  Image->setMinimumSize(1, 1);
  // With the Ignored policy the label's pixmap has no say in the layout. Otherwise a large picture
  // would push the dialog wider, and each rescaled pixmap would ask for a new layout in turn.
  Image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  // A picture larger than its room is shown whole, made smaller, whenever the room changes.
  Image->installEventFilter(this);
  layout()->setMenuBar(BarImage);
  static_cast<QVBoxLayout*>(layout())->addWidget(Image, 1);
  AddButtons(this, ButtonOK, ButtonCancel);
  StatusBar = Named(new QStatusBar(this), "StatusBar", "Status");
  StatusBar->setSizeGripEnabled(false);
  // ShowPicture writes to this label, so it has to exist before Image gets its first resize event;
  // the layout and the placement hook run later than this.
  LabelSize = Named(new QLabel, "LabelSize", "Size");
  StatusBar->addWidget(LabelSize);
  layout()->addWidget(StatusBar);
  setMinimumSize(400, 300);
  resize(480, 360);
  setSizeGripEnabled(true);
  FPlaced = true;
  if (Placement()) Placement()(*this, false);
}

// Without a component the form stays empty and DoOK writes nothing. Bytes that cannot be decoded
// give a null picture, which ShowPicture displays as blank.
void TEditorImageForm::LoadImage(model::TComponent* iImage, const QString& iProperty) {
  FImage = iImage;
  FProperty = iProperty;
  if (!iImage) return;
  setWindowTitle(iImage->Name());
  Picture = QImage::fromData(iImage->Value(iProperty).toByteArray());
  ShowPicture();
}

bool TEditorImageForm::LoadFile(const QString& iFile) {
  QImageReader reader(iFile);
  // A picture larger than this is refused rather than read into memory.
  reader.setAllocationLimit(256);
  QImage image = reader.read();
  if (image.isNull()) {
    // Calverin keeps the picture it showed: a failed read leaves nothing half loaded.
    FPrompt.ShowMessage(FProgram == dpPresenter ? LnStr("Error loading file.")
                                                : model::LnFormat("The picture %S cannot be read.", {iFile}));
    return false;
  }
  // The program is tested first, so the studio never asks. An answer of 0 is taken as yes. The
  // conversion changes the local image before it becomes Picture.
  if (FProgram == dpPresenter && FPrompt.Ask(LnStr("Convert white to transparent?"), false) == 0)
    model::ConvertBitmapColors(image, true, false);
  Picture = std::move(image);
  ShowPicture();
  return true;
}

// Only reacts to the resize and then passes the event on, so the label still handles it itself.
bool TEditorImageForm::eventFilter(QObject* iObject, QEvent* iEvent) {
  if (iObject == Image && iEvent->type() == QEvent::Resize) ShowPicture();
  return TValueDialog::eventFilter(iObject, iEvent);
}

void TEditorImageForm::ShowPicture() {
  if (Picture.isNull()) {
    Image->clear();
    LabelSize->clear();
    return;
  }
  // Scaling always starts from Picture, never from the pixmap on show, so repeated resizing does
  // not lose quality. A 1000 × 500 picture in a 400 × 300 room is drawn at 400 × 200 and labelled
  // "1000 × 500 (40 %)". Smaller pictures are not enlarged, and an empty room skips scaling.
  const QSize room = Image->contentsRect().size();
  const bool smaller = Picture.width() > room.width() || Picture.height() > room.height();
  const QImage shown =
      smaller && !room.isEmpty() ? Picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation) : Picture;
  Image->setPixmap(QPixmap::fromImage(shown));
  QString size = QString("%1 × %2").arg(Picture.width()).arg(Picture.height());
  if (shown.width() != Picture.width()) size += QString(" (%1 %)").arg(qRound(100.0 * shown.width() / Picture.width()));
  LabelSize->setText(size);
}

// The property receives PNG data whatever format the file had, and an empty byte array when there
// is no picture. Nothing is written before OK, so Cancel leaves the component as it was.
void TEditorImageForm::DoOK() {
  if (FImage) {
    QByteArray png;
    if (!Picture.isNull()) {
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      Picture.save(&buffer, "PNG");
    }
    const model::TInspectorTarget target(FImage);
    target.Write(FProperty, png);
    MarkModified(target);
  }
  accept();
}

bool AskString(TDialogProgram iProgram, model::IUserPrompt& iPrompt, QWidget* iParent, const QString& iCaption,
               QString& ioText) {
  TEditorStringForm dialog(iProgram, iPrompt, iParent);
  // Passing false for iEmpty means an accepted text always holds something besides white space. On
  // Cancel ioText is left untouched.
  dialog.LoadString(iCaption, ioText, false);
  if (dialog.exec() != QDialog::Accepted) return false;
  ioText = DialogResults().Text;
  return true;
}

bool OpenValueEditor(TDialogProgram iProgram, const QString& iEditor, model::TComponent& iComponent,
                     model::IUserPrompt& iPrompt, QWidget* iParent) {
  // False tells the caller that this editor is not handled here. True says only that the dialog
  // was shown, not that the user accepted it.
  if (iEditor != "TEditorImageForm") return false;
  TEditorImageForm dialog(iProgram, iPrompt, iParent);
  dialog.LoadImage(&iComponent);
  dialog.exec();
  return true;
}

// ---- Pattern ----

TEditorPatternForm::TEditorPatternForm(TDialogProgram iProgram, model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(iProgram, "EditorPatternForm", "Pattern", iPrompt, iParent) {
  static const char* const kRows[2][7] = {
      {"ptEmpty", "ptBDiagonal", "ptFDiagonal", "ptDiagonalCross", "ptHorizontal", "ptVertical", "ptCross"},
      {"ptFilled", "ptBDiagonalDark", "ptFDiagonalDark", "ptDiagonalCrossDark", "ptHorizontalDark", "ptVerticalDark",
       "ptCrossDark"}};
  auto* pictures = new QWidget;
  // Seven columns and two rows of 41-pixel pictures, set 48 apart with a margin of 8, make 345 ×
  // 105. The geometry of each label below uses the same numbers, so they have to change together.
  pictures->setFixedSize(8 + 6 * 48 + 41 + 8, 8 + 48 + 41 + 8);
  const QStringList& names = model::PatternNames();
  const QColor fore = palette().color(QPalette::Text), back = palette().color(QPalette::Base);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 7; ++c) {
      const QString pattern = kRows[r][c];
      // The position in PatternNames is used as the enumeration value, so that list has to keep
      // the order of TPattern.
      const auto value = model::TPattern(names.indexOf(pattern));
      QPixmap pixmap(41, 41);
      pixmap.fill(back);
      {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter p(&pixmap);
        if (iProgram == dpStudio) {
          model::SetPatternBrush(p, value, pixmap.rect(), fore, back);
        } else {
          // The presenter tiles the 8 × 8 hatch of the pattern.
          p.fillRect(pixmap.rect(), QBrush(model::CreatePatternBitmap(value)));
        }
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
      }
      // mid(2) drops the "pt" prefix, so "ptCross" gives the object name "ImageCross".
      auto* label = Named(new QLabel(pictures), "Image" + pattern.mid(2), pattern);
      label->setPixmap(pixmap);
      label->setGeometry(8 + 48 * c, 8 + 48 * r, 41, 41);
      // Carries the pattern name to eventFilter, which recognises a picture by this property.
      label->setProperty("pattern", pattern);
      label->setCursor(Qt::PointingHandCursor);
      label->installEventFilter(this);
      Images.push_back(label);
    }
  layout()->addWidget(pictures);
  ButtonNone = Named(new QPushButton(LnStr("None")), "ButtonNone", "None");
  connect(ButtonNone, &QPushButton::clicked, this, [this] { Pick("ptNone"); });
  ButtonOK->hide();
  ButtonCancel->setDefault(false);
  ButtonNone->setAutoDefault(false);
  ButtonCancel->setAutoDefault(false);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ButtonNone);
  row->addWidget(ButtonCancel);
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  setFixedSize(sizeHint());
}

// Has to be called before the dialog is shown, since a click on a picture writes to this target at
// once, with no OK in between.
void TEditorPatternForm::LoadPattern(const model::TInspectorTarget& iTarget, const QString& iName) {
  FTarget = iTarget;
  FName = iName;
}

// Shared by the pictures and the None button: one click writes the value, marks the frame and
// closes the dialog. In the studio a rejected result therefore does not mean that nothing was
// chosen.
void TEditorPatternForm::Pick(const QString& iPattern) {
  FTarget.Write(FName, iPattern);
  MarkModified(FTarget);
  // The studio's caller does not look at the result; the presenter's takes OK.
  if (FProgram == dpStudio)
    reject();
  else
    accept();
}

bool TEditorPatternForm::eventFilter(QObject* iObject, QEvent* iEvent) {
  if (iEvent->type() == QEvent::MouseButtonRelease) {
    const QString pattern = iObject->property("pattern").toString();
    // An object without the property yields an empty string, and its event goes on to the base
    // class.
    if (!pattern.isEmpty()) {
      Pick(pattern);
      return true;
    }
  }
  return TValueDialog::eventFilter(iObject, iEvent);
}

// ---- Set ----

TEditorSetForm::TEditorSetForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(dpPresenter, "EditorSetForm", "Set", iPrompt, iParent) {
  ListSet = Named(new QListWidget, "ListSet", "Set");
  ListSet->setUniformItemSizes(true);
  layout()->addWidget(ListSet);
  AddButtons(this, ButtonOK, ButtonCancel);
  resize(300, 360);
  FPlaced = true;
  if (Placement()) Placement()(*this, false);
}

void TEditorSetForm::LoadSet(const model::TInspectorTarget& iTarget, const QString& iName, const QString& iOld) {
  FTarget = iTarget;
  FName = iName;
  setWindowTitle(iName);
  ListSet->clear();
  const model::TPropertyInfo* info = iTarget.Find(iName);
  // For an unknown property, or one that is not a set, the list stays empty.
  if (!info || info->Kind != model::pkSet) return;
  QStringList old;
  // The old value is a comma-separated text: "a, ,B" gives "a" and "B", with blanks dropped.
  // Members are matched without regard to case, so "b" in the old value ticks a member "B".
  for (const QString& part : iOld.split(',')) {
    const QString t = part.trimmed();
    if (!t.isEmpty()) old << t;
  }
  for (const QString& member : info->Values) {
    auto* item = new QListWidgetItem(member, ListSet);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(old.contains(member, Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked);
    item->setSizeHint(QSize(0, 24));
  }
}

void TEditorSetForm::DoOK() {
  QStringList members;
  // Members are written in the order and spelling of the property's own list, so names in the old
  // value that the list does not have are not carried over.
  for (int i = 0; i < ListSet->count(); ++i)
    if (ListSet->item(i)->checkState() == Qt::Checked) members << ListSet->item(i)->text();
  FTarget.Write(FName, members);
  accept();
}

// ---- Text with suggestions ----

TEditorComboEditForm::TEditorComboEditForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(dpPresenter, "EditorComboEditForm", "Edit", iPrompt, iParent) {
  EditText = Named(new QLineEdit, "EditText", "Edit");
  ListSuggestions = Named(new QListWidget, "ListSuggestions", "Suggestions");
  ListSuggestions->setUniformItemSizes(true);
  layout()->addWidget(EditText);
  layout()->addWidget(ListSuggestions);
  AddButtons(this, ButtonOK, ButtonCancel);
  connect(ListSuggestions, &QListWidget::currentTextChanged, this, [this](const QString& iText) {
    // Clearing the list can report an empty current text, which must not wipe what is in the edit.
    if (iText.isEmpty()) return;
    EditText->setText(iText);
    EditText->selectAll();
    EditText->setFocus();
  });
  connect(ListSuggestions, &QListWidget::itemDoubleClicked, this, [this] { DoOK(); });
  resize(300, 400);
  FPlaced = true;
  if (Placement()) Placement()(*this, false);
}

void TEditorComboEditForm::LoadCombo(const model::TInspectorTarget& iTarget, const QString& iName,
                                     const QStringList& iSuggestions) {
  FTarget = iTarget;
  FName = iName;
  setWindowTitle(iName);
  ListSuggestions->clear();
  for (const QString& s : iSuggestions) (new QListWidgetItem(s, ListSuggestions))->setSizeHint(QSize(0, 24));
  EditText->setText(iTarget.Value(iName).toString());
  EditText->selectAll();
  EditText->setFocus();
}

void TEditorComboEditForm::DoOK() {
  // Only the edit counts: suggestions are a shortcut for filling it, and a text that is not among
  // them is accepted as well.
  FTarget.Write(FName, EditText->text());
  accept();
}

QColor PickColor(const QColor& iStart, QWidget* iParent) {
  QColorDialog dialog(iStart, iParent);
  Named(&dialog, "EditorColorForm", "Color");
  dialog.setWindowTitle(LnStr("Color"));
  // DontUseNativeDialog is needed for the lookups below, because a platform dialog has no Qt child
  // widgets to find.
  dialog.setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
  // The library's own dialog names none of its controls; the driver reaches these by name.
  if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
    if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) Named(ok, "ButtonOK", "OK");
    if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel)) Named(cancel, "ButtonCancel", "Cancel");
  }
  // The colour text ("#" and hexadecimal digits) is the one line edit not inside a spin box.
  for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
    if (!qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) {
      Named(edit, "EditColorText", "Color");
      break;
    }
  // An invalid QColor stands for Cancel, so callers need to test isValid() before using the
  // result.
  return dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : QColor();
}

}  // namespace zelq::inspector
