// The studio driven from outside (--ui-test) against a real server: a worksheet with a table
// view and a format text, stored with SET FILE, opens; the document's fields show the server's
// sums under their filters through the format; a picture of the worksheet.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignDesk.h"
#include "DesignerServer.h"
#include "RichText/RichText.h"
#include "Table/Table.h"
#include "UiProcess.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

class RichTextUiTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    QVERIFY(FServer.StartIn(FHome.path()));
    QVERIFY(FServer.Send({"CREATE DIMENSIONS", "DIMENSION=Region"}));
    QVERIFY(FServer.Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South"}));
    QVERIFY(FServer.Send({"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region", "DOUBLE=Amount"}));
    QVERIFY(FServer.Send({"SET RECORDS", "TABLE=Sales", "RECORD=I.[Region].[North],V.[Amount].[12000]",
                          "RECORD=I.[Region].[South],V.[Amount].[500]"}));
  }
  void cleanupTestCase() { FServer.Stop(); }

  void fieldsShowTheServersValues() {
    auto sheet = NewStudioFrame();
    model::TRecordingDesignHost host;
    auto* table = qobject_cast<TIntTable*>(sheet->CreateComponent("TIntTable", *sheet, "Table1"));
    table->Init(host);
    table->SetValue("Align", "alLeft");
    table->SetValue("Width", 220);
    TIntTableView* view = table->GetView();
    view->SetValue("Table", "Sales");
    view->AddColumn(client::fkDimension, client::fcSum, "Region", QString());
    view->AddColumn(client::fkDouble, client::fcSum, "Amount", QString());
    auto* richEdit = qobject_cast<TIntRichEdit*>(sheet->CreateComponent("TIntRichEdit", *sheet, "RichEdit"));
    QVERIFY(richEdit);
    richEdit->Init(host);
    const auto item = [&](const QString& iName, const QString& iKind, const QStringList& iFilters) {
      return QVariantMap{{"Name", iName},     {"ObjectName", view->Name()}, {"Kind", iKind},
                         {"Field", "Amount"}, {"Filters", iFilters},        {"UseName", true},
                         {"Format", "#,##0"}};
    };
    richEdit->SetValue("Fields", QVariantList{item("Total", "dkSum", {}), item("South", "dkValue", {"Region=South"})});
    richEdit->SetValue("Text", QString("{\\rtf1 Sales total {\\field{\\*\\fldinst DOCVARIABLE Total}{\\fldrslt ?}}, "
                                       "of which South {\\b\\field{\\*\\fldinst DOCVARIABLE South}{\\fldrslt ?}}.}"));
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Commentary", sheet->ToText().toStdString())));
    designer::test::TUiProcess studio;
    QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                         {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                          QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=Commentary"},
                         FHome.path() + "/ui-richtext"));
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY2(studio.TreeHolds("\"result\":\"12,500\""), "the sum of all records");
    QVERIFY(studio.TreeHolds("\"result\":\"500\""));
    const QJsonObject data = studio.Node(richEdit->Name()).value("data").toObject();
    QCOMPARE(data["text"].toString(), QString("Sales total \uFFFC, of which South \uFFFC."));
    QVERIFY(data["readOnly"].toBool());
    QVERIFY(studio.Ok("grab DesignPageControl " + designer::test::ShotPath("UiTestRichEdit")));
    QVERIFY(studio.Quit());
  }
};

QTEST_MAIN(RichTextUiTest)
#include "RichTextUiTest.moc"
