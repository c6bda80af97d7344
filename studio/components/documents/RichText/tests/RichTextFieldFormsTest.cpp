// The format text editor's dialogs: the document fields' five (names, grid edits, refusals,
// filters, the commands of Manage Fields, what reaches the working copy and what Close writes
// back) and the formatting ones (font, paragraph, paper, symbol); then the studio driven from
// outside against a real server, reaching every one of them from the worksheet's document.
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "DesignerServer.h"
#include "RichText/RichTextDialogs.h"
#include "RichText/RichTextEditor.h"
#include "RichText/RichTextFieldForms.h"
#include "ShownTexts.h"
#include "StudioUiFixture.h"
#include "UiProcess.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/richtext/RichFields.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/studio/StudioClasses.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::model;
using namespace zelq::studio;

namespace {

// A table view of the worksheet: Region and Year are its dimensions, Amount and Share its
// numbers, Note its text; Amount answers what the test sets.
class TViewStandIn : public TComponent, public IDirectValueSource {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDirectValueSource)
public:
  using TComponent::TComponent;
  // Tests write to it directly. A change made after a dialog has loaded shows whether the dialog
  // keeps the value it fetched or asks again.
  double Amount = 12000;
  // The kind, the filters and the last flag are ignored, so with this view the filter tests can
  // check the stored lines but not a filtered number. A field other than Amount, such as Note,
  // answers with an error text instead of a number.
  client::TValue DirectValue(TDirectKind, const QString& iField, const QStringList&, bool) const override {
    if (iField == "Amount") return Amount;
    return std::string("#FieldNotFound: ") + iField.toStdString();
  }
  client::TValue DirectRecord(const QString&, int) const override { return {}; }
  client::TValue DirectRecordCount() const override { return {}; }
  // The caller's kinds choose the fields, and the result keeps the order of this list. Asked for
  // fkDouble and fkCalcDouble it gives Amount, Share; with fkString added, Amount, Share, Note;
  // the dimensions come only for fkDimension.
  QStringList DirectFields(const QStringList& iKinds) const override {
    const std::vector<std::pair<QString, QString>> fields{{"Region", "fkDimension"},
                                                          {"Year", "fkDimension"},
                                                          {"Amount", "fkDouble"},
                                                          {"Share", "fkCalcDouble"},
                                                          {"Note", "fkString"}};
    QStringList out;
    for (const auto& [name, kind] : fields)
      if (iKinds.contains(kind)) out << name;
    return out;
  }
  QString DirectTable() const override { return "Sales"; }
  void OpenDirect(TDirectTarget, const QString&, int, int) override {}
};

// The static is built on the first call and lives until the program ends, so the reference stays
// valid for all the views made from it. It carries the class name of the worksheet's table view.
const TComponentClass& ViewClass() {
  static const TComponentClass c{"TIntTableView", "Table View", "", {}, nullptr};
  return c;
}

// Builds one entry of the Fields list. The object is TableView1, the name the first view of a
// TSheet gets, and UseName is true, so Field("Sales", "dkSum", "Amount") shows as Sum and not as
// Sum by Format.
QVariantMap Field(const QString& iName, const QString& iKind, const QString& iField, const QStringList& iFilters = {}) {
  return {{"Name", iName},   {"ObjectName", "TableView1"}, {"Kind", iKind}, {"Field", iField}, {"Filters", iFilters},
          {"UseName", true}, {"Format", "#,##0"}};
}

// A worksheet with one or two table views and a format text holding Sales and Note, its editor
// open, and the dialogs' messages recorded.
struct TSheet {
  // The order of the members matters. They are destroyed from the last to the first, so the editor
  // goes before the frame whose component it has loaded. View and RichEdit are plain pointers to
  // components of this frame and are not deleted here.
  std::unique_ptr<TFrame> Frame = NewStudioFrame();
  TViewStandIn* View = nullptr;
  TIntRichEdit* RichEdit = nullptr;
  std::unique_ptr<TEditorRichEditForm> Editor;
  TRecordingPrompt Prompt;
  // With iViews 2 the frame holds TableView1 and TableView2, and View points to the first of them.
  // The fields refer to TableView1 in both cases.
  explicit TSheet(int iViews = 1) {
    // The prompt is global. When two sheets are alive, the one built last records the messages.
    DataHost().Prompt = &Prompt;
    for (int i = 1; i <= iViews; ++i) {
      auto* view = new TViewStandIn(ViewClass(), Frame.get());
      view->setObjectName(QString("TableView%1").arg(i));
      if (!View) View = view;
    }
    RichEdit = qobject_cast<TIntRichEdit*>(Frame->CreateComponent("TIntRichEdit", *Frame, "RichEdit1"));
    RichEdit->setObjectName("RichEdit1");
    // The space after rtf1 ends the control word, so the text is "Total " with six characters: the
    // caret's end position is 6 and the last character starts at 5.
    RichEdit->SetValue("Text", QString("{\\rtf1 Total }"));
    RichEdit->SetValue(
        "Fields", QVariantList{Field("Sales", "dkSum", "Amount"), Field("Note", "dkValue", "Note", {"Region=North"})});
    // Clears the mark after the set-up, so that a later Modified() speaks of what the editor wrote
    // back and not of the values set above.
    Frame->SetModified(false);
    Editor = std::make_unique<TEditorRichEditForm>();
    // Comes last because the editor's working copy is to hold the text and the fields set above.
    Editor->LoadRichEdit(*RichEdit);
  }
  // The hook and the prompt are global and would outlive this sheet. Both are reset here, before
  // the members go, so that no later dialog reaches a test's finished lambda or the destroyed
  // Prompt.
  ~TSheet() {
    SetRichEditDialogHook({});
    DataHost().Prompt = nullptr;
  }
  // The dialogs edit this copy. RichEdit, the worksheet's own component, keeps its old state until
  // the editor's Close.
  TIntRichEdit& Copy() const { return *Editor->WorkingCopy(); }
  // The index is the field's place in Fields, which is the grid's record number and not its row.
  // An index past the end gives an empty map.
  QVariantMap Item(int iIndex) const { return Copy().Fields().value(iIndex).toMap(); }
  // Gives the names in stored order, so a test can tell where a new field was put; the grids sort
  // by name instead.
  QStringList Names() const {
    QStringList names;
    for (const QVariant& v : Copy().Fields()) names << v.toMap().value("Name").toString();
    return names;
  }
};

// The folder comes from ZELQ_SCREENSHOTS, or is the system's temporary one when that is not set.
// It is created if needed, and the name "a" gives a.png in it.
QString Shot(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

// The window has to be exposed before it is grabbed. A failed QVERIFY returns from this helper
// only: the test counts as failed, but its next line still runs.
void Grab(QWidget& iWindow, const QString& iName) {
  iWindow.show();
  QVERIFY(QTest::qWaitForWindowExposed(&iWindow));
  QVERIFY(iWindow.grab().save(Shot(iName)));
}

// Columns are looked up by their object names, so the tests do not depend on the order in which
// the grid shows them.
int Column(TEditorGrid& iGrid, const QString& iName) { return iGrid.ColumnOf(iName); }

}  // namespace

// Most tests run the dialogs inside this process on a TSheet, which gives them a worksheet, an
// open editor and a recorded prompt. A hook answers dialogs that a command opens. Only the last
// test starts FServer and the studio; the others need neither.
class RichTextFieldFormsTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;

