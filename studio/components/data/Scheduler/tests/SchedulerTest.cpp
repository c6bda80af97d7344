// The studio's scheduler against a scripted server: the lines its actions send, the reply read
// into events by the roles and the date settings, the messages, the roles following a renamed
// field, the file form read back and the calendar it shows.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include "Scheduler/Scheduler.h"
#include "ScriptedServer.h"
#include "zelq/base/DayNumber.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/PropertyTarget.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/studio/SchedulerFieldsForm.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

const QString kHead = "CONSOLIDATE RECORDS|TABLE=[Sales]|MAXRECORDS=100000|GROUPSTOFILTERS=False|THREADS=True";
const QString kFields =
    "DIMENSION=[Day].[Start].[Name]|DIMENSION=[Day].[Finish].[Name]|MAX=[Note].[Caption].[Default]|"
    "DIMENSION=[Region].[Region].[Name]|CALCSTRING=[Colour].[Colour].[Default]";

// Sales days by region: a day dimension read twice (start and finish), a note, the region as
// the resource and a colour name.
struct TWorld {
  filters::test::TScriptedServer Server;
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  model::TRecordingDesignHost Host;
  TIntScheduler* Scheduler = nullptr;

  TWorld() {
    Frame->SetName("Frame_1");
    Scheduler = static_cast<TIntScheduler*>(Frame->CreateComponent("TIntScheduler", *Frame));
    Scheduler->Init(Host);
    Scheduler->SetValue("Table", "Sales");
    for (const auto& [kind, field, caption] :
         std::vector<std::tuple<client::TFieldKind, QString, QString>>{{client::fkDimension, "Day", "Start"},
                                                                       {client::fkDimension, "Day", "Finish"},
                                                                       {client::fkString, "Note", "Caption"},
                                                                       {client::fkDimension, "Region", ""},
                                                                       {client::fkCalcString, "Colour", ""}})
      Scheduler->AddField(kind, client::fcSum, field, caption);
    SetItems("Format", {"Name", "Name", "", "Name", ""});
    Scheduler->SetValue("SchedulerDateTime.DateSeparator", ".");
    Scheduler->SetValue("SchedulerDateTime.DateFormat", "DD.MM.YYYY");
    Scheduler->SetValue("SchedulerFields.Start", "start");  // roles match without case
    Scheduler->SetValue("SchedulerFields.Finish", "Finish");
    Scheduler->SetValue("SchedulerFields.Caption", "Caption");
    Scheduler->SetValue("SchedulerFields.Resource", "Region");
    Scheduler->SetValue("SchedulerFields.Color", "Colour");
    filters::test::TScriptedTable t;
    t.Fields = {"Start:String", "Finish:String", "Caption:String", "Region:String", "Colour:String"};
    t.Records = {{"24.12.2019 18:00:00", "24.12.2019 20:00:00", "Christmas sale", "North", "Red"},
                 {"02.01.2020 12:00", "02.01.2020 09:00", "Swapped", "South", "nocolour"},
                 {"31.02.2020", "01.03.2020", "No such day", "North", ""},
                 {"03.01.2020", "03.01.2020", "Inventory", "North", "LightGreen"},
                 {"04.01.2020", "04.01.2020", "No region", "", ""}};
    Server.Answer("CONSOLIDATE RECORDS", t);
    Server.Take();
  }
  void SetItems(const QString& iName, const QVariantList& iValues) {
    QVariantList items = Scheduler->Fields();
    for (int i = 0; i < items.size() && i < iValues.size(); ++i) {
      QVariantMap item = items[i].toMap();
      item[iName] = iValues[i];
      items[i] = item;
    }
    Scheduler->SetValue("Fields", items);
  }
  QStringList Sent() { return Server.TakeJoined(); }
  QStringList Captions() const {
    QStringList c;
    for (const auto& e : Scheduler->Events().Events()) c << QString::fromStdString(e.Caption);
    return c;
  }
};

const QString kGolden = ZELQ_SOURCE_DIR "/studio/components/data/Scheduler/tests/data/Scheduler.ini";

