#include <QtTest>

#include "zelq/client/Colors.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/Messenger.h"
#include "zelq/model/Styles.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/model/WorksheetFile.h"

using namespace zelq::model;

namespace {

// A component that records the notices it gets.
class TListener : public TComponent, public IMessengerReceiver {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver)
public:
  using TComponent::TComponent;
  QStringList Got;
  void Messenger(const TMessenger& iNotice) override {
    Got << QString::number(iNotice.Kind) + ":" + iNotice.Parameter1;
  }
};

TClassRegistry& Registry() {
  static TClassRegistry r = [] {
    TClassRegistry reg;
    TComponentClass frame{"TIntFrame",
                          "Worksheet",
                          "ioEdit,ioEditPaste",
                          {IntegerProperty("Version", 1), StringsProperty("Infos")},
                          nullptr};
    reg.Register(frame);
    TComponentClass grid{"TIntGrid", "Grid", "ioEdit", ControlVocabulary(cfStudio, false), nullptr, true};
    Append(grid.Properties, GridCollections());
    grid.Create = [](const TComponentClass& c, QObject* p) { return new TComponent(c, p); };
    reg.Register(grid);
    TComponentClass label{"TIntLabel", "Label", "ioEditCut", ControlVocabulary(cfStudio, true), nullptr};
    label.Properties.push_back(StringProperty("Caption"));
    label.Create = [](const TComponentClass& c, QObject* p) { return new TListener(c, p); };
    reg.Register(label);
    TComponentClass filter{"TIntItemsFilter", "Items Filter", "", {StringProperty("Caption")}, nullptr};
    filter.Filter = true;
    filter.Ancestors = {"TIntFilter"};
    filter.Create = [](const TComponentClass& c, QObject* p) { return new TListener(c, p); };
    reg.Register(filter);
    return reg;
  }();
  return r;
}

TFrame* NewFrame(int iDepth) { return new TFrame(*Registry().Find("TIntFrame"), Registry(), iDepth); }

TComponent* Add(TComponent& iParent, const QString& iClass, const QString& iName) {
  const TComponentClass* c = Registry().Find(iClass);
  TComponent* comp = c->Create(*c, &iParent);
  comp->SetName(iName);
  return comp;
}

}  // namespace

class ModelTest : public QObject {
  Q_OBJECT
private slots:
  void undoKeepsTheNewestSnapshotsToItsDepth_data() {
    QTest::addColumn<int>("depth");
    QTest::newRow("studio") << 20;
    QTest::newRow("presenter") << 10;
  }
  void undoKeepsTheNewestSnapshotsToItsDepth() {
    QFETCH(int, depth);
    std::unique_ptr<TFrame> f(NewFrame(depth));
    const QString name = f->Name();
    for (int i = 0; i <= depth; ++i) {  // one more than fits
      f->SetValue("Version", i + 2);
      f->AddUndo();
    }
    QCOMPARE(f->UndoCount(), depth);
    f->SetValue("Version", 999);
    for (int i = depth; i >= 1; --i) {
      QVERIFY(f->Undo());
      QCOMPARE(f->Version(), i + 2);
    }
    QVERIFY(!f->Undo());  // the oldest fell out
    QCOMPARE(f->Name(), name);
    QVERIFY(f->CanRedo());
    QVERIFY(f->Redo());
    QCOMPARE(f->Version(), 4);
    QVERIFY(!f->Redo());  // one level only
    QVERIFY(f->Undo());
    f->AddUndo();  // a new change forgets the redo snapshot
    QVERIFY(!f->Redo());
  }

  void undoBringsComponentsBackAndDefaultsToo() {
    std::unique_ptr<TFrame> f(NewFrame(20));
    TComponent* grid = Add(*f, "TIntGrid", "GridWorksheet");
    Add(*grid, "TIntLabel", "Label1")->SetValue("Caption", "one");
    f->AddUndo();
    f->SetValue("Version", 7);
    f->Clear();
    QVERIFY(f->Undo());
    QCOMPARE(f->Version(), 1);
    TComponent* label = f->FindComponent("label1");
    QVERIFY(label);
    QCOMPARE(label->Value("Caption").toString(), QString("one"));
    QCOMPARE(label->ParentComponent()->Name(), QString("GridWorksheet"));
  }