private slots:
  // Numbers formatted with the default locale then have the comma between thousands on every
  // machine, as in the expected "12,000".
  void initTestCase() { QLocale::setDefault(QLocale::c()); }
  void cleanupTestCase() { FServer.Stop(); }

  // Manage Fields opens sorted by name, the record number of a row the field's place, with the
  // worksheet's data components in the Object column and the single one proposed for new fields.
  void manageFieldsLists() {
    TSheet s;
    TEditorRichEditFieldsForm form;
    form.LoadRichEdit(s.Copy());
    TEditorGrid& g = *form.GridFieldsView;
    QCOMPARE(form.windowTitle(), QString("Manage Fields"));
    QCOMPARE(g.RowCount(), 2);
    QCOMPARE(g.model()->index(0, 0).data().toString(), QString("Note"));
    // Sales is record 0 and Note is record 1. Sorted by name, Note comes to row 0, so the first
    // row has record number 1.
    QCOMPARE(form.FocusedRecord(), 1);
    QCOMPARE(form.FNewObject, QString("TableView1"));
    QStringList headers;
    for (int c = 0; c < g.ColumnCount(); ++c) headers << g.model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, QStringList({"Name", "Function", "Object", "Field", "Filters", "Format", "Value"}));
    // Record 0 is Sales, which the sorting put in row 1. Rows are looked up like this throughout,
    // as a row number alone does not identify a field.
    const int row = form.RowOfRecord(0);
    QCOMPARE(g.model()->index(row, Column(g, "GridFieldsViewFunction")).data().toString(), QString("Sum"));
    QCOMPARE(g.model()->index(row, Column(g, "GridFieldsViewValue")).data().toString(), QString("12,000"));
    QCOMPARE(g.model()->index(form.RowOfRecord(1), Column(g, "GridFieldsViewFilters")).data().toString(),
             QString("Region=North"));
    QCOMPARE(g.Column(Column(g, "GridFieldsViewFormat")).Values,
             QStringList({"#,##0", "#,##0.0", "#,##0.00", "#,##0.0000", "#,##0 %", "#,##0.0 %", "#,##0.00 %"}));
    QCOMPARE(g.Column(Column(g, "GridFieldsViewObject")).Values, QStringList({"TableView1"}));
    // Separators are written as "|", so that one comparison covers the order of the commands and
    // their grouping.
    QStringList bar;
    for (QAction* a : form.BarFields->actions()) bar << (a->isSeparator() ? "|" : a->text());
    QCOMPARE(bar, QStringList({"New", "Copy", "Delete", "|", "Insert in Text", "|", "Update"}));
    QStringList popup;
    for (QAction* a : form.PopupFields->actions()) popup << (a->isSeparator() ? "|" : a->text());
    QCOMPARE(popup, QStringList({"Copy", "Delete", "|", "Insert in Text", "Update"}));
    // The find panel narrows the rows.
    form.EditFind->setText("north");
    // The typed text is in lower case and matches Region=North in the Filters column of Note. The
    // search therefore ignores case and covers more than the names; the row of Sales has no such
    // text.
    QCOMPARE(g.RowCount(), 1);
    QCOMPARE(form.FocusedRecord(), 1);
    Grab(form, "rich-text-manage-fields");
  }

  // The six function entries and what they store; any other text reads as no function.
  void functionColumnStoresKindAndUseName() {
    // Each case gives the typed text, the stored Kind and the stored UseName. Value and Value by
    // Format share dkValue and differ in the flag alone. Average is none of the entries and stores
    // dkNone with the flag set.
    const std::vector<std::tuple<QString, QString, bool>> cases{
        {"Value", "dkValue", true}, {"Value by Format", "dkValue", false},
        {"Sum", "dkSum", true},     {"Sum by Format", "dkSum", false},
        {"Count", "dkCount", true}, {"Count by Format", "dkCount", false},
        {"Average", "dkNone", true}};
    TSheet s;
    TEditorRichEditFieldsForm form;
    form.LoadRichEdit(s.Copy());
    TEditorGrid& g = *form.GridFieldsView;
    // One lookup serves all the cases, as the grid is sorted by name and no case changes a name.
    const int row = form.RowOfRecord(1);
    // The cases run one after another on the same field, so each one also has to replace what the
    // case before it stored. Sum, for example, must turn on the flag that Value by Format turned
    // off.
    for (const auto& [shown, kind, useName] : cases) {
      QVERIFY2(g.Commit(row, Column(g, "GridFieldsViewFunction"), shown), qPrintable(shown));
      QCOMPARE(s.Item(1).value("Kind").toString(), kind);
      QCOMPARE(s.Item(1).value("UseName").toBool(), useName);
      // What the cell shows for dkNone is left open here; for the other kinds the caption must
      // come back as it was typed.
      if (kind != "dkNone")
        QCOMPARE(g.model()->index(row, Column(g, "GridFieldsViewFunction")).data().toString(), shown);
    }
  }

  // Renames: another field's name in any case is refused and the field keeps its name; its own
  // name in another case, and a typed format, object or field are taken as typed.
  void gridEditsInPlace() {
    // Each case names the column, the typed text, whether Commit takes it, and the value stored
    // afterwards. Where it is refused, the last entry is the old name, Note.
    const std::vector<std::tuple<QString, QString, bool, QString>> cases{
        {"GridFieldsViewName", "sales", false, "Note"},   {"GridFieldsViewName", "SALES", false, "Note"},
        {"GridFieldsViewName", "", false, "Note"},        {"GridFieldsViewName", "NOTE", true, "NOTE"},
        {"GridFieldsViewName", "Remark", true, "Remark"}, {"GridFieldsViewFormat", "0.000", true, "0.000"},
        {"GridFieldsViewObject", "Gone1", true, "Gone1"}, {"GridFieldsViewField", "Share", true, "Share"}};
    for (const auto& [column, typed, taken, stored] : cases) {
      // A fresh sheet for each case, so that a rename taken in one does not change which names are
      // in use in the next.
      TSheet s;
      TEditorRichEditFieldsForm form;
      form.LoadRichEdit(s.Copy());
      TEditorGrid& g = *form.GridFieldsView;
      QCOMPARE(g.Commit(form.RowOfRecord(1), Column(g, column), typed), taken);
      // Maps the grid's column to the key in the field's map. Of the columns in the cases,
      // GridFieldsViewField is the one left for the last branch.
      const QString key = column == "GridFieldsViewName"     ? "Name"
                          : column == "GridFieldsViewFormat" ? "Format"
                          : column == "GridFieldsViewObject" ? "ObjectName"
                                                             : "Field";
      QCOMPARE(s.Item(1).value(key).toString(), stored);
      if (!taken)
        QCOMPARE(g.ErrorText(), typed.isEmpty() ? QString("Name is empty.") : QString("Name already exists."));
    }
  }

  // Names and formats are data: in German a component named Value is still Value, chosen or shown.
  void namesAreNotTranslated() {
    // 0 chooses German and -1, at the end, goes back to English. The language is global, and the
    // inner block destroys the sheet and the form before it is switched back.
    ApplyStudioLanguage(0);
    {
      TSheet s;
      // Value is also a caption in the Function column and has a translation there, so a grid that
      // translated every cell would show this object under a wrong name.
      s.View->setObjectName("Value");
      TEditorRichEditFieldsForm form;
      form.LoadRichEdit(s.Copy());
      TEditorGrid& g = *form.GridFieldsView;
      const int object = Column(g, "GridFieldsViewObject");
      QCOMPARE(g.Column(object).Values, QStringList({"Value"}));
      QVERIFY(g.Commit(form.RowOfRecord(1), object, "Value"));
      QCOMPARE(s.Item(1).value("ObjectName").toString(), QString("Value"));
      QCOMPARE(g.model()->index(form.RowOfRecord(1), object).data().toString(), QString("Value"));
      // Field 1 is a dkValue with UseName set. Its function caption is the same English word as
      // the object's name, but this one has to appear translated.
      QCOMPARE(g.model()->index(form.RowOfRecord(1), Column(g, "GridFieldsViewFunction")).data().toString(),
               LnStr("Value"));
    }
    ApplyStudioLanguage(-1);
  }

  // The Field list follows the focused row: numbers only for a sum, texts too otherwise, nothing
  // for an object that is no data component; choosing Sum leaves the field as it was.
  void fieldListFollowsKindAndObject() {
    TSheet s;
    TEditorRichEditFieldsForm form;
    form.LoadRichEdit(s.Copy());
    TEditorGrid& g = *form.GridFieldsView;
    const int field = Column(g, "GridFieldsViewField");
    g.FocusRow(form.RowOfRecord(1));
    // Note's kind is dkValue, so the text field is offered beside the two numeric ones. Region and
    // Year are dimensions and are not in the list.
    QCOMPARE(g.Column(field).Values, QStringList({"Amount", "Share", "Note"}));
    QVERIFY(g.Commit(form.RowOfRecord(1), Column(g, "GridFieldsViewFunction"), "Sum"));
    // Note is a text field and no longer in the list for a sum. The stored choice stays all the
    // same; the list only offers values and does not correct the one already there.
    QCOMPARE(s.Item(1).value("Field").toString(), QString("Note"));
    // The list is read again after the current cell has moved to the Field column, as it is made
    // for the row's state at that moment.
    g.setCurrentIndex(g.model()->index(form.RowOfRecord(1), field));
    QCOMPARE(g.Column(field).Values, QStringList({"Amount", "Share"}));
    // The worksheet has no component named Label1, so there is nothing that could supply fields.
    QVERIFY(g.Commit(form.RowOfRecord(1), Column(g, "GridFieldsViewObject"), "Label1"));
    // The Field cell was made current above, and setting the same index again is no change in Qt.
    // Going to Format first makes the next line a real move.
    g.setCurrentIndex(g.model()->index(form.RowOfRecord(1), Column(g, "GridFieldsViewFormat")));
    g.setCurrentIndex(g.model()->index(form.RowOfRecord(1), field));
    QCOMPARE(g.Column(field).Values, QStringList());
  }

  // New and Copy Name: blanks become "_" as typed and on OK; the refusals keep the dialog open.
  void newAndCopyNames() {
    struct TCase {
      bool Copy;
      QString Typed;
      QString Message;  // empty: taken
      QString Stored;
    };
    const std::vector<TCase> cases{{false, "net sales", "", "net_sales"},
                                   {false, "", "Name is empty.", ""},
                                   {false, "SALES", "Name already exists.", ""},
                                   {false, "Note", "Name already exists.", ""},
                                   {true, "Sales copy", "", "Sales_copy"},
                                   {true, "sales", "Name already exists.", ""},
                                   {true, "", "Name is empty.", ""}};
    for (const TCase& c : cases) {
      TSheet s;
      std::unique_ptr<QDialog> dialog;
      QLineEdit* edit = nullptr;
      // The copy dialog shows the source's name in a disabled EditName and takes the new one in
      // EditCopy; the new dialog takes it in EditName. From here on, edit stands for the box to
      // type in.
      if (c.Copy) {
        auto* form = new TEditorRichEditFieldCopyForm;
        form->LoadRichEdit(s.Copy(), 0);
        QCOMPARE(form->EditName->text(), QString("Sales"));
        QVERIFY(!form->EditName->isEnabled());
        edit = form->EditCopy;
        dialog.reset(form);
      } else {
        auto* form = new TEditorRichEditNewForm;
        form->LoadRichEdit(s.Copy(), "TableView1");
        edit = form->EditName;
        dialog.reset(form);
      }
      edit->clear();
      // Sends key by key, as a user types, so the replacement of blanks has to work during the
      // typing: "net sales" already reads "net_sales" before Return is pressed.
      QTest::keyClicks(edit, c.Typed);
      if (c.Typed.contains(' ')) QVERIFY2(!edit->text().contains(' '), qPrintable(edit->text()));
      // Without being shown, the dialog would be invisible in both outcomes, and the check of
      // isVisible below could not tell a refusal from success.
      dialog->show();
      QTest::keyClick(edit, Qt::Key_Return);
      QCOMPARE(s.Prompt.Messages, c.Message.isEmpty() ? QStringList() : QStringList{c.Message});
      // QDialog::Rejected is 0 as well, so this value alone does not tell an open dialog from a
      // cancelled one. The visibility checked next does.
      QCOMPARE(dialog->result(), c.Message.isEmpty() ? int(QDialog::Accepted) : 0);
      QCOMPARE(dialog->isVisible(), !c.Message.isEmpty());
      // The sheet starts with two fields. An accepted name makes a third, a refused one leaves
      // two.
      QCOMPARE(s.Names().size(), c.Message.isEmpty() ? 3 : 2);
      if (!c.Message.isEmpty()) continue;
      const QVariantMap made = s.Item(2);
      QCOMPARE(made.value("Name").toString(), c.Stored);
      if (c.Copy) {
        // A copy has to match its source in all the keys, so the whole maps are compared after
        // giving the source the new name.
        QVariantMap original = s.Item(0);
        original["Name"] = c.Stored;
        QCOMPARE(made, original);
      } else {
        // These are the defaults of a new field. dkValue without UseName is the function shown as
        // Value by Format; the field and the filters start empty.
        QCOMPARE(made.value("ObjectName").toString(), QString("TableView1"));
        QCOMPARE(made.value("Kind").toString(), QString("dkValue"));
        QVERIFY(!made.value("UseName").toBool());
        QCOMPARE(made.value("Format").toString(), QString("#,##0"));
        QVERIFY(made.value("Field").toString().isEmpty() && made.value("Filters").toStringList().isEmpty());
      }
    }
  }

  // New from Manage Fields proposes the worksheet's one data component, nothing for two; the
  // new field is focused after OK; Escape cancels and changes nothing.
  void newFromManageFields() {
    for (int views : {1, 2}) {
      TSheet s(views);
      TEditorRichEditFieldsForm form;
      form.LoadRichEdit(s.Copy());
      // The hook receives the dialog that the command opens, fills it in and returns its result.
      // For a dialog of another type it returns 0, the value of Rejected.
      SetRichEditDialogHook([](QDialog& iDialog) {
        auto* neu = qobject_cast<TEditorRichEditNewForm*>(&iDialog);
        if (!neu) return 0;
        neu->EditName->setText("Margin");
        neu->DoOK();
        return neu->result();
      });
      form.MenuNewClick();
      QCOMPARE(s.Names(), QStringList({"Sales", "Note", "Margin"}));
      QCOMPARE(s.Item(2).value("ObjectName").toString(), views == 1 ? QString("TableView1") : QString());
      // Margin was appended as record 2 although its name sorts before Note and Sales, which puts
      // it in row 0. The focus has to follow the record, not the old row.
      QCOMPARE(form.FocusedRecord(), 2);
    }
    // The sheets of the loop are gone and their destructor has cleared the hook, so this dialog is
    // worked directly.
    TSheet s;
    TEditorRichEditNewForm neu;
    neu.LoadRichEdit(s.Copy(), "TableView1");
    neu.show();
    neu.EditName->setText("Other");
    QTest::keyClick(neu.EditName, Qt::Key_Escape);
    QCOMPARE(neu.result(), int(QDialog::Rejected));
    QCOMPARE(s.Names().size(), 2);
  }

  // Delete: no question, the same record number focused, the first when it was the last.
  void deleteFocusesTheSameRecord() {
    TSheet s;
    // The stored order A, C, B differs from the sorted one on purpose: C is record 1 but row 2, so
    // mixing up rows and records would delete the wrong field.
    s.Copy().SetValue("Fields", QVariantList{Field("A", "dkValue", "Amount"), Field("C", "dkValue", "Amount"),
                                             Field("B", "dkValue", "Amount")});
    TEditorRichEditFieldsForm form;
    form.LoadRichEdit(s.Copy());
    TEditorGrid& g = *form.GridFieldsView;
    g.FocusRow(form.RowOfRecord(1));
    form.MenuDeleteClick();
    QCOMPARE(s.Names(), QStringList({"A", "B"}));
    // With C gone, B has moved up to record 1 and takes the focus.
    QCOMPARE(form.FocusedRecord(), 1);
    // Deletes B, which was the last record. No record 1 is left, so the focus goes to record 0.
    form.MenuDeleteClick();
    QCOMPARE(s.Names(), QStringList({"A"}));
    QCOMPARE(form.FocusedRecord(), 0);
    QCOMPARE(g.FocusedRow(), 0);
    QVERIFY(s.Prompt.Questions.isEmpty());
    form.MenuDeleteClick();
    QVERIFY(s.Names().isEmpty());
    // The list is empty now. Delete, Copy and Insert find no focused field and have to leave
    // everything as it is.
    form.MenuDeleteClick();
    form.MenuCopyClick();
    form.MenuInsertClick();
    QVERIFY(s.Names().isEmpty());
  }

  // Update fetches every value again, from the bar and the pop-up alike; opening and the
  // working copy's values are the view's.
  void updateRefreshesValues() {
    // The same steps run once for each place that offers the command, with a new sheet each time,
    // so the second pass starts again from 12,000.
    for (const char* command : {"bar", "popup"}) {
      TSheet s;
      TEditorRichEditFieldsForm form;
      form.LoadRichEdit(s.Copy());
      TEditorGrid& g = *form.GridFieldsView;
      const QModelIndex value = g.model()->index(form.RowOfRecord(0), Column(g, "GridFieldsViewValue"));
      QCOMPARE(value.data().toString(), QString("12,000"));
      s.View->Amount = 13500;
      // The view has a new amount but the cell still shows the old one: the value was fetched at
      // loading and is not read again for display.
      QCOMPARE(value.data().toString(), QString("12,000"));
      QAction* update =
          QString(command) == "bar" ? form.BarFields->actions().last() : form.PopupFields->actions().last();
      QCOMPARE(update->objectName(), QString("MenuUpdate"));
      // The focus is put on Note while the changed value belongs to Sales. This shows that Update
      // is not limited to the focused row, and that it keeps the focus.
      g.FocusRow(form.RowOfRecord(1));
      update->trigger();
      // The index is looked up anew, since a QModelIndex is not meant to be kept while the model
      // changes.
      QCOMPARE(g.model()->index(form.RowOfRecord(0), Column(g, "GridFieldsViewValue")).data().toString(),
               QString("13,500"));
      QCOMPARE(form.FocusedRecord(), 1);
    }
  }

  // Filters: a row per dimension with the value the field's lines give; blank values dropped on
  // OK, the others in the grid's order, trimmed; Cancel keeps the lines; an object that is no
  // data component gives no rows.
  void filtersDialog() {
    TSheet s;
    TEditorRichEditFiltersForm form;
    form.LoadRichEdit(s.Copy(), 1);
    QCOMPARE(form.windowTitle(), QString("Filters: Note"));
    TEditorGrid& g = *form.GridFiltersView;
    QCOMPARE(g.RowCount(), 2);
    QCOMPARE(g.model()->index(0, 0).data().toString(), QString("Region"));
    QCOMPARE(g.model()->index(0, 1).data().toString(), QString("North"));
    // Note's only line is Region=North, so the row for Year is there with a blank value.
    QCOMPARE(g.model()->index(1, 1).data().toString(), QString());
    // Column 0 holds the dimension's name and is fixed; the values in column 1 are what a user
    // edits.
    QVERIFY(!(g.model()->flags(g.model()->index(0, 0)) & Qt::ItemIsEditable));
    Grab(form, "rich-text-filters");
    // Each case gives the text typed for Region, the text typed for Year and the lines stored by
    // OK. Three blanks count as empty, and " 2024 " is stored as Year=2024.
    const std::vector<std::tuple<QString, QString, QStringList>> cases{{"   ", " 2024 ", {"Year=2024"}},
                                                                       {"South", "", {"Region=South"}},
                                                                       {" West ", "2025", {"Region=West", "Year=2025"}},
                                                                       {"", "  ", {}}};
    for (const auto& [region, year, lines] : cases) {
      // Each dialog loads what the case before it stored. The second case starts with Year=2024,
      // so its empty text has to remove a line that exists.
      TEditorRichEditFiltersForm f;
      f.LoadRichEdit(s.Copy(), 1);
      QVERIFY(f.GridFiltersView->Commit(0, 1, region));
      QVERIFY(f.GridFiltersView->Commit(1, 1, year));
      f.DoOK();
      QCOMPARE(f.result(), int(QDialog::Accepted));
      QCOMPARE(s.Item(1).value("Filters").toStringList(), lines);
    }
    TEditorRichEditFiltersForm cancelled;
    cancelled.LoadRichEdit(s.Copy(), 0);
    // The typed value lives in the dialog's grid until OK. Sales had no filters, so any line found
    // after reject would come from this one.
    cancelled.GridFiltersView->Commit(0, 1, "North");
    cancelled.reject();
    QVERIFY(s.Item(0).value("Filters").toStringList().isEmpty());
    QVariantList items = s.Copy().Fields();
    // toMap gives a copy, so the changed entry is put back into the list and the list is set as a
    // whole.
    QVariantMap lost = items[0].toMap();
    lost["ObjectName"] = "Nowhere";
    items[0] = lost;
    s.Copy().SetValue("Fields", items);
    TEditorRichEditFiltersForm none;
    none.LoadRichEdit(s.Copy(), 0);
    QCOMPARE(none.GridFiltersView->RowCount(), 0);
  }

  // Manage Fields' Filters cell and a double click open the dialog for the row's field, whose
  // new lines the cell shows after OK.
  void manageFieldsOpensFilters() {
    TSheet s;
    TEditorRichEditFieldsForm form;
    form.LoadRichEdit(s.Copy());
    TEditorGrid& g = *form.GridFieldsView;
    QStringList opened;
    SetRichEditDialogHook([&opened](QDialog& iDialog) {
      auto* filters = qobject_cast<TEditorRichEditFiltersForm*>(&iDialog);
      if (!filters) return 0;
      opened << filters->windowTitle();
      // Row 1 is Year, the second dimension of the view.
      filters->SetValue(1, "2026");
      filters->DoOK();
      return filters->result();
    });
    g.PressButton(form.RowOfRecord(0), Column(g, "GridFieldsViewFilters"));
    // The signal is emitted directly for a cell in the Name column, so the double click is not
    // bound to the Filters cell.
    emit g.CellDoubleClicked(form.RowOfRecord(1), 0);
    QCOMPARE(opened, QStringList({"Filters: Sales", "Filters: Note"}));
    // Sales had no filters and gets the one line for Year. Note already had Region=North, so its
    // cell joins two lines with a comma.
    QCOMPARE(s.Item(0).value("Filters").toStringList(), QStringList({"Year=2026"}));
    QCOMPARE(g.model()->index(form.RowOfRecord(1), Column(g, "GridFieldsViewFilters")).data().toString(),
             QString("Region=North, Year=2026"));
  }

  // Insert Field lists the names sorted; OK or a double click puts the focused one at the
  // caret with its value, Nothing selected keeps the dialog open.
  void insertFieldDialog() {
    TSheet s;
    TEditorRichEditInsertForm form;
    form.LoadRichEdit(s.Copy());
    QCOMPARE(form.windowTitle(), QString("Insert Field"));
    QCOMPARE(form.GridFieldsView->model()->headerData(0, Qt::Horizontal).toString(), QString("Field"));
    QCOMPARE(form.GridFieldsView->model()->index(0, 0).data().toString(), QString("Note"));
    QCOMPARE(form.GridFieldsView->model()->index(1, 0).data().toString(), QString("Sales"));
    Grab(form, "rich-text-insert-field");
    // The field goes in where the editor's caret is, not at a place the dialog chooses, so the
    // caret is set before OK.
    s.Editor->View()->moveCursor(QTextCursor::End);
    // Row 1 of the sorted names is Sales, which is record 0 in the stored list.
    form.GridFieldsView->FocusRow(1);
    QTest::keyClick(form.ButtonOK, Qt::Key_Return);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    const auto fields = richtext::FieldsOf(s.Copy().Document().Body());
    QCOMPARE(int(fields.size()), 1);
    QCOMPARE(fields[0].Code, QString("DOCVARIABLE Sales"));
    // The result is worked out when the field is inserted: the view's 12000 in the format #,##0.
    QCOMPARE(fields[0].Result, QString("12,000"));
    // This second sheet takes over the global prompt, so the message below is recorded in its own
    // Prompt.
    TSheet empty;
    empty.Copy().SetValue("Fields", QVariantList());
    TEditorRichEditInsertForm none;
    none.LoadRichEdit(empty.Copy());
    none.show();
    none.DoOK();
    QCOMPARE(empty.Prompt.Messages, QStringList({"Nothing selected."}));
    QVERIFY(none.isVisible());
  }

  // The editor's "Insert Field" and "Manage Fields" open their dialogs on the working copy;
  // "Insert in Text" closes Manage Fields with the field at the caret; field changes made there
  // are written back by Close as one edit, and a dialog that changed nothing marks nothing.
  void editorOpensTheFieldDialogs() {
    TSheet s;
    QStringList opened;
    // Insert Field is confirmed with the row focused at opening, the first of the sorted names,
    // and so puts in Note. Other dialogs are answered with 0, as if cancelled.
    SetRichEditDialogHook([&opened](QDialog& iDialog) {
      opened << iDialog.objectName();
      if (auto* insert = qobject_cast<TEditorRichEditInsertForm*>(&iDialog)) {
        insert->DoOK();
        return insert->result();
      }
      return 0;
    });
    QVERIFY(s.Editor->Action("MenuInsertField")->isEnabled());
    s.Editor->Action("MenuInsertField")->trigger();
    s.Editor->Action("MenuFieldsManage")->trigger();
    QCOMPARE(opened, QStringList({"EditorRichEditInsertForm", "EditorRichEditFieldsForm"}));
    // The icon bar's button opens the same dialog, not a list of its own.
    auto* button = qobject_cast<QToolButton*>(s.Editor->BarIcons->widgetForAction(s.Editor->Action("MenuInsertField")));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(opened.size(), 3);
    QCOMPARE(opened.last(), QString("EditorRichEditInsertForm"));
    QCOMPARE(richtext::FieldsOf(s.Copy().Document().Body())[0].Code, QString("DOCVARIABLE Note"));
    // The menu command and the bar's button have each inserted one field. Opening Manage Fields in
    // between has added none.
    QCOMPARE(int(richtext::FieldsOf(s.Copy().Document().Body()).size()), 2);
    SetRichEditDialogHook([](QDialog& iDialog) {
      auto* manage = qobject_cast<TEditorRichEditFieldsForm*>(&iDialog);
      if (!manage) return 0;
      // Record 0 is Sales. The insert command also finishes the dialog, so its result can be
      // returned right after it.
      manage->GridFieldsView->FocusRow(manage->RowOfRecord(0));
      manage->MenuInsertClick();
      return manage->result();
    });
    s.Editor->Action("MenuFieldsManage")->trigger();
    QCOMPARE(int(richtext::FieldsOf(s.Copy().Document().Body()).size()), 3);
    s.Editor->ButtonClose->click();
    // This reads the worksheet's own component: the three fields were put into the working copy
    // and reach it through Close.
    QCOMPARE(int(richtext::FieldsOf(s.RichEdit->Document().Body()).size()), 3);

    TSheet renamed;
    SetRichEditDialogHook([](QDialog& iDialog) {
      auto* manage = qobject_cast<TEditorRichEditFieldsForm*>(&iDialog);
      // The rename takes effect although the hook returns 0. Grid edits go into the working copy
      // as they are made, so the dialog's result does not decide about them.
      if (manage) manage->GridFieldsView->Commit(manage->RowOfRecord(1), 0, "Remark");
      return 0;
    });
    renamed.Editor->Action("MenuFieldsManage")->trigger();
    // The working copy has the new name already, but the worksheet is not marked until the
    // editor's Close writes it back.
    QVERIFY(!renamed.Frame->Modified());
    renamed.Editor->ButtonClose->click();
    QCOMPARE(renamed.RichEdit->Fields().value(1).toMap().value("Name").toString(), QString("Remark"));
    QVERIFY(renamed.Frame->Modified());

    TSheet untouched;
    SetRichEditDialogHook([](QDialog&) { return 0; });
    // The view's value differs from the one at opening, so this also checks that a changed number
    // alone does not count as an edit of the worksheet.
    untouched.View->Amount = 99;
    untouched.Editor->Action("MenuFieldsManage")->trigger();
    untouched.Editor->ButtonClose->click();
    QVERIFY(!untouched.Frame->Modified());
  }

  // The formatting dialogs: what each loads from the caret and what its OK leaves in the
  // working copy.
  void formattingDialogs() {
    TSheet s;
    // The font dialog's result is to apply to the existing text, which needs a selection.
    s.Editor->View()->selectAll();
    // One hook answers all the dialogs of this test. It fills in the controls by the dialog's type
    // and then accepts it.
    SetRichEditDialogHook([](QDialog& iDialog) {
      if (auto* font = qobject_cast<TRichEditFontForm*>(&iDialog)) {
        font->CheckBold->setChecked(true);
        // Larger than the dialog takes: the size that arrives in the text is 256, as checked
        // below.
        font->EditFontSize->setCurrentText("300");
        font->EditScript->setCurrentIndex(2);
        font->SetFontColor(QColor(0, 128, 0));
      } else if (auto* paragraph = qobject_cast<TRichEditParagraphForm*>(&iDialog)) {
        paragraph->EditAlignment->setCurrentIndex(1);
        paragraph->EditOutlineLevel->setCurrentIndex(2);
        paragraph->EditSpacingBefore->setValue(6);
        // Entry 5 is the exact spacing, which uses the number in EditLineSpacingAt; it arrives as
        // FixedHeight with 18.
        paragraph->EditLineSpacing->setCurrentIndex(5);
        paragraph->EditLineSpacingAt->setValue(18);
      } else if (auto* page = qobject_cast<TRichEditPageSetupForm*>(&iDialog)) {
        page->EditPaperSize->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which QComboBox sends only for a user's choice.
        // It is emitted by hand so that the dialog reacts as it does to a click.
        emit page->EditPaperSize->activated(2);
        page->RadioLandscape->setChecked(true);
        page->EditMarginLeft->setValue(2);
      } else if (auto* symbol = qobject_cast<TRichEditSymbolForm*>(&iDialog)) {
        symbol->Choose(0, 0);
      }
      iDialog.accept();
      return int(QDialog::Accepted);
    });
    s.Editor->Action("MenuFormatFont")->trigger();
    QTextCursor first(s.Copy().Document().Body());
    // charFormat describes the character before the caret, so position 1 reads the first character
    // of the text.
    first.setPosition(1);
    QCOMPARE(first.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(first.charFormat().fontPointSize(), 256.0);
    QCOMPARE(first.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    QCOMPARE(first.charFormat().foreground().color(), QColor(0, 128, 0));
    s.Editor->Action("MenuFormatParagraph")->trigger();
    const QTextBlockFormat b = s.Copy().Document().Body()->begin().blockFormat();
    QCOMPARE(b.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(b.headingLevel(), 2);
    QCOMPARE(b.topMargin(), 6.0);
    QCOMPARE(b.lineHeightType(), int(QTextBlockFormat::FixedHeight));
    QCOMPARE(b.lineHeight(), 18.0);
    QVERIFY(s.Editor->Action("MenuStyleHeading2")->isChecked());
    s.Editor->Action("MenuFilePageSetup")->trigger();
    const richtext::TPaper p = s.Copy().Document().Paper;
    // Landscape has swapped the measures, so the longer side, 15840, is now the width.
    QCOMPARE(std::pair(p.Width, p.Height), std::pair(15840, 12240));
    QVERIFY(p.Landscape);
    // The 2 set in the dialog fits centimetres stored in twips, of which 1440 make an inch: 2 /
    // 2.54 * 1440 is 1133.9, rounded to 1134.
    QCOMPARE(p.MarginLeft, 1134);
    s.Editor->View()->moveCursor(QTextCursor::End);
    s.Editor->Action("MenuInsertSymbol")->trigger();
    QCOMPARE(s.Copy().Document().Body()->toPlainText().right(1), QString("!"));
    s.Editor->Action("MenuFormatLineSpacingDialog")->trigger();
    s.Editor->ButtonClose->click();
    QCOMPARE(s.RichEdit->Document().Paper, p);
  }

  // Bookmarks: added at the caret under a name no other carries, refused names told, deleted
  // and gone to; the table's properties and the paragraph styles reach the document.
  void bookmarksTableAndStyles() {
    TSheet s;
    QTextEdit& view = *s.Editor->View();
    view.moveCursor(QTextCursor::End);
    TRichEditBookmarkForm form;
    form.LoadView(view);
    // Each pair is a name and the message it must cause; an empty message means that it is taken.
    // "end" is refused because of "End", so case does not make two names different.
    const std::vector<std::pair<QString, QString>> names{{"End", ""},
                                                         {"", "Name is empty."},
                                                         {"end", "Name already exists."},
                                                         {"two words", "Invalid Name."},
                                                         {"Start_1", ""}};
    for (const auto& [name, message] : names) {
      // The recorder adds to its list, so it is emptied for each name to compare this one's
      // message alone.
      s.Prompt.Messages.clear();
      // The caret moves before the last name, so that the two bookmarks lie at different places.
      if (name == "Start_1") view.moveCursor(QTextCursor::Start);
      form.EditName->setText(name);
      form.DoAdd();
      QCOMPARE(s.Prompt.Messages, message.isEmpty() ? QStringList() : QStringList{message});
    }
    // Given in the order of their places in the document: Start_1 was added last but stands first.
    QCOMPARE(BookmarkNames(*view.document()), QStringList({"Start_1", "End"}));
    // At the end the last character carries it.
    QCOMPARE(BookmarkPosition(*view.document(), "end"), 5);
    QCOMPARE(form.ListBookmarks->count(), 2);
    Grab(form, "rich-text-bookmark");
    // The list box has an order of its own. Row 1 is Start_1 here, as the End bookmark is the one
    // left after the delete.
    form.ListBookmarks->setCurrentRow(1);
    form.DoDelete();
    QCOMPARE(BookmarkNames(*view.document()), QStringList({"End"}));
    form.ListBookmarks->setCurrentRow(0);
    form.DoGoTo();
    QCOMPARE(view.textCursor().position(), 5);
    // On a bookmark the pop-up offers no hyperlink to open.
    view.moveCursor(QTextCursor::Right);
    // The caret is now behind the last character, and charFormat reads the character before it.
    // The bookmark is an anchor in the character format, as a hyperlink is, so the menu has to
    // tell the two apart.
    QVERIFY(view.textCursor().charFormat().isAnchor());
    QCOMPARE(s.Editor->ContextPopup(), s.Editor->PopupText);
    QVERIFY(!s.Editor->Action("MenuHyperlinkOpen")->isVisible());
    s.Editor->ButtonClose->click();
    QVERIFY(QString::fromUtf8(s.RichEdit->Value("Text").toByteArray()).contains("\\bkmkstart End"));

    TSheet t;
    // -1 is no level a paragraph has, so it would show that the styles dialog was never reached.
    // The plain paragraph reports 0.
    int shownLevel = -1;
    SetRichEditDialogHook([&shownLevel](QDialog& iDialog) {
      if (auto* table = qobject_cast<TRichEditTableForm*>(&iDialog)) {
        table->EditWidth->setValue(50);
        table->EditAlignment->setCurrentIndex(1);
        table->EditBorder->setValue(2);
      } else if (auto* styles = qobject_cast<TRichEditStylesForm*>(&iDialog)) {
        shownLevel = styles->Level();
        // Row 3 gives heading level 3, as the block's format shows below.
        styles->ListStyles->setCurrentRow(3);
      }
      iDialog.accept();
      return int(QDialog::Accepted);
    });
    // The caret is in plain text here. After the table is inserted it stands in a cell, which is
    // what enables the command.
    QVERIFY(!t.Editor->Action("MenuTableProperties")->isEnabled());
    t.Editor->Action("MenuFormatStylesandFormatting")->trigger();
    QCOMPARE(shownLevel, 0);
    QCOMPARE(t.Copy().Document().Body()->begin().blockFormat().headingLevel(), 3);
    QVERIFY(t.Editor->Action("MenuStyleHeading3")->isChecked());
    t.Editor->Action("MenuInsertTable")->trigger();
    QVERIFY(t.Editor->Action("MenuTableProperties")->isEnabled());
    t.Editor->Action("MenuTableProperties")->trigger();
    const QTextTableFormat f = t.Editor->View()->textCursor().currentTable()->format();
    // The 50 is a share of the width available, not a length.
    QCOMPARE(f.width(), QTextLength(QTextLength::PercentageLength, 50));
    QCOMPARE(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(f.border(), 2.0);
  }

  // Cells inserted and deleted at the middle cell of a 2 by 3 table: the texts row by row after.
  void cellsMoveAsChosen() {
    // The table starts as a b c over d e f and the cell is b. 0 moves cells sideways, 1 moves them
    // up or down, 2 takes the whole row and 3 the whole column. Inserting with 0 gives a, blank,
    // b, c over d, e, f, blank: the table grows to four columns. Deleting with 1 brings e up and
    // leaves its cell blank.
    const std::vector<std::tuple<bool, int, QStringList>> cases{{true, 0, {"a", "", "b", "c", "d", "e", "f", ""}},
                                                                {true, 1, {"a", "", "c", "d", "b", "f", "", "e", ""}},
                                                                {true, 2, {"", "", "", "a", "b", "c", "d", "e", "f"}},
                                                                {true, 3, {"a", "", "b", "c", "d", "", "e", "f"}},
                                                                {false, 0, {"a", "c", "", "d", "e", "f"}},
                                                                {false, 1, {"a", "e", "c", "d", "", "f"}},
                                                                {false, 2, {"d", "e", "f"}},
                                                                {false, 3, {"a", "c", "d", "f"}}};
    for (const auto& [insert, how, texts] : cases) {
      QTextDocument d;
      QTextCursor c(&d);
      QTextTable* t = c.insertTable(2, 3);
      const QStringList start{"a", "b", "c", "d", "e", "f"};
      // Fills the cells row by row: i = 4 is row 1, column 1, and gets "e".
      for (int i = 0; i < 6; ++i) t->cellAt(i / 3, i % 3).firstCursorPosition().insertText(start[i]);
      ChangeTableCells(*t, 0, 1, insert, how);
      QStringList after;
      for (int r = 0; r < t->rows(); ++r)
        for (int col = 0; col < t->columns(); ++col) {
          QTextCursor cell = t->cellAt(r, col).firstCursorPosition();
          // Selects from the cell's first to its last caret position, so the text read stays
          // within this cell.
          cell.setPosition(t->cellAt(r, col).lastCursorPosition().position(), QTextCursor::KeepAnchor);
          after << cell.selectedText();
        }
      QVERIFY2(after == texts, qPrintable(QString("%1 %2: %3").arg(insert).arg(how).arg(after.join(','))));
    }
    TSheet s;
    s.Editor->Action("MenuInsertTable")->trigger();
    QVERIFY(s.Editor->Action("MenuTableInsertCells")->isEnabled());
    SetRichEditDialogHook([](QDialog& iDialog) {
      auto* cells = qobject_cast<TRichEditCellsForm*>(&iDialog);
      if (!cells) return 0;
      cells->RadioEntireColumn->setChecked(true);
      cells->accept();
      return cells->result();
    });
    // Looks the table up anew at each call, since the commands in between change the document. It
    // gives the first table of the document's root frame, or null when there is none.
    auto table = [&s]() -> QTextTable* {
      for (QTextFrame* f : s.Copy().Document().Body()->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f)) return t;
      return nullptr;
    };
    s.Editor->Action("MenuTableDeleteCells")->trigger();
    QVERIFY(table());
    QCOMPARE(table()->columns(), 2);
    // The deletion took away a column, so the caret is put into a cell that surely exists before
    // the insert command is used.
    s.Editor->View()->setTextCursor(table()->cellAt(0, 0).firstCursorPosition());
    s.Editor->Action("MenuTableInsertCells")->trigger();
    QCOMPARE(table()->columns(), 3);
    TRichEditCellsForm shown(true);
    // A new insert dialog starts on choice 1, which moves the cells down.
    QCOMPARE(shown.How(), 1);
    Grab(shown, "rich-text-insert-cells");
  }

  // The paper: named sizes fill the measures, turning swaps them, measures of a named size name
  // it; margins that leave no page are refused.
  void pageSetupMeasures() {
    TRecordingPrompt prompt;
    // There is no TSheet in this test, so the global prompt is set by hand. It has to be reset at
    // the end, before the local recorder goes out of scope.
    DataHost().Prompt = &prompt;
    TRichEditPageSetupForm form;
    form.LoadPaper(richtext::TPaper());
    QCOMPARE(form.EditPaperSize->currentText(), QString("A4"));
    QVERIFY(form.RadioPortrait->isChecked());
    form.RadioLandscape->setChecked(true);
    // The long side of A4 has become the width. The size is still recognised as A4 in the next
    // check, so the name does not depend on the direction.
    QCOMPARE(form.Paper().Width, 16838);
    QCOMPARE(form.EditPaperSize->currentText(), QString("A4"));
    form.EditPaperWidth->setValue(20);
    QCOMPARE(form.EditPaperSize->currentText(), QString("Custom"));
    // Left and right margins of 10 each use up the whole width of 20 set above, so no room for
    // text remains.
    form.EditMarginLeft->setValue(10);
    form.EditMarginRight->setValue(10);
    // Shown before OK so that the visibility checked below proves that the refusal kept the dialog
    // open.
    form.show();
    form.DoOK();
    QCOMPARE(prompt.Messages, QStringList({"The margins leave no room for the text."}));
    QVERIFY(form.isVisible());
    Grab(form, "rich-text-page-setup");
    DataHost().Prompt = nullptr;
  }

  // Opens the dialogs one at a time, checks how they start and saves a picture of each. The blocks
  // destroy one dialog before the next is built; the sheet supplies the recorded prompt and the
  // fields.
  void dialogsShowTheirControls() {
    TSheet s;
    {
      TRichEditFontForm f;
      f.LoadFormat(QTextCharFormat(), QFont("Sans", 11));
      QCOMPARE(f.EditFontSize->currentText(), QString("11"));
      Grab(f, "rich-text-font");
    }
    {
      TRichEditParagraphForm p;
      p.LoadFormat(QTextBlockFormat());
      QCOMPARE(p.EditLineSpacing->currentIndex(), 0);
      Grab(p, "rich-text-paragraph");
    }
    {
      TRichEditSymbolForm y;
      y.show();
      // No symbol has been chosen yet, so OK has to answer with the message and not insert
      // anything.
      y.DoOK();
      QCOMPARE(s.Prompt.Messages, QStringList({"Nothing selected."}));
      Grab(y, "rich-text-symbol");
    }
    {
      TEditorRichEditNewForm n;
      n.LoadRichEdit(s.Copy(), {});
      QCOMPARE(n.windowTitle(), QString("New"));
      Grab(n, "rich-text-new-field");
    }
    {
      TEditorRichEditFieldCopyForm c;
      c.LoadRichEdit(s.Copy(), 0);
      QCOMPARE(c.windowTitle(), QString("Copy Name"));
      Grab(c, "rich-text-copy-name");
    }
  }

  // Collects the texts of the dialogs once in English and once in German, under the same keys, and
  // reports those that are equal in both languages. Words that are rightly equal are listed as
  // exceptions.
  void everyTextIsGerman() {
    // Some of these are spelled alike in both languages; others are data or sample text, such as
    // the fields Sales and Note and the object TableView1.
    const std::set<QString> same{"OK",     "Name",  "Format",   "Normal",       "Symbol", "A4",   "A5",
                                 "Letter", "Legal", "Position", "AaBbYyZz 123", "Sales",  "Note", "TableView1"};
    auto texts = [](int iLanguage) {
      // Set before the sheet and the dialogs are built, so that they get their captions in this
      // language.
      ApplyStudioLanguage(iLanguage);
      TSheet s;
      std::map<QString, QString> all;
      auto merge = [&all](QDialog* iDialog) { widgets::testing::MergeShownTexts(all, iDialog); };
      auto* fields = new TEditorRichEditFieldsForm;
      fields->LoadRichEdit(s.Copy());
      merge(fields);
      auto* insert = new TEditorRichEditInsertForm;
      insert->LoadRichEdit(s.Copy());
      merge(insert);
      merge(new TEditorRichEditNewForm);
      merge(new TEditorRichEditFieldCopyForm);
      auto* filters = new TEditorRichEditFiltersForm;
      filters->LoadRichEdit(s.Copy(), 0);
      merge(filters);
      merge(new TRichEditFontForm);
      merge(new TRichEditParagraphForm);
      merge(new TRichEditPageSetupForm);
      merge(new TRichEditSymbolForm);
      merge(new TRichEditBookmarkForm);
      merge(new TRichEditTableForm);
      merge(new TRichEditStylesForm);
      merge(new TRichEditCellsForm(true));
      merge(new TRichEditCellsForm(false));
      // The function captions are choices of a column and the messages appear only on a refusal.
      // Neither is sure to be found in a dialog's shown texts, so they are added under keys of
      // their own.
      for (const QString& t : RichEditFunctionCaptions()) all["function/" + t] = LnStr(t);
      for (const char* t :
           {"Name is empty.", "Name already exists.", "Nothing selected.", "The margins leave no room for the text."})
        all[QString("message/") + t] = LnStr(t);
      return all;
    };
    const auto english = texts(-1);
    const auto german = texts(0);
    QStringList missing;
    // The symbol grid's row and column numbers are no words.
    static const QRegularExpression number(": \\d+$");
    for (const QString& left : widgets::testing::Untranslated(english, german, same))
      if (!number.match(left).hasMatch()) missing << left;
    // The language goes back before the check, because a failed QVERIFY2 leaves the function at
    // once.
    ApplyStudioLanguage(-1);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(" | ")));
  }

  // The studio against a real server: the worksheet's document opened, every dialog reached
  // from the editor and grabbed, a field made, filtered and inserted, Close storing it.
  void uiTestReachesEveryDialog() {
    QVERIFY(FHome.isValid());
    // The server is started here and not in initTestCase, so the tests above run without one.
    QVERIFY(designer::test::StartWithRegionSales(FServer, FHome.path()));
    auto sheet = NewStudioFrame();
    TRecordingDesignHost host;
    TIntTableView* view = designer::test::AddRegionSalesTable(*sheet, host);
    QVERIFY(view);
    auto* richEdit = qobject_cast<TIntRichEdit*>(sheet->CreateComponent("TIntRichEdit", *sheet, "RichEdit"));
    QVERIFY(richEdit);
    richEdit->Init(host);
    richEdit->SetValue("Fields", QVariantList{QVariantMap{{"Name", "Total"},
                                                          {"ObjectName", view->Name()},
                                                          {"Kind", "dkSum"},
                                                          {"Field", "Amount"},
                                                          {"UseName", true},
                                                          {"Format", "#,##0"}}});
    richEdit->SetValue("Text", QString("{\\rtf1 Sales: }"));
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\FieldDialogs", sheet->ToText().toStdString())));
    designer::test::TUiProcess studio;
    QVERIFY(designer::test::StartStudioOn(studio, FServer, "FieldDialogs", FHome.path() + "/ui-field-dialogs"));
    QVERIFY(studio.TreeHolds("Sales:"));
    QVERIFY(studio.Ok("click DesignPageControl/" + richEdit->Name() + " 60 20 double"));
    // Puts the caret behind "Sales: ", where Insert Field will place the new field later.
    QVERIFY(studio.OkSoon("key EditorRichEditForm/WorkingCopy Ctrl+End"));

    // Manage Fields, with New, Copy Name and Filters from it.
    QVERIFY(studio.Ok("trigger MenuFieldsManage"));
    QVERIFY(studio.OkSoon("grab EditorRichEditFieldsForm " + Shot("UiTestRichEditManageFields")));
    QVERIFY(studio.Ok("trigger MenuNew"));
    // Typed with a blank; the dialog turns it into North_share, the name looked for in the grid
    // and in the stored worksheet.
    QVERIFY(studio.OkSoon("type EditorRichEditNewForm/EditName North share"));
    QVERIFY(studio.Ok("grab EditorRichEditNewForm " + Shot("UiTestRichEditNewField")));
    QVERIFY(studio.Ok("click EditorRichEditNewForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    const QJsonArray rows = studio.Ask("rows EditorRichEditFieldsForm/GridFieldsView").value("rows").toArray();
    QCOMPARE(rows.size(), 2);
    // North_share sorts before Total and is row 0, although it is stored as the second field.
    QCOMPARE(rows[0].toObject()["texts"].toArray()[0].toString(), QString("North_share"));
    QCOMPARE(rows[0].toObject()["texts"].toArray()[2].toString(), view->Name());
    // Column 3 is Field. A new field has none, so it is chosen here before the field can have a
    // value.
    QVERIFY(studio.Ok("edit EditorRichEditFieldsForm/GridFieldsView 0 3 Amount"));
    QVERIFY(studio.Ok("select EditorRichEditFieldsForm/GridFieldsView 0 0"));
    QVERIFY(studio.Ok("trigger MenuCopy"));
    QVERIFY(studio.OkSoon("grab EditorRichEditFieldCopyForm " + Shot("UiTestRichEditCopyName")));
    // Cancelled after the picture, so no third field may turn up in the stored worksheet.
    QVERIFY(studio.Ok("click EditorRichEditFieldCopyForm/ButtonCancel"));
    QVERIFY(studio.Ok("idle"));
    // The point comes from the row's rectangle: 20 right of its left edge, in the Name column, and
    // halfway down. With a top of 40 and a height of 24, y is 52. The double click there opens the
    // filters of the row.
    QVERIFY(studio.Ok("click EditorRichEditFieldsForm/GridFieldsView " + [&] {
      const QJsonArray r = rows[0].toObject()["rect"].toArray();
      return QString("%1 %2 double").arg(r[0].toInt() + 20).arg(r[1].toInt() + r[3].toInt() / 2);
    }()));
    // Row 0 of the filters is Region and column 1 is its value.
    QVERIFY(studio.OkSoon("edit EditorRichEditFiltersForm/GridFiltersView 0 1 North"));
    QVERIFY(studio.Ok("grab EditorRichEditFiltersForm " + Shot("UiTestRichEditFilters")));
    QVERIFY(studio.Ok("click EditorRichEditFiltersForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    // The values are fetched again so that the amount read next takes the new filter into account.
    QVERIFY(studio.Ok("trigger MenuUpdate"));
    QVERIFY(studio.Ok("idle"));
    const QJsonObject filtered = studio.Ask("rows EditorRichEditFieldsForm/GridFieldsView");
    const QJsonArray first = filtered.value("rows").toArray()[0].toObject()["texts"].toArray();
    QCOMPARE(first[4].toString(), QString("Region=North"));
    QCOMPARE(first[6].toString(), QString("12,000"));
    QVERIFY(studio.Ok("click EditorRichEditFieldsForm/ButtonClose"));
    QVERIFY(studio.Ok("idle"));

    // Insert Field puts the new field at the caret.
    QVERIFY(studio.Ok("trigger MenuInsertField"));
    QVERIFY(studio.OkSoon("grab EditorRichEditInsertForm " + Shot("UiTestRichEditInsertField")));
    // Row 0 is North_share here too, as this list is also sorted by name.
    QVERIFY(studio.Ok("select EditorRichEditInsertForm/GridFieldsView 0 0"));
    QVERIFY(studio.Ok("click EditorRichEditInsertForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));

    // The editor's own dialogs, each grabbed and cancelled.
    for (const auto& [action, form, shot] : std::vector<std::tuple<QString, QString, QString>>{
             {"MenuFilePageSetup", "RichEditPageSetupForm", "PageSetup"},
             {"MenuFormatFont", "RichEditFontForm", "Font"},
             {"MenuFormatParagraph", "RichEditParagraphForm", "Paragraph"},
             {"MenuInsertSymbol", "RichEditSymbolForm", "Symbol"},
             {"MenuInsertBookmark", "RichEditBookmarkForm", "Bookmark"},
             {"MenuFormatStylesandFormatting", "RichEditStylesForm", "Styles"},
             {"MenuFontColorColorTheme", "EditorColorThemeForm", "ThemeColors"}}) {
      QVERIFY2(studio.Ok("trigger " + action), qPrintable(action));
      QVERIFY2(studio.OkSoon("grab " + form + " " + Shot("UiTestRichEdit" + shot)), qPrintable(form));
      // Cancel leaves the document as it was, so the one inserted field stays the only one found
      // at the end.
      QVERIFY2(studio.Ok("click " + form + "/ButtonCancel"), qPrintable(form));
      QVERIFY(studio.Ok("idle"));
    }
    // The table's properties, with the caret in a new table.
    QVERIFY(studio.Ok("trigger MenuInsertTable"));
    QVERIFY(studio.Ok("trigger MenuTableProperties"));
    QVERIFY(studio.OkSoon("grab RichEditTableForm " + Shot("UiTestRichEditTable")));
    QVERIFY(studio.Ok("click RichEditTableForm/ButtonCancel"));
    QVERIFY(studio.Ok("idle"));
    // These commands work on a table and rely on the caret still being in the one inserted above.
    for (const auto& [action, form] :
         std::vector<std::pair<QString, QString>>{{"MenuTableInsertCells", "RichEditInsertCellsForm"},
                                                  {"MenuTableDeleteCells", "RichEditDeleteCellsForm"},
                                                  {"MenuTableStyle", "RichEditTableStyleForm"}}) {
      QVERIFY(studio.Ok("trigger " + action));
      QVERIFY(studio.OkSoon("grab " + form + " " + Shot("UiTest" + form)));
      QVERIFY(studio.Ok("click " + form + "/ButtonCancel"));
      QVERIFY(studio.Ok("idle"));
    }
    QVERIFY(studio.Ok("trigger MenuFormatFont"));
    // The colour dialog opens on top of the font dialog, so it has to be closed first.
    QVERIFY(studio.OkSoon("click RichEditFontForm/ButtonFontColor"));
    QVERIFY(studio.OkSoon("grab EditorColorForm " + Shot("UiTestRichEditFontColor")));
    QVERIFY(studio.Ok("click EditorColorForm/ButtonCancel"));
    QVERIFY(studio.Ok("click RichEditFontForm/ButtonCancel"));
    QVERIFY(studio.Ok("idle"));

    QVERIFY(studio.Ok("click EditorRichEditForm/ButtonClose"));
    QVERIFY(studio.Ok("idle"));
    const QJsonObject data = studio.Node(richEdit->Name()).value("data").toObject();
    const QJsonArray docFields = data["docFields"].toArray();
    // Two fields are defined but only one was inserted in the text, and this list holds the
    // inserted ones.
    QCOMPARE(docFields.size(), 1);
    QCOMPARE(docFields[0].toObject()["name"].toString(), QString("North_share"));
    QCOMPARE(docFields[0].toObject()["result"].toString(), QString("12,000"));
    const QJsonObject quit = studio.Ask("quit");
    QCOMPARE(quit.value("error").toString(), QString("WinAskForm asks: Save form?"));
    QVERIFY(studio.Ok("click WinAskForm/ButtonYes"));
    // The stored text is read after the studio has ended, because Yes makes it store on its way
    // out.
    QVERIFY(studio.Ended());
    auto again = NewStudioFrame();
    QVERIFY(again->FromText(QString::fromStdString(FServer.Text("Studio\\FieldDialogs"))));
    auto* read = qobject_cast<TIntRichEdit*>(again->FindComponent(richEdit->Name()));
    QVERIFY(read);
    QCOMPARE(read->Fields().size(), 2);
    // New fields are added at the end of the stored list, so index 1 is North_share and Total
    // keeps index 0.
    const QVariantMap made = read->Fields()[1].toMap();
    QCOMPARE(made.value("Name").toString(), QString("North_share"));
    QCOMPARE(made.value("Filters").toStringList(), QStringList({"Region=North"}));
    QCOMPARE(richtext::FieldsOf(read->Document().Body())[0].Code, QString("DOCVARIABLE North_share"));
  }
};

QTEST_MAIN(RichTextFieldFormsTest)
#include "RichTextFieldFormsTest.moc"