QString Shots() {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/zelq-screenshots/scheduler");
  QDir().mkpath(dir);
  return dir;
}

}  // namespace

class SchedulerTest : public QObject {
  Q_OBJECT
private slots:
  void actionsSendTheseLines() {
    TWorld w;
    w.Scheduler->Connect();
    QVERIFY(w.Scheduler->IsActive());
    QCOMPARE(w.Sent(), QStringList{kHead + "|" + kFields});
    w.Scheduler->SetValue("MaxRecords", -5);
    QCOMPARE(w.Scheduler->Value("MaxRecords").toInt(), 0);
    w.Scheduler->SetValue("Subtable", " Plan ");
    w.Scheduler->SetValue("Threads", false);
    QCOMPARE(w.Sent(),
             (QStringList{
                 kHead.left(kHead.indexOf("MAXRECORDS")) + "MAXRECORDS=0|GROUPSTOFILTERS=False|THREADS=True|" + kFields,
                 "CONSOLIDATE RECORDS|TABLE=[Sales]|SUBTABLE=[Plan]|MAXRECORDS=0|GROUPSTOFILTERS=False|"
                 "THREADS=True|" +
                     kFields,
                 "CONSOLIDATE RECORDS|TABLE=[Sales]|SUBTABLE=[Plan]|MAXRECORDS=0|GROUPSTOFILTERS=False|"
                 "THREADS=False|" +
                     kFields}));
    // A role or a date setting rebuilds the events without a request.
    w.Scheduler->SetValue("SchedulerFields.Caption", "Region");
    w.Scheduler->SetValue("SchedulerDateTime.TimeSeparator", ":");
    QVERIFY(w.Sent().isEmpty());
    // Without a start role nothing is sent, silently; without a table "No table.".
    w.Scheduler->SetValue("SchedulerFields.Start", "");
    w.Scheduler->Connect();
    QVERIFY(w.Sent().isEmpty());
    QVERIFY(!w.Scheduler->IsActive());
    QVERIFY(w.Scheduler->Events().Empty());
    w.Scheduler->SetValue("Table", " ");
    w.Scheduler->Connect();
    QCOMPARE(w.Server.Prompt.Messages.last(), QString("No table."));
    QVERIFY(w.Sent().isEmpty());
  }