  void versionIsNeverBelowOne() {
    std::unique_ptr<TFrame> f(NewFrame(20));
    for (int v : {0, -5}) {
      f->SetValue("Version", v);
      QCOMPARE(f->Version(), 1);
    }
  }

  void readerSkipsWhatItDoesNotKnow() {
    std::unique_ptr<TFrame> f(NewFrame(20));
    const QString name = f->Name();
    const QString text =
        "object Other: TSomethingElse\r\n"
        "  Version = 3\r\n"
        "  Unknown = 5\r\n"
        "  Infos.Strings = (\r\n    'a')\r\n"
        "  object Gone: TIntChart\r\n    object Inner: TIntLabel\r\n    end\r\n  end\r\n"
        "  object L: TIntLabel\r\n    Width = 'wide'\r\n    Caption = 'kept'\r\n    Align = alNowhere\r\n  end\r\n"
        "end\r\n";
    QString error;
    QVERIFY2(f->FromText(text, &error), qPrintable(error));
    QCOMPARE(f->Name(), name);  // a frame keeps its own name
    QCOMPARE(f->Version(), 3);
    QCOMPARE(f->Value("Infos").toStringList(), QStringList{"a"});
    QVERIFY(!f->FindComponent("Gone"));
    QVERIFY(!f->FindComponent("Inner"));
    TComponent* l = f->FindComponent("L");
    QVERIFY(l);
    QCOMPARE(l->Value("Caption").toString(), QString("kept"));
    QCOMPARE(l->Value("Width").toLongLong(), 0);
    QCOMPARE(l->Value("Align").toString(), QString("alNone"));
    QVERIFY(!f->FromText("object A: TX\r\n  P = 'open\r\nend\r\n", &error));
    QVERIFY(error.startsWith("Line 2"));
  }

  void pastedNamesAreFreedAndReferencesFollow() {
    std::unique_ptr<TFrame> f(NewFrame(20));
    TComponent* grid = Add(*f, "TIntGrid", "GridWorksheet");
    Add(*grid, "TIntLabel", "Label1");
    const QString block =
        "object Grid2: TIntGrid\r\n"
        "  ControlCollection = <\r\n    item\r\n      Control = Label1\r\n    end>\r\n"
        "  object Label1: TIntLabel\r\n  end\r\n"
        "end\r\n";
    std::vector<TComponent*> read;
    QVERIFY(TextToComponents(block, *f, *f, Registry(), read));
    QCOMPARE(read.size(), std::size_t(1));
    QCOMPARE(read[0]->Name(), QString("Grid2"));
    TComponent* pasted = read[0]->Children().at(0);
    QCOMPARE(pasted->Name(), QString("Label"));  // the base name was free
    QCOMPARE(read[0]->Value("ControlCollection").toList().at(0).toMap().value("Control").toString(), QString("Label"));
    QVERIFY(TextToComponents(block, *f, *f, Registry(), read));
    QCOMPARE(read[0]->Name(), QString("Grid"));
    QCOMPARE(read[0]->Children().at(0)->Name(), QString("Label2"));
    QCOMPARE(UniqueComponentNameFrom(f.get(), "TIntegerField", "", nullptr), QString("IntegerField"));
    QCOMPARE(UniqueComponentNameFrom(f.get(), "TIntTable", "2024", nullptr), QString("Table"));
  }

