// The memory table, its field definitions and the text list: the file form read back without
// records, opening and running, the kinds a field keeps, the sort of the text list, and the
// fields and key fields dialogs driven through their handlers, the preview's edits of the records.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "../../../data/tests/ShotDir.h"

#include "Database/DatasetForms.h"
#include "Local/LocalDialogs.h"
#include "Local/LocalTable.h"
#include "Local/Text.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyTarget.h"
#include "zelq/properties/DesignPropertyView.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/studio/GridBoxes.h"
#include "zelq/studio/StudioClasses.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

struct TSheet {
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  TIntLocalTable* Table = nullptr;
  TSheet() {
    Frame->SetName("Frame_1");
    Table = static_cast<TIntLocalTable*>(Frame->CreateComponent("TIntLocalTable", *Frame));
  }
  TLocalField* Add(const QString& iClass, const QString& iName) {
    auto* f = static_cast<TLocalField*>(Frame->CreateComponent(iClass, *Table, Table->Name() + iName));
    Frame->SetProperty(*f, "FieldName", iName);
    return f;
  }
};

}  // namespace

class LocalTableTest : public QObject {
  Q_OBJECT
private slots:
  void init() {
    ShowLocalDialog = [](QDialog&) {};
  }

  // The preview edits a memory table's records in place: New adds an empty one, a typed cell
  // takes the field's kind (a text that is no number is refused with its message), Delete takes
  // the focused one; the sums follow. Print writes the grid under the table's name, and the
  // View menu's switches are there again at the next preview.
  void previewEditsTheRecords() {
    TSheet s;
    s.Add("TStringField", "Region");
    s.Add("TFloatField", "Amount");
    QVERIFY(s.Table->Run());
    QTemporaryDir folder;
    auto kept = std::make_shared<client::TIniStore>();
    inspector::SetEditorStore({[kept] { return *kept; }, [kept](const client::TIniStore& k) { *kept = k; }});
    model::TRecordingPrompt prompt;
    {
      TDatasetPreviewForm form(prompt, nullptr);
      form.LoadDataset(*s.Table);
      QVERIFY(!form.BarRecords->isHidden());
      QCOMPARE(form.LabelCount->text(), QString("Records: 0"));
      form.NewRecord();
      form.NewRecord();
      QCOMPARE(form.LabelCount->text(), QString("Records: 2"));
      QCOMPARE(s.Table->DatasetTable().RecordCount(), 2);
      QVERIFY(form.SetCellText(0, 0, "North"));
      QVERIFY(form.SetCellText(0, 1, "1250"));
      QVERIFY(form.SetCellText(1, 0, "South"));
      QVERIFY(form.SetCellText(1, 1, "2.5"));
      QCOMPARE(form.SumText(1), QString("1,253"));
      QVERIFY(!form.SetCellText(1, 1, "zwölf"));
      QCOMPARE(prompt.Messages.takeLast(), QString("Invalid number."));
      QCOMPARE(s.Table->DatasetTable().Number(1, 1), 2.5);
      QVERIFY(form.SetCellText(1, 1, ""));
      QVERIFY(s.Table->DatasetTable().IsNull(1, 1));
      // The find panel shows the rows holding its text; Delete takes the focused one.
      form.MenuViewFindPanel->setChecked(true);
      QVERIFY(!form.FindPanel->isHidden());
      form.FindPanel->setText("sou");
      QCOMPARE(form.ShownRows(), 1);
      form.GridRecordsView->setCurrentIndex(form.GridRecordsView->model()->index(0, 0));
      form.DeleteRecord();
      QCOMPARE(form.LabelCount->text(), QString("Records: 1"));
      QCOMPARE(form.CellText(0, 0), QString("North"));
      QCOMPARE(form.ShownRows(), 0);
      form.FindPanel->clear();
      // Grouped by a column: a group row before its records, opened and closed; a filter by a
      // value; a changed key moves its record to its group; a group row is no record to delete.
      form.NewRecord();
      QVERIFY(form.SetCellText(1, 0, "South"));
      form.MenuViewGroupByBox->setChecked(true);
      form.GroupByBox->SetColumn(0);
      QCOMPARE(form.ShownRows(), 6);  // each open group ends in its sums
      QCOMPARE(form.GridRecordsView->model()->index(0, 0).data().toString(), QString("\u25BE Region: North (1)"));
      QCOMPARE(form.GridRecordsView->model()->index(1, 1).data().toString(), QString("1,250"));
      form.MenuViewCollapse->trigger();
      QCOMPARE(form.ShownRows(), 2);
      form.MenuViewExpand->trigger();
      QCOMPARE(form.ShownRows(), 6);
      form.FilterBox->SetFilter(0, "Region", "South");
      QCOMPARE(form.ShownRows(), 3);
      form.FilterBox->Clear();
      QVERIFY(form.SetCellText(1, 0, "North"));
      QCOMPARE(form.ShownRows(), 4);
      QCOMPARE(form.GridRecordsView->model()->index(0, 0).data().toString(), QString("\u25BE Region: North (2)"));
      form.GridRecordsView->setCurrentIndex(form.GridRecordsView->model()->index(0, 0));
      form.DeleteRecord();
      QCOMPARE(s.Table->DatasetTable().RecordCount(), 2);
      form.MenuViewGroupByBox->setChecked(false);
      QCOMPARE(form.ShownRows(), 2);
      const QString pdf = folder.filePath("preview.pdf");
      qputenv("ZELQ_PRINT_TO", pdf.toUtf8());
      form.Print();
      qunsetenv("ZELQ_PRINT_TO");
      QVERIFY(QFile::exists(pdf));
      form.MenuViewColumnAutoWidth->setChecked(true);
      form.EditDecimalPlaces->setCurrentIndex(2);
      form.reject();
    }
    {
      TDatasetPreviewForm form(prompt, nullptr);
      form.LoadDataset(*s.Table);
      QVERIFY(form.MenuViewFindPanel->isChecked() && !form.FindPanel->isHidden());
      QVERIFY(form.MenuViewColumnAutoWidth->isChecked() && !form.MenuViewCellAutoHeight->isChecked());
      QCOMPARE(form.CellText(0, 1), QString("1,250.00"));
      // Best fit switches the automatic width off first.
      form.MenuViewBestFit->trigger();
      QVERIFY(!form.MenuViewColumnAutoWidth->isChecked());
    }
    // A closed table takes no records.
    s.Table->CloseDataset();
    TDatasetPreviewForm closed(prompt, nullptr);
    closed.LoadDataset(*s.Table);
    closed.NewRecord();
    QCOMPARE(s.Table->DatasetTable().RecordCount(), 0);
    inspector::SetEditorStore({});
  }

