/*
 * Checks the studio's inspector in memory: which editor a property row gets, what text it shows,
 * and what its dialog writes back. Many tests build a small worksheet with one component named
 * Object, load it into an inspector model or widget, and read the row's text and roles or edit it.
 * Others take a real studio worksheet and follow a change through undo, the written text and a
 * second frame that reads it. Dialogs are modal, so the answer is queued on a zero timer before
 * EditRow opens the dialog. The studio's registries are shared by all tests, while worlds, frames
 * and prompts are local to each.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

#include "PropertyShots.h"

#include "zelq/client/TextHelpers.h"
#include "zelq/model/Direct.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/model/WorksheetFile.h"
#include "zelq/properties/DesignPropertyView.h"
#include "zelq/properties/PropertyHost.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/studio/DirectLinkForm.h"
#include "zelq/studio/FormatForm.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/StudioRegistration.h"
#include "zelq/studio/StylesForm.h"
#include "zelq/studio/SummaryCalcForm.h"

using namespace zelq;
using inspector::TInspectorModel;
using inspector::testing::Shoot;
using model::TInspectorTarget;

namespace {

// A property row of the kind a registration's type names.
model::TPropertyInfo RowOfType(const QString& iName, const QString& iType) {
  using namespace model;
  TPropertyInfo p;
  // The order of the tests matters. TStrings, TColor, TPattern and the reference types also start
  // with T, so they must be caught before the general branch that turns a T type into a
  // collection. TComponentName and TIntDirectLink are kept out of that branch and end as plain
  // string rows.
  if (iType == "TStrings")
    p = StringsProperty(iName);
  else if (iType == "TColor" || iType == "TIntAlphaColor")
    p = IntegerProperty(iName);
  else if (iType == "TPattern")
    p = IdentProperty(iName, "ptNone");
  else if (iType == "TADOConnection" || iType == "TDataSet")
    p = ReferenceProperty(iName);
  else if (iType.startsWith("T") && iType != "TComponentName" && iType != "TIntDirectLink")
    p = CollectionProperty(iName, {});
  else
    p = StringProperty(iName);
  // The type name is set last, over whatever the chosen helper put there, so a row looks up its
  // editor by the registration's own type. The two plain string types leave it empty:
  // "TIntStyleCollection" stays as it is, "WideString" becomes an empty name.
  p.TypeName = iType == "string" || iType == "WideString" ? QString() : iType;
  return p;
}

// A class registry of its own beside a full set of the studio's editors. A test can thus register
// a class under a studio name such as TIntTableView with just the one row it needs, and the
// studio's shared registry stays as it was. Tests declare the world before the frames made from
// it, so the frames are destroyed first.
struct TWorld {
  model::TClassRegistry Registry;
  widgets::TGuiRegistry Gui;
  TWorld() {
    studio::RegisterStudioEditors(Gui, studio::StudioRegistry());
    model::TComponentClass frame{"TIntFrame", "Worksheet", "", {}, nullptr};
    Registry.Register(frame);
  }
  // A component of class iClass with one property, in a worksheet of its own.
  std::unique_ptr<model::TFrame> Make(const QString& iClass, const model::TPropertyInfo& iRow) {
    // The class gets the common component vocabulary plus the one row. The same name may be
    // registered again with another row: editorsByClassAndType makes TIntTilesItem first with
    // SparkLink and then with FileName, and relies on Find giving the later class.
    model::TComponentClass c{iClass, iClass, "", model::ComponentVocabulary(),
                             [](const model::TComponentClass& k, QObject* p) { return new model::TComponent(k, p); }};
    c.Properties.push_back(iRow);
    Registry.Register(c);
    auto frame = std::make_unique<model::TFrame>(*Registry.Find("TIntFrame"), Registry, 20);
    const model::TComponentClass& k = *Registry.Find(iClass);
    // The frame is passed as the component's parent, so the caller keeps only the frame. Tests
    // fetch the component by the fixed name Object, which is also the text the name editor is
    // expected to show.
    k.Create(k, frame.get())->SetName("Object");
    return frame;
  }
};

}  // namespace

// Qt Test runs each private slot as a test, in the order of declaration. The class has no fields,
// so a test can be run alone or moved without breaking another.
class StudioInspectorTest : public QObject {
  Q_OBJECT
private slots:
  void registrationTables() {
    const studio::TStudioRegistration& t = studio::StudioRegistrationTables();
    // The counts here are fixed on purpose: adding or dropping a registration fails the test until
    // the number is changed with it. The three class tables must hold 141 rows together, 34 of
    // them field classes.
    QCOMPARE(t.PackClasses.size() + t.FieldClasses.size() + t.WorksheetClasses.size(), std::size_t(141));
    QCOMPARE(t.FieldClasses.size(), std::size_t(34));
    QCOMPARE(t.EditProperties.size(), std::size_t(2));
    // The kinds' rows name the editors of their properties and their grids' print links; the
    // type rows and the visual script editor's canvas are the rest.
    std::size_t kindEditors = 0, prints = 0;
    // A set, because one editor serves many rows. The 172 rows of kinds and types name only 51
    // different editors, and editorValueTexts must have one case for each of them.
    QSet<QString> editors;
    for (const model::TComponentClass* c : studio::StudioRegistry().Classes()) {
      kindEditors += c->Editors.size();
      for (const model::TKindEditor& e : c->Editors) editors.insert(e.Editor);
      prints += !c->Print.ReportLink.isEmpty();
    }
    for (const auto& e : t.TypeEditors) editors.insert(e.Editor);
    QCOMPARE(kindEditors + t.TypeEditors.size(), std::size_t(172));
    QCOMPARE(editors.size(), 51);
    // 17 classes carry a print link of their own. The one added here belongs to the visual script
    // editor, which is no class in the registry and is asked through EditorPrintLink below.
    QCOMPARE(prints + 1, std::size_t(18));
    const model::TClassRegistry& classes = studio::StudioRegistry();
    QCOMPARE(classes.Find("TIntTable")->Print.ReportLink, QString("TIntTableReportLink"));
    QCOMPARE(classes.Find("TIntTree")->Print.DesignWindow, QString("TdxfmTreeListReportLinkDesignWindow"));
    QCOMPARE(classes.Find("TIntFrame")->Print.ReportLink, QString("TdxCustomContainerReportLink"));
    QCOMPARE(classes.Find("TIntFrame")->Print.DesignWindow, QString());
    QVERIFY(classes.Find("TIntLabel")->Print.ReportLink.isEmpty());
    QCOMPARE(studio::EditorPrintLink("TInspectorVisualScript").ReportLink, QString("TdxFlowChartReportLink"));
    QVERIFY(studio::EditorPrintLink("TInspectorFormat").ReportLink.isEmpty());
    QVERIFY(studio::IsStreamingClass("TWideMemoField") && studio::IsStreamingClass("TdxMapPushpin"));
    // Every class the studio knows can be read back from a worksheet text.
    for (const QString& c : studio::StudioRegistry().ClassNames()) QVERIFY2(studio::IsStreamingClass(c), qPrintable(c));
    // A second registration does nothing.
    widgets::TGuiRegistry gui;
    // The answer depends on the registry passed in, not on the process: a fresh one is filled and
    // gives true, the same one again gives false and keeps its size. TWorld needs this, since each
    // world fills a new registry.
    QVERIFY(studio::RegisterStudioEditors(gui, studio::StudioRegistry()));
    const std::size_t rows = gui.Editors().size();
    // Every row of the kinds and of the types made an editor, and the colour editor besides.
    QCOMPARE(rows, std::size_t(169));
    QVERIFY(!studio::RegisterStudioEditors(gui, studio::StudioRegistry()));
    QCOMPARE(gui.Editors().size(), rows);
  }

  // The kind table's columns give what the list table gives for every class.
  void kindRowsHoldTheLists() {
    const model::TClassRegistry& r = studio::StudioRegistry();
    for (const model::TComponentClass* c : r.Classes()) {
      // The class's own name goes in front of its ancestors. The comparison is of whole lists, so
      // the order of the paths counts as well as their presence, and a failure names the class.
      const QStringList want =
          model::InspectorPathsFor(model::StudioInspectorRows(), QStringList{c->ClassName} + c->Ancestors);
      QVERIFY2(r.InspectorPaths(*c) == want, qPrintable(c->ClassName));
    }
  }

  // What each of the 51 editors shows, on a row of its first registration.
  void editorValueTexts() {
    // An empty value means that nothing is set and the row shows what it has by default. Most
    // values come back unchanged, but some references show their first equals sign as a colon and
    // a space: "x=y=z" becomes "x: y=z", while the spark link "Chart=Sales" stays as stored. The
    // tiles colour 536870912 reads "None" here, though StudioColorText calls the same number
    // clDefault.
    const struct {
      const char* Editor;
      QVariant Value;
      QString Text;
    } cases[] = {
        {"TInspectorADODatabaseReference", "Connection", "Connection"},
        {"TInspectorADOJoin", {}, "(Details)"},
        {"TInspectorADOTables", {}, "(Details)"},
        {"TInspectorADOText", {}, "(Details)"},
        {"TInspectorAlphaColor", qlonglong(-16777216), "-16777216"},
        {"TInspectorAttachments", {}, "(Details)"},
        {"TInspectorCollection", {}, "(Details)"},
        {"TInspectorCommand", {}, "(Details)"},
        {"TInspectorConnectionString", "Provider=X", "Provider=X"},
        {"TInspectorContainer", {}, "(Details)"},
        {"TInspectorDatasetReference", "Query", "Query"},
        {"TInspectorDefinedNameReference", "Sheet=Total", "Sheet: Total"},
        {"TInspectorDimensionReference", "Region", "Region"},
        {"TInspectorDirectLink", {}, ""},
        {"TInspectorDrilldownReference", "FilterRegion", "FilterRegion"},
        {"TInspectorFields", {}, "(Details)"},
        {"TInspectorFileName", "Studio\\Sales", "Studio\\Sales"},
        {"TInspectorFormat", "#,##0", "#,##0"},
        {"TInspectorGaugeCaptions", {}, "(Details)"},
        {"TInspectorGaugeRanges", {}, "(Details)"},
        {"TInspectorGroups", {}, "(Groups)"},
        {"TInspectorImportDimensionFields", {}, "(Details)"},
        {"TInspectorImportTableFields", {}, "(Details)"},
        {"TInspectorImportTreeFields", {}, "(Details)"},
        {"TInspectorKeyFields", "A;B", "A;B"},
        {"TInspectorLookupDatasetReference", "Memory", "Memory"},
        {"TInspectorLookupResultField", "Name", "Name"},
        {"TInspectorName", {}, "Object"},
        {"TInspectorPassword", QString::fromStdString(client::EncodePassword("secret12")), "********"},
        {"TInspectorPattern", "ptCross", "ptCross"},
        {"TInspectorPivotReference", "Pivot", "Pivot"},
        {"TInspectorReplaces", {}, "(Details)"},
        {"TInspectorSchedulerFields", "Start", "Start"},
        {"TInspectorScriptReference", "Start", "Start"},
        {"TInspectorSortedFieldReference", "Name", "Name"},
        {"TInspectorSourceCode", {}, "(Details)"},
        {"TInspectorSparkFields", {}, "(Details)"},
        {"TInspectorStrings", {}, "(Details)"},
        {"TInspectorStyles", {}, "(Details)"},
        {"TInspectorSubtableReference", "Plan", "Plan"},
        {"TInspectorSubtreeReference", "Top", "Top"},
        {"TInspectorTableDimensionReference", "Region", "Region"},
        {"TInspectorTableReference", "Sales", "Sales"},
        {"TInspectorTableSummaryCalc", {}, "(Details)"},
        {"TInspectorTilesColor", qlonglong(536870912), "None"},
        {"TInspectorTilesSpark", "Chart=Sales", "Chart=Sales"},
        {"TInspectorTreeFilterReference", "Regions=Main", "Regions: Main"},
        {"TInspectorTreeReference", "x=y=z", "x: y=z"},
        {"TInspectorValueItem", "Sales", "Sales"},
        {"TInspectorVerticalTableSummaryCalc", {}, "(Details)"},
        {"TInspectorVisualScript", {}, "(Details)"},
    };
    // Keeps the table in step with the 51 distinct editors counted in registrationTables. The cast
    // is there because QCOMPARE wants both sides to have the same type.
    QCOMPARE(int(std::size(cases)), 51);
    TWorld w;
    for (const auto& c : cases) {
      const auto& editors = w.Gui.Editors();
      // Takes the first registration that names the editor. The model is then given only a class,
      // a property and a type, and must come back to this editor by its own lookup, which the
      // EditorRole check below proves.
      const auto reg =
          std::find_if(editors.begin(), editors.end(), [&](const auto& e) { return e.Editor == c.Editor; });
      QVERIFY(reg != editors.end());
      const QString cls = !reg->ClassName.isEmpty() ? reg->ClassName : "TIntAny";
      const QString prop =
          !reg->Property.isEmpty() ? reg->Property : (reg->TypeName == "TComponentName" ? "Name" : "Prop");
      // A component has a Name row without its class declaring one. The class therefore gets an
      // unrelated Unused row in that case, instead of a second Name.
      auto frame =
          prop == "Name" ? w.Make(cls, model::StringProperty("Unused")) : w.Make(cls, RowOfType(prop, reg->TypeName));
      model::TComponent* object = frame->FindComponent("Object");
      if (c.Value.isValid()) QVERIFY2(object->SetValue(prop, c.Value), c.Editor);
      TInspectorModel m(inspector::isStudio, &w.Gui);
      m.Load(TInspectorTarget(object), {});
      // Column 1 holds the value; the tests in this class read and write rows through that column.
      const QModelIndex row = m.IndexOf(prop, 1);
      QVERIFY2(row.isValid(), c.Editor);
      QCOMPARE(row.data(TInspectorModel::EditorRole).toString(), QString(c.Editor));
      QCOMPARE(row.data().toString(), c.Text);
    }
  }

  // A password row shows a star a character; its dialog starts empty with hidden echo, and OK
  // stores the protected form, an undo step that marks the worksheet modified; the password in
  // clear stays nowhere.
  void passwordRow() {
    TWorld w;
    auto frame = w.Make("TIntMail", RowOfType("Password", "string"));
    model::TComponent* mail = frame->FindComponent("Object");
    QVERIFY(mail->SetValue("Password", QString::fromStdString(client::EncodePassword("old"))));
    // Setting the old password is preparation. Clearing the flag here makes the later check of
    // Modified speak for the dialog alone.
    frame->SetModified(false);
    model::TRecordingPrompt prompt;
    inspector::TInspectorHost host(inspector::TInspectorHost::hpStudio, prompt);
    inspector::TDesignInspector inspector(w.Gui, host);
    inspector.resize(320, 200);
    inspector.show();
    inspector.Load(mail);
    QCOMPARE(inspector.Model().IndexOf("Password", 1).data().toString(), QString("***"));
    QString seen;
    // Must be queued before EditRow, which does not return until the dialog is closed. The timer
    // fires inside the dialog's own event loop, where the dialog is the active modal widget.
    // Capturing by reference is fine because EditRow returns while the locals still live.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<inspector::TEditorStringForm*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      seen = dialog->windowTitle() + "|" + dialog->EditString->text();
      QCOMPARE(dialog->EditString->echoMode(), QLineEdit::Password);
      Shoot(*dialog, "studio-dialog-password");
      // The two escaped bytes are one letter in UTF-8, so the password has 9 bytes but 8
      // characters. The row is expected to show 8 stars further down, which holds the count to
      // characters.
      dialog->EditString->setText("Geheim \xC3\xA4");
      dialog->ButtonOK->click();
    });
    QVERIFY(inspector.EditRow("Password"));
    QCOMPARE(seen, QString("Password|"));
    const QString stored = mail->Value("Password").toString();
    QCOMPARE(client::DecodePassword(stored.toStdString()), std::string("Geheim \xC3\xA4"));
    // The clear text is looked for in three places: the stored value, the worksheet's text and the
    // results that dialogs leave behind for their caller.
    QVERIFY(!stored.contains("Geheim"));
    QVERIFY(!frame->ToText().contains("Geheim"));
    QVERIFY(inspector::DialogResults().Text.isEmpty());
    QVERIFY(frame->Modified());
    // Polls while events run, since the row may be refreshed only after EditRow has returned.
    QTRY_COMPARE(inspector.Model().IndexOf("Password", 1).data().toString(), QString(8, '*'));
    // An empty password is allowed and empties the row.
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<inspector::TEditorStringForm*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      // The field starts empty, so pressing OK without typing clears the password. What is stored
      // is then an empty string and not an encoded form of one.
      dialog->ButtonOK->click();
    });
    QVERIFY(inspector.EditRow("Password"));
    QCOMPARE(mail->Value("Password").toString(), QString());
    QVERIFY(frame->Undo());
    // The component is fetched again by name because undo can replace the worksheet's components,
    // and the pointer taken before it must not be used any more.
    QCOMPARE(client::DecodePassword(frame->FindComponent("Object")->Value("Password").toString().toStdString()),
             std::string("Geheim \xC3\xA4"));
  }

  // The most specific registration wins; a pack class's property is found through the nested
  // object it belongs to.
  void editorsByClassAndType() {
    TWorld w;
    model::TPropertyInfo footer = model::StringProperty("Summary.FooterFormat");
    auto frame = w.Make("TIntSummaryHolder", footer);
    // Make has no argument for groups, so the entry is put on the class already registered, before
    // the model loads the object. It says that Summary is a TIntColumnSummary, which lets
    // Summary.FooterFormat find the editor registered for FooterFormat of that class.
    const_cast<model::TComponentClass&>(*w.Registry.Find("TIntSummaryHolder")).Groups = {
        {"Summary", "TIntColumnSummary"}};
    TInspectorModel m(inspector::isStudio, &w.Gui);
    m.Load(TInspectorTarget(frame->FindComponent("Object")), {});
    QCOMPARE(m.IndexOf("Summary.FooterFormat", 1).data(TInspectorModel::EditorRole).toString(),
             QString("TInspectorFormat"));
    // One model serves all the classes, while each frame is destroyed at the end of its round.
    // Load therefore also has to cope with a former target that is gone.
    for (const char* data :
         {"TIntChartView", "TIntGauge", "TIntMap", "TIntMapChart", "TIntMultiChart", "TIntPivot", "TIntScheduler",
          "TIntSparkView", "TIntTableFilter", "TIntTableView", "TIntTree", "TIntValue", "TIntVerticalTable"}) {
      auto f = w.Make(data, model::StringProperty("Subtable"));
      m.Load(TInspectorTarget(f->FindComponent("Object")), {});
      QCOMPARE(m.IndexOf("Subtable", 1).data(TInspectorModel::EditorRole).toString(),
               QString("TInspectorSubtableReference"));
    }
    auto other = w.Make("TIntOther", model::StringsProperty("Notes"));
    m.Load(TInspectorTarget(other->FindComponent("Object")), {});
    QCOMPARE(m.IndexOf("Notes", 1).data(TInspectorModel::EditorRole).toString(), QString("TInspectorStrings"));
    QVERIFY(m.IndexOf("Notes", 1).data(TInspectorModel::DialogRole).toBool());
    // The reference rows open their pickers.
    auto table = w.Make("TIntTableView", model::StringProperty("Table"));
    m.Load(TInspectorTarget(table->FindComponent("Object")), {});
    QVERIFY(m.IndexOf("Table", 1).data(TInspectorModel::DialogRole).toBool());
    // A reference is picked and not typed: the row offers a dialog and refuses editing in place.
    QVERIFY(!m.IndexOf("Table", 1).data(TInspectorModel::InPlaceRole).toBool());
    // A tile's spark link opens its dialog; rows whose dialog is not built show their text
    // without a button.
    auto tile = w.Make("TIntTilesItem", model::StringProperty("SparkLink"));
    m.Load(TInspectorTarget(tile->FindComponent("Object")), {});
    QCOMPARE(m.IndexOf("SparkLink", 1).data(TInspectorModel::EditorRole).toString(), QString("TInspectorTilesSpark"));
    QVERIFY(m.IndexOf("SparkLink", 1).data(TInspectorModel::DialogRole).toBool());
    auto file = w.Make("TIntTilesItem", model::StringProperty("FileName"));
    m.Load(TInspectorTarget(file->FindComponent("Object")), {});
    QCOMPARE(m.IndexOf("FileName", 1).data(TInspectorModel::EditorRole).toString(), QString("TInspectorFileName"));
    QVERIFY(!m.IndexOf("FileName", 1).data(TInspectorModel::DialogRole).toBool());
  }

  void colourTexts() {
    // Each pair must convert both ways. The window colour is written as a signed 32-bit number, so
    // it has to come back as -16777211 and not as 4278190085. A colour without a name becomes a
    // dollar sign and eight hex digits, as 0x123456 gives "$00123456".
    const struct {
      qlonglong Color;
      const char* Text;
    } cases[] = {{536870912, "clDefault"},
                 {0x1FFFFFFF, "clNone"},
                 {0xFF, "clRed"},
                 {qint32(0xFF000005), "clWindow"},
                 {0x123456, "$00123456"}};
    for (const auto& c : cases) {
      QCOMPARE(studio::StudioColorText(c.Color), QString(c.Text));
      qlonglong back = 0;
      QVERIFY(studio::StudioColorFromText(c.Text, back));
      QCOMPARE(back, c.Color);
    }
    qlonglong v;
    // Names are read without regard to case and plain decimal numbers are accepted. An unknown
    // word is refused, and so is a hex number of nine digits, which does not fit in 32 bits.
    QVERIFY(studio::StudioColorFromText("clred", v) && v == 0xFF);
    QVERIFY(studio::StudioColorFromText("255", v) && v == 255);
    QVERIFY(!studio::StudioColorFromText("reddish", v));
    QVERIFY(!studio::StudioColorFromText("$1FFFFFFFF", v));
  }

  // The label of a new worksheet through the inspector: a changed caption, its undo, the text
  // written and read back; the name dialog from its row.
  void labelThroughTheInspector() {
    auto frame = studio::NewStudioFrame();
    studio::InitWorksheet(*frame, 2, 2);
    model::TComponent* grid = frame->FindComponent("GridWorksheet");
    model::TComponent* label = frame->CreateComponent("TIntLabel", *grid, "Label");
    frame->SetModified(false);
    // Taken after the label is created, so that the later comparison with undo + 1 counts the
    // caption's change only.
    const int undo = frame->UndoCount();
    model::TRecordingPrompt prompt;
    inspector::TInspectorHost host(inspector::TInspectorHost::hpStudio, prompt);
    inspector::TDesignInspector inspector(studio::StudioGui(), host);
    inspector.SetMain();
    inspector.resize(320, 360);
    inspector.show();
    inspector.Load(label);
    QStringList paths;
    for (const QModelIndex& i : inspector.Model().AllRows()) paths << i.data(TInspectorModel::PathRole).toString();
    // The default list of the label: its font below Style (its border style is the Border row);
    // the font is the label's Font in the files.
    QCOMPARE(paths,
             (QStringList{"Border", "Caption", "Help", "Name", "Style", "Style.Font", "Style.Font.Name",
                          "Style.Font.Size", "Style.Font.Style", "Style.Font.Style.fsBold", "Style.Font.Style.fsItalic",
                          "Style.Font.Style.fsUnderline", "Style.Font.Style.fsStrikeOut"}));
    QVERIFY(inspector.Model().setData(inspector.Model().IndexOf("Caption", 1), "Sales"));
    QCOMPARE(label->Value("Caption").toString(), QString("Sales"));
    QVERIFY(frame->Modified());
    QCOMPARE(frame->UndoCount(), undo + 1);
    // The font below Style writes the label's Font.
    QVERIFY(inspector.Model().setData(inspector.Model().IndexOf("Style.Font.Size", 1), 18));
    QCOMPARE(label->Value("Font.Size").toInt(), 18);
    // Style.Font is only the path shown in the inspector. The file must hold the label's real
    // property, or the size would be written under a name the label does not have.
    QVERIFY(frame->ToText().contains("Font.Size = 18") && !frame->ToText().contains("Style.Font"));
    Shoot(inspector, "studio-inspector-label");
    inspector.LoadAll();
    inspector.ExpandAll();
    Shoot(inspector, "studio-inspector-label-all");
    inspector.SetBands(true);
    inspector.resize(760, 320);
    // Lets pending layout and paint events run, so the picture shows the bands at the new size.
    QTest::qWait(20);
    Shoot(inspector, "studio-inspector-label-bands");
    inspector.SetBands(false);
    // The name row opens the name dialog.
    inspector.LoadDefault();
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<inspector::TEditorNameForm*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      Shoot(*dialog, "studio-dialog-name");
      dialog->EditName->setText("LabelSales");
      dialog->ButtonOK->click();
    });
    QVERIFY(inspector.EditRow("Name"));
    QCOMPARE(label->Name(), QString("LabelSales"));
    QCOMPARE(inspector.Model().IndexOf("Name", 1).data().toString(), QString("LabelSales"));
    // Undo, then the text read back gives the same worksheet.
    QVERIFY(frame->Undo());
    // Only the rename, the last step, has been undone. The label has its old name again but keeps
    // the caption and the font size, which is why Sales is still expected after reading the text
    // back.
    QVERIFY(frame->FindComponent("Label"));
    const QString text = frame->ToText();
    auto again = studio::NewStudioFrame();
    QVERIFY(again->FromText(text));
    // The frame's name is copied by hand so that it cannot make the two texts differ; the
    // comparison is then about the content.
    again->SetName(frame->Name());
    QCOMPARE(again->ToText(), text);
    QCOMPARE(again->FindComponent("Label")->Value("Caption").toString(), QString("Sales"));
  }

  // A table view's summary items and bands get the lists of their own rows: a summary of a
  // number column also shows its Kind, one of a text column not, and a band shows nothing.
  void tableItemsThroughTheInspector() {
    auto frame = studio::NewStudioFrame();
    studio::InitWorksheet(*frame, 1, 1);
    model::TComponent* grid = frame->FindComponent("GridWorksheet");
    model::TComponent* view = frame->CreateComponent("TIntTableView", *grid, "View");
    QVERIFY(view);
    model::TComponent* amount = frame->CreateComponent("TIntTableColumn", *view, "ColumnAmount");
    model::TComponent* region = frame->CreateComponent("TIntTableColumn", *view, "ColumnRegion");
    QVERIFY(amount && region);
    amount->SetValue("Kind", "fkDouble");
    region->SetValue("Kind", "fkDimension");
    // Each summary item names its column, and the host has to follow that name to learn the
    // column's kind. Item 0 leads to ColumnAmount with fkDouble and gets the extra Kind row, item
    // 1 to ColumnRegion with fkDimension and does not.
    view->SetValue("Summary.FooterSummaryItems",
                   QVariantList{QVariantMap{{"Column", "ColumnAmount"}}, QVariantMap{{"Column", "ColumnRegion"}}});
    view->SetValue("Bands", QVariantList{QVariantMap{{"Caption", "Sales"}}});
    model::TRecordingPrompt prompt;
    inspector::TInspectorHost host(inspector::TInspectorHost::hpStudio, prompt);
    QCOMPARE(host.DefaultList(TInspectorTarget(view, "Summary.FooterSummaryItems", 0)),
             (QStringList{"Kind", "Position", "Sorted"}));
    QCOMPARE(host.DefaultList(TInspectorTarget(view, "Summary.FooterSummaryItems", 1)),
             (QStringList{"Position", "Sorted"}));
    // The list for a band is not empty but holds the single path Dummy.
    QCOMPARE(host.DefaultList(TInspectorTarget(view, "Bands", 0)), QStringList{"Dummy"});
  }

  // The rows whose dialogs this studio has open them: the format, the custom styles, the
  // summary calculation and the direct link dialog, each writing one undo step.
  void detailDialogsFromTheirRows() {
    TWorld w;
    model::TPropertyInfo styles = model::CollectionProperty(
        "Styles", {model::StringsProperty("Items"), model::StringProperty("Prefix"),
                   model::IntegerProperty("Color", 0x20000000), model::IntegerProperty("FontSize", 8)});
    styles.TypeName = "TIntStyleCollection";
    // Registered by hand because Make takes one row only and this column needs several side by
    // side. The world's editors are not used here: the inspector below works with the studio's
    // shared ones.
    model::TComponentClass cls{"TIntTableColumn", "Column", "", model::ComponentVocabulary(),
                               [](const model::TComponentClass& k, QObject* p) { return new model::TComponent(k, p); }};
    model::Append(cls.Properties, {model::StringProperty("FieldCaption"), model::StringProperty("Format"), styles,
                                   model::StringsProperty("SummaryCalc"),
                                   model::IdentProperty("Kind", "fkDouble", {"fkDimension", "fkDouble"})});
    model::Append(cls.Properties, model::DirectLinkProperties("ColorLink"));
    w.Registry.Register(cls);
    auto frame = std::make_unique<model::TFrame>(*w.Registry.Find("TIntFrame"), w.Registry, 20);
    const model::TComponentClass& k = *w.Registry.Find("TIntTableColumn");
    model::TComponent* column = k.Create(k, frame.get());
    column->SetName("Object");
    // Set directly on the component, which adds no undo step. The count of 4 at the end relies on
    // this: one step for each of the four dialogs.
    column->SetValue("FieldCaption", "Amount");
    model::TRecordingPrompt prompt;
    inspector::TInspectorHost host(inspector::TInspectorHost::hpStudio, prompt);
    inspector::TDesignInspector inspector(studio::StudioGui(), host);
    inspector.Load(column);
    inspector.LoadAll();
    // Answered as a user would; a dialog left open after the answer is cancelled.
    auto answer = [](auto iDo) {
      QTimer::singleShot(0, [iDo] {
        QWidget* d = QApplication::activeModalWidget();
        iDo(d);
        if (auto* dialog = qobject_cast<QDialog*>(d); dialog && dialog->isVisible()) dialog->reject();
      });
    };
    answer([](QWidget* d) {
      auto* f = qobject_cast<studio::TEditorFormatForm*>(d);
      QVERIFY(f);
      QCOMPARE(f->Suggestions().size(), 7);
      f->EditFormat->setText("#,##0.00");
      f->DoOK();
    });
    QVERIFY(inspector.EditRow("Format"));
    QCOMPARE(column->Value("Format").toString(), QString("#,##0.00"));
    answer([](QWidget* d) {
      auto* f = qobject_cast<studio::TEditorStylesForm*>(d);
      QVERIFY(f);
      f->NewStyle();
      f->DoOK();
    });
    QVERIFY(inspector.EditRow("Styles"));
    QCOMPARE(column->Value("Styles").toList().size(), 1);
    answer([](QWidget* d) {
      auto* f = qobject_cast<studio::TEditorTableSummaryCalcForm*>(d);
      QVERIFY(f);
      // Index 0 picks the first entry of each operand list, whatever it is called, so the test
      // does not depend on the wording. The calculation is stored as a list of three strings.
      f->EditOperand1->setCurrentIndex(0);
      f->EditOperand2->setCurrentIndex(0);
      f->DoOK();
    });
    QVERIFY(inspector.EditRow("SummaryCalc"));
    QCOMPARE(column->Value("SummaryCalc").toStringList().size(), 3);
    answer([](QWidget* d) {
      auto* f = qobject_cast<studio::TEditorDirectLinkForm*>(d);
      QVERIFY(f);
      // Choosing no link is an answer too and not a cancel: it writes ColorLink.UseName and counts
      // as the fourth undo step.
      f->DoNone();
    });
    QVERIFY(inspector.EditRow("ColorLink"));
    QVERIFY(column->Value("ColorLink.UseName").toBool());
    QCOMPARE(frame->UndoCount(), 4);
  }
};

// Creates the QApplication that widgets need before any test runs. The moc file has to be included
// after the class, since the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(StudioInspectorTest)
#include "StudioPropertiesTest.moc"
