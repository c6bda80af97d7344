// The studio driven from outside (--ui-test) against a real server: a worksheet with a table
// view and a format text, stored with SET FILE, opens; the document's fields show the server's
// sums under their filters through the format; a picture of the worksheet.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignDesk.h"
#include "RichText/RichText.h"
#include "StudioUiFixture.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

// The test builds the worksheet in this process, stores its text on the test server and then reads
// everything back from a separate studio process, so storing, loading and asking the server are
// covered together.
class RichTextUiTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  // Declared after FHome, so it is destroyed first, while the temporary directory it was started
  // on still exists.
  designer::test::TDesignerServer FServer;

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    QVERIFY(designer::test::StartWithRegionSales(FServer, FHome.path()));
  }
  void cleanupTestCase() { FServer.Stop(); }

  void fieldsShowTheServersValues() {
    auto sheet = NewStudioFrame();
    model::TRecordingDesignHost host;
    TIntTableView* view = designer::test::AddRegionSalesTable(*sheet, host);
    QVERIFY(view);
    auto* richEdit = qobject_cast<TIntRichEdit*>(sheet->CreateComponent("TIntRichEdit", *sheet, "RichEdit"));
    QVERIFY(richEdit);
    richEdit->Init(host);
    // Each entry ties a document field to the table view by name. The format "#,##0" is what turns
    // 12500 into the "12,500" looked for below.
    const auto item = [&](const QString& iName, const QString& iKind, const QStringList& iFilters) {
      return QVariantMap{{"Name", iName},     {"ObjectName", view->Name()}, {"Kind", iKind},
                         {"Field", "Amount"}, {"Filters", iFilters},        {"UseName", true},
                         {"Format", "#,##0"}};
    };
    // Total has no filter and sums all records; South reads the value of the record that
    // Region=South selects.
    richEdit->SetValue("Fields", QVariantList{item("Total", "dkSum", {}), item("South", "dkValue", {"Region=South"})});
    // The stored result of both fields is "?", so a number in the studio's tree cannot come from
    // this text.
    richEdit->SetValue("Text", QString("{\\rtf1 Sales total {\\field{\\*\\fldinst DOCVARIABLE Total}{\\fldrslt ?}}, "
                                       "of which South {\\b\\field{\\*\\fldinst DOCVARIABLE South}{\\fldrslt ?}}.}"));
    // The file has to be on the server before the studio starts, because the studio opens it from
    // there by name.
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Commentary", sheet->ToText().toStdString())));
    designer::test::TUiProcess studio;
    QVERIFY(designer::test::StartStudioOn(studio, FServer, "Commentary", FHome.path() + "/ui-richtext"));
    // The search text includes the quotes around the value, so the check for "500" further down
    // cannot be met by "12,500".
    QVERIFY2(studio.TreeHolds("\"result\":\"12,500\""), "the sum of all records");
    QVERIFY(studio.TreeHolds("\"result\":\"500\""));
    const QJsonObject data = studio.Node(richEdit->Name()).value("data").toObject();
    // U+FFFC, the object replacement character, stands in the plain text once for each field; the
    // values themselves are checked through the results above.
    QCOMPARE(data["text"].toString(), QString("Sales total \uFFFC, of which South \uFFFC."));
    QVERIFY(data["readOnly"].toBool());
    QVERIFY(studio.Ok("grab DesignPageControl " + designer::test::ShotPath("UiTestRichEdit")));
    QVERIFY(studio.Quit());
  }
};

QTEST_MAIN(RichTextUiTest)
#include "RichTextUiTest.moc"