  // The preview's filter row filters by what its boxes hold, each column by its kind; grouped,
  // an open group ends in the sums of its records beside the sums of all; pinned records lead
  // the rows while Fixed Rows is on, and Fixed Groups keeps the group of the top row in sight.
  void previewFiltersPinsAndSumsGroups() {
    TSheet s;
    s.Add("TStringField", "Region");
    s.Add("TFloatField", "Amount");
    s.Add("TBooleanField", "Paid");
    QVERIFY(s.Table->Run());
    QVERIFY(s.Table->AppendRecord({"North", 1250.0, true}));
    QVERIFY(s.Table->AppendRecord({"South", 5.0, false}));
    QVERIFY(s.Table->AppendRecord({"North", 10.0, false}));
    QVERIFY(s.Table->AppendRecord({"East", client::TValue(), true}));
    auto kept = std::make_shared<client::TIniStore>();
    inspector::SetEditorStore({[kept] { return *kept; }, [kept](const client::TIniStore& k) { *kept = k; }});
    model::TRecordingPrompt prompt;
    auto shown = [](const TDatasetPreviewForm& f) {
      QStringList rows;
      for (int r = 0; r < f.ShownRows(); ++r) rows << f.RowText(r, 0) + "|" + f.RowText(r, 1);
      return rows;
    };
    {
      TDatasetPreviewForm form(prompt, nullptr);
      form.LoadDataset(*s.Table);
      QVERIFY(form.FilterRow->Edits.front()->isHidden());
      form.MenuViewFilterRow->trigger();
      QVERIFY(!form.FilterRow->Edits.front()->isHidden());
      const struct {
        QString Region, Amount, Paid;
        QStringList Rows;
      } cases[] = {
          {"NOR", "", "", {"North|1,250", "North|10"}},
          {"", "10", "", {"North|1,250", "North|10"}},
          {"", "0", "", {"North|1,250", "South|5", "North|10"}},
          {"", "", "true", {"North|1,250", "East|"}},
          {"or", "", "false", {"North|10"}},
          {"", "ten", "", {}},
      };
      for (const auto& c : cases) {
        form.FilterRow->Clear();
        form.FilterRow->SetText(0, c.Region);
        form.FilterRow->SetText(1, c.Amount);
        form.FilterRow->SetText(2, c.Paid);
        QCOMPARE(shown(form), c.Rows);
      }
      // Escape empties the box it is typed in; the filter box's clear empties them all.
      form.FilterRow->Clear();
      form.FilterRow->SetText(0, "south");
      form.FilterRow->SetText(1, "1");
      QTest::keyClick(form.FilterRow->Edits[0], Qt::Key_Escape);
      QCOMPARE(shown(form), (QStringList{"North|1,250", "South|5", "North|10"}));
      form.FilterBox->ButtonFilterClear->click();
      QCOMPARE(form.ShownRows(), 4);
      // The sums of each open group follow its records, in the chosen places.
      form.MenuViewGroupByBox->setChecked(true);
      form.GroupByBox->SetColumn(0);
      form.EditDecimalPlaces->setCurrentIndex(3);
      QCOMPARE(shown(form),
               (QStringList{QString("\u25BE Region: East (1)|"), "East|", "|0.0000",
                            QString("\u25BE Region: North (2)|"), "North|1,250.0000", "North|10.0000", "|1,260.0000",
                            QString("\u25BE Region: South (1)|"), "South|5.0000", "|5.0000"}));
      QCOMPARE(form.SumText(1), QString("1,265.0000"));
      // Filtered, a group and the sums of all count only the records that pass; a closed group
      // shows no sums.
      form.FilterRow->SetText(1, "100");
      QCOMPARE(shown(form).mid(0, 3),
               (QStringList{QString("\u25BE Region: North (1)|"), "North|1,250.0000", "|1,250.0000"}));
      QCOMPARE(form.SumText(1), QString("1,250.0000"));
      form.FilterRow->Clear();
      form.MenuViewCollapse->trigger();
      QCOMPARE(form.ShownRows(), 3);
      form.MenuViewExpand->trigger();
      form.EditDecimalPlaces->setCurrentIndex(0);
      // Pins: only while Fixed Rows is on; a pinned record leads the rows, out of its group,
      // and a deleted record before it moves its pin along.
      form.TogglePin(5);
      QVERIFY(form.PinnedRecords().isEmpty());
      form.MenuViewFixedRows->trigger();
      form.TogglePin(5);  // North 10
      QCOMPARE(form.PinnedRecords(), QList<int>{2});
      QCOMPARE(shown(form).mid(0, 6), (QStringList{"North|10", QString("\u25BE Region: East (1)|"), "East|", "|0",
                                                   QString("\u25BE Region: North (1)|"), "North|1,250"}));
      QVERIFY(!form.GridRecordsView->model()->headerData(0, Qt::Vertical, Qt::DecorationRole).isNull());
      QVERIFY(form.GridRecordsView->model()->headerData(2, Qt::Vertical, Qt::DecorationRole).isNull());
      form.TogglePin(1);  // a group row pins nothing
      QCOMPARE(form.PinnedRecords(), QList<int>{2});
      form.GridRecordsView->setCurrentIndex(form.GridRecordsView->model()->index(5, 0));  // North 1250
      form.DeleteRecord();
      QCOMPARE(form.PinnedRecords(), QList<int>{1});
      QCOMPARE(shown(form).front(), QString("North|10"));
      form.TogglePin(0);
      QVERIFY(form.PinnedRecords().isEmpty());
      form.TogglePin(2);
      form.MenuViewFixedRows->trigger();
      QVERIFY(form.PinnedRecords().isEmpty());
      form.MenuViewFixedRows->trigger();
      form.MenuViewFixedGroups->trigger();
      form.reject();
    }
    // Fixed Groups: scrolled past a group row, its copy stays over the top of the rows.
    for (int i = 0; i < 40; ++i) QVERIFY(s.Table->AppendRecord({"West", double(i), false}));
    TDatasetPreviewForm form(prompt, nullptr);
    form.LoadDataset(*s.Table);
    QVERIFY(form.MenuViewFilterRow->isChecked() && form.MenuViewFixedGroups->isChecked() &&
            form.MenuViewFixedRows->isChecked());
    form.MenuViewGroupByBox->setChecked(true);
    form.GroupByBox->SetColumn(0);
    form.resize(600, 400);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.GridRecordsView->verticalScrollBar()->setValue(20);
    QVERIFY(!form.FixedGroup->isHidden());
    QCOMPARE(form.FixedGroup->text(), QString("\u25BE Region: West (40)"));
    form.GridRecordsView->verticalScrollBar()->setValue(0);
    QVERIFY(form.FixedGroup->isHidden());
    form.GridRecordsView->verticalScrollBar()->setValue(20);
    form.MenuViewFixedGroups->trigger();
    QVERIFY(form.FixedGroup->isHidden());
    // Fixed Rows: the pinned records stay over the top while the others scroll under them, in
    // the grid's columns wherever they are scrolled or sized to.
    QStringList amounts;
    for (int r = 0; r < form.ShownRows() && amounts.size() < 2; ++r)
      if (form.RowText(r, 0) == "West") {
        amounts << form.RowText(r, 1);
        form.TogglePin(r);
      }
    QCOMPARE(form.PinnedRecords().size(), 2);
    QTableView& grid = *form.GridRecordsView;
    grid.setColumnWidth(1, 700);
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    QTRY_VERIFY(grid.horizontalScrollBar()->maximum() > 0);
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    QTRY_COMPARE(form.FixedRows->Count(), 2);
    QVERIFY(grid.rowViewportPosition(1) < 0 && form.FixedRows->isVisible());
    QCOMPARE(form.FixedRows->geometry().top(), grid.viewport()->geometry().top());
    const int header = grid.verticalHeader()->width();
    for (int r = 0; r < 2; ++r) {
      QCOMPARE(form.FixedRows->Text(r, 0), QString("West"));
      QCOMPARE(form.FixedRows->Text(r, 1), amounts[r]);
      for (int c = 0; c < 3; ++c)
        QCOMPARE(form.FixedRows->CellRect(r, c), QRect(header + grid.columnViewportPosition(c), r * grid.rowHeight(0),
                                                       grid.columnWidth(c), grid.rowHeight(r)));
    }
    QVERIFY(form.FixedRows->CellRect(0, 0).right() < header);  // scrolled off to the left
    // The group row over the top goes under the copies rather than behind them.
    form.MenuViewFixedGroups->trigger();
    QVERIFY(!form.FixedGroup->isHidden());
    QCOMPARE(form.FixedGroup->geometry().top(), form.FixedRows->height());
    QCOMPARE(form.FixedGroup->text(), QString("\u25BE Region: West (38)"));
    QVERIFY(form.grab().save(testing::ShotDir() + "/DatasetPreviewFixedRows.png"));
    grid.horizontalScrollBar()->setValue(0);
    grid.setColumnWidth(0, 60);
    QCOMPARE(form.FixedRows->CellRect(0, 1), QRect(header + 60, 0, 700, grid.rowHeight(0)));
    grid.verticalScrollBar()->setValue(0);
    QCOMPARE(form.FixedRows->Count(), 0);
    // A click on a copy's pin unpins its record; the other stays over the top.
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    QTest::mouseClick(form.FixedRows, Qt::LeftButton, {}, form.FixedRows->CellRect(0, -1).center());
    QCOMPARE(form.PinnedRecords().size(), 1);
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    QTRY_COMPARE(form.FixedRows->Count(), 1);
    QCOMPARE(form.FixedRows->Text(0, 1), amounts[1]);
    form.TogglePin(0);
    QVERIFY(form.PinnedRecords().isEmpty());
    QCOMPARE(form.FixedRows->Count(), 0);
    form.reject();
    inspector::SetEditorStore({});
  }

