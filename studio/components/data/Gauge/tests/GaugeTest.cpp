// The studio's gauge: what a designer's and a user's actions send (against a scripted server on
// a loopback port), the reply shown on each scale kind, the file form with its scales as child
// objects and its round trip, the style names, the direct values, the drops and the failures.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include "Gauge/Gauge.h"
#include "ScriptedServer.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Messenger.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;

namespace {

// The lines a request starts with while Subtable is empty and Threads and GroupsToFilters hold the
// values a new gauge has. Cases that change one of these spell the whole request out instead.
const QString kHead = "CONSOLIDATE RECORDS|TABLE=[Sales]|GROUPSTOFILTERS=False|THREADS=True";
// One line per number field, as [field].[caption].[division]. Revenue is added with an empty
// caption, so its field name stands in for it; Customer shows the two parts apart.
const QString kFields = "SUM=[Revenue].[Revenue].[Default]|COUNTITEMS=[Customer].[Customers].[Default]";

// The columns are named by caption, not by field, because scales look their column up by caption:
// the counted field Customer comes back as Customers. iValues holds one text per column in that
// order, and the same record is repeated iRecords times.
TScriptedTable Reply(const std::vector<std::string>& iValues, int iRecords = 1) {
  TScriptedTable t;
  t.Fields = {"Revenue:Double", "Customers:Double", "Region:String"};
  for (int r = 0; r < iRecords; ++r) t.Records.push_back(iValues);
  return t;
}

// ZELQ_SOURCE_DIR has to be a string literal, since it is joined to the next literal at compile
// time. The path lies in the source tree, so a golden file written through it replaces the one
// kept there.
QString DataFile(const QString& iName) { return ZELQ_SOURCE_DIR "/studio/components/data/Gauge/tests/data/" + iName; }
// A file that can't be opened gives an empty string, so a missing golden file fails the comparison
// instead of passing unnoticed.
QString Golden(const QString& iName) {
  QFile f(DataFile(iName));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
// Does nothing unless the variable is set; then the old file is truncated and replaced. The caller
// writes before it compares, so after a successful write the comparison is with the text of the
// same run.
void WriteGolden(const QString& iName, const QString& iText) {
  if (!qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN")) return;
  QFile out(DataFile(iName));
  if (out.open(QIODevice::WriteOnly)) out.write(iText.toUtf8());
}

// A worksheet with a gauge over Sales: Revenue summed, Customer counted as Customers, and a
// region field of the default (dimension) kind, which sends nothing.
struct TWorld {
  // Declared before Frame and so destroyed after it: the gauge in the frame never outlives the
  // server it talks to.
  TScriptedServer Server;
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  model::TRecordingDesignHost Host;
  // A plain pointer to the component created in Frame; nothing here deletes it, and it is valid
  // only as long as Frame.
  TIntGauge* Gauge = nullptr;
  // Builds the gauge without connecting it, so none of these steps sends a request. The answer is
  // registered before a test can connect; a test that needs another reply registers it over this
  // one.
  TWorld() {
    Frame->SetName("Frame_1");
    Gauge = static_cast<TIntGauge*>(Frame->CreateComponent("TIntGauge", *Frame));
    Gauge->Init(Host);
    Gauge->SetValue("Table", "Sales");
    Gauge->AddField(client::fkDouble, client::fcSum, "", "Revenue");
    Gauge->AddField(client::fkDouble, client::fcCountItems, "Customers", "Customer");
    // Fields hands out a copy of the list, so the extra entry only reaches the gauge when the
    // whole list is set again.
    QVariantList fields = Gauge->Fields();
    fields << QVariantMap{{"UID", "0000000000000000000000000000000R"}, {"Field", "Region"}, {"FieldCaption", "Region"}};
    Gauge->SetValue("Fields", fields);
    Server.Answer("CONSOLIDATE RECORDS", Reply({"1234.5", "7", "North"}));
  }
  // Takes the requests out of the server, each joined with "|" into one string. A second call
  // returns only what was sent since, and a bare call just drops what came before the step under
  // test.
  QStringList Sent() { return Server.TakeJoined(); }
  // Numbers as the scales show them, text for the digital one.
  QStringList Shown() const {
    QStringList l;
    for (TIntGaugeScale* s : Gauge->Scales())
      l << (s->ScaleKind() == gauge::skDigital ? s->Text() : QString::number(s->Number()));
    return l;
  }
  // Replaces each field's UID by G and its position padded to 31 digits, so the second field gets
  // G, thirty zeros and 2. The text then no longer depends on the UIDs the fields were given, and
  // can be compared with a stored file and still be read back.
  QString NumberedText() const {
    QString text = Frame->ToText();
    int n = 0;
    for (const QVariant& v : Gauge->Fields())
      text.replace(v.toMap().value("UID").toString(), QString("G%1").arg(++n, 31, 10, QChar('0')));
    return text;
  }
};

}  // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after it. What outlives a
// test is process-wide: the default locale, the animation time and the dialog results.
class GaugeTest : public QObject {
  Q_OBJECT
private slots:
  // The German locale makes a digital scale's text differ from the plain number, 1234,5 against
  // 1234.5, so a test can tell which of the two a scale shows.
  void init() {
    gauge::SetAnimationTime(0);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }
  // Runs after a failed test too. It sets the C locale, not the one that was the default before
  // the test.
  void cleanup() { QLocale::setDefault(QLocale::c()); }

  void scalesShowTheRecordByCaption() {
    TWorld w;
    // The order here is the order of the values in each expected list below. The captions cover an
    // exact match, one in another case, one without a column, an empty one and one that names a
    // text column.
    const struct {
      int Kind;
      const char* Caption;
    } scales[] = {{gauge::skCircularHalf, "Revenue"}, {gauge::skDigital, "Revenue"},
                  {gauge::skLinear, "customers"},     {gauge::skCircular, "Missing"},
                  {gauge::skCircularWide, ""},        {gauge::skCircularThreeFourth, "Region"}};
    for (const auto& s : scales) QVERIFY(w.Gauge->AddScale(s.Kind, s.Caption));
    // The kinds run from 0 to 7, so 8 and -1 are the nearest values outside. Both give null and
    // add no scale: the count is still six at the end of the test.
    QVERIFY(!w.Gauge->AddScale(8, "Revenue"));
    QVERIFY(!w.Gauge->AddScale(-1, "Revenue"));
    // Nothing has been taken from the server before this line, so it covers the setup in TWorld as
    // well as the added scales.
    QVERIFY(w.Sent().isEmpty());
    w.Gauge->Connect();
    QVERIFY(w.Gauge->IsActive());
    // No DIMENSION, MAXRECORDS or NULLS line; the dimension field sends none.
    QCOMPARE(w.Sent(), QStringList{kHead + "|" + kFields});
    // The German digital scale writes a decimal comma; a text column shows 0.
    QCOMPARE(w.Shown(), (QStringList{"1234.5", "1234,5", "7", "0", "0", "0"}));
    // A failing QVERIFY2 returns only from this lambda: the test is marked as failed but goes on
    // with the next step. The warning prints the actual values, which QVERIFY2 itself would not.
    const auto check = [&](const char* iWhat, const QStringList& iShown) {
      if (w.Shown() != iShown) qWarning() << w.Shown();
      QVERIFY2(w.Shown() == iShown, iWhat);
    };
    // The reply of two records, or of none, clears every scale.
    w.Server.Answer("CONSOLIDATE RECORDS", Reply({"5", "6", "x"}, 2));
    // Connecting an active gauge asks again, so each new scripted reply can be checked without
    // disconnecting first.
    w.Gauge->Connect();
    check("two records", {"0", "0", "0", "0", "0", "0"});
    w.Server.Answer("CONSOLIDATE RECORDS", Reply({"-0.25", "3", "x"}));
    w.Gauge->Connect();
    check("one record", {"-0.25", "-0,25", "3", "0", "0", "0"});
    // A scale's new caption asks again and shows that column.
    w.Sent();
    // Scale 3 had the caption Missing and stood at 0; now it finds the Customers column and shows
    // its 3. The request stays the same text, because scale captions are not part of it.
    w.Gauge->ScaleAt(3)->SetValue("FieldCaption", "Customers");
    QCOMPARE(w.Sent(), QStringList{kHead + "|" + kFields});
    check("renamed scale", {"-0.25", "-0,25", "3", "3", "0", "0"});
    // A failing request leaves the gauge inactive and every scale at 0.
    w.Server.Fail("CONSOLIDATE RECORDS", "Error: Table not found.");
    w.Gauge->Connect();
    QVERIFY(!w.Gauge->IsActive());
    check("failure", {"0", "0", "0", "0", "0", "0"});
    // A failure resets only the shown values; the six scales and three fields stay, so the gauge
    // can be connected again.
    QCOMPARE(w.Gauge->Scales().size(), std::size_t(6));
    QCOMPARE(w.Gauge->Fields().size(), 3);
  }

  void actionsSendTheseLines() {
    TWorld w;
    w.Gauge->AddScale(gauge::skCircularHalf, "Revenue");
    // The gauge has to be active before the cases run, since property changes send a request only
    // then. The next line drops this first request so that the first case doesn't count it.
    w.Gauge->Connect();
    w.Sent();
    struct TCase {
      const char* Name;
      std::function<void(TWorld&)> Act;
      QStringList Sent;
    };
    // The cases run in turn on the same gauge, and each starts from the state the one before it
    // left. Moving, adding or removing a case changes what the later ones send. The first also
    // shows that the subtable is trimmed: " Plan " is sent as [Plan].
    const std::vector<TCase> cases = {
        {"a subtable reruns at once",
         [](TWorld& w) { w.Gauge->SetValue("Subtable", " Plan "); },
         {"CONSOLIDATE RECORDS|TABLE=[Sales]|SUBTABLE=[Plan]|GROUPSTOFILTERS=False|THREADS=True|" + kFields}},
        {"threads and groups to filters",
         [](TWorld& w) {
           // Each of the three setters sends its own request, so the case expects three, the first
           // being the plain one again after the subtable is emptied.
           w.Gauge->SetValue("Subtable", "");
           w.Gauge->SetValue("Threads", false);
           w.Gauge->SetValue("GroupsToFilters", true);
         },
         {kHead + "|" + kFields, "CONSOLIDATE RECORDS|TABLE=[Sales]|GROUPSTOFILTERS=False|THREADS=False|" + kFields,
          "CONSOLIDATE RECORDS|TABLE=[Sales]|GROUPSTOFILTERS=True|THREADS=False|" + kFields}},
        {"a calculated field and the visual script",
         [](TWorld& w) {
           w.Gauge->SetValue("Threads", true);
           w.Gauge->SetValue("GroupsToFilters", false);
           // Removes Revenue, which leaves Customers at 0 and Region at 1; the field added below
           // becomes 2, the index the next case copies. The two Take calls drop the requests of
           // the preparing steps, so only the one for the script is compared.
           w.Gauge->DeleteField(0);
           w.Server.Take();
           w.Gauge->AddField(client::fkCalcDouble, client::fcSum, "Margin", "Calculated");
           w.Server.Take();
           // Each script line is sent with VISUAL in front: GROUP=Margin becomes
           // VISUALGROUP=Margin. When the field is copied, the block is repeated with the new
           // caption in its GROUP line.
           w.Gauge->SetValue("VisualScript", QStringList{"GROUP=Margin", "RESULT=1"});
         },
         {kHead + "|COUNTITEMS=[Customer].[Customers].[Default]|CALCDOUBLE=[Calculated].[Margin].[Default]|"
                  "VISUALGROUP=Margin|VISUALRESULT=1"}},
        {"a copied field copies its script block",
         [](TWorld& w) { w.Gauge->CopyField(2, "Margin2"); },
         {kHead + "|COUNTITEMS=[Customer].[Customers].[Default]|CALCDOUBLE=[Calculated].[Margin].[Default]|"
                  "CALCDOUBLE=[Calculated].[Margin2].[Default]|VISUALGROUP=Margin|VISUALRESULT=1|"
                  "VISUALGROUP=Margin2|VISUALRESULT=1"}},
        {"a new division for the loose fields",
         [](TWorld& w) {
           // Index 3 is Margin2, the copy from the case before, which was appended after Margin.
           w.Gauge->DeleteField(3);
           w.Gauge->SetValue("VisualScript", QStringList{});
           QVariantList fields = w.Gauge->Fields();
           QVariantMap loose = fields[0].toMap();
           // Only Customers is made loose, so only its division becomes 1000 in the request, while
           // Margin keeps Default.
           loose.insert("DivisionFixed", false);
           fields[0] = loose;
           w.Gauge->SetValue("Fields", fields);
           w.Server.Take();
           w.Gauge->ChangeDivision(client::dvThousand);
           // Fixed fields keep theirs: nothing changes, nothing is sent.
           w.Gauge->ChangeDivision(client::dvThousand);
         },
         {kHead + "|COUNTITEMS=[Customer].[Customers].[1000]|CALCDOUBLE=[Calculated].[Margin].[Default]"}},
        {"the style and the look send nothing",
         [](TWorld& w) {
           w.Gauge->ScaleAt(0)->SetValue("Style", "ssWhite");
           w.Gauge->ScaleAt(0)->SetValue("OptionsView.MaxValue", 500.0);
         },
         {}},
        {"a new table deactivates without a request", [](TWorld& w) { w.Gauge->SetValue("Table", "Costs"); }, {}},
    };
    // A failing QVERIFY2 ends the whole test here, so no later case runs on a state that an
    // earlier one got wrong. Sent empties the server in each round, which lets every case start
    // with no request pending.
    for (const TCase& c : cases) {
      c.Act(w);
      const QStringList sent = w.Sent();
      if (sent != c.Sent) qWarning() << sent;
      QVERIFY2(sent == c.Sent, c.Name);
    }
    // This is the effect of the last case, the new table. A case placed after it would start with
    // an inactive gauge.
    QVERIFY(!w.Gauge->IsActive());
  }

  void filtersAndFrameNotices() {
    TWorld w;
    w.Gauge->AddScale(gauge::skCircularHalf, "Revenue");
    auto* filter = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame);
    // The gauge refers to its filters by name, so the filter gets its final name before AddFilter
    // is called.
    QVERIFY(filter && w.Frame->RenameComponent(*filter, "FilterRegion"));
    filter->SetValue("Reference", "Region");
    // In an item the part before "=" is what is sent: North=Norden appears in the request below as
    // [Region].[North].
    QVERIFY(model::FilterOf(filter)->SetFilterItems({"North=Norden"}));
    QCOMPARE(w.Gauge->AddFilter("FilterRegion"), 0);
    // Names are compared without regard to case, so the second reference is a duplicate and gives
    // -1 instead of an index.
    QCOMPARE(w.Gauge->AddFilter("filterregion"), -1);
    // The frame's load activates the gauge, its filter line last.
    w.Sent();
    // The gauge has not been connected until now; this notice alone makes it active and sends the
    // request.
    w.Gauge->Messenger(model::TMessenger::Of(model::mkFrameLoaded));
    QVERIFY(w.Gauge->IsActive());
    QCOMPARE(w.Sent(), QStringList{kHead + "|" + kFields + "|FILTER=[Region].[North]"});
    QCOMPARE(w.Shown(), QStringList{"1234.5"});
    // The filter edited asks again; the filter gone leaves the reference and asks without it.
    model::TMessenger edit;
    edit.Kind = model::mkFilterEdit;
    // The sender is the filter the gauge refers to. The second notice is a copy of this one, so it
    // differs only in its kind.
    edit.Sender = filter;
    w.Gauge->Messenger(edit);
    QCOMPARE(w.Sent().size(), 1);
    model::TMessenger change = edit;
    change.Kind = model::mkFilterChange;
    w.Gauge->Messenger(change);
    QVERIFY(!w.Gauge->UsesFilter("FilterRegion"));
    QCOMPARE(w.Sent(), QStringList{kHead + "|" + kFields});
    // A refresh asks again; a disconnect clears the scales.
    w.Gauge->Messenger(model::TMessenger::Of(model::mkFrameRefresh));
    QCOMPARE(w.Sent().size(), 1);
    // Writing False to Active disconnects the gauge, as a call of Disconnect would.
    w.Gauge->SetValue("Active", false);
    QVERIFY(!w.Gauge->IsActive());
    QCOMPARE(w.Shown(), QStringList{"0"});
  }

  void noTableAndNoFields() {
    TWorld w;
    w.Gauge->AddScale(gauge::skCircular, "Revenue");
    w.Gauge->Connect();
    QCOMPARE(w.Shown(), QStringList{"1234.5"});
    w.Sent();
    // A new table leaves the gauge inactive, its scales at 0; "No table." then keeps what the
    // scales show (here a script's value).
    w.Gauge->SetValue("Table", " ");
    QVERIFY(!w.Gauge->IsActive());
    QCOMPARE(w.Shown(), QStringList{"0"});
    // The 7 is a marker no reply contains. That it is still shown after Connect proves the attempt
    // neither cleared nor filled the scale.
    w.Gauge->ScaleAt(0)->SetValue("Value", 7.0);
    w.Gauge->Connect();
    QCOMPARE(w.Server.Prompt.Messages.last(), QString("No table."));
    QVERIFY(w.Sent().isEmpty());
    QCOMPARE(w.Shown(), QStringList{"7"});
    // Without fields the gauge never asks and says nothing.
    w.Gauge->SetValue("Table", "Sales");
    // Deletes from the last index down, because each deletion moves the later fields forward by
    // one. The table is set again beforehand, so that the missing fields are the only reason left
    // for not asking.
    for (int i = 2; i >= 0; --i) w.Gauge->DeleteField(i);
    const auto messages = w.Server.Prompt.Messages.size();
    w.Gauge->ScaleAt(0)->SetValue("Value", 5.0);
    w.Gauge->Connect();
    QVERIFY(w.Sent().isEmpty());
    QCOMPARE(w.Server.Prompt.Messages.size(), messages);
    QCOMPARE(w.Shown(), QStringList{"5"});
    QVERIFY(!w.Gauge->IsActive());
  }

  void fileFormWithScalesAsChildren() {
    TWorld w;
    // The kind is also the index of the scale, which the checks below rely on. Even kinds show
    // Customers, odd ones Revenue.
    for (int k = 0; k <= gauge::skLinear; ++k) QVERIFY(w.Gauge->AddScale(k, k % 2 ? "Revenue" : "Customers"));
    TIntGaugeScale* half = w.Gauge->ScaleAt(1);
    // The first range leaves out its colour and width, the second sets them, so the file form is
    // tested with both partial and complete entries.
    half->SetValue("Ranges", QVariantList{QVariantMap{{"ValueStart", 0.0}, {"ValueEnd", 60.0}},
                                          QVariantMap{{"ValueStart", 60.0},
                                                      {"ValueEnd", 100.0},
                                                      {"Color", qlonglong(0xFFFF0000)},
                                                      {"WidthFactor", 0.2}}});
    half->SetValue("Captions", QVariantList{QVariantMap{{"Text", "Revenue"},
                                                        {"OptionsLayout.CenterPositionFactorY", 0.8},
                                                        {"OptionsView.Font.Size", 12}}});
    half->SetValue("OptionsView.MaxValue", 2000.0);
    half->SetValue("OptionsLayout.RadiusFactor", 0.4);
    w.Gauge->ScaleAt(7)->SetValue("OptionsView.RotationAngle", 90.0);
    w.Gauge->ScaleAt(6)->SetValue("Style", "ssDefault");
    // Connects before the text is taken, so the scales hold values from the server and the check
    // for a missing Value line means something.
    w.Gauge->Connect();
    const QString text = w.NumberedText();
    WriteGolden("Gauge.txt", text);
    QVERIFY(text.contains("object Scale2: TIntGaugeCircularHalf"));
    // The pattern wants " = " right after Value, so the ValueStart and ValueEnd lines of the
    // ranges don't match. In the same way the next pattern passes over StyleName.
    QVERIFY(!text.contains(QRegularExpression("\\n\\s+Value = ")));
    QVERIFY(!text.contains(QRegularExpression("\\n\\s+Style = ")));
    QCOMPARE(text, Golden("Gauge.txt"));
    // Read back: the same text, the same scales, the same ranges.
    auto back = NewStudioFrame();
    back->SetName("Frame_1");
    QVERIFY(back->FromText(text));
    QCOMPARE(back->ToText(), text);
    auto* gauge = qobject_cast<TIntGauge*>(back->FindComponent(w.Gauge->Name()));
    QVERIFY(gauge);
    QCOMPARE(int(gauge->Scales().size()), 8);
    for (int k = 0; k <= gauge::skLinear; ++k) QCOMPARE(int(gauge->ScaleAt(k)->ScaleKind()), k);
    QCOMPARE(gauge->GetRanges(1)->size(), 2);
    // The digital scale has no range list at all, which is different from an empty one.
    // CheckRangeIndex therefore refuses even index 0 for it.
    QVERIFY(!gauge->GetRanges(6));
    QVERIFY(gauge->CheckRangeIndex(1, 1));
    QVERIFY(!gauge->CheckRangeIndex(1, 2));
    QVERIFY(!gauge->CheckRangeIndex(6, 0));
    // The file holds the colour as one number with alpha in the highest byte: 0xFFFF0000 is
    // opaque, red 255, green 0 and blue 0.
    QCOMPARE(gauge->ScaleAt(1)->Painted().Ranges[1].Color, QColor(255, 0, 0));
    QCOMPARE(gauge->ScaleAt(1)->Painted().MaxValue, 2000.0);
    // A field read without its kind is a dimension field.
    QCOMPARE(gauge->Fields()[2].toMap().value("Kind").toString(), QString());
  }

  void inspectorListsNameTheseProperties() {
    // Every path a scale's, a field's, a range's or a caption's list shows is a row of its own
    // (or the parent of rows), so the inspector hides nothing it should show.
    const auto names = [](const std::vector<model::TPropertyInfo>& iRows) {
      QStringList l;
      for (const model::TPropertyInfo& r : iRows) l << r.Name;
      return l;
    };
    // A path is covered by a row of the same name or by a row below it: OptionsView is covered by
    // OptionsView.MaxValue. The added dot keeps a row from counting for a path that is merely the
    // start of its name.
    const auto covered = [](const QStringList& iNames, const QString& iPath) {
      for (const QString& n : iNames)
        if (n.compare(iPath, Qt::CaseInsensitive) == 0 || n.startsWith(iPath + ".", Qt::CaseInsensitive)) return true;
      return false;
    };
    const model::TClassRegistry& registry = StudioRegistry();
    QStringList classes = GaugeScaleClasses();
    classes << "TIntGauge";
    for (const QString& cls : classes) {
      const model::TComponentClass* c = registry.Find(cls);
      QVERIFY2(c && c->Available(), qPrintable(cls));
      const QStringList rows = names(c->Properties);
      QVERIFY2(!c->InspectorList.isEmpty(), qPrintable(cls));
      for (const QString& path : c->InspectorList) QVERIFY2(covered(rows, path), qPrintable(cls + ": " + path));
      for (const model::TPropertyInfo& r : c->Properties) {
        // Only collections that name an item class have an inspector list for their entries, so
        // the others are passed over.
        if (r.Kind != model::pkCollection || r.ItemClass.isEmpty()) continue;
        const QStringList item = names(r.Item);
        for (const QString& path : model::StudioListColumn(r.ItemClass))
          if (path != "Dummy")  // a list that shows nothing
            QVERIFY2(covered(item, path), qPrintable(cls + "." + r.Name + ": " + path));
      }
    }
    // Only the wide, digital and linear scales lay out by width and height (and stretch).
    for (int k = 0; k <= gauge::skLinear; ++k) {
      const QStringList rows = names(registry.Find(GaugeScaleClasses()[k])->Properties);
      // This comparison relies on the wide, digital and linear kinds being the last three. A kind
      // added after them would be expected to have Stretch and no RadiusFactor.
      const bool wide = k >= gauge::skCircularWide;
      QCOMPARE(rows.contains("OptionsLayout.Stretch"), wide);
      QCOMPARE(rows.contains("OptionsLayout.RadiusFactor"), !wide);
      QCOMPARE(rows.contains("Ranges"), k != gauge::skDigital);
      QCOMPARE(rows.contains("OptionsView.ShowLevelBar"), k == gauge::skLinear);
    }
  }

  void settingsKeepEachFieldsNames() {
    TWorld w;
    w.Gauge->SetName("Gauge1");
    w.Gauge->Connect();
    QVERIFY(w.Gauge->IsActive());
    client::TIniStore store;
    w.Gauge->SaveSettings(store);
    const QString uid = w.Gauge->Fields()[1].toMap().value("UID").toString();
    // The section is made of the gauge's name, its table and the field's UID. The UID ties it to
    // the field, so the names stored in it can themselves change.
    const std::string section = "Gauge_Gauge1_Sales_Field_" + uid.toStdString();
    QCOMPARE(QString::fromStdString(store.ReadString(section, "Field", "")), QString("Customer"));
    QCOMPARE(QString::fromStdString(store.ReadString(section, "FieldCaption", "")), QString("Customers"));
    // Changes the store only, and only for this field; Revenue's section keeps the names saved
    // above, which is why field 0 reads back unchanged.
    store.WriteString(section, "Field", "Buyer");
    store.WriteString(section, "FieldCaption", "Buyers");
    w.Sent();
    w.Gauge->LoadSettings(store);
    // Disconnected, and no request of its own: the frame's refresh asks later.
    QVERIFY(!w.Gauge->IsActive());
    QVERIFY(w.Sent().isEmpty());
    QCOMPARE(w.Gauge->Fields()[1].toMap().value("Field").toString(), QString("Buyer"));
    QCOMPARE(w.Gauge->Fields()[1].toMap().value("FieldCaption").toString(), QString("Buyers"));
    QCOMPARE(w.Gauge->Fields()[0].toMap().value("Field").toString(), QString("Revenue"));
    // Without LoadSaveSettings nothing is read or written.
    w.Gauge->SetValue("LoadSaveSettings", false);
    // A fresh store, so the empty default read below can only mean that SaveSettings wrote
    // nothing.
    client::TIniStore none;
    w.Gauge->SaveSettings(none);
    QVERIFY(none.ReadString(section, "Field", "").empty());
  }

  void badFileValuesReadAndPaint() {
    // A file another hand wrote: absurd counts, a style in the wrong case, an unknown property
    // and an unknown scale class. It reads, paints and writes what it knows.
    const QString text =
        "object Frame_1: TIntFrame\r\n"
        "  object Gauge1: TIntGauge\r\n"
        "    Table = 'Sales'\r\n"
        "    object Scale1: TIntGaugeDigital\r\n"
        "      OptionsView.DigitCount = 99999999999\r\n"
        "      StyleName = 'cleanwhite'\r\n"
        "      Bogus = 1\r\n"
        "    end\r\n"
        "    object Scale2: TIntGaugeLinear\r\n"
        "      OptionsView.MajorTickCount = -5\r\n"
        "      OptionsView.MinValue = 100.000000000000000000\r\n"
        "      OptionsView.MaxValue = 100.000000000000000000\r\n"
        "      OptionsView.Font.Size = 2000000000\r\n"
        "    end\r\n"
        "    object Scale3: TIntGaugeBogus\r\n"
        "    end\r\n"
        "  end\r\n"
        "end\r\n";
    auto frame = NewStudioFrame();
    frame->SetName("Frame_1");
    QVERIFY(frame->FromText(text));
    auto* g = qobject_cast<TIntGauge*>(frame->FindComponent("Gauge1"));
    QVERIFY(g);
    // The scale of the unknown class is dropped while the two around it in the same gauge are
    // kept.
    QCOMPARE(int(g->Scales().size()), 2);
    QCOMPARE(g->ScaleAt(0)->Value("Style").toString(), QString("ssDefault"));
    TGaugeWidget view(*g, nullptr);
    view.resize(400, 300);
    // grab makes the widget paint although it is never shown, so the absurd counts and the equal
    // minimum and maximum really go through the painting code.
    QVERIFY(!view.grab().isNull());
    const QString back = frame->ToText();
    QVERIFY(!back.contains("Bogus"));
    // The style name is kept as it was read, although its case matches no style and Style
    // therefore reads ssDefault.
    QVERIFY(back.contains("StyleName = 'cleanwhite'"));
    auto again = NewStudioFrame();
    again->SetName("Frame_1");
    QVERIFY(again->FromText(back));
    // Compared with the text written after the first reading, not with the original, because the
    // unknown parts are already gone by then. From there on reading and writing must change
    // nothing.
    QCOMPARE(again->ToText(), back);
  }

  void styleIsTheStyleNamesView() {
    TWorld w;
    TIntGaugeScale* s = w.Gauge->AddScale(gauge::skCircular, "Revenue");
    const struct {
      const char* Name;
      const char* Style;
    } read[] = {{"CleanWhite", "ssCleanWhite"},
                {"cleanwhite", "ssDefault"},
                {"Default", "ssDefault"},
                {"", "ssDefault"},
                {"White", "ssWhite"}};
    // This loop goes from the name to the style. Names are matched by exact case, and a name
    // without a match reads as ssDefault instead of being refused.
    for (const auto& r : read) {
      s->SetValue("StyleName", r.Name);
      QCOMPARE(s->Value("Style").toString(), QString(r.Style));
    }
    // The other direction: setting the style writes the name without its ss, and ssDefault empties
    // the name instead of writing Default. An unknown style is refused with false.
    QVERIFY(s->SetValue("Style", "ssWhite"));
    QCOMPARE(s->Value("StyleName").toString(), QString("White"));
    QVERIFY(s->SetValue("Style", "ssDefault"));
    QCOMPARE(s->Value("StyleName").toString(), QString());
    QVERIFY(!s->SetValue("Style", "ssNoSuch"));
  }

  void directValuesAndDrops() {
    TWorld w;
    // Failures come back as a text starting with "#" in place of the value, so a caller has to
    // look at the text before it uses the number.
    QCOMPARE(w.Gauge->DirectValue(client::dkValue, "Revenue", {}, false).AsString(), std::string("#Inactive"));
    w.Gauge->Connect();
    QCOMPARE(w.Gauge->DirectValue(client::dkValue, "Revenue", {}, false).AsDouble(), 1234.5);
    QCOMPARE(w.Gauge->DirectValue(client::dkValue, "Nothing", {}, false).AsString(),
             std::string("#FieldNotFound: Nothing"));
    QCOMPARE(w.Gauge->DirectValue(client::dkValue, "Revenue", {"Customers=7"}, false).AsString(),
             std::string("#WrongField: Customers"));
    // An empty list of kinds asks for all fields, and the answer holds captions: Customers, not
    // Customer. With fkDouble the Region field drops out, since it was given no kind.
    QCOMPARE(w.Gauge->DirectFields({}), (QStringList{"Revenue", "Customers", "Region"}));
    QCOMPARE(w.Gauge->DirectFields({"fkDouble"}), (QStringList{"Revenue", "Customers"}));
    // The same dimension dropped twice: two scales, one field.
    QVERIFY(w.Gauge->DropNode("Dimension", "Product", "", ""));
    // The existing field is found whatever the case, so the second drop adds only a scale. With
    // the three fields of the setup that makes four, and Product stands at index 3.
    QVERIFY(w.Gauge->DropNode("Dimension", "product", "", ""));
    QCOMPARE(int(w.Gauge->Scales().size()), 2);
    QCOMPARE(w.Gauge->Fields().size(), 4);
    QCOMPARE(w.Gauge->Fields()[3].toMap().value("FieldCalc").toString(), QString("fcCountItems"));
    // Revenue is already a field, so again only a scale is added. Units below is new and becomes
    // index 4, summed because it is a number, where the dimension was counted.
    QVERIFY(w.Gauge->DropNode("Double", "Revenue", "", ""));
    QCOMPARE(w.Gauge->Fields().size(), 4);
    QVERIFY(w.Gauge->DropNode("Double", "Units", "", ""));
    QCOMPARE(w.Gauge->Fields()[4].toMap().value("FieldCalc").toString(), QString("fcSum"));
    QVERIFY(w.Gauge->AcceptsDrop({model::dkDatabaseObject, nullptr, "Dimension"}));
    QVERIFY(!w.Gauge->AcceptsDrop({model::dkDatabaseObject, nullptr, "Tree"}));
  }

  void afterDropAsksTheFirstScalesKind() {
    // Plays the user's part in the editor windows. The base class records each window as editor
    // and component name; the override then does what the user would have done in it.
    struct THost : model::TRecordingDesignHost {
      QString Answer;
      bool OpenEditorWindow(const QString& iEditor, model::TComponent& iComponent) override {
        model::TRecordingDesignHost::OpenEditorWindow(iEditor, iComponent);
        // Adds the field while the field editor is open, so the gauge has a caption to give its
        // first scale when the kind is asked for next.
        if (iEditor == "TEditorFieldReferenceForm")
          static_cast<TIntGauge&>(iComponent).AddField(client::fkDouble, client::fcSum, "", "Units");
        if (iEditor == "TEditorGaugeNewForm") inspector::DialogResults().Text = Answer;
        return true;
      }
    };
    // std::pair turns the literals into plain pointers, so entries of different lengths share one
    // type and can stand in one list. The empty answer shows the fallback, a half circle.
    for (const auto& [answer, cls] : {std::pair{"Digital", "TIntGaugeDigital"}, std::pair{"", "TIntGaugeCircularHalf"},
                                      std::pair{"Linear", "TIntGaugeLinear"}}) {
      TScriptedServer server;
      auto frame = NewStudioFrame();
      auto* g = static_cast<TIntGauge*>(frame->CreateComponent("TIntGauge", *frame));
      THost host;
      host.Answer = answer;
      g->AfterDrop(host, false);
      QCOMPARE(host.Editors,
               (QStringList{"TEditorTableReferenceForm:" + g->Name(), "TEditorFieldReferenceForm:" + g->Name(),
                            "TEditorGaugeNewForm:" + g->Name()}));
      QCOMPARE(int(g->Scales().size()), 1);
      QCOMPARE(g->ScaleAt(0)->ClassName(), QString(cls));
      QCOMPARE(g->ScaleAt(0)->FieldCaption(), QString("Units"));
      QCOMPARE(g->ScaleAt(0)->Value("StyleName").toString(), QString("CleanWhite"));
    }
  }

  void viewShowsItsScales() {
    TWorld w;
    // Places the eight scales in a grid of four columns and two rows. Kind 6 gets X = 2 * 0.25 +
    // 0.125 = 0.625 and Y = 0.75, the middle of the third cell in the lower row.
    for (int k = 0; k <= gauge::skLinear; ++k) {
      TIntGaugeScale* s = w.Gauge->AddScale(k, "Revenue");
      s->SetValue("OptionsView.MaxValue", 2000.0);
      s->SetValue("OptionsView.ShowTicks", true);
      const bool left = k % 4 < 2;
      s->SetValue("OptionsLayout.CenterPositionFactorX", (k % 4) * 0.25 + 0.125);
      s->SetValue("OptionsLayout.CenterPositionFactorY", k < 4 ? 0.25 : 0.75);
      // The last three kinds have a width and height in place of a radius, so the property to set
      // depends on the kind. Both factors stay below the 0.25 that a column takes up.
      s->SetValue(k >= gauge::skCircularWide ? "OptionsLayout.WidthFactor" : "OptionsLayout.RadiusFactor",
                  k >= gauge::skCircularWide ? 0.24 : 0.22);
      if (k >= gauge::skCircularWide) s->SetValue("OptionsLayout.HeightFactor", 0.45);
      Q_UNUSED(left);
    }
    w.Gauge->Connect();
    TGaugeWidget view(*w.Gauge, nullptr);
    view.resize(800, 400);
    const QJsonArray scales = view.ShownData().value("scales").toArray();
    QCOMPARE(scales.size(), 8);
    QCOMPARE(
        scales[1].toObject(),
        (QJsonObject{{"name", "Scale2"}, {"kind", "skCircularHalf"}, {"fieldCaption", "Revenue"}, {"value", 1234.5}}));
    // A digital scale reports its text, with the comma of the German locale, where the half circle
    // above reports a number.
    QCOMPARE(scales[6].toObject().value("value").toString(), QString("1234,5"));
    QCOMPARE(view.Scales().size(), std::size_t(8));
    const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
    QDir().mkpath(dir);
    const QImage shot = view.grab().toImage();
    QVERIFY(shot.save(dir + "/studio-gauge.png"));
    // The single border by default, none after Border is switched off.
    const QColor mid = view.palette().color(QPalette::Mid);
    // The point lies on the left edge halfway down the 400 pixels, away from the corners and the
    // scales, so it shows the border and nothing else.
    QCOMPARE(shot.pixelColor(0, 200).rgb(), mid.rgb());
    QVERIFY(w.Gauge->SetValue("Border", false));
    QCOMPARE(w.Gauge->Value("BorderStyle").toString(), QString("bsNone"));
    QVERIFY(view.grab().toImage().pixelColor(0, 200).rgb() != mid.rgb());
  }
};

// Defines main, which creates the application object the widgets need and runs the tests. The moc
// file is included after it because a class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(GaugeTest)
#include "GaugeTest.moc"
