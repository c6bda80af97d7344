// The studio driven from outside (--ui-test) against a real server, as a user and a designer
// meet the scheduler: a worksheet of seven schedulers over one table, one a view, stored with SET
// FILE; every view shows the records the server consolidates as events; the zoom dialog sets
// the day view's time scale and the Gantt view's unit width live, and other views answer that
// they have none; a double click opens the editor, whose New asks the server again while its
// moves ask nothing, and a caption renamed in its grid keeps the events; the inspector's role
// row opens the field choice; print and export write what the view shows; the saved worksheet
// keeps it all. Pictures of every view, the Gantt scales, the editor and both dialogs.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignDesk.h"
#include "DesignerServer.h"
#include "Scheduler/Scheduler.h"
#include "UiProcess.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;
using designer::test::FileText;
using designer::test::ShotPath;
using designer::test::TUiProcess;

namespace {

const QString kInspector = "PanelInspector/Inspector/InspectorTree";

// The seven views, each the active one of a scheduler of that name.
const struct {
  const char* Name;
  const char* View;  // its "view" in the driver's data
  const char* Property;
} kViews[] = {{"SchedulerDay", "Day", "ViewDay.Active"},
              {"SchedulerWeek", "Week", "ViewWeek.Active"},
              {"SchedulerWeeks", "Weeks", "ViewWeeks.Active"},
              {"SchedulerYear", "Year", "ViewYear.Active"},
              {"SchedulerTimeGrid", "TimeGrid", "ViewTimeGrid.Active"},
              {"SchedulerGantt", "Gantt", "ViewGantt.Active"},
              {"SchedulerAgenda", "Agenda", "ViewAgenda.Active"}};

}  // namespace

class SchedulerDrivenTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;
  TUiProcess FStudio;
  QString FPdf;

  bool Act(const QString& iCommand) { return FStudio.Ok(iCommand) && FStudio.Ok("idle"); }
  QJsonObject Data(const QString& iScheduler) { return FStudio.Node(iScheduler).value("data").toObject(); }
  QStringList Captions(const QString& iScheduler) {
    QStringList c;
    for (const QJsonValue& e : Data(iScheduler).value("events").toArray())
      c << e.toObject().value("caption").toString();
    return c;
  }
  QStringList Rows(const QString& iPath, int iColumn = -1) {
    QStringList rows;
    for (const QJsonValue& r : FStudio.Ask("rows " + iPath).value("rows").toArray()) {
      QStringList texts;
      for (const QJsonValue& t : r.toObject().value("texts").toArray()) texts << t.toString();
      rows << (iColumn < 0 ? texts.join("|") : texts.value(iColumn));
    }
    return rows;
  }
  // The first lines of the requests sent since the last call.
  QStringList Sent() {
    QStringList first;
    for (const QJsonValue& r : FStudio.Ask("sent").value("requests").toArray()) {
      const QJsonArray lines = r.toArray();
      // The session line comes first.
      for (const QJsonValue& l : lines)
        if (!l.toString().startsWith("SESSION")) {
          first << l.toString();
          break;
        }
    }
    return first;
  }
  // The page of that view shown, as a user turns the pages.
  bool ShowPage(const QString& iScheduler) {
    int page = 0;
    while (QString(kViews[page].Name) != iScheduler) ++page;
    for (int i = 0; i < 8; ++i) {
      if (FStudio.Node("PagesViews").value("currentIndex").toInt() == page) return FStudio.Ok("idle");
      if (!Act("key PagesViews Ctrl+Tab")) return false;
    }
    return false;
  }
  // The worksheet's context menu on the component, then its entry.
  bool Popup(const QString& iComponent, const QString& iEntry) {
    return ShowPage(iComponent) && Act("click DesignPageControl/" + iComponent + " 30 30 right") &&
           FStudio.Ok("trigger " + iEntry);
  }
  // The "..." of the inspector's row of that property (its branch opened first).
  bool PressEllipsis(const QString& iBranch, const QString& iProperty) {
    for (int pass = 0; pass < 2; ++pass) {
      const QJsonArray rows = FStudio.Ask("rows " + kInspector).value("rows").toArray();
      int branch = -1;
      for (int i = 0; i < rows.size(); ++i) {
        const QString name = rows[i].toObject().value("texts").toArray().at(0).toString();
        if (name == iBranch) branch = i;
        if (name != iProperty || branch < 0 || i <= branch) continue;
        if (!Act(QString("select %1 %2 1").arg(kInspector).arg(i))) return false;
        const QJsonArray rect =
            FStudio.Ask("rows " + kInspector).value("rows").toArray()[i].toObject().value("rect").toArray();
        return Act(QString("click %1 %2 %3")
                       .arg(kInspector)
                       .arg(rect[0].toInt() + rect[2].toInt() - 6)
                       .arg(rect[1].toInt() + rect[3].toInt() / 2));
      }
      if (branch < 0) return false;
      // The branch opened by its key, as a user does.
      if (!Act(QString("select %1 %2 0").arg(kInspector).arg(branch)) || !Act("key " + kInspector + " Right"))
        return false;
    }
    return false;
  }

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    QVERIFY(FServer.StartIn(FHome.path()));
    QVERIFY(FServer.Send({"CREATE DIMENSIONS", "DIMENSION=Region"}));
    QVERIFY(FServer.Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South"}));
    QVERIFY(FServer.Send({"CREATE TABLE", "TABLE=Visits", "DIMENSION=Region,Day", "DOUBLE=Amount", "STRING=Note"}));
    QVERIFY(FServer.Send({"SET RECORDS", "TABLE=Visits",
                          "RECORD=I.[Region].[North],I.[Day].[2024-03-04],V.[Amount].[10],V.[Note].[Fair]",
                          "RECORD=I.[Region].[South],I.[Day].[2024-03-05],V.[Amount].[20],V.[Note].[Visit]",
                          "RECORD=I.[Region].[North],I.[Day].[2024-03-06],V.[Amount].[30],V.[Note].[Order]"}));
    // Seven schedulers over Visits, the same fields and roles, each showing another view on a
    // page of its own.
    auto sheet = NewStudioFrame();
    sheet->SetName("Frame_00112233445566778899AABBCCDDEE61");
    InitWorksheet(*sheet, 1, 1);
    model::TComponent* grid = sheet->FindComponent("GridWorksheet");
    model::TRecordingDesignHost host;
    model::TComponent* tabs = sheet->CreateComponent("TIntPageControl", *grid, "PagesViews");
    tabs->Init(host);
    for (const auto& v : kViews) {
      model::TComponent* page =
          v.Name == kViews[0].Name ? tabs->Children().front() : sheet->CreateComponent("TIntPage", *tabs);
      page->Init(host);
      page->SetValue("Caption", v.View);
      auto* s = static_cast<TIntScheduler*>(sheet->CreateComponent("TIntScheduler", *page, v.Name));
      s->Init(host);
      s->SetValue("Table", "Visits");
      s->AddField(client::fkDimension, client::fcSum, "Day", "Start");
      s->AddField(client::fkDimension, client::fcSum, "Day", "Finish");
      s->AddField(client::fkString, client::fcSum, "Note", "Note");
      s->AddField(client::fkDimension, client::fcSum, "Region", "Region");
      QVariantList fields = s->Fields();
      for (int i : {0, 1, 3}) {
        QVariantMap f = fields[i].toMap();
        f["Format"] = "Name";
        fields[i] = f;
      }
      s->SetValue("Fields", fields);
      for (const auto& [role, caption] : std::vector<std::pair<QString, QString>>{
               {"Start", "Start"}, {"Finish", "Finish"}, {"Caption", "Note"}, {"Resource", "Region"}})
        s->SetValue("SchedulerFields." + role, caption);
      s->SetValue(v.Property, true);
      s->SetValue("PrinterCaption", QString("Visits by ") + v.View);
    }
    sheet->SetProperty(*grid, "ControlCollection",
                       QVariantList{QVariantMap{{"Control", "PagesViews"}, {"Column", 0}, {"Row", 0}}});
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Visits", sheet->ToText().toStdString())));
    FPdf = FHome.path() + "/printed.pdf";
    qputenv("ZELQ_PRINT_TO", FPdf.toUtf8());
    const bool started = FStudio.Start(ZELQ_STUDIO_PATH,
                                       {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                                        QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=Visits"},
                                       FHome.path() + "/ui-visits");
    qunsetenv("ZELQ_PRINT_TO");
    QVERIFY(started);
    QVERIFY(FStudio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(FStudio.TreeHolds("\"name\":\"SchedulerAgenda\""));
    QVERIFY(FStudio.Ok("idle"));
  }
  void cleanupTestCase() {
    FStudio.Quit();
    FServer.Stop();
  }

  // Every view: the server's records as events, sorted by start, placed where the view shows
  // them; nothing was in sight of today, so each went to the earliest start.
  void everyViewShowsTheServersRecords() {
    client::TCommand sums(FServer.Connection, true);
    QVERIFY(sums.Run({"CONSOLIDATE RECORDS", "TABLE=[Visits]", "DIMENSION=[Day].[Start].[Name]",
                      "DIMENSION=[Region].[Region].[Name]", "MAX=[Note].[Note].[Default]"}));
    QCOMPARE(sums.Table().RecordCount(), 3);
    const struct {
      const char* Name;
      int Placed;  // events with a piece in sight
    } placed[] = {{"SchedulerDay", 1},      {"SchedulerWeek", 3},  {"SchedulerWeeks", 3}, {"SchedulerYear", 3},
                  {"SchedulerTimeGrid", 1}, {"SchedulerGantt", 1}, {"SchedulerAgenda", 3}};
    for (const auto& v : kViews) {
      QVERIFY(ShowPage(v.Name));
      QJsonObject data;
      for (int i = 0; i < 50 && data.value("events").toArray().size() < 3; ++i, QTest::qWait(100)) data = Data(v.Name);
      const QByteArray shown = QJsonDocument(data).toJson(QJsonDocument::Compact);
      QVERIFY2(data.value("active").toBool(), shown.constData());
      QCOMPARE(data.value("view").toString(), QString(v.View));
      QCOMPARE(data.value("resources").toArray(), (QJsonArray{"North", "South"}));
      const QJsonArray events = data.value("events").toArray();
      QCOMPARE(events.size(), sums.Table().RecordCount());
      QCOMPARE(Captions(v.Name), (QStringList{"Fair", "Visit", "Order"}));
      const QJsonObject first = events[0].toObject();
      QCOMPARE(first.value("start").toString(), QString("2024-03-04 00:00:00"));
      QCOMPARE(first.value("finish").toString(), QString("2024-03-04 00:00:00"));
      QCOMPARE(first.value("resource").toString(), QString("North"));
      int inSight = 0;
      for (const QJsonValue& e : events) inSight += e.toObject().value("rects").toArray().isEmpty() ? 0 : 1;
      for (const auto& p : placed)
        if (QString(p.Name) == v.Name) QVERIFY2(inSight >= p.Placed, shown.constData());
      QVERIFY(FStudio.Ok(QString("grab DesignPageControl/%1 %2").arg(v.Name, ShotPath(QString("UiTest") + v.Name))));
    }
  }

  // The zoom table, live: the day view's positions, the Gantt view's unit width; views
  // without a time scale answer that they have none.
  void zoom() {
    Sent();
    QVERIFY(Popup("SchedulerWeeks", "MenuPopupObjectZoom"));
    QVERIFY(FStudio.TreeHolds("Zoom not available for this view."));
    QVERIFY(Act("click WinMessageForm/ButtonOK"));

    QVERIFY(Popup("SchedulerDay", "MenuPopupObjectZoom"));
    QVERIFY(FStudio.TreeHolds("\"name\":\"EditorSchedulerZoomForm\""));
    QCOMPARE(FStudio.Node("TrackBar").value("value").toInt(), 2);  // 30 minutes a slot
    QVERIFY(Act("type EditorSchedulerZoomForm/TrackBar 6"));
    QCOMPARE(Data("SchedulerDay").value("timeScale").toInt(), 5);
    QVERIFY(Act("type EditorSchedulerZoomForm/TrackBar 3"));
    QCOMPARE(Data("SchedulerDay").value("timeScale").toInt(), 15);
    QVERIFY(FStudio.Ok("grab EditorSchedulerZoomForm " + ShotPath("UiTestEditorSchedulerZoomForm")));
    QVERIFY(Act("click EditorSchedulerZoomForm/ButtonClose"));
    QVERIFY(!FStudio.Tree().contains("\"name\":\"EditorSchedulerZoomForm\""));

    QVERIFY(Popup("SchedulerGantt", "MenuPopupObjectZoom"));
    QVERIFY(FStudio.TreeHolds("\"name\":\"EditorSchedulerZoomForm\""));
    QCOMPARE(FStudio.Node("TrackBar").value("value").toInt(), 40);
    const QJsonArray before = Data("SchedulerGantt").value("events").toArray()[0].toObject().value("rects").toArray();
    QVERIFY(Act("type EditorSchedulerZoomForm/TrackBar 10"));
    QCOMPARE(Data("SchedulerGantt").value("minorUnitWidth").toInt(), 10);
    const QJsonArray after = Data("SchedulerGantt").value("events").toArray()[0].toObject().value("rects").toArray();
    QVERIFY(!before.isEmpty() && !after.isEmpty());
    // The whole day's bar is 24 hours of 10 pixels now; at 40 it ran past the view's edge.
    QCOMPARE(after[0].toArray()[2].toInt(), 240);
    QVERIFY2(before[0].toArray()[2].toInt() > 240,
             QJsonDocument(QJsonArray{before, after}).toJson(QJsonDocument::Compact).constData());
    QVERIFY(Act("click EditorSchedulerZoomForm/ButtonClose"));
    QVERIFY(ShowPage("SchedulerGantt"));
    QVERIFY(FStudio.Ok("grab DesignPageControl/SchedulerGantt " + ShotPath("UiTestSchedulerGanttZoomed")));
    // No request for any of it.
    QCOMPARE(Sent().filter("CONSOLIDATE"), QStringList());
  }

  // The editor: New asks again and the events stay; moves ask nothing; a renamed caption keeps
  // the roles; Copy asks for its caption; Delete takes the field away.
  void editor() {
    Sent();
    QVERIFY(ShowPage("SchedulerTimeGrid"));
    QVERIFY(Act("click DesignPageControl/SchedulerTimeGrid 60 60 double"));
    QVERIFY(FStudio.TreeHolds("\"name\":\"EditorSchedulerForm\""));
    QVERIFY(Act("click EditorSchedulerForm/PageControl 110 12"));
    QCOMPARE(Rows("EditorSchedulerForm/GridFieldsView", 0), (QStringList{"Start", "Finish", "Note", "Region"}));
    QCOMPARE(Rows("EditorSchedulerForm/GridFieldsView", 2),
             (QStringList{"Dimension", "Dimension", "Text", "Dimension"}));
    // New, Number, Amount: a number field, formatted, and the scheduler asks again.
    QVERIFY(Act("click EditorSchedulerForm/MenuFieldsNew"));
    QVERIFY(Act("trigger MenuFieldsNewDoubleList0"));
    QVERIFY(Act("key MenuFieldsNewMenu Escape"));
    QCOMPARE(Rows("EditorSchedulerForm/GridFieldsView").value(4), QString("Amount|Amount|Number|#,##0|None|0|No"));
    QStringList sent = Sent();
    QVERIFY2(sent.contains("CONSOLIDATE RECORDS"), qPrintable(sent.join(" / ")));
    QCOMPARE(Captions("SchedulerTimeGrid").size(), 3);
    // Moves change the grid's order only.
    QVERIFY(Act("select EditorSchedulerForm/GridFieldsView 4 0"));
    QVERIFY(Act("trigger MenuFieldsFirst"));
    QVERIFY(Act("trigger MenuFieldsDown"));
    QCOMPARE(Rows("EditorSchedulerForm/GridFieldsView", 0),
             (QStringList{"Start", "Amount", "Finish", "Note", "Region"}));
    QCOMPARE(Sent().filter("CONSOLIDATE"), QStringList());
    // The start field renamed in its Caption cell: the role follows, the events stay.
    QVERIFY(Act("edit EditorSchedulerForm/GridFieldsView 0 0 Visit day"));
    QCOMPARE(Rows("EditorSchedulerForm/GridFieldsView", 0).value(0), QString("Visit day"));
    QVERIFY(Sent().contains("CONSOLIDATE RECORDS"));
    QCOMPARE(Captions("SchedulerTimeGrid"), (QStringList{"Fair", "Visit", "Order"}));
    // Copy asks for the caption over the focused field's.
    QVERIFY(Act("select EditorSchedulerForm/GridFieldsView 3 0"));
    QVERIFY(FStudio.Ok("trigger MenuFieldsCopy"));
    QVERIFY(FStudio.TreeHolds("\"name\":\"EditorStringForm\""));
    QVERIFY(FStudio.TreeHolds("\"name\":\"EditString\",\"text\":\"Note\""));
    QVERIFY(FStudio.Ok("type EditorStringForm/EditString Remark"));
    QVERIFY(Act("click EditorStringForm/ButtonOK"));
    QCOMPARE(Rows("EditorSchedulerForm/GridFieldsView", 0),
             (QStringList{"Visit day", "Amount", "Finish", "Note", "Region", "Remark"}));
    QVERIFY(FStudio.Ok("grab EditorSchedulerForm " + ShotPath("UiTestEditorSchedulerForm")));
    // Delete the focused copy.
    QVERIFY(Act("select EditorSchedulerForm/GridFieldsView 5 0"));
    QVERIFY(Act("trigger MenuFieldsDelete"));
    QCOMPARE(Rows("EditorSchedulerForm/GridFieldsView").size(), 5);
    QCOMPARE(Captions("SchedulerTimeGrid"), (QStringList{"Fair", "Visit", "Order"}));
    QVERIFY(Act("click EditorSchedulerForm/ButtonClose"));
  }

  // The inspector's Caption role row opens the field choice; Region chosen, the events take
  // the regions as captions without a request.
  void fieldChoiceDialog() {
    QVERIFY(ShowPage("SchedulerTimeGrid"));
    QVERIFY(Act("click DesignPageControl/SchedulerTimeGrid 60 60"));
    Sent();
    QVERIFY2(PressEllipsis("SchedulerFields", "Caption"),
             QJsonDocument(FStudio.Ask("rows " + kInspector)).toJson(QJsonDocument::Compact).left(3000).constData());
    QVERIFY(FStudio.TreeHolds("\"name\":\"EditorSchedulerFieldsForm\""));
    const QStringList fields = Rows("EditorSchedulerFieldsForm/GridFieldsView", 0);
    QCOMPARE(fields, (QStringList{"Visit day", "Amount", "Finish", "Note", "Region"}));
    QVERIFY(FStudio.Ok("grab EditorSchedulerFieldsForm " + ShotPath("UiTestEditorSchedulerFieldsForm")));
    QVERIFY(Act("select EditorSchedulerFieldsForm/GridFieldsView 4 0"));
    QVERIFY(Act("click EditorSchedulerFieldsForm/ButtonOK"));
    QCOMPARE(Captions("SchedulerTimeGrid"), (QStringList{"North", "South", "North"}));
    QCOMPARE(Sent().filter("CONSOLIDATE"), QStringList());
  }

  // Print writes the view's page with its caption and events as texts; Export the events as a
  // table, read back.
  void printAndExport() {
    QFile::remove(FPdf);
    QVERIFY(Popup("SchedulerWeek", "MenuPopupObjectPrint"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(FPdf) && QFileInfo(FPdf).size() > 0, 20000);
    QTest::qWait(300);
    const QString text = designer::test::PdfText(FPdf);
    for (const char* t : {"Visits by Week", "Fair", "Visit", "Order"}) QVERIFY2(text.contains(t), qPrintable(text));
    QCOMPARE(designer::test::PdfPages(FPdf), 1);
    designer::test::ProgramOutput(
        "pdftoppm", {"-png", "-r", "50", "-singlefile", FPdf, ShotPath("UiTestSchedulerWeekPrint").chopped(4)});

    QVERIFY(Popup("SchedulerWeek", "MenuPopupObjectExport"));
    QVERIFY(FStudio.TreeHolds("\"name\":\"SaveDialog\""));
    const QString csv = FHome.path() + "/visits.csv";
    QVERIFY(FStudio.Ok("type SaveDialog/fileNameEdit " + csv));
    QVERIFY(FStudio.Ok("key SaveDialog/fileNameEdit Return"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(csv) && !FileText(csv).isEmpty(), 20000);
    const QStringList lines = FileText(csv).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines, (QStringList{"Event,Start,Finish,Caption,Location,Text,Resource",
                                 "Event 1,2024-03-04 00:00:00,2024-03-04 00:00:00,Fair,,,North",
                                 "Event 2,2024-03-05 00:00:00,2024-03-05 00:00:00,Visit,,,South",
                                 "Event 3,2024-03-06 00:00:00,2024-03-06 00:00:00,Order,,,North"}));
  }

  // The saved worksheet keeps the editor's and the dialogs' changes.
  void savedWorksheet() {
    QVERIFY(Act("trigger MenuFileSave"));
    const QString saved = QString::fromStdString(FServer.Text("Studio\\Visits"));
    for (const char* t :
         {"ViewDay.TimeScale = 15", "ViewGantt.Scales.MinorUnitWidth = 10", "SchedulerFields.Start = 'Visit day'",
          "SchedulerFields.Caption = 'Region'", "FieldCaption = 'Amount'"})
      QVERIFY2(saved.contains(t), qPrintable(t + ("\n" + saved.left(3000))));
    QVERIFY(!saved.contains("'Remark'"));
  }
};

QTEST_MAIN(SchedulerDrivenTest)
#include "SchedulerDrivenTest.moc"