  // The fields are child blocks of the table with their names and sizes; the records stay out
  // of the file, and a reopened table is closed and keeps its fields.
  void fileKeepsFieldsNotRecords() {
    TSheet s;
    s.Add("TStringField", "Code");
    s.Add("TIntegerField", "Count");
    s.Add("TDateField", "Day");
    QVERIFY(s.Table->Run());
    QVERIFY(s.Table->AppendRecord({"A1", 3, "2024-05-01"}));
    const QString text = s.Frame->ToText();
    QVERIFY2(text.contains("object LocalTableCode: TStringField"), qPrintable(text));
    QVERIFY(text.contains("FieldName = 'Code'") && text.contains("Size = 20"));
    QVERIFY(!text.contains("A1") && !text.contains("Active"));
    auto back = NewStudioFrame();
    back->SetName("Frame_1");
    QString error;
    QVERIFY2(back->FromText(text, &error), qPrintable(error));
    QCOMPARE(back->ToText(), text);
    auto* table = qobject_cast<TIntLocalTable*>(back->FindComponent("LocalTable"));
    QVERIFY(table);
    QVERIFY(!table->DatasetActive());
    QCOMPARE(table->DatasetTable().RecordCount(), 0);
    const std::vector<model::TDatasetField> want{
        {"Code", "TStringField", 20}, {"Count", "TIntegerField", 0}, {"Day", "TDateField", 0}};
    QCOMPARE(table->DatasetFields(), want);
  }

