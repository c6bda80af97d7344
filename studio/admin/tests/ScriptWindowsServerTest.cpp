// The stored scripts' windows against a real ZelqServer: a script made by the script window
// with its output fields, its text written in the text editor, checked (the error's row
// selected) and saved, edited again, and run from the run window with inputs. What the windows
// show is what the server holds.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "ServerHost.h"
#include "zelq/sourceedit/SourceEdit.h"
#include "zelq/studio/DatabaseScriptForm.h"
#include "zelq/studio/DatabaseScriptRunForm.h"
#include "zelq/studio/DatabaseScriptTextForm.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;

class ScriptWindowsServerTest : public QObject {
  Q_OBJECT
  filters::test::TServerHost FHost;
  model::TRecordingPrompt& FPrompt = FHost.Prompt;

  // A column of a reply, as texts.
  QStringList Column(const std::vector<std::string>& iRequest, const char* iField) {
    client::TCommand c(FHost.Connection, true);
    if (!c.Run(iRequest)) return {"(" + QString::fromStdString(c.Error()) + ")"};
    QStringList values;
    for (int r = 0; r < c.Table().RecordCount(); ++r)
      values << QString::fromStdString(c.Table().Value(r, iField).AsString());
    return values;
  }

private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale::c());
    std::string error;
    QVERIFY2(FHost.Start(error), error.c_str());
  }
  void cleanup() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FPrompt.Messages.clear();
  }

  void aScriptIsMadeWrittenCheckedAndRun() {
    // The script window: name, a caption, Pascal, a number and a text field.
    {
      auto* w = new studio::TDatabaseScriptForm;
      w->LoadNewScript();
      w->EditScript->setText("Totals");
      w->EditCaptions[0]->setText("Sums");
      QTimer::singleShot(0, [] {
        QWidget* names = QApplication::activeModalWidget();
        QVERIFY(names);
        names->findChild<QPlainTextEdit*>()->setPlainText("Amount");
        names->findChild<QPushButton*>("ButtonOK")->click();
      });
      w->MenuFieldsNewNumberClick();
      QTimer::singleShot(0, [] {
        QWidget* names = QApplication::activeModalWidget();
        QVERIFY(names);
        names->findChild<QPlainTextEdit*>()->setPlainText("Note");
        names->findChild<QPushButton*>("ButtonOK")->click();
      });
      w->MenuFieldsNewTextClick();
      w->ButtonOKClick();
      QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
      QCOMPARE(w->result(), int(QDialog::Accepted));
      QCOMPARE(studio::DialogResultText(), QString("Totals"));
    }
    QCOMPARE(Column({"SHOW SCRIPT FIELDS", "SCRIPT=[Totals]"}, "Name"), (QStringList{"Amount", "Note"}));
    QCOMPARE(Column({"SHOW SCRIPT", "SCRIPT=[Totals]"}, "Caption1"), QStringList{"Sums"});

    // The text editor: a faulty text is checked, its row selected, then mended and saved.
    {
      auto* w = new studio::TDatabaseScriptTextForm;
      w->LoadScript("Totals");
      QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
      QCOMPARE(w->Language(), QString("Pascal"));
      QVERIFY(w->CommandModel->rowCount() > 1);
      QVERIFY(w->Memo->Completions().contains("SetOutput"));
      QVERIFY(w->Memo->Completions().contains("Amount"));
      w->Memo->SetLines({"begin", "  AddOutput;", "  x := ;", "end."});
      w->MenuTextCheckClick();
      QCOMPARE(FPrompt.Messages.size(), 1);
      QVERIFY(FPrompt.Messages.first().startsWith("Error: Script error."));
      QCOMPARE(w->Memo->selectedText(), QString("  x := ;"));
      FPrompt.Messages.clear();
      w->Memo->SetLines({"begin", "  AddOutput;", "  SetOutput('Amount', GetInput('Double1') * 2);",
                         "  SetOutput('Note', GetInput('String2') + '!');", "end."});
      w->MenuTextCheckClick();
      QCOMPARE(FPrompt.Messages, QStringList{"OK"});
      FPrompt.Messages.clear();
      w->ButtonOKClick();
      QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
      QCOMPARE(w->result(), int(QDialog::Accepted));
    }
    QCOMPARE(Column({"GET SCRIPT", "SCRIPT=[Totals]"}, "Text").size(), 5);

    // The run window: input 1's number and input 2's text give the script's outputs.
    {
      auto* w = new studio::TDatabaseScriptRunForm;
      w->LoadScript("Totals", true);
      w->MenuInputsResetClick();
      w->SetInput(0, 2.5, "");
      w->SetInput(1, 0, "hi");
      w->ButtonRunClick();
      QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
      const client::TCommandTable* table = w->GridOutputsView->Table();
      QVERIFY(table);
      QCOMPARE(w->GridOutputsView->ColumnCount(), 2);
      QCOMPARE(w->GridOutputsView->Column(0).Caption, QString("Amount"));
      QCOMPARE(table->RecordCount(), 1);
      QCOMPARE(table->Value(0, "Amount").AsDouble(), 5.0);
      QCOMPARE(QString::fromStdString(table->Value(0, "Note").AsString()), QString("hi!"));
      QCOMPARE(w->GridOutputsView->FooterText(0), QString("5.00"));
      w->ButtonCloseClick();
    }

    // The script window again: what the server holds, renamed with its fields kept.
    {
      auto* w = new studio::TDatabaseScriptForm;
      w->LoadEditScript("Totals");
      QVERIFY(w->ButtonOK->isEnabled());
      QCOMPARE(w->EditCaptions[0]->text(), QString("Sums"));
      QCOMPARE(w->EditLanguage->currentData().toString(), QString("Pascal"));
      QCOMPARE(w->GridFieldsView->rowCount(), 2);
      w->EditScript->setText("Totals 2");
      w->ButtonOKClick();
      QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
      QCOMPARE(studio::DialogResultText(), QString("Totals 2"));
    }
    QCOMPARE(Column({"SHOW SCRIPT FIELDS", "SCRIPT=[Totals 2]"}, "Name"), (QStringList{"Amount", "Note"}));
    QCOMPARE(Column({"GET SCRIPT", "SCRIPT=[Totals 2]"}, "Text").size(), 5);
  }
};

QTEST_MAIN(ScriptWindowsServerTest)
#include "ScriptWindowsServerTest.moc"