  // A component moves below another parent as one edit, never into itself or out of its
  // worksheet; an edit that keeps its snapshot leaves it on the stack when nothing changed.
  void movesAndKeptSnapshots() {
    std::unique_ptr<TFrame> f(NewFrame(20)), other(NewFrame(20));
    TComponent* a = Add(*f, "TIntGrid", "A");
    TComponent* b = Add(*f, "TIntGrid", "B");
    TComponent* l = Add(*a, "TIntLabel", "L");
    QVERIFY(!f->MoveComponent(*a, *l));  // into its own child
    QVERIFY(!f->MoveComponent(*f, *a));
    QVERIFY(!f->MoveComponent(*l, *other));
    QCOMPARE(f->UndoCount(), 0);
    QVERIFY(f->MoveComponent(*l, *b));
    QCOMPARE(l->ParentComponent(), b);
    QCOMPARE(f->UndoCount(), 1);
    QVERIFY(f->Undo());
    QCOMPARE(f->FindComponent("L")->ParentComponent(), f->FindComponent("A"));
    f->SetModified(false);
    {
      TFrameEdit edit(*f);
      f->KeepEditSnapshot();
    }
    QCOMPARE(f->UndoCount(), 1);
    QVERIFY(!f->Modified());
    {
      TFrameEdit edit(*f);  // without: the stack is as it was
    }
    QCOMPARE(f->UndoCount(), 1);
    QVERIFY(!f->Locked());
  }

  void writerOmitsDefaultsAndKeepsTableOrder() {
    std::unique_ptr<TFrame> f(NewFrame(20));
    f->SetName("Frame_1");
    TComponent* grid = Add(*f, "TIntGrid", "G");
    grid->SetValue("Align", "alClient");
    grid->SetValue("ControlCollection", QVariantList{QVariantMap{{"Control", "L"}, {"Column", 1}}});
    TComponent* l = Add(*grid, "TIntLabel", "L");
    l->SetValue("Caption", "x");
    l->SetValue("Font.Style", QStringList{"fsBold"});
    QVERIFY(!l->SetValue("Font.Style", QStringList{"fsWide"}));
    QVERIFY(!l->SetValue("Nope", 1));
    QCOMPARE(f->ToText(),
             QString("object Frame_1: TIntFrame\r\n"
                     "  object G: TIntGrid\r\n    Align = alClient\r\n    ColumnCollection = <>\r\n"
                     "    RowCollection = <>\r\n    ControlCollection = <\r\n      item\r\n        Column = 1\r\n"
                     "        Control = L\r\n      end>\r\n"
                     "    object L: TIntLabel\r\n      Font.Style = [fsBold]\r\n      Caption = 'x'\r\n    end\r\n"
                     "  end\r\nend\r\n"));
  }

  void noticesReachTheirWorksheetOnly() {
    std::unique_ptr<TFrame> a(NewFrame(20)), b(NewFrame(20));
    auto* grid = Add(*a, "TIntGrid", "G");
    auto* l1 = static_cast<TListener*>(Add(*grid, "TIntLabel", "L1"));
    auto* l2 = static_cast<TListener*>(Add(*a, "TIntLabel", "L2"));
    auto* f1 = static_cast<TListener*>(Add(*a, "TIntItemsFilter", "F1"));
    auto* other = static_cast<TListener*>(Add(*b, "TIntLabel", "L3"));
    SendLocalMessageEx(mkDirectRefresh, l1, "L1", {});
    QCOMPARE(l1->Got, QStringList());  // never its own notice
    QCOMPARE(l2->Got, QStringList{"6:L1"});
    QCOMPARE(other->Got, QStringList());
    SendLocalMessageEx(mkFilterEdit, l2, "", {"TIntItemsFilter"});
    QCOMPARE(f1->Got, (QStringList{"6:L1", "8:"}));
    QCOMPARE(l1->Got, QStringList());
    SetMessengerTargets({nullptr, [&] { return std::vector<QObject*>{a.get(), b.get()}; }, false});
    SendGlobalMessageEx(mkFilterEdit, f1, "", {}, a.get());
    QCOMPARE(other->Got, QStringList{"8:"});
    QCOMPARE(l2->Got.size(), 1);
    // A filter outside a worksheet sends nothing.
    TListener loose(*Registry().Find("TIntItemsFilter"), nullptr);
    SendGlobalMessageEx(mkFilterEdit, &loose, "", {}, nullptr);
    QCOMPARE(other->Got.size(), 1);
    SetMessengerTargets({});
  }