  // Every one of the 34 classes reads back; the nine without values are kept in the file but
  // the table does not open with one of them.
  void everyFieldClassReadsBack() {
    for (const QString& cls : FieldClassNames()) {
      TSheet s;
      s.Add(cls, "F");
      const QString text = s.Frame->ToText();
      auto back = NewStudioFrame();
      back->SetName("Frame_1");
      QVERIFY2(back->FromText(text), qPrintable(cls));
      QCOMPARE(back->ToText(), text);
      auto* table = qobject_cast<TIntLocalTable*>(back->FindComponent("LocalTable"));
      QString error;
      const bool opens = table->OpenDataset(error);
      QCOMPARE(opens, FieldClassType(cls).has_value());
      if (opens) continue;
      QCOMPARE(error, QString("Field kind not supported."));
      // Through the edit API the refusal is shown and the table stays closed.
      model::TRecordingPrompt prompt;
      model::DataHost().Prompt = &prompt;
      QVERIFY(!back->SetProperty(*table, "Active", true));
      model::DataHost().Prompt = nullptr;
      QCOMPARE(prompt.Messages, QStringList{"Field kind not supported."});
      QVERIFY(!table->DatasetActive());
    }
  }

  // Values are kept in the field's kind: numbers as numbers, dates as their exchange text.
  void valuesTakeTheFieldsKind() {
    TSheet s;
    s.Add("TIntegerField", "I");
    s.Add("TLargeintField", "L");
    s.Add("TFloatField", "F");
    s.Add("TBooleanField", "B");
    s.Add("TTimeField", "T");
    QVERIFY(s.Table->Run());
    s.Table->AppendRecord({"42", "9000000000", "2.5", "True", "10:30:00"});
    const client::TCommandTable& t = s.Table->DatasetTable();
    QCOMPARE(t.Value(0, 0), client::TValue(std::int32_t(42)));
    QCOMPARE(t.Value(0, 1), client::TValue(std::int64_t(9000000000)));
    QCOMPARE(t.Value(0, 2), client::TValue(2.5));
    QCOMPARE(t.Value(0, 3), client::TValue(true));
    QCOMPARE(t.Value(0, 4), client::TValue("10:30:00"));
  }