  void theReplyBecomesEvents() {
    TWorld w;
    w.Scheduler->Connect();
    // The impossible day is left out, the swapped one turned round; sorted by start.
    QCOMPARE(w.Captions(), (QStringList{"Christmas sale", "Swapped", "Inventory", "No region"}));
    const auto& e = w.Scheduler->Events().Events();
    QCOMPARE(e[0].Color.value_or(1), 0xFF0000u);
    QVERIFY(!e[1].Color);
    QCOMPARE(e[1].Start, e[1].Finish - 0.125);
    QVERIFY(e[2].AllDay());
    const auto& resources = w.Scheduler->Events().Resources();
    QCOMPARE(resources.size(), 3u);
    QCOMPARE(resources[2].Name, std::string());
    // Another date order reads the same texts otherwise: day and month swapped, the
    // thirteenth month of none.
    w.Scheduler->SetValue("SchedulerDateTime.DateFormat", "MM.DD.YYYY");
    QCOMPARE(w.Captions(), (QStringList{"Swapped", "Inventory", "No region"}));
    // A role that names no field: "Start/finish wrong." and no events.
    w.Scheduler->SetValue("SchedulerFields.Finish", "Nobody");
    QCOMPARE(w.Server.Prompt.Messages.last(), QString("Start/finish wrong."));
    QVERIFY(w.Scheduler->Events().Empty());
    QVERIFY(w.Sent().size() == 1);
    // Direct values read the result by the items' captions.
    QCOMPARE(w.Scheduler->DirectValue(client::dkCount, "", {"Region=North"}, false).AsString(), std::string("3"));
    // The events as a table, read back.
    w.Scheduler->SetValue("SchedulerFields.Finish", "Finish");
    QTemporaryDir dir;
    QVERIFY(w.Scheduler->Export(false, dir.filePath("events.csv")));
    QFile csv(dir.filePath("events.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QString("Event,Start,Finish,Caption,Location,Text,Resource"));
    QCOMPARE(lines[1], QString("Event 1,2020-02-01 09:00:00,2020-02-01 12:00:00,Swapped,,,South"));
    QVERIFY(!w.Scheduler->Export(false, dir.filePath("events.pdf")));
    w.Scheduler->Disconnect();
    QCOMPARE(w.Scheduler->DirectValue(client::dkValue, "Caption", {}, false).AsString(), std::string("#Inactive"));
  }

  // A renamed field item takes the roles that name it along, whatever their case.
  void rolesFollowARenamedField() {
    TWorld w;
    w.SetItems("FieldCaption", {"Sales day", "Finish"});
    QCOMPARE(w.Scheduler->Value("SchedulerFields.Start").toString(), QString("Sales day"));
    QCOMPARE(w.Scheduler->Value("SchedulerFields.Finish").toString(), QString("Finish"));
    w.Scheduler->Connect();
    QCOMPARE(w.Captions().size(), 4);
    // Counting the region's items makes it a number, asked for as a count.
    w.Server.Take();
    w.SetItems("FieldCalc", {"fcSum", "fcSum", "fcSum", "fcCountItems"});
    const QVariantMap region = w.Scheduler->Fields()[3].toMap();
    QCOMPARE(region.value("Kind").toString(), QString("fkDouble"));
    QCOMPARE(region.value("FieldCalc").toString(), QString("fcCountItems"));
    QCOMPARE(region.value("Format").toString(), QString("#,##0"));
    const QStringList sent = w.Sent();
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent[0].contains("COUNTITEMS=[Region].[Region].[Default]"));
    w.Scheduler->DeleteField(2);  // the mapping stays as it is
    QCOMPARE(w.Scheduler->Value("SchedulerFields.Caption").toString(), QString("Caption"));
    QCOMPARE(w.Captions(), (QStringList{"", "", "", ""}));
  }

  // Database nodes dropped and the field picker add fields; the table picker comes first.
  void dropsAndPickers() {
    TWorld w;
    QVERIFY(w.Scheduler->DropNode("String", "Note", "Sales", ""));
    QVERIFY(w.Scheduler->DropNode("Double", "Amount", "Sales", ""));
    QVERIFY(w.Scheduler->DropNode("Subtable", "Plan", "Sales", ""));
    QVERIFY(!w.Scheduler->DropNode("Tree", "Regions", "Sales", ""));
    w.Scheduler->AddField("fkDimension", "fcSum", "Week", "Week");
    const QVariantList fields = w.Scheduler->Fields();
    QCOMPARE(fields.size(), 8);
    QCOMPARE(fields[5].toMap().value("Kind").toString(), QString("fkString"));
    QVERIFY(!fields[5].toMap().contains("Format") || fields[5].toMap().value("Format").toString().isEmpty());
    QCOMPARE(fields[6].toMap().value("Format").toString(), QString("#,##0"));
    QCOMPARE(fields[7].toMap().value("FieldCaption").toString(), QString("Week"));
    QCOMPARE(w.Scheduler->Value("Subtable").toString(), QString("Plan"));
    model::TDropSource node;
    node.Kind = model::dkDatabaseObject;
    node.NodeKind = "String";
    QVERIFY(w.Scheduler->AcceptsDrop(node));
    node.NodeKind = "Tree";
    QVERIFY(!w.Scheduler->AcceptsDrop(node));
    model::TRecordingDesignHost host;
    w.Scheduler->AfterDrop(host, false);
    QCOMPARE(host.Editors, (QStringList{"TEditorTableReferenceForm:" + w.Scheduler->Name(),
                                        "TEditorFieldReferenceForm:" + w.Scheduler->Name()}));
  }

  // The per-user settings of each field item; a caption loaded renames the roles naming it.
  void settingsSectionsAndReload() {
    TWorld w;
    w.Scheduler->SetName("Scheduler1");
    w.SetItems("UID", {"F1", "F2", "F3", "F4", "F5"});
    client::TIniStore store;
    w.Scheduler->SaveSettings(store);
    // The file as it is written, byte for byte.
    const QString text = QString::fromStdString(store.Text());
    if (qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN")) {
      QFile out(kGolden);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(text.toUtf8());
    }
    QFile golden(kGolden);
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QCOMPARE(text, QString::fromUtf8(golden.readAll()));
    const std::string section = "Scheduler_Scheduler1_Sales_Field_F1";
    QCOMPARE(store.Sections().size(), std::size_t(5));
    QCOMPARE(store.ReadString(section, "Field", ""), std::string("Day"));
    QCOMPARE(store.ReadString(section, "FieldCaption", ""), std::string("Start"));
    store.WriteString(section, "FieldCaption", "Begin");
    w.Scheduler->Connect();
    QVERIFY(w.Scheduler->IsActive());
    w.Scheduler->LoadSettings(store);
    QVERIFY(!w.Scheduler->IsActive());
    QCOMPARE(w.Scheduler->Fields()[0].toMap().value("FieldCaption").toString(), QString("Begin"));
    QCOMPARE(w.Scheduler->Value("SchedulerFields.Start").toString(), QString("Begin"));
    w.Scheduler->SetValue("LoadSaveSettings", false);
    client::TIniStore none;
    w.Scheduler->SaveSettings(none);
    QVERIFY(none.Sections().empty());
  }

  // The zoom table: the day view's time scale and the time line views' unit width, live.
  void zoom() {
    TWorld w;
    w.Scheduler->SetValue("ViewWeeks.Active", true);
    w.Scheduler->OpenZoom();
    QCOMPARE(w.Server.Prompt.Messages.last(), QString("Zoom not available for this view."));
    struct TCase {
      const char *View, *Property;
      int Stored, Position, Moved, Written;
    };
    const TCase cases[] = {{"ViewDay", "ViewDay.TimeScale", 30, 2, 5, 6},
                           {"ViewDay", "ViewDay.TimeScale", 60, 1, 3, 15},
                           {"ViewDay", "ViewDay.TimeScale", 20, 1, 6, 5},  // no position of its own
                           {"ViewGantt", "ViewGantt.Scales.MinorUnitWidth", 40, 40, 250, 250},
                           {"ViewTimeGrid", "ViewTimeGrid.Scales.MinorUnitWidth", 120, 120, 10, 10}};
    for (const TCase& c : cases) {
      w.Scheduler->SetValue(QString(c.View) + ".Active", true);
      w.Scheduler->SetValue(c.Property, c.Stored);
      w.Frame->SetModified(false);
      bool shown = false;
      w.Scheduler->ShowZoom = [&](QDialog& iDialog) {
        auto& zoom = static_cast<TEditorSchedulerZoomForm&>(iDialog);
        QCOMPARE(zoom.objectName(), QString("EditorSchedulerZoomForm"));
        QCOMPARE(zoom.TrackBar->value(), c.Position);
        QCOMPARE(w.Scheduler->Value(c.Property).toInt(), c.Stored);  // loading wrote nothing
        zoom.show();
        zoom.TrackBar->setValue(c.Moved);
        QCOMPARE(w.Scheduler->Value(c.Property).toInt(), c.Written);
        if (c.Position == 40) QVERIFY(zoom.grab().save(Shots() + "/EditorSchedulerZoomForm.png"));
        zoom.ButtonClose->click();
        shown = true;
      };
      w.Scheduler->OpenZoom();
      QVERIFY(shown);
      QVERIFY2(w.Frame->Modified(), c.Property);
    }
    // Opened and closed without a move: nothing written, the worksheet not modified; a unit
    // width outside the slider's range shows at its end.
    const struct {
      const char* View;
      int Width, Position;
    } still[] = {{"ViewGantt", 5, 10}, {"ViewGantt", 4000, 1000}, {"ViewTimeGrid", 40, 40}};
    for (const auto& c : still) {
      w.Scheduler->SetValue(QString(c.View) + ".Active", true);
      w.Scheduler->SetValue(QString(c.View) + ".Scales.MinorUnitWidth", c.Width);
      w.Frame->SetModified(false);
      w.Scheduler->ShowZoom = [&](QDialog& iDialog) {
        auto& zoom = static_cast<TEditorSchedulerZoomForm&>(iDialog);
        QCOMPARE(zoom.TrackBar->value(), c.Position);
        zoom.show();
        zoom.ButtonClose->click();
      };
      w.Scheduler->OpenZoom();
      QCOMPARE(w.Scheduler->Value(QString(c.View) + ".Scales.MinorUnitWidth").toInt(), c.Width);
      QVERIFY(!w.Frame->Modified());
    }
    // Whatever the slider did while the dialog was open is one step to undo.
    w.Scheduler->SetValue("ViewDay.Active", true);
    w.Scheduler->SetValue("ViewDay.TimeScale", 30);
    const int steps = w.Frame->UndoCount();
    w.Scheduler->ShowZoom = [&](QDialog& iDialog) {
      auto& zoom = static_cast<TEditorSchedulerZoomForm&>(iDialog);
      zoom.show();
      for (int position : {3, 4, 6}) zoom.TrackBar->setValue(position);
      zoom.ButtonClose->click();
    };
    w.Scheduler->OpenZoom();
    QCOMPARE(w.Scheduler->Value("ViewDay.TimeScale").toInt(), 5);
    QCOMPARE(w.Frame->UndoCount(), steps + 1);
    const QString name = w.Scheduler->Name();
    QVERIFY(w.Frame->Undo());
    auto* back = qobject_cast<TIntScheduler*>(w.Frame->FindComponent(name));
    QVERIFY(back);
    QCOMPARE(back->Value("ViewDay.TimeScale").toInt(), 30);
    w.Scheduler = back;
  }

  void fileFormReadsBack() {
    TWorld w;
    w.Scheduler->SetName("Scheduler1");
    w.SetItems("UID", {"F1", "F2", "F3", "F4", "F5"});
    w.Scheduler->SetValue("ViewGantt.Active", true);
    w.Scheduler->SetValue("ViewGantt.Scales.MinorUnitWidth", 80);
    w.Scheduler->SetValue("ViewGantt.Scales.MinorUnit", "suDay");
    w.Scheduler->SetValue("ViewGantt.Scales.MajorUnit", "suMonth");
    w.Scheduler->SetValue("ViewDay.TimeScale", 15);
    w.Scheduler->SetValue("MaxRecords", 500);
    w.Scheduler->SetValue("PrinterCaption", "Sales days");
    QVERIFY(!w.Scheduler->Value("ViewDay.Active").toBool());
    const QString text = w.Frame->ToText();
    // The whole file form, byte for byte.
    const QString golden = ZELQ_SOURCE_DIR "/studio/components/data/Scheduler/tests/data/Scheduler.txt";
    if (qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN")) {
      QFile out(golden);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(text.toUtf8());
    }
    QFile file(golden);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(text, QString::fromUtf8(file.readAll()));
    for (const char* line : {"ViewDay.Active = False", "ViewGantt.Active = True", "ViewDay.TimeScale = 15",
                             "ViewGantt.Scales.MinorUnitWidth = 80", "SchedulerDateTime.DateFormat = 'DD.MM.YYYY'",
                             "SchedulerFields.Start = 'start'", "item"})
      QVERIFY2(text.contains(line), line);
    QVERIFY(!text.contains("NULLS"));
    // The border switch is BorderStyle's: only that is written.
    QVERIFY(!text.contains("Border = "));
    w.Scheduler->SetValue("Border", false);
    QVERIFY(w.Frame->ToText().contains("BorderStyle = cxcbsNone"));
    QVERIFY(!w.Frame->ToText().contains("Border = "));
    w.Scheduler->SetValue("Border", true);
    auto back = NewStudioFrame();
    back->SetName("Frame_1");
    QVERIFY(back->FromText(text));
    QCOMPARE(back->ToText(), text);
    auto* s = qobject_cast<TIntScheduler*>(back->FindComponent(w.Scheduler->Name()));
    QVERIFY(s);
    QCOMPARE(s->Fields().size(), 5);
    QVERIFY(!s->IsActive());
  }

  void theCalendarShowsTheEvents() {
    TWorld w;
    w.Scheduler->SetValue("ViewWeeks.Active", true);
    TSchedulerWidget view(*w.Scheduler, nullptr);
    view.resize(900, 600);
    view.show();
    w.Scheduler->Connect();
    const QJsonObject data = view.ShownData();
    QCOMPARE(data["active"].toBool(), true);
    QCOMPARE(data["view"].toString(), QString("Weeks"));
    // Nothing was in sight: the earliest start's week is shown.
    QCOMPARE(data["first"].toString(), QString("2019-12-24"));
    const QJsonObject first = data["events"].toArray()[0].toObject();
    QCOMPARE(first["start"].toString(), QString("2019-12-24 18:00:00"));
    QCOMPARE(first["color"].toString(), QString("#FF0000"));
    QCOMPARE(first["resource"].toString(), QString("North"));
    QCOMPARE(first["rects"].toArray().size(), 1);
    QVERIFY(view.grab().save(Shots() + "/Scheduler_Weeks.png"));
  }

  // On paper: the active view over the stretch the calendar on screen shows, its captions as
  // texts under PrinterCaption; the preview's setup stored back; each view prints.
  void printsTheActiveView() {
    TWorld w;
    w.Scheduler->SetValue("PrinterCaption", "Sales days");
    QVERIFY(!w.Scheduler->PDF("", ""));  // no file name: a failure, shown
    QVERIFY(!w.Server.Prompt.Messages.isEmpty());
    w.Scheduler->Connect();
    QTemporaryDir dir;
    const auto text = [](const QString& iPdf) {
      QProcess p;
      p.start("pdftotext", {"-layout", iPdf, "-"});
      p.waitForFinished(30000);
      return QString::fromUtf8(p.readAllStandardOutput());
    };
    struct TCase {
      const char* View;
      QStringList Shown, Hidden;
    };
    // Without a calendar on screen the earliest events are shown: the week of Christmas, the
    // weeks from there, its day.
    const TCase cases[] = {{"ViewDay", {"Christmas sale"}, {"Inventory"}},
                           {"ViewWeek", {"Christmas sale"}, {"Inventory"}},
                           {"ViewWeeks", {"Christmas sale", "Inventory", "No region"}, {}},
                           {"ViewAgenda", {"Christmas sale"}, {}},
                           {"ViewGantt", {"Christmas sale"}, {}},
                           {"ViewTimeGrid", {"North"}, {}},
                           {"ViewYear", {}, {}}};
    for (const TCase& c : cases) {
      w.Scheduler->SetValue(QString(c.View) + ".Active", true);
      const QString pdf = dir.filePath(QString(c.View) + ".pdf");
      QVERIFY(w.Scheduler->PDF(pdf, "Title=Days"));
      const QString printed = text(pdf);
      QVERIFY2(printed.contains("Sales days"), qPrintable(printed));
      for (const QString& t : c.Shown) QVERIFY2(printed.contains(t), qPrintable(QString(c.View) + ": " + printed));
      for (const QString& t : c.Hidden) QVERIFY2(!printed.contains(t), qPrintable(QString(c.View) + ": " + printed));
    }
    // The print follows the calendar on screen: a later day shown there is the day printed.
    w.Scheduler->SetValue("ViewDay.Active", true);
    TSchedulerWidget view(*w.Scheduler, nullptr);
    view.resize(900, 600);
    view.show();
    double inventory = 0;
    base::TryEncodeDate(2020, 1, 3, inventory);
    view.SetFirst(inventory);
    QVERIFY(w.Scheduler->PDF(dir.filePath("shown.pdf"), ""));
    const QString shown = text(dir.filePath("shown.pdf"));
    QVERIFY2(shown.contains("Inventory") && !shown.contains("Christmas sale"), qPrintable(shown));
    QCOMPARE(view.Ruler().First, inventory);
    // Print: the preview (here the PDF of ZELQ_PRINT_TO) with the setup stored back.
    w.Frame->SetModified(false);
    const QString printed = dir.filePath("printed.pdf");
    qputenv("ZELQ_PRINT_TO", printed.toUtf8());
    QVERIFY(w.Scheduler->Print());
    qunsetenv("ZELQ_PRINT_TO");
    QVERIFY(text(printed).contains("Inventory"));
    QVERIFY(w.Frame->Modified());
    // Each view's first page as a picture, for people to look at.
    for (const char* v : {"ViewWeek", "ViewGantt"})
      QProcess::execute("pdftoppm", {"-png", "-r", "60", "-singlefile", dir.filePath(QString(v) + ".pdf"),
                                     Shots() + "/SchedulerPrint_" + QString(v).mid(4)});
  }

  // The field choice of one role: the current caption's row focused, OK writes the focused
  // caption, "None" an empty one, both as edits of the worksheet.
  void fieldChoiceDialog() {
    TWorld w;
    // The inspector's seven role rows open this dialog.
    const model::TInspectorTarget target(w.Scheduler);
    QCOMPARE(target.GroupClass("SchedulerFields"), QString("TIntSchedulerFields"));
    for (const std::string& role : client::SchedulerRoleNames()) {
      QVERIFY(w.Scheduler->Class().Find("SchedulerFields." + QString::fromStdString(role)));
      const widgets::TEditorRow* found = nullptr;
      for (const widgets::TEditorRow& row : StudioGui().Editors())
        if (row.ClassName == "TIntSchedulerFields" && row.Property == QString::fromStdString(role)) found = &row;
      QVERIFY2(found && found->Editor == "TInspectorSchedulerFields" && found->Open, role.c_str());
    }
    TEditorSchedulerFieldsForm f(w.Server.Prompt, nullptr);
    for (const char* name : {"GridFieldsView", "ButtonOK", "ButtonNone", "ButtonCancel"})
      QVERIFY2(f.findChild<QWidget*>(name), name);
    f.LoadSchedulerFields(target, "Finish", " finish ");
    QCOMPARE(f.Captions(), (QStringList{"Start", "Finish", "Caption", "Region", "Colour"}));
    QCOMPARE(f.GridFieldsView->FocusedRow(), 1);
    f.show();
    QVERIFY(f.grab().save(Shots() + "/EditorSchedulerFieldsForm.png"));
    f.GridFieldsView->FocusRow(3);
    w.Frame->SetModified(false);
    f.DoOK();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(w.Scheduler->Value("SchedulerFields.Finish").toString(), QString("Region"));
    QVERIFY(w.Frame->Modified());
    // A caption no field has: no row; OK refuses and the dialog stays.
    TEditorSchedulerFieldsForm g(w.Server.Prompt, nullptr);
    g.LoadSchedulerFields(target, "SchedulerFields.Caption", "Gone");
    QCOMPARE(g.GridFieldsView->FocusedRow(), -1);
    g.show();
    g.DoOK();
    QCOMPARE(w.Server.Prompt.Messages.last(), QString("Nothing selected."));
    QVERIFY(g.isVisible());
    w.Frame->SetModified(false);
    g.DoNone();
    QCOMPARE(w.Scheduler->Value("SchedulerFields.Caption").toString(), QString());
    QVERIFY(w.Frame->Modified());
    // A scheduler without fields lists none.
    while (!w.Scheduler->Fields().isEmpty()) w.Scheduler->DeleteField(0);
    TEditorSchedulerFieldsForm h(w.Server.Prompt, nullptr);
    h.LoadSchedulerFields(target, "Start", "start");
    QCOMPARE(h.GridFieldsView->RowCount(), 0);
    const int messages = int(w.Server.Prompt.Messages.size());
    h.DoOK();
    QCOMPARE(int(w.Server.Prompt.Messages.size()), messages + 1);
  }
};

QTEST_MAIN(SchedulerTest)
#include "SchedulerTest.moc"
