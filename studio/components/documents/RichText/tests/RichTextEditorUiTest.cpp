// The format text's editor driven from outside (--ui-test) against a real server: a double
// click on the document opens it, a field of the worksheet's table goes in with its value, Close
// writes it back, and the stored worksheet read again holds the field.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include "DesignDesk.h"
#include "DesignerServer.h"
#include "RichText/RichText.h"
#include "StudioUiFixture.h"
#include "Table/Table.h"
#include "UiProcess.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/richtext/RichFields.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

// Drives the studio as a separate process by text commands and checks what its format text editor
// leaves in the worksheet and on the server. Each test builds a worksheet in memory, stores it
// through a client command, starts the studio on it and works the editor through the names of its
// forms. Close in the editor changes the running studio's worksheet; the server gets it once
// quitting is answered with Yes. The stored text is then read into a fresh frame. Both tests share
// one server, so they use different worksheet names and different folders below the temporary one.
class RichTextEditorUiTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  // Declared after FHome, so it is destroyed first: the temporary folder outlives the server that
  // was started in it.
  designer::test::TDesignerServer FServer;

private slots:
  void initTestCase() {
    // A failed check here ends initTestCase, and Qt Test then runs none of the tests.
    QVERIFY(FHome.isValid());
    QVERIFY(designer::test::StartWithRegionSales(FServer, FHome.path()));
  }
  void cleanupTestCase() { FServer.Stop(); }

  void editorInsertsAFieldThatIsStored() {
    auto sheet = NewStudioFrame();
    model::TRecordingDesignHost host;
    TIntTableView* view = designer::test::AddRegionSalesTable(*sheet, host);
    QVERIFY(view);
    auto* richEdit = qobject_cast<TIntRichEdit*>(sheet->CreateComponent("TIntRichEdit", *sheet, "RichEdit"));
    QVERIFY(richEdit);
    richEdit->Init(host);
    // The field is defined here, but the text set below does not hold it yet. Its sum of Amount,
    // written with #,##0, is what later reads 12,500.
    richEdit->SetValue("Fields", QVariantList{QVariantMap{{"Name", "Total"},
                                                          {"ObjectName", view->Name()},
                                                          {"Kind", "dkSum"},
                                                          {"Field", "Amount"},
                                                          {"UseName", true},
                                                          {"Format", "#,##0"}}});
    richEdit->SetValue("Text", QString("{\\rtf1 is the sales total.}"));
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Commentary", sheet->ToText().toStdString())));
    designer::test::TUiProcess studio;
    QVERIFY(designer::test::StartStudioOn(studio, FServer, "Commentary", FHome.path() + "/ui-richtext-editor"));
    QVERIFY(studio.TreeHolds("is the sales total."));
    QVERIFY(studio.Ok("click DesignPageControl/" + richEdit->Name() + " 60 20 double"));
    QVERIFY(studio.OkSoon("grab EditorRichEditForm " + designer::test::ShotPath("UiTestRichEditEditor")));
    // Insert Field lists the fields; the one chosen goes in with the value the table has now.
    QVERIFY(studio.Ok("trigger MenuInsertField"));
    QVERIFY(studio.OkSoon("select EditorRichEditInsertForm/GridFieldsView 0 0"));
    QVERIFY(studio.Ok("click EditorRichEditInsertForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("click EditorRichEditForm/ButtonClose"));
    QVERIFY(studio.Ok("idle"));
    // Read while the studio still runs: this is the worksheet after the editor's Close and before
    // anything is stored.
    const QJsonObject data = studio.Node(richEdit->Name()).value("data").toObject();
    // A field takes one character of the document, the object replacement character U+FFFC. It
    // stands first because no step moved the caret before the field was inserted.
    QCOMPARE(data["text"].toString(), QString("\uFFFCis the sales total."));
    const QJsonArray docFields = data["docFields"].toArray();
    QCOMPARE(docFields.size(), 1);
    QCOMPARE(docFields[0].toObject()["result"].toString(), QString("12,500"));
    QVERIFY(studio.Ok("grab DesignPageControl " + designer::test::ShotPath("UiTestRichEditAfterEditor")));
    // Close marked the worksheet: quitting asks, Yes stores it with the field.
    const QJsonObject quit = studio.Ask("quit");
    // The question is open at this point, so quit answers with an error that names it, and the
    // studio ends only after Yes.
    QCOMPARE(quit.value("error").toString(), QString("WinAskForm asks: Save form?"));
    QVERIFY(studio.Ok("click WinAskForm/ButtonYes"));
    // The studio has to end before the server's text is read; until it stores, the server still
    // holds the worksheet as this test wrote it.
    QVERIFY(studio.Ended());
    const QString stored = QString::fromStdString(FServer.Text("Studio\\Commentary"));
    auto again = NewStudioFrame();
    QVERIFY(again->FromText(stored));
    auto* read = qobject_cast<TIntRichEdit*>(again->FindComponent(richEdit->Name()));
    QVERIFY(read);
    const auto fields = richtext::FieldsOf(read->Document().Body());
    QCOMPARE(int(fields.size()), 1);
    // The document carries just the field's name in its code; the object, kind and format belong
    // to the definition in Fields.
    QCOMPARE(fields[0].Code, QString("DOCVARIABLE Total"));
    QCOMPARE(read->Document().Body()->toPlainText(), QString("\uFFFCis the sales total."));
  }

  // The view's field codes, the table of contents and the page colour, each reached by a user;
  // the stored worksheet holds the contents and the colour, the codes are the view's only.
  void editorShowsCodesBuildsContentsAndColorsThePage() {
    auto sheet = NewStudioFrame();
    model::TRecordingDesignHost host;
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
    // The text begins with the field, whose stored result is 0, so a click near the upper left
    // corner of the text meets it. Regions is the one paragraph with an outline level; the last
    // one has none.
    richEdit->SetValue("Text", QString("{\\rtf1 {\\field{\\*\\fldinst DOCVARIABLE Total}{\\fldrslt 0}} is the total."
                                       "\\par\\pard\\s1\\outlinelevel0 Regions\\par\\pard Text.}"));
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Contents", sheet->ToText().toStdString())));
    designer::test::TUiProcess studio;
    QVERIFY(designer::test::StartStudioOn(studio, FServer, "Contents", FHome.path() + "/ui-richtext-contents"));
    QVERIFY(studio.TreeHolds("is the total."));
    QVERIFY(studio.Ok("click DesignPageControl/" + richEdit->Name() + " 60 20 double"));
    // A right click on the field opens the fields' pop-up.
    QVERIFY(studio.OkSoon("click EditorRichEditForm/WorkingCopy/qt_scrollarea_viewport 8 10 right"));
    QVERIFY(studio.Ok("idle"));
    // On failure the message is the tree the studio reports, which shows what was there instead of
    // the pop-up.
    QVERIFY2(studio.Node("PopupFields").value("visible").toBool(), studio.Tree().constData());
    QVERIFY(studio.Ok("key PopupFields Escape"));
    QVERIFY(studio.Ok("trigger MenuViewShowFields"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab EditorRichEditForm " + designer::test::ShotPath("UiTestRichEditFieldCodes")));
    QVERIFY(studio.Ok("trigger MenuViewHideFields"));
    QVERIFY(studio.Ok("trigger MenuInsertTableofContents"));
    QVERIFY(studio.Ok("trigger MenuFormatPageColor"));
    QVERIFY(studio.OkSoon("type EditorColorForm/EditColorText #c8e6ff"));
    QVERIFY(studio.Ok("click EditorColorForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab EditorRichEditForm " + designer::test::ShotPath("UiTestRichEditContentsAndColor")));
    QVERIFY(studio.Ok("click EditorRichEditForm/ButtonClose"));
    QVERIFY(studio.Ok("idle"));
    const QJsonObject quit = studio.Ask("quit");
    QCOMPARE(quit.value("error").toString(), QString("WinAskForm asks: Save form?"));
    QVERIFY(studio.Ok("click WinAskForm/ButtonYes"));
    QVERIFY(studio.Ended());
    auto again = NewStudioFrame();
    QVERIFY(again->FromText(QString::fromStdString(FServer.Text("Studio\\Contents"))));
    auto* read = qobject_cast<TIntRichEdit*>(again->FindComponent(richEdit->Name()));
    QVERIFY(read);
    // This is the typed #c8e6ff in decimal: c8 is 200, e6 is 230 and ff is 255.
    QCOMPARE(read->Document().PageColor(), QColor(200, 230, 255));
    QStringList entries;
    // Entries are told by their block property, not by their text. The part before the first tab
    // is the heading, so an entry of Regions, a tab and a page number gives Regions.
    for (QTextBlock b = read->Document().Body()->begin(); b.isValid(); b = b.next())
      if (b.blockFormat().boolProperty(richtext::fpTocEntry)) entries << b.text().section('\t', 0, 0);
    // One paragraph has an outline level, so one entry is due; the plain paragraphs must not be
    // listed.
    QCOMPARE(entries, QStringList{"Regions"});
    QVERIFY(!richtext::FieldCodesShown(read->Document().Body()));
  }
};

QTEST_MAIN(RichTextEditorUiTest)
#include "RichTextEditorUiTest.moc"