  // Running an open table keeps its records; changing a field closes it; a duplicate field name
  // or a closed table refuses what needs records.
  void runKeepsRecordsAndFieldChangesClose() {
    TSheet s;
    TLocalField* code = s.Add("TStringField", "Code");
    QVERIFY(!s.Table->AppendRecord({"x"}));
    QVERIFY(s.Table->Run());
    s.Table->AppendRecord({"x"});
    QVERIFY(s.Table->Run());
    QCOMPARE(s.Table->DatasetTable().RecordCount(), 1);
    s.Frame->SetProperty(*code, "FieldName", "Key");
    QVERIFY(!s.Table->DatasetActive());
    QCOMPARE(s.Table->DatasetTable().RecordCount(), 0);
    s.Add("TStringField", "key");
    QString error;
    QVERIFY(!s.Table->OpenDataset(error));
    QCOMPARE(error, QString("Field \"key\" already exists."));
    // Active through the edit API opens and closes.
    s.Frame->DeleteComponent(s.Table->FindField("key"));
    QVERIFY(s.Frame->SetProperty(*s.Table, "Active", true));
    QVERIFY(s.Table->DatasetActive());
    QVERIFY(s.Frame->SetProperty(*s.Table, "Active", false));
    QVERIFY(!s.Table->DatasetActive());
  }

