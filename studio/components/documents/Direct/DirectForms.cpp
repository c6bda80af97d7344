/*
 * Turns a view's focused cell into a document field, a flow chart box or a spreadsheet formula.
 * ShowDirectWindow builds the dialog for the target kind, and its LoadDirect hands the view,
 * filters and fields to LoadCommon, which fills the two boxes. OK runs the dialog's Apply, which
 * looks the target up again through Target(), checks the input and only then changes the document
 * inside a TFrameEdit. However the dialog ends, done() stores the last choices, which the next
 * dialog of that kind reads in its constructor.
 */
#include "Direct/DirectForms.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

#include "FlowChart/FlowChart.h"
#include "RichText/RichText.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/Messenger.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

// Without a host function the store is empty, so each setting read from it takes its default.
client::TIniStore LoadStore() { return DataHost().LoadStore ? DataHost().LoadStore() : client::TIniStore(); }

QString Quoted(const QString& iText) { return '"' + iText + '"'; }

// The part of a filter line after its first "=", and the part before it.
QString FilterValue(const QString& iLine) { return iLine.section('=', 1); }
// "Region=A=B" gives the name "Region" and the value "A=B". A line without "=" is all name, and
// its value is empty.
QString FilterName(const QString& iLine) { return iLine.section('=', 0, 0); }

// Null for a null object and for one whose frame is not a TFrame.
TFrame* ViewFrame(TComponent* iObject) { return iObject ? qobject_cast<TFrame*>(FrameOf(iObject)) : nullptr; }

}  // namespace

// For the view Table1, the field Sales and the filter "Region=North" the result is
// =XVALUEFORMAT("Table1";"Sales";"Region";"North"). With iTree set, "Region" is left out, so the
// order of the filter lines alone tells the values apart.
QString DirectSheetFormula(const QString& iObject, const QString& iField, const QStringList& iFilters, bool iTree) {
  QStringList args{Quoted(iObject), Quoted(iField)};
  for (const QString& line : iFilters) {
    if (!iTree) args << Quoted(FilterName(line));
    args << Quoted(FilterValue(line));
  }
  // The workbook engine knows its functions by their English names only, in every language.
  return QStringLiteral("=XVALUEFORMAT(") + args.join(';') + ')';
}

// ---- the shared window ----

TEditorDirectForm::TEditorDirectForm(const QString& iName, const QString& iCaption, const QString& iTargetKey,
                                     const QString& iTargetClass, QWidget* iParent)
    : QDialog(iParent), FTargetKey(iTargetKey), FTargetClass(iTargetClass) {
  // SaveSettings builds its section from the object name, while the constructor below uses iName.
  // The two must stay equal or the saved choices are not found again.
  setObjectName(iName);
  setWindowTitle(LnStr(iCaption));
  auto* layout = new QVBoxLayout(this);
  FForm = new QFormLayout;
  layout->addLayout(FForm);
  // Both boxes are made without a parent. Each derived constructor has to place them with addRow,
  // which puts them into the window and its ownership.
  EditField = widgets::Named(new QComboBox, "EditField");
  EditTarget = widgets::Named(new QComboBox, "Edit" + iTargetKey);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ButtonOK = widgets::Named(new QPushButton(LnStr("OK")), "ButtonOK");
  ButtonCancel = widgets::Named(new QPushButton(LnStr("Cancel")), "ButtonCancel");
  ButtonOK->setDefault(true);
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  layout->addStretch(1);
  layout->addLayout(buttons);
  // A false from Apply leaves the window open, so the user can correct the input after the
  // message.
  connect(ButtonOK, &QPushButton::clicked, this, [this] {
    if (Apply()) accept();
  });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  const client::TIniStore store = LoadStore();
  const std::string section = "Form\\" + iName.toStdString() + "\\Edit";
  // Kept as texts for now, since the boxes have no entries until LoadCommon fills them.
  FEditField = QString::fromStdString(store.ReadString(section, "Field", ""));
  FEditTarget = QString::fromStdString(store.ReadString(section, iTargetKey.toStdString(), ""));
  setMinimumWidth(360);
}

void TEditorDirectForm::addRow(const QString& iLabel, QWidget* iWidget) { FForm->addRow(LnStr(iLabel), iWidget); }