  void viewSettingsApplyOnlyToTheirVersion() {
    QTemporaryDir dir;
    std::unique_ptr<TFrame> f(NewFrame(20));
    const QString file = TFrame::SettingsFile(dir.path(), "Demo", "Studio\\Sales");
    QCOMPARE(QFileInfo(file).fileName(), QString("Demo_Studio_Sales"));
    QCOMPARE(QFileInfo(TFrame::SettingsFile(dir.path(), "Demo", "Sales\\2020\\Plan")).fileName(),
             QString("Demo_Sales_2020_Plan"));
    QVERIFY(!f->LoadSettings(file, false));  // no file yet
    f->SetValue("Version", 2);
    QVERIFY(f->SaveSettings(file));
    QVERIFY(f->LoadSettings(file, false));
    f->SetValue("Version", 3);
    QVERIFY(!f->LoadSettings(file, true));  // written under another version: ignored
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("[Frame]\nVersion=2\n"));
  }

  void namedStylesAndCustomOnes() {
    TStyleRepository styles;
    QCOMPARE(styles.Styles().size(), std::size_t(4 + 20 + 32 + 3 + 8));
    QCOMPARE(*styles.Find("styleoffice1")->Background, zelq::client::RGBColor(68, 114, 196));
    QCOMPARE(*styles.Find("StyleOffice32")->Background, zelq::client::RGBColor(132, 60, 12));
    QCOMPARE(*styles.Find("StyleSkyBlue")->Background, zelq::client::RGBColor(166, 202, 240));
    QVERIFY(!styles.Find("StyleMainBlue")->Background);
    QCOMPARE(*styles.Find("StyleMainBlue")->TextColor, zelq::client::RGBColor(0, 120, 212));
    QVERIFY(styles.Find("StyleBold")->Bold && styles.Find("StyleBold")->FontName == "Tahoma");
    QVERIFY(!styles.Find("NoSuchStyle"));
    // The custom lines: a name already taken gets the next free one, what is no colour or no
    // name is passed over.
    styles.AddCustom("[Color]\nWarn=clRed\nStyleRed=$0000FF00\nBad=reddish\n[TextColor]\nWarn=255\n1x=clRed\n");
    QCOMPARE(*styles.Find("Warn")->Background, zelq::client::RGBColor(255, 0, 0));
    QCOMPARE(*styles.Find("StyleRed1")->Background, zelq::client::RGBColor(0, 255, 0));
    QCOMPARE(*styles.Find("StyleRed")->Background, zelq::client::RGBColor(255, 0, 0));
    QVERIFY(!styles.Find("Bad"));
    QCOMPARE(*styles.Find("Warn1")->TextColor, zelq::client::RGBColor(255, 0, 0));
    QVERIFY(!styles.Find("Warn1")->Background);
    QCOMPARE(styles.Styles().size(), std::size_t(67 + 3));
  }

  void languageLookup() {
    TLanguage l;
    QCOMPARE(l.LnStr("Logon to Database"), QString("Logon to Database"));
    l.SetID("DE");
    QCOMPARE(l.LnStr("logon to database"), QString("An Datenbank anmelden"));
    QCOMPARE(l.LnStr("no such key"), QString("no such key"));
    QCOMPARE(l.LnStr("-"), QString("-"));
    QCOMPARE(l.LnFormat("Filter \"%S\" not found.", {"%S"}), QString("Filter \"%S\" nicht gefunden."));
    l.SetID("FR");
    QCOMPARE(l.ID(), QString("EN"));
    // The studio's form: found by the key of the text, in any letter case.
    l.LoadKeyed("[1031]\ncuDelete_Tree_=\"Baum l\xC3\xB6schen?\"\n[1049]\ncuDelete_tree_=\"x\"\n", "1031");
    QVERIFY(l.Keyed());
    QCOMPARE(l.LnStr("Delete tree?"), QString::fromUtf8("Baum l\xC3\xB6schen?"));
    QCOMPARE(l.LnStr("Delete table?"), QString("Delete table?"));
    QCOMPARE(l.LnFormat("Delete tree?", {}), QString::fromUtf8("Baum l\xC3\xB6schen?"));
    l.LoadKeyed("[1031]\n", "1049");  // no such section: English
    QVERIFY(!l.Keyed());
    QCOMPARE(l.LnStr("Delete tree?"), QString("Delete tree?"));
  }
};

QTEST_GUILESS_MAIN(ModelTest)
#include "ModelTest.moc"