  // The records export as the data sets' kinds, numbers kept as numbers.
  void exportsItsRecords() {
    TSheet s;
    s.Add("TStringField", "Code");
    s.Add("TFloatField", "Amount");
    s.Table->Run();
    s.Table->AppendRecord({"A", 2.5});
    s.Table->AppendRecord({"B", client::TValue()});
    QTemporaryDir dir;
    QVERIFY(s.Table->Export(false, dir.filePath("t.csv")));
    QFile f(dir.filePath("t.csv"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY2(text.contains("Code") && text.contains("2.5") && text.contains("B"), qPrintable(text));
    QVERIFY(!s.Table->Export(false, {}));
  }

  // CopyData takes another dataset's records by field name and refuses itself.
  void copyDataByName() {
    TSheet s;
    s.Add("TStringField", "Name");
    s.Add("TIntegerField", "N");
    s.Table->Run();
    s.Table->AppendRecord({"a", 1});
    auto* other = static_cast<TIntLocalTable*>(s.Frame->CreateComponent("TIntLocalTable", *s.Frame));
    other->SetValue("Name", "Other");
    auto* f = static_cast<TLocalField*>(s.Frame->CreateComponent("TIntegerField", *other, "OtherN"));
    s.Frame->SetProperty(*f, "FieldName", "n");
    QString error;
    QVERIFY(!s.Table->CopyData(*s.Table, error));
    QVERIFY(!s.Table->CopyFields(*s.Table));
    QVERIFY(other->CopyData(*s.Table, error));
    QCOMPARE(other->DatasetTable().RecordCount(), 1);
    QCOMPARE(other->DatasetTable().Value(0, 0), client::TValue(std::int32_t(1)));
  }

  // CopyFields replaces the definitions with the source's, classes and sizes kept, in one undo
  // step; the copy opens with the source's kinds.
  void copyFieldsReplacesDefinitions() {
    TSheet s;
    s.Add("TStringField", "Old");
    auto* source = static_cast<TIntLocalTable*>(s.Frame->CreateComponent("TIntLocalTable", *s.Frame, "Source"));
    auto* code = static_cast<TLocalField*>(s.Frame->CreateComponent("TStringField", *source, "SourceCode"));
    s.Frame->SetProperty(*code, "FieldName", "Code");
    s.Frame->SetProperty(*code, "Size", 8);
    s.Frame->SetProperty(*s.Frame->CreateComponent("TLargeintField", *source, "SourceN"), "FieldName", "N");
    const int undo = s.Frame->UndoCount();
    QVERIFY(s.Table->CopyFields(*source));
    QCOMPARE(s.Frame->UndoCount(), undo + 1);
    const std::vector<model::TDatasetField> want{{"Code", "TStringField", 8}, {"N", "TLargeintField", 0}};
    QCOMPARE(s.Table->DatasetFields(), want);
    QVERIFY(s.Table->Run());
    QCOMPARE(s.Table->DatasetTable().Fields()[1].FieldType, client::ftInt64);
  }

  // Sorted sorts at once and is not stored: the reopened list is unsorted, in the saved order.
  void textSortedIsNotStored() {
    auto frame = NewStudioFrame();
    frame->SetName("Frame_1");
    auto* text = static_cast<TIntText*>(frame->CreateComponent("TIntText", *frame));
    frame->SetProperty(*text, "Text", QStringList{"pear", "Apple", "fig"});
    QVERIFY(frame->SetProperty(*text, "Sorted", true));
    QCOMPARE(text->Lines(), (QStringList{"Apple", "fig", "pear"}));
    frame->SetProperty(*text, "CaseSensitive", true);
    frame->SetProperty(*text, "Text", QStringList{"b", "B", "a"});
    QCOMPARE(text->Lines(), (QStringList{"B", "a", "b"}));
    const QString file = frame->ToText();
    QVERIFY(!file.contains("Sorted") && !file.contains("CaseSensitive"));
    auto back = NewStudioFrame();
    back->SetName("Frame_1");
    QVERIFY(back->FromText(file));
    auto* read = qobject_cast<TIntText*>(back->FindComponent(text->Name()));
    QVERIFY(read && !read->Sorted() && !read->CaseSensitive());
    QCOMPARE(read->Lines(), (QStringList{"B", "a", "b"}));
  }

  // The messages and captions of the memory table and the imports read in German.
  void textsAreGerman() {
    studio::ApplyStudioLanguage(0);
    for (const char* t : {"Class", "Key Fields", "Field kind not supported.", "No Dimension.", "No Table.",
                          "No Dataset.", "Dataset not found.", "Dataset is invalid.", "Dataset not active."})
      QVERIFY2(model::LnStr(t) != t, t);
    QCOMPARE(model::LnFormat("Field \"%S\" not found.", {"X"}), QString("Feld \"X\" nicht gefunden."));
    QCOMPARE(model::LnFormat("Field \"%S\" already exists.", {"X"}), QString("Feld \"X\" existiert bereits."));
    studio::ApplyStudioLanguage(-1);
  }

  void appendKeyField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("result");
    QTest::newRow("empty") << ""
                           << "Name"
                           << "Name";
    QTest::newRow("blank") << "  "
                           << "Name"
                           << "Name";
    QTest::newRow("second") << "Name"
                            << "ID"
                            << "Name;ID";
    QTest::newRow("again") << "Name;ID"
                           << "name"
                           << "Name;ID";
    QTest::newRow("inside another") << "OrderID"
                                    << "ID"
                                    << "OrderID";
  }
  void appendKeyField() {
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, result);
    QCOMPARE(AppendKeyField(text, name), result);
  }