void TEditorDirectForm::LoadCommon(const QString& iSender, TComponent* iObject, const QStringList& iFilters,
                                   const QStringList& iFields) {
  FObject = iObject;
  FFilters = iFilters;
  FFields = iFields;
  // A named sender, such as the document dropped on, takes precedence over the remembered target.
  if (!iSender.isEmpty()) FEditTarget = iSender;
  EditField->clear();
  EditField->addItems(iFields);
  const int field = EditField->findText(FEditField);
  // Falls back to the first field when the remembered one is not offered, and to no selection when
  // the list is empty.
  EditField->setCurrentIndex(field >= 0 ? field : (iFields.isEmpty() ? -1 : 0));
  EditTarget->clear();
  QStringList targets;
  // The class name must match exactly, so derived classes are not offered. Components without a
  // name are skipped because Target() finds its component by name.
  if (TFrame* frame = ViewFrame(iObject))
    for (TComponent* c : frame->findChildren<TComponent*>())
      if (c->ClassName() == FTargetClass && !c->Name().isEmpty()) targets << c->Name();
  std::sort(targets.begin(), targets.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  EditTarget->addItems(targets);
  // MatchFixedString ignores case, unlike the search for the field above.
  const int target = EditTarget->findText(FEditTarget, Qt::MatchFixedString);
  EditTarget->setCurrentIndex(target >= 0 ? target : (targets.isEmpty() ? -1 : 0));
}

// Looks the component up by name at the time of the call, so one deleted or renamed since loading
// gives null. FObject is a QPointer and turns null when the view goes. A result that is not null
// therefore also means that FObject and its frame exist, which the Apply methods rely on.
TComponent* TEditorDirectForm::Target() const {
  TFrame* frame = ViewFrame(FObject);
  if (!frame || EditTarget->currentText().isEmpty()) return nullptr;
  TComponent* target = frame->FindComponent(EditTarget->currentText());
  return target && target->ClassName() == FTargetClass ? target : nullptr;
}

// accept() and reject() both end here, so the choices are remembered after Cancel as well.
void TEditorDirectForm::done(int iResult) {
  SaveSettings();
  QDialog::done(iResult);
}

void TEditorDirectForm::SaveSettings() const {
  if (!DataHost().SaveStore) return;
  // Loads the store afresh and changes just these keys, so that settings written elsewhere in the
  // meantime survive.
  client::TIniStore store = LoadStore();
  const std::string section = "Form\\" + objectName().toStdString() + "\\Edit";
  store.WriteString(section, "Field", EditField->currentText().toStdString());
  store.WriteString(section, FTargetKey.toStdString(), EditTarget->currentText().toStdString());
  // Found by its object name, since the check box belongs to one derived window. The others have
  // none and write no "Insert" key.
  if (auto* insert = findChild<QCheckBox*>("EditInsert")) store.WriteBool(section, "Insert", insert->isChecked());
  DataHost().SaveStore(store);
}

// ---- the format text ----

TEditorRichEditDirectForm::TEditorRichEditDirectForm(QWidget* iParent)
    : TEditorDirectForm("EditorRichEditDirectForm", "Format Text", "RichEdit", "TIntRichEdit", iParent) {
  EditName = widgets::Named(new QLineEdit, "EditName");
  // A document variable's name is one word.
  connect(EditName, &QLineEdit::textEdited, this, [this](const QString& iText) {
    if (!iText.contains(' ')) return;
    // setText moves the caret to the end, so it is put back. One character replaces one, which
    // keeps the position right. textEdited is not emitted by setText, so this does not call
    // itself.
    const int at = EditName->cursorPosition();
    EditName->setText(QString(iText).replace(' ', '_'));
    EditName->setCursorPosition(at);
  });
  // A second name for the same box, not another widget.
  EditRichEdit = EditTarget;
  EditInsert = widgets::Named(new QCheckBox(LnStr("Insert")), "EditInsert");
  addRow("Name", EditName);
  addRow("Field", EditField);
  addRow("Target", EditRichEdit);
  addRow(QString(), EditInsert);
  // The base constructor ran before the check box existed, so its setting is read here.
  const client::TIniStore store = LoadStore();
  EditInsert->setChecked(store.ReadBool("Form\\" + objectName().toStdString() + "\\Edit", "Insert", false));
}

void TEditorRichEditDirectForm::LoadDirect(const QString& iSender, TComponent* iObject, const QStringList& iFilters,
                                           const QStringList& iFields, const QString& iName) {
  // setText does not emit textEdited, so the spaces are replaced here too: "Net Sales" becomes
  // "Net_Sales".
  EditName->setText(QString(iName).replace(' ', '_'));
  LoadCommon(iSender, iObject, iFilters, iFields);
}

// Each check comes before the TFrameEdit, so a refused input changes nothing in the worksheet.
bool TEditorRichEditDirectForm::Apply() {
  auto* target = qobject_cast<TIntRichEdit*>(Target());
  if (!target) {
    ShowDataMessage(LnStr("Invalid text."));
    return false;
  }
  const QString name = EditName->text().replace(' ', '_');
  if (name.isEmpty()) {
    ShowDataMessage(LnStr("Name is empty."));
    return false;
  }
  // Works on a list of its own; the document gets the new entry through SetProperty below.
  QVariantList items = target->Fields();
  if (FindRichEditItem(items, name) >= 0) {
    ShowDataMessage(LnStr("Name already exists."));
    return false;
  }
  TFrame* frame = ViewFrame(FObject);
  // Lives until the method returns, so the new field and its insertion into the text belong to the
  // same edit.
  TFrameEdit edit(*frame);
  // Binds the field to the view by name, together with the chosen field and the filter lines. The
  // format shows thousands separators and no decimals.
  items << QVariantMap{{"Name", name},        {"ObjectName", FObject->Name()},
                       {"Kind", "dkValue"},   {"Field", EditField->currentText()},
                       {"Filters", FFilters}, {"UseName", false},
                       {"Format", "#,##0"}};
  frame->SetProperty(*target, "Fields", items);
  if (EditInsert->isChecked()) {
    // The document is made writable for the insertion, and its former state comes back after the
    // text is stored.
    const bool readOnly = target->Value("ReadOnly").toBool();
    target->SetValue("ReadOnly", false);
    target->UpdateFields();
    // At the caret of the worksheet's view of the document, else at its end.
    QTextCursor cursor(target->Document().Body());
    cursor.movePosition(QTextCursor::End);
    // When several views show the document, the last one found decides the position.
    for (QWidget* w : QApplication::allWidgets())
      if (auto* view = qobject_cast<TRichEditView*>(w); view && view->document() == target->Document().Body())
        cursor = view->textCursor();
    target->InsertDocumentField(cursor, name);
    target->StoreDocument();
    target->SetValue("ReadOnly", readOnly);
    emit target->DocumentChanged();
  }
  return true;
}

// ---- the flow chart ----

TEditorFlowChartDirectForm::TEditorFlowChartDirectForm(QWidget* iParent)
    : TEditorDirectForm("EditorFlowChartDirectForm", "Flow Chart", "FlowChart", "TIntFlowChart", iParent) {
  EditCaption = widgets::Named(new QLineEdit, "EditCaption");
  EditFlowChart = EditTarget;
  addRow("Caption", EditCaption);
  addRow("Field", EditField);
  addRow("Target", EditFlowChart);
}

void TEditorFlowChartDirectForm::LoadDirect(const QString& iSender, int iX, int iY, TComponent* iObject,
                                            const QString& iCaption, const QStringList& iFields,
                                            const QStringList& iFilters) {
  EditCaption->setText(iCaption);
  // -1 for both means that there is no drop point.
  FX = iX;
  FY = iY;
  LoadCommon(iSender, iObject, iFilters, iFields);
}

bool TEditorFlowChartDirectForm::Apply() {
  auto* target = qobject_cast<TIntFlowChart*>(Target());
  if (!target) {
    ShowDataMessage(LnStr("Invalid flowchart."));
    return false;
  }
  // A copy: the chart itself stays as it is until SetDiagram hands the extended diagram back.
  flow::TFlowDiagram diagram = target->Diagram();
  flow::TFlowBox box;
  box.Caption = EditCaption->text();
  box.Name = FObject->Name();
  box.Kind = client::dkValue;
  box.UseName = false;
  box.Field = EditField->currentText();
  box.Filters = FFilters;
  box.Format = "#,##0";
  QPoint topLeft;
  if (FX == -1 && FY == -1) {
    topLeft = diagram.DefaultPosition();
  } else {
    // The point where the chart shows it, its scroll offsets and zoom taken in.
    QPoint at(FX, FY);
    // If no view shows this chart, the point is used as it came.
    for (QWidget* w : QApplication::allWidgets())
      if (auto* view = qobject_cast<TFlowChartView*>(w); view && view->Chart() == target)
        at = view->mapToScene(QPoint(FX, FY)).toPoint();
    // Centres the box on the point but never left of or above the origin. With a default size of
    // 100 by 40, the point (30, 200) gives x = max(0, 30 - 50) = 0 and y = 200 - 20 = 180.
    topLeft = QPoint(std::max(0, at.x() - diagram.DefaultWidth / 2), std::max(0, at.y() - diagram.DefaultHeight / 2));
  }
  box.Rect = QRect(topLeft, QSize(diagram.DefaultWidth, diagram.DefaultHeight));
  // Has to come before push_back, which copies the box: a later change to this one would not reach
  // the diagram.
  target->UpdateValue(box);
  diagram.Boxes.push_back(box);
  TFrameEdit edit(*ViewFrame(FObject));
  target->SetDiagram(diagram);
  return true;
}

// ---- the spreadsheet ----

TEditorSpreadSheetDirectForm::TEditorSpreadSheetDirectForm(QWidget* iParent)
    : TEditorDirectForm("EditorSpreadSheetDirectForm", "Spreadsheet", "SpreadSheet", "TIntSpreadSheet", iParent) {
  EditSpreadSheet = EditTarget;
  addRow("Field", EditField);
  addRow("Target", EditSpreadSheet);
}

void TEditorSpreadSheetDirectForm::LoadDirect(const QString& iSender, TComponent* iObject, const QStringList& iFilters,
                                              const QStringList& iFields) {
  LoadCommon(iSender, iObject, iFilters, iFields);
}

bool TEditorSpreadSheetDirectForm::Apply() {
  TComponent* target = Target();
  // The class name alone is not enough: the component must also offer the cell interface. A null
  // target gives null here too, so one check covers both cases.
  auto* cells = qobject_cast<ISheetCellWriter*>(target);
  if (!cells) {
    ShowDataMessage(LnStr("Invalid spreadsheet."));
    return false;
  }
  TFrameEdit edit(*ViewFrame(FObject));
  // A view of the class TIntTree gets the short formula with the filter values only.
  cells->WriteFocusedCell(
      DirectSheetFormula(FObject->Name(), EditField->currentText(), FFilters, FObject->ClassName() == "TIntTree"));
  return true;
}

// ---- the hook ----

void ShowDirectWindow(const TDirectWindow& iWindow, const std::function<void(QDialog&)>& iShow) {
  // Owns the window although it also has a Qt parent. Deleting it first is fine, since a QObject
  // removes itself from its parent.
  std::unique_ptr<TEditorDirectForm> form;
  switch (iWindow.Target) {
    case dtRichEdit: {
      // Held by its own type at first, because each window's LoadDirect takes different arguments
      // and is not part of the base class.
      auto* f = new TEditorRichEditDirectForm(QApplication::activeWindow());
      f->LoadDirect(iWindow.Sender, iWindow.Source, iWindow.Filters, iWindow.Fields, iWindow.Caption);
      form.reset(f);
      break;
    }
    case dtFlowChart: {
      auto* f = new TEditorFlowChartDirectForm(QApplication::activeWindow());
      // The only kind that uses the drop point.
      f->LoadDirect(iWindow.Sender, iWindow.X, iWindow.Y, iWindow.Source, iWindow.Caption, iWindow.Fields,
                    iWindow.Filters);
      form.reset(f);
      break;
    }
    case dtSpreadSheet: {
      auto* f = new TEditorSpreadSheetDirectForm(QApplication::activeWindow());
      f->LoadDirect(iWindow.Sender, iWindow.Source, iWindow.Filters, iWindow.Fields);
      form.reset(f);
      break;
    }
  }
  // By now the window is loaded, so iShow finds both boxes filled. The window is deleted on
  // return, and iShow must not keep the reference.
  if (iShow)
    iShow(*form);
  else
    form->exec();
}

void InstallDirectWindows() {
  // Passes no iShow, so windows opened through the hook run modally with exec.
  SetDirectWindowHook([](const TDirectWindow& iWindow) { ShowDirectWindow(iWindow); });
}

}  // namespace zelq::studio
