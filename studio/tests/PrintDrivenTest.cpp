// The studio's printing and exporting driven from outside (--ui-test) against a real server, the
// roads a user takes: File > Print and Ctrl+P print the worksheet's components in its printer
// settings' order (with ZELQ_PRINT_TO the pages go to that PDF), a button prints one component or
// the whole worksheet, a button and the component menu export through the save dialog, and File >
// Printer Settings opens the worksheet's dialog. Without ZELQ_PRINT_TO the preview window opens.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignerServer.h"
#include "Image/Image.h"
#include "Spark.h"
#include "Table.h"
#include "Tree.h"
#include "TreeServerSetup.h"
#include "UiProcess.h"
#include "VerticalTable.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;
using namespace zelq::designer::test;

namespace {

QString ShotPath(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

void Place(model::TComponent& iComponent, int iLeft, int iTop, int iWidth, int iHeight) {
  iComponent.SetValue("Align", "alNone");
  iComponent.SetValue("Left", iLeft);
  iComponent.SetValue("Top", iTop);
  iComponent.SetValue("Width", iWidth);
  iComponent.SetValue("Height", iHeight);
}

}  // namespace

class PrintDrivenTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;

  // A studio on the worksheet "Printing", logged on, its table filled.
  // iPdf: where its prints go (ZELQ_PRINT_TO); empty: to the preview.
  // iWorksheet and the component of it whose rows are waited for (three of them).
  bool StartStudio(designer::test::TUiProcess& ioStudio, const QString& iHome, const QString& iPdf = {},
                   const QString& iWorksheet = "Printing", const QString& iFilled = "TableTrade") {
    if (!iPdf.isEmpty()) qputenv("ZELQ_PRINT_TO", iPdf.toUtf8());
    const bool started =
        ioStudio.Start(ZELQ_STUDIO_PATH,
                       {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                        QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=" + iWorksheet},
                       iHome);
    qunsetenv("ZELQ_PRINT_TO");
    if (!started) return false;
    if (!ioStudio.OkSoon("click WinLogonForm/ButtonOK")) return false;
    if (!ioStudio.TreeHolds("\"name\":\"" + iFilled.toUtf8() + "\"")) return false;
    for (int i = 0; i < 300; ++i) {
      if (ioStudio.Ask("rows DesignPageControl/" + iFilled).value("rows").toArray().size() >= 3) return true;
      QTest::qWait(100);
    }
    return false;
  }

private slots:
  void initTestCase() {
    designer::test::TDesignerServer::UseHome(FHome.path());
    QVERIFY(FServer.Start());
    QVERIFY(testing::CreateAreas(FServer.Connection, "Area", "World"));
    QVERIFY(testing::CreateTrade(FServer.Connection, "Area"));

    // The worksheet: a table and a tree, printed tree first, each on a page of its own, and
    // three buttons: print the tree, print the worksheet, export the table.
    auto sheet = NewStudioFrame();
    sheet->SetName("Frame_00112233445566778899AABBCCDDEEFF");
    sheet->SetValue("PrinterCaption", "Trade Report");
    sheet->SetValue("PrinterObjects", QStringList{"TreeTrade", " tabletrade "});
    sheet->SetValue("PrinterPageBreak", true);
    model::TRecordingDesignHost host;
    auto* table = qobject_cast<TIntTable*>(sheet->CreateComponent("TIntTable", *sheet, "TableTrade"));
    QVERIFY(table);
    table->Init(host);
    Place(*table, 8, 8, 300, 160);
    TIntTableView* view = table->GetView();
    view->SetValue("Table", "Trade");
    view->SetValue("PrinterCaption", "Amounts by area");
    view->AddColumn(client::fkDimension, client::fcSum, "Area", "")->SetValue("FieldSort", "soAsc");
    view->AddColumn(client::fkDouble, client::fcSum, "Amount", "");
    view->SetValue("Active", true);
    auto* tree = qobject_cast<TIntTree*>(sheet->CreateComponent("TIntTree", *sheet, "TreeTrade"));
    QVERIFY(tree);
    tree->Init(host);
    Place(*tree, 320, 8, 300, 160);
    tree->SetValue("Table", "Trade");
    tree->SetValue("Tree", "Area=World");
    tree->SetValue("PrinterCaption", "Tree of areas");
    tree->AddColumn(client::fkDouble, client::fcSum, "Amount", {});
    tree->SetValue("Active", true);
    auto* vertical =
        qobject_cast<TIntVerticalTable*>(sheet->CreateComponent("TIntVerticalTable", *sheet, "VerticalTrade"));
    QVERIFY(vertical);
    vertical->Init(host);
    Place(*vertical, 8, 220, 300, 120);
    vertical->SetValue("Table", "Trade");
    vertical->SetValue("PrinterCaption", "Areas side by side");
    vertical->AddRow(client::fkDimension, client::fcSum, "Area", "");
    vertical->AddRow(client::fkDouble, client::fcSum, "Amount", "");
    vertical->SetValue("Active", true);
    auto* spark = qobject_cast<TIntSpark*>(sheet->CreateComponent("TIntSpark", *sheet, "SparkTrade"));
    QVERIFY(spark);
    spark->Init(host);
    Place(*spark, 320, 220, 300, 120);
    TIntSparkView* sparkView = spark->View();
    sparkView->SetValue("Table", "Trade");
    sparkView->SetValue("PrinterCaption", "Spark of areas");
    sparkView->AddColumn("Area", "");
    sparkView->AddValue(client::fkDouble, client::fcSum, "Amount", "");
    sparkView->SetValue("Active", true);
    model::TComponent* image = sheet->CreateComponent("TIntImage", *sheet, "ImageLogo");
    image->Init(host);
    Place(*image, 632, 8, 60, 40);
    QImage logo(40, 30, QImage::Format_RGB32);
    logo.fill(Qt::red);
    image->SetValue("Picture", components::EncodePicture(logo));
    auto button = [&](const QString& iName, int iLeft, const QString& iAction, const QString& iTarget) {
      model::TComponent* b = sheet->CreateComponent("TIntButton", *sheet, iName);
      Place(*b, iLeft, 180, 100, 25);
      b->SetValue("Caption", iName);
      b->SetValue("Action", iAction);
      b->SetValue("Parameter1", iTarget);
    };
    button("ButtonPrintTree", 8, "baPrint", "TreeTrade");
    button("ButtonPrintSheet", 116, "baPrint", "");
    button("ButtonExportTable", 224, "baExport", "TableTrade");
    button("ButtonPrintSpark", 332, "baPrint", "SparkTrade");
    button("ButtonExportSpark", 440, "baExport", "SparkTrade");
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Printing", sheet->ToText().toStdString())));

    // A worksheet and a tree without printer captions, and their buttons.
    auto plain = NewStudioFrame();
    plain->SetName("Frame_00112233445566778899AABBCCDDEE02");
    plain->SetValue("PrinterObjects", QStringList{"TreePlain"});
    auto* plainTree = qobject_cast<TIntTree*>(plain->CreateComponent("TIntTree", *plain, "TreePlain"));
    QVERIFY(plainTree);
    plainTree->Init(host);
    Place(*plainTree, 8, 8, 300, 160);
    plainTree->SetValue("Table", "Trade");
    plainTree->SetValue("Tree", "Area=World");
    plainTree->AddColumn(client::fkDouble, client::fcSum, "Amount", {});
    plainTree->SetValue("Active", true);
    for (const auto& [name, target] : {std::pair{"ButtonPrintSheet", ""}, std::pair{"ButtonPrintTree", "TreePlain"}}) {
      model::TComponent* b = plain->CreateComponent("TIntButton", *plain, name);
      Place(*b, target[0] ? 116 : 8, 180, 100, 25);
      b->SetValue("Caption", name);
      b->SetValue("Action", "baPrint");
      b->SetValue("Parameter1", target);
    }
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Untitled", plain->ToText().toStdString())));
  }
  void cleanupTestCase() { FServer.Stop(); }

  void fileMenuAndCtrlPPrintTheWorksheet() {
    designer::test::TUiProcess studio;
    const QString pdf = FHome.path() + "/Worksheet.pdf";
    QVERIFY(StartStudio(studio, FHome.path() + "/ui-print", pdf));
    QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("UiTestPrintWorksheet")));
    // File > Print: the tree, then the table on a page of its own, under the worksheet's caption.
    QVERIFY(studio.Ok("trigger MenuFilePrint"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 20000);
    QCOMPARE(PdfPages(pdf), 2);
    const QString text = PdfText(pdf);
    QVERIFY2(text.contains("Trade Report") && text.contains("Tree of areas") && text.contains("Amounts by area"),
             qPrintable(text));
    QVERIFY2(text.indexOf("Trade Report") < text.indexOf("Tree of areas"), qPrintable(text));
    QVERIFY2(text.indexOf("Tree of areas") < text.indexOf("Amounts by area"), qPrintable(text));
    for (const char* shown : {"Europe", "Spain", "4,000", "Japan", "2,500"})
      QVERIFY2(text.contains(shown), qPrintable(text));
    // Ctrl+P is the same command.
    QVERIFY(QFile::remove(pdf));
    QVERIFY(studio.Ok("key WinStartForm Ctrl+P"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 20000);
    QCOMPARE(PdfPages(pdf), 2);
  }

  void buttonsPrintAComponentOrTheWorksheet() {
    designer::test::TUiProcess studio;
    const QString pdf = FHome.path() + "/Buttons.pdf";
    QVERIFY(StartStudio(studio, FHome.path() + "/ui-buttons", pdf));
    // As the worksheet's users see it: the buttons run their actions.
    QVERIFY(studio.Ok("trigger MenuViewDesigner"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("click DesignPageControl/ButtonPrintTree"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 20000);
    const QString text = PdfText(pdf);
    QVERIFY2(text.contains("Tree of areas") && !text.contains("Amounts by area") && !text.contains("Trade Report"),
             qPrintable(text));
    QCOMPARE(PdfPages(pdf), 1);
    QVERIFY(QFile::remove(pdf));
    QVERIFY(studio.Ok("click DesignPageControl/ButtonPrintSheet"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 20000);
    QCOMPARE(PdfPages(pdf), 2);
    QVERIFY(PdfText(pdf).contains("Trade Report"));
    // The spark grid's print: its rows under its own caption.
    QVERIFY(QFile::remove(pdf));
    QVERIFY(studio.Ok("click DesignPageControl/ButtonPrintSpark"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 20000);
    const QString spark = PdfText(pdf);
    QVERIFY2(spark.contains("Spark of areas") && spark.contains("Japan"), qPrintable(spark));
  }

  void exportsGoThroughTheSaveDialog() {
    designer::test::TUiProcess studio;
    const QString pdf = FHome.path() + "/Menu.pdf";
    QVERIFY(StartStudio(studio, FHome.path() + "/ui-export", pdf));
    QVERIFY(studio.Ok("trigger MenuViewDesigner"));
    QVERIFY(studio.Ok("idle"));
    // The export button: the save dialog, its CSV kind chosen and a name without extension.
    QVERIFY(studio.Ok("click DesignPageControl/ButtonExportTable"));
    QVERIFY(studio.TreeHolds("\"name\":\"SaveDialog\""));
    QVERIFY(studio.Ok("select SaveDialog/fileTypeCombo 2"));
    const QString csv = FHome.path() + "/table";
    QVERIFY(studio.Ok("type SaveDialog/fileNameEdit " + csv));
    QVERIFY(studio.Ok("grab SaveDialog " + ShotPath("UiTestExportSaveDialog")));
    QVERIFY(studio.Ok("key SaveDialog/fileNameEdit Return"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(csv + ".csv"), 20000);
    const QString text = FileText(csv + ".csv");
    QVERIFY2(text.contains("Area") && text.contains("Spain") && text.contains("1,500"), qPrintable(text));

    // The component menus' Export of the tree (text), the vertical table (XML) and the image (its
    // picture as a bitmap), and the spark grid's export button (HTML): each file holds what its
    // component shows.
    const struct {
      const char* Open;
      const char* File;
      const char* Holds;
    } exports[] = {{"DesignPageControl/TreeTrade 40 60 right", "tree.txt", "Europe"},
                   {"DesignPageControl/VerticalTrade 100 40 right", "vertical.xml", "Spain"},
                   {"DesignPageControl/ImageLogo 10 10 right", "logo.bmp", "BM"},
                   {nullptr, "spark.html", "France"}};
    for (const auto& e : exports) {
      if (e.Open) {
        QVERIFY(studio.Ok(QString("click ") + e.Open));
        QVERIFY(studio.Ok("trigger MenuPopupObjectExport"));
      } else {
        QVERIFY(studio.Ok("click DesignPageControl/ButtonExportSpark"));
      }
      QVERIFY(studio.TreeHolds("\"name\":\"SaveDialog\""));
      const QString file = FHome.path() + "/" + e.File;
      QVERIFY(studio.Ok("type SaveDialog/fileNameEdit " + file));
      QVERIFY(studio.Ok("key SaveDialog/fileNameEdit Return"));
      QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), 20000);
      QVERIFY2(FileText(file).contains(e.Holds), qPrintable(e.File + (": " + FileText(file))));
    }
    // The tree's Print: the tree alone.
    QVERIFY(studio.Ok("click DesignPageControl/TreeTrade 40 60 right"));
    QVERIFY(studio.Ok("trigger MenuPopupObjectPrint"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 20000);
    QVERIFY(PdfText(pdf).contains("Tree of areas"));
  }

  // The worksheet's printer settings: its order shown; with every component taken out, the
  // worksheet prints as the picture it shows.
  void printerSettingsChooseWhatPrints() {
    designer::test::TUiProcess studio;
    const QString pdf = FHome.path() + "/Settings.pdf";
    QVERIFY(StartStudio(studio, FHome.path() + "/ui-settings", pdf));
    QVERIFY(studio.Ok("trigger MenuFilePrinterSettings"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorPrinterForm\""));
    QStringList names;
    const QJsonArray rows = studio.Ask("rows EditorPrinterForm/GridDestinationView").value("rows").toArray();
    for (const QJsonValue r : rows) names << r.toObject().value("texts").toArray().at(0).toString();
    QCOMPARE(names, (QStringList{"TreeTrade", "TableTrade"}));
    QVERIFY(studio.Ok("grab EditorPrinterForm " + ShotPath("UiTestEditorPrinterForm")));
    for (int i = 0; i < 2; ++i) {
      QVERIFY(studio.Ok("select EditorPrinterForm/GridDestinationView 0 0"));
      QVERIFY(studio.Ok("trigger MenuDelete"));
    }
    QCOMPARE(studio.Ask("rows EditorPrinterForm/GridDestinationView").value("rows").toArray().size(), 0);
    QVERIFY(studio.Ok("click EditorPrinterForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("trigger MenuFilePrint"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 20000);
    QCOMPARE(PdfPages(pdf), 1);
    const QString text = PdfText(pdf);
    QVERIFY2(text.contains("Trade Report") && !text.contains("Tree of areas"), qPrintable(text));
    QVERIFY(ProgramOutput("pdfimages", {"-list", pdf}).count('\n') >= 3);  // two heading lines and the picture
    ProgramOutput("pdftoppm",
                  {"-png", "-r", "50", "-singlefile", pdf, ShotPath("UiTestWorksheetPicturePrint").chopped(4)});
  }

  // Every PDF has a title: the worksheet's printer caption or, without one, its name for the
  // worksheet's print; a component's printer caption or its name for the component's print (by
  // its button or its menu's Print).
  void printsAreTitled() {
    const struct {
      const char* Worksheet;
      const char* Filled;
      const char* Open;  // the button, or the component whose menu prints
      const char* Title;
    } cases[] = {
        {"Printing", "TableTrade", "ButtonPrintSheet", "Trade Report"},
        {"Printing", "TableTrade", "ButtonPrintTree", "Tree of areas"},
        {"Untitled", "TreePlain", "ButtonPrintSheet", "Untitled"},
        {"Untitled", "TreePlain", "ButtonPrintTree", "TreePlain"},
        {"Untitled", "TreePlain", "TreePlain", "TreePlain"},
    };
    int n = 0;
    for (const auto& c : cases) {
      designer::test::TUiProcess studio;
      const QString pdf = FHome.path() + QString("/Titled%1.pdf").arg(++n);
      QVERIFY(StartStudio(studio, FHome.path() + QString("/ui-titled%1").arg(n), pdf, c.Worksheet, c.Filled));
      if (QString(c.Open).startsWith("Button")) {
        // As the worksheet's users see it: the buttons run their actions.
        QVERIFY(studio.Ok("trigger MenuViewDesigner"));
        QVERIFY(studio.Ok("idle"));
        QVERIFY(studio.Ok(QString("click DesignPageControl/") + c.Open));
      } else {
        QVERIFY(studio.Ok(QString("click DesignPageControl/") + c.Open + " 40 60 right"));
        QVERIFY(studio.Ok("trigger MenuPopupObjectPrint"));
      }
      QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(pdf), qPrintable(c.Worksheet + QString(" ") + c.Open), 20000);
      QTRY_COMPARE_WITH_TIMEOUT(PdfTitle(pdf), QString(c.Title), 10000);
    }
  }

  void printOpensThePreview() {
    designer::test::TUiProcess studio;
    QVERIFY(StartStudio(studio, FHome.path() + "/ui-preview"));
    QVERIFY(studio.Ok("trigger MenuFilePrint"));
    QVERIFY(studio.TreeHolds("\"name\":\"PrintPreview\""));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab PrintPreview " + ShotPath("UiTestPrintPreview")));
    QVERIFY(studio.Ok("key PrintPreview Escape"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(!studio.Tree().contains("\"name\":\"PrintPreview\""));
  }
};

QTEST_MAIN(PrintDrivenTest)
#include "PrintDrivenTest.moc"