  // The fields dialog: eight classes, all 34, the name dialog prefilled with the kind name, an
  // unsupported kind refused, moving stops at the ends, deleting keeps an inspected field.
  void fieldsDialog() {
    TSheet s;
    model::TRecordingPrompt prompt;
    TEditorFieldsForm form(StudioGui(), prompt, nullptr);
    form.LoadMemData(*s.Table);
    QCOMPARE(form.windowTitle(), QString("Fields: LocalTable"));
    QCOMPARE(form.GridNewFieldView->RowCount(), 8);
    QStringList asked;
    QStringList answers{"Code", "Amount", "Flag"};
    form.AskName = [&](QString& ioName) {
      asked << ioName;
      if (answers.isEmpty()) return false;
      ioName = answers.takeFirst();
      return true;
    };
    QVERIFY(form.AddField("TStringField"));
    // A class dragged onto the fields list adds one too; other texts are not taken.
    QMimeData drag, other;
    drag.setText(form.GridNewFieldView->DragText()(form.ShownClasses().indexOf("TFloatField")));
    other.setText("TIntLabel");
    QVERIFY(!form.GridFieldsView->TakeDrop(other, false));
    QVERIFY(form.GridFieldsView->TakeDrop(drag, true));
    QCOMPARE(asked, (QStringList{"String", "Float"}));
    QVERIFY(s.Frame->Modified());
    form.ShowAllClasses(true);
    QCOMPARE(form.GridNewFieldView->RowCount(), 34);
    QVERIFY(!form.AddField("TVariantField"));
    QCOMPARE(prompt.Messages.value(0), QString("Field kind not supported."));
    QCOMPARE(s.Table->Fields().size(), std::size_t(2));
    // Amount is focused: Down does nothing, Up moves it first.
    QCOMPARE(form.FocusedField()->FieldName(), QString("Amount"));
    QVERIFY(!form.MoveField(1));
    QVERIFY(form.MoveField(-1));
    QCOMPARE(s.Table->DatasetFields()[0].Name, QString("Amount"));
    QVERIFY(!form.MoveField(-1));
    // The inspector's Index moves a field too, and is never written.
    QVERIFY(s.Frame->SetProperty(*s.Table->Fields()[1], "Index", 0));
    QCOMPARE(s.Table->DatasetFields()[0].Name, QString("Code"));
    QVERIFY(!s.Frame->ToText().contains("Index"));
    QVERIFY(s.Frame->SetProperty(*s.Table->Fields()[1], "Index", 0));
    // A rename in the list, a duplicate refused.
    QVERIFY(!form.GridFieldsView->Commit(1, 0, "amount"));
    QVERIFY(form.GridFieldsView->Commit(1, 0, "Key"));
    QVERIFY(s.Table->FindField("Key"));
    QVERIFY(form.Inspector->ActiveObject().Component());
    QVERIFY(form.grab().save(testing::ShotDir() + "/EditorFieldsForm.png"));
    // Deleting the inspected field leaves the inspector on the newly focused one.
    form.GridFieldsView->FocusRow(0);
    QVERIFY(form.DeleteField());
    QCOMPARE(s.Table->Fields().size(), std::size_t(1));
    QCOMPARE(form.Inspector->ActiveObject().Component(), s.Table->Fields()[0]);
  }

  // The inspector's rows of the table, its fields and the imports' mappings open their dialogs.
  void inspectorRowsOpenTheDialogs() {
    const std::pair<const char*, const char*> rows[] = {
        {"TIntLocalTable", "Fields"},      {"TStringField", "KeyFields"},     {"TStringField", "LookupKeyFields"},
        {"TStringField", "LookupDataSet"}, {"TIntImportTable", "Dimensions"}, {"TIntImportTree", "Fields"},
        {"TIntImportDimension", "Fields"}};
    for (auto [cls, property] : rows) {
      const model::TComponentClass* c = StudioRegistry().Find(cls);
      QVERIFY2(c && c->Find(property), cls);
      const widgets::TEditorRow* row = StudioGui().FindEditor(*c, *c->Find(property));
      QVERIFY2(row && row->Open, qPrintable(QString(cls) + "." + property));
    }
    TSheet s;
    s.Add("TStringField", "Code");
    QString shown;
    ShowLocalDialog = [&](QDialog& d) { shown = d.objectName() + " " + d.windowTitle(); };
    model::TRecordingPrompt prompt;
    const model::TComponentClass& cls = s.Table->Class();
    StudioGui()
        .FindEditor(cls, *cls.Find("Fields"))
        ->Open({model::TInspectorTarget(s.Table), *cls.Find("Fields"), {}, nullptr, &prompt});
    QCOMPARE(shown, QString("EditorFieldsForm Fields: LocalTable"));
  }

  void keyFieldsDialog() {
    TSheet s;
    s.Add("TStringField", "Name");
    s.Add("TIntegerField", "ID");
    TLocalField* lookup = s.Add("TStringField", "Look");
    model::TRecordingPrompt prompt;
    TEditorKeyFieldsForm form(prompt, nullptr);
    form.LoadField(*lookup, "KeyFields");
    QCOMPARE(form.FieldNames(), (QStringList{"Name", "ID", "Look"}));
    form.ClickField(0);
    form.ClickField(1);
    form.ClickField(0);
    form.DoOK();
    QCOMPARE(lookup->Value("KeyFields").toString(), QString("Name;ID"));
    QVERIFY(form.grab().save(testing::ShotDir() + "/EditorKeyFieldsForm.png"));
    // Without a lookup dataset the lookup keys offer nothing.
    TEditorKeyFieldsForm other(prompt, nullptr);
    other.LoadField(*lookup, "LookupKeyFields");
    QVERIFY(other.FieldNames().isEmpty());
    // With one, its fields in its order; OK writes the lookup keys.
    auto* codes = static_cast<TIntLocalTable*>(s.Frame->CreateComponent("TIntLocalTable", *s.Frame, "Codes"));
    s.Frame->SetProperty(*s.Frame->CreateComponent("TStringField", *codes, "CodesKey"), "FieldName", "Key");
    s.Frame->SetProperty(*lookup, "LookupDataSet", codes->Name());
    TEditorKeyFieldsForm third(prompt, nullptr);
    third.LoadField(*lookup, "LookupKeyFields");
    QCOMPARE(third.FieldNames(), QStringList{"Key"});
    third.ClickField(0);
    third.DoOK();
    QCOMPARE(lookup->Value("LookupKeyFields").toString(), QString("Key"));
    QCOMPARE(lookup->Value("KeyFields").toString(), QString("Name;ID"));
  }
};

QTEST_MAIN(LocalTableTest)
#include "LocalTableTest.moc"
