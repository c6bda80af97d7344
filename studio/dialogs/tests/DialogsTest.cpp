// The studio's detail dialogs on the columns and rows of grids as the grid components keep them
// (a table view's columns as items of its collection, a vertical table's rows as components
// below it): their suggestions and lists, their commands, their refusals, and what OK, None and
// Cancel leave in the worksheet (through its edit API: one undo step each).
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include "ScriptedRunner.h"

#include "zelq/client/DirectValue.h"
#include "zelq/model/Direct.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/ColorThemeForm.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/studio/DirectLinkForm.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/studio/FormatForm.h"
#include "zelq/studio/GaugeNewForm.h"
#include "zelq/studio/GroupsForm.h"
#include "zelq/studio/SparkFieldsForm.h"
#include "zelq/studio/StylesForm.h"
#include "zelq/studio/SummaryCalcForm.h"
#include "zelq/studio/TilesDialogs.h"
#include "zelq/widgets/UiTestDriver.h"

using namespace zelq;
using namespace zelq::model;
using namespace zelq::studio;

namespace {

QString ShotPath(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
  return dir + "/" + iName + (scale.isEmpty() || scale == "1" ? QString() : "@" + scale + "x") + ".png";
}

void Shoot(QWidget& iWidget, const QString& iName) {
  iWidget.show();
  QCoreApplication::processEvents();
  QVERIFY(iWidget.grab().save(ShotPath(iName)));
  iWidget.hide();
}

std::vector<TPropertyInfo> ItemRows() {
  TPropertyInfo format = StringProperty("Format");
  return {StringProperty("FieldCaption"),
          StringProperty("Field"),
          IdentProperty("Kind", "fkDouble", {"fkDimension", "fkDouble", "fkString", "fkCalcDouble", "fkCalcString"}),
          format,
          StringsProperty("SparkFields"),
          StringsProperty("SummaryCalc"),
          CollectionProperty("Groups", {StringProperty("Dimension"), StringProperty("Tree"), StringProperty("Item"),
                                        StringProperty("Filter")})};
}

// A filter of the worksheet as the groups dialog lists it: its kind and reference.
class TTestFilter : public TComponent, public IFilter {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IFilter)
public:
  TTestFilter(const TComponentClass& iClass, QObject* iParent, TFilterKind iKind)
      : TComponent(iClass, iParent), FKind(iKind) {}
  TFilterKind FilterKind() const override { return FKind; }
  QString FilterReference() const override { return Value("Reference").toString(); }
  QString FilterDimension() const override { return FilterReference().section('=', 0, 0); }
  QString QueryLine() const override { return {}; }

private:
  TFilterKind FKind;
};

// A table view: columns as collection items, custom styles, direct values from a result table.
class TView : public TComponent, public IDirectValueSource {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDirectValueSource)
public:
  using TComponent::TComponent;
  std::shared_ptr<client::TCommandTable> Table;
  client::TValue DirectValue(TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                             bool iUseName) const override {
    std::vector<std::string> lines;
    for (const QString& f : iFilters) lines.push_back(f.toStdString());
    return client::DirectTableValue(Table.get(), iKind, iField.toStdString(), lines, iUseName);
  }
  client::TValue DirectRecord(const QString&, int) const override { return {}; }
  client::TValue DirectRecordCount() const override { return {}; }
  QStringList DirectFields(const QStringList& iKinds) const override {
    QStringList fields;
    const TInspectorTarget any(const_cast<TView*>(this), "Columns", 0);
    for (const TGridItem& item : GridItemsOf(any))
      if (iKinds.contains(item.Kind)) fields << item.FieldCaption;
    return fields;
  }
  QString DirectTable() const override { return Value("Table").toString(); }
  void OpenDirect(TDirectTarget, const QString&, int, int) override {}
};

TClassRegistry& Registry() {
  static TClassRegistry r = [] {
    TClassRegistry reg;
    auto plain = [](const TComponentClass& c, QObject* p) { return new TComponent(c, p); };
    reg.Register({"TIntFrame", "Worksheet", "", {IntegerProperty("Version", 1)}, nullptr});
    TComponentClass view{"TIntTableView", "Table", "", ComponentVocabulary(),
                         [](const TComponentClass& c, QObject* p) { return new TView(c, p); }};
    TPropertyInfo columns = CollectionProperty("Columns", ItemRows());
    columns.ItemClass = "TIntTableColumn";
    TPropertyInfo styles = CollectionProperty(
        "Styles", {StringsProperty("Items"), StringProperty("Prefix"), IntegerProperty("Color", 0x20000000),
                   IntegerProperty("TextColor", 0x20000000), IntegerProperty("FontSize", 8), BoolProperty("FontBold"),
                   BoolProperty("FontItalic"), BoolProperty("FontUnderline"), BoolProperty("FontStrikeOut")});
    styles.ItemClass = "TIntStyle";
    styles.TypeName = "TIntStyleCollection";
    Append(view.Properties, {StringProperty("Table"), columns, styles});
    reg.Register(view);
    TComponentClass vertical{"TIntVerticalTable", "Vertical Table", "", ComponentVocabulary(), plain, true};
    Append(vertical.Properties, {StringProperty("Table")});
    reg.Register(vertical);
    TComponentClass row{"TIntVerticalTableRow", "Row", "", ComponentVocabulary(), plain};
    Append(row.Properties, ItemRows());
    reg.Register(row);
    TComponentClass tile{"TIntTile", "Tile", "", ComponentVocabulary(), plain};
    Append(tile.Properties, DirectLinkProperties("Text1Link"));
    reg.Register(tile);
    TComponentClass tilesItem{"TIntTilesItem", "Tile", "", ComponentVocabulary(), plain};
    Append(tilesItem.Properties, {IntegerProperty("Color", 14852379), IntegerProperty("GreaterColor", 14852379),
                                  IntegerProperty("LessColor", 14852379), StringProperty("SparkLink")});
    reg.Register(tilesItem);
    TComponentClass label{"TIntLabel", "Label", "", ComponentVocabulary(), plain};
    reg.Register(label);
    const std::pair<const char*, TFilterKind> filters[] = {
        {"TIntItemsFilter", fkItemsFilter}, {"TIntTreeFilter", fkTreeFilter}, {"TIntFieldFilter", fkFieldFilter}};
    for (const auto& [name, kind] : filters) {
      TComponentClass filter{
          name, "Filter", "", ComponentVocabulary(),
          [kind = kind](const TComponentClass& c, QObject* p) { return new TTestFilter(c, p, kind); }};
      Append(filter.Properties, {StringProperty("Reference")});
      reg.Register(filter);
    }
    return reg;
  }();
  return r;
}

struct TWorld {
  TFrame Frame{*Registry().Find("TIntFrame"), Registry(), 20};
  TRecordingPrompt Prompt;
  TView* View;
  TComponent* Vertical;
  TComponent* Tile;
  TComponent* Make(const char* iClass, const char* iName, TComponent* iParent) {
    const TComponentClass& c = *Registry().Find(iClass);
    TComponent* x = c.Create(c, iParent);
    x->SetName(iName);
    return x;
  }
  TWorld() {
    Frame.SetName("Frame");
    View = static_cast<TView*>(Make("TIntTableView", "Sales", &Frame));
    View->SetValue("Table", "Revenue");
    QVariantList columns;
    const std::pair<const char*, const char*> list[] = {{"Region", "fkDimension"}, {"Amount", "fkDouble"},
                                                        {"Comment", "fkString"},   {"Margin", "fkCalcDouble"},
                                                        {"Year", "fkDimension"},   {"Cost", "fkDouble"}};
    for (const auto& [caption, kind] : list)
      columns << QVariantMap{{"FieldCaption", caption}, {"Field", QString(caption).toUpper()}, {"Kind", kind}};
    View->SetValue("Columns", columns);
    Vertical = Make("TIntVerticalTable", "Plan", &Frame);
    Vertical->SetValue("Table", "Budget");
    for (const auto& [caption, kind] : list) {
      TComponent* r = Make("TIntVerticalTableRow", caption, Vertical);
      r->SetValue("FieldCaption", caption);
      r->SetValue("Kind", kind);
    }
    Tile = Make("TIntTile", "Tile", &Frame);
    View->Table = std::make_shared<client::TCommandTable>();
  }
  TInspectorTarget Column(int iIndex) { return {View, "Columns", iIndex}; }
};

QStringList Rows(const TEditorGrid& iGrid, int iColumn = 0) {
  QStringList texts;
  for (int r = 0; r < iGrid.RowCount(); ++r) texts << iGrid.model()->index(r, iColumn).data().toString();
  return texts;
}

const QStringList& kItems = ItemFormats();
const QStringList& kNumbers = NumberFormats();
const QStringList& kPercents = PercentFormats();

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void formatSuggestions() {
    const QStringList all = kItems + kNumbers + kPercents;
    const struct {
      QStringList Classes;
      const char* Kind;
      const char* Property;
      QStringList Expected;
    } cases[] = {
        {{"TIntTableColumn"}, "fkDimension", "Format", kItems},
        {{"TIntTableColumn"}, "fkDouble", "Format", kNumbers + kPercents},
        {{"TIntTableColumn"}, "fkCalcDouble", "Format", kNumbers + kPercents},
        {{"TIntTableColumn"}, "fkString", "Format", {}},
        {{"TIntTableColumn"}, "fkCalcString", "Format", {}},
        {{"TIntTreeColumn"}, "fkDimension", "Format", kItems},
        {{"TIntVerticalTableRow"}, "fkDouble", "Format", kNumbers + kPercents},
        {{"TIntPivotField"}, "fkDimension", "Format", kItems},
        {{"TIntSchedulerField"}, "fkDouble", "Format", kNumbers + kPercents},
        {{"TIntBarSeries", "TChartSeries"}, "", "Format", kNumbers},
        {{"TIntPieSeries", "TChartSeries"}, "", "PercentFormat", kPercents},
        {{"TChartAxis"}, "", "AxisValuesFormat", kNumbers + kPercents},
        {{"TIntChartSeries"}, "", "Format", kNumbers + kPercents},
        {{"TIntValueItem"}, "", "Format", kNumbers + kPercents},
        {{"TIntSpreadSheetWaterfall"}, "", "Format", kNumbers + kPercents},
        {{"TIntTableSummaryItem"}, "", "Format", kNumbers + kPercents},
        {{"TIntColumnSummary"}, "", "FooterFormat", kNumbers + kPercents},
        {{"TIntChartPieDiagramValues"}, "", "PercentageCaptionFormat", kNumbers + kPercents},
        {{"TIntLabelItem"}, "", "Format", kItems},
        {{"TIntMap"}, "", "LocationFormat", kItems},
        {{"TIntSparkColumn"}, "fkDouble", "Format", kItems},
        {{"TIntMapValueItem"}, "", "Format", all},
    };
    for (const auto& c : cases)
      QVERIFY2(FormatSuggestions(c.Classes, c.Kind, c.Property) == c.Expected, qPrintable(c.Classes.join(",")));
  }

  void formatDialog() {
    TWorld w;
    TEditorFormatForm f(w.Prompt, nullptr);
    for (const char* name : {"EditFormat", "GridFormatView", "GridFormatViewFormat", "ButtonOK", "ButtonCancel"})
      QVERIFY2(f.findChild<QObject*>(name), name);
    // OK and Cancel stand in the status bar.
    QCOMPARE(f.ButtonOK->parent(), f.findChild<QStatusBar*>("StatusBar"));
    QCOMPARE(f.ButtonCancel->parent(), f.findChild<QStatusBar*>("StatusBar"));
    f.LoadFormat(w.Column(1), "Format", "#,##0.0");
    QCOMPARE(f.EditFormat->text(), QString("#,##0.0"));
    QCOMPARE(Rows(*f.GridFormatView), kNumbers + kPercents);
    QCOMPARE(f.GridFormatView->FocusedRow(), -1);  // the current format is not looked up
    Shoot(f, "EditorFormatForm");
    // A suggestion focused overwrites what was typed.
    f.EditFormat->setText("0.000");
    f.GridFormatView->FocusRow(5);
    QCOMPARE(f.EditFormat->text(), QString("#,##0.0 %"));
    f.EditFormat->setText("#,##0.000");
    f.DoOK();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(w.Column(1).Value("Format").toString(), QString("#,##0.000"));
    QCOMPARE(w.Frame.UndoCount(), 1);
    QVERIFY(w.Frame.Modified());
    // A text column gets no suggestions; any format typed is still written, an empty one too.
    TEditorFormatForm text(w.Prompt, nullptr);
    text.LoadFormat(w.Column(2), "Format", "");
    QCOMPARE(text.GridFormatView->RowCount(), 0);
    text.EditFormat->setText("@");
    text.DoOK();
    QCOMPARE(w.Column(2).Value("Format").toString(), QString("@"));
    TEditorFormatForm empty(w.Prompt, nullptr);
    empty.LoadFormat(w.Column(1), "Format", "#,##0.000");
    empty.EditFormat->clear();
    empty.DoOK();
    QCOMPARE(w.Column(1).Value("Format").toString(), QString());
    // Cancel writes nothing; a dimension column gets the nine item formats.
    TEditorFormatForm cancelled(w.Prompt, nullptr);
    cancelled.LoadFormat(w.Column(0), "Format", "");
    QCOMPARE(Rows(*cancelled.GridFormatView), kItems);
    cancelled.EditFormat->setText("Name");
    cancelled.reject();
    QCOMPARE(w.Column(0).Value("Format").toString(), QString());
  }

  // Ctrl+Enter on a button cell presses its "..."; other keys and other cells do not.
  void buttonCellsByKeyboard() {
    const struct {
      int Column;
      Qt::KeyboardModifiers Modifiers;
      int Pressed;
    } cases[] = {{1, Qt::ControlModifier, 1}, {1, Qt::NoModifier, -1}, {0, Qt::ControlModifier, -1}};
    for (const auto& c : cases) {
      TEditorGrid grid("GridKeys", nullptr);
      int pressed = -1;
      TGridColumn text{"GridKeysText", "Text", ckReadOnly};
      text.Get = [](int iRow) { return QVariant(QString::number(iRow)); };
      TGridColumn button{"GridKeysButton", "Button", ckButton};
      button.Get = text.Get;
      button.Button = [&pressed](int iRow) { pressed = iRow; };
      grid.AddColumn(text);
      grid.AddColumn(button);
      grid.Fill(2);
      grid.setCurrentIndex(grid.model()->index(1, c.Column));
      QTest::keyClick(&grid, Qt::Key_Return, c.Modifiers);
      QCoreApplication::processEvents();
      QCOMPARE(pressed, c.Pressed);
    }
  }

  // Enter clicks OK and Escape clicks Cancel, from the format's edit and from its list.
  void formatDialogKeys() {
    const struct {
      const char* Focus;
      Qt::Key Key;
      const char* Written;
    } cases[] = {{"EditFormat", Qt::Key_Return, "0.0"},
                 {"EditFormat", Qt::Key_Enter, "0.0"},
                 {"EditFormat", Qt::Key_Escape, "#,##0"},
                 {"GridFormatView", Qt::Key_Return, "0.0"},
                 {"GridFormatView", Qt::Key_Escape, "#,##0"}};
    for (const auto& c : cases) {
      TWorld w;
      QVERIFY(w.Column(1).Write("Format", "#,##0"));
      TEditorFormatForm f(w.Prompt, nullptr);
      f.LoadFormat(w.Column(1), "Format", "#,##0");
      f.show();
      QVERIFY(QTest::qWaitForWindowExposed(&f));
      // Typed after the focus came (the list takes the focus with a suggestion).
      auto* focus = f.findChild<QWidget*>(c.Focus);
      focus->setFocus();
      f.EditFormat->setText("0.0");
      QTest::keyClick(focus, c.Key);
      const QString what = QString("%1 %2").arg(c.Focus).arg(int(c.Key), 0, 16);
      QVERIFY2(!f.isVisible(), qPrintable(what));
      QVERIFY2(w.Column(1).Value("Format").toString() == c.Written, qPrintable(what));
    }
    // Tab from the edit into the list keeps what was typed; a move in the list takes its row.
    TWorld w;
    TEditorFormatForm f(w.Prompt, nullptr);
    f.LoadFormat(w.Column(1), "Format", "#,##0");
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.EditFormat->setFocus();
    f.EditFormat->setText("0.0");
    QTest::keyClick(f.EditFormat, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.GridFormatView);
    QCOMPARE(f.EditFormat->text(), QString("0.0"));
    QTest::keyClick(f.GridFormatView, Qt::Key_Down);
    QCOMPARE(f.EditFormat->text(), QString("#,##0.0"));
  }

  void sparkFields() {
    TWorld w;
    TEditorSparkFieldsForm f(w.Prompt, nullptr);
    f.LoadSparkFields(w.Column(1), "SparkFields", {"Cost", "Gone"});
    QCOMPARE(f.windowTitle(), QString("Spark Field: Amount"));
    // Number fields only, the object itself among them, in the grid's order.
    QCOMPARE(f.Offered(), (QStringList{"Amount", "Margin", "Cost"}));
    QCOMPARE(Rows(*f.GridSparkFieldsView), (QStringList{"Cost", "Gone"}));
    // A field that is not offered: refused with its name, the dialog stays.
    f.DoOK();
    QCOMPARE(w.Prompt.Messages, QStringList{"Invalid field \"Gone\"."});
    QVERIFY(f.result() != QDialog::Accepted);
    QCOMPARE(w.Frame.UndoCount(), 0);
    f.GridSparkFieldsView->FocusRow(1);
    f.ButtonDelete->click();
    QCOMPARE(f.Chosen(), QStringList{"Cost"});
    // Twice keeps one; a drop of an offered field adds it; All adds the rest in order.
    f.AddField("cost ");
    QCOMPARE(f.Chosen(), QStringList{"Cost"});
    QMimeData drop;
    drop.setText("Margin");
    QVERIFY(f.GridFieldsView->DragText());
    f.AddField(drop.text());
    f.ButtonAll->click();
    QCOMPARE(f.Chosen(), (QStringList{"Cost", "Margin", "Amount"}));
    QCOMPARE(f.GridSparkFieldsView->FocusedRow(), 2);
    // Moves exchange the focused row; nothing at the ends.
    f.ButtonFirst->click();
    QCOMPARE(f.Chosen(), (QStringList{"Amount", "Margin", "Cost"}));
    QCOMPARE(f.GridSparkFieldsView->FocusedRow(), 0);
    f.ButtonUp->click();
    QCOMPARE(f.Chosen(), (QStringList{"Amount", "Margin", "Cost"}));
    f.ButtonDown->click();
    QCOMPARE(f.Chosen(), (QStringList{"Margin", "Amount", "Cost"}));
    Shoot(f, "EditorSparkFieldsForm");
    f.DoOK();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(w.Column(1).Value("SparkFields").toStringList(), (QStringList{"Margin", "Amount", "Cost"}));
    QCOMPARE(w.Frame.UndoCount(), 1);
    // A vertical table's rows are components: the number rows beside it; an empty list stored.
    TEditorSparkFieldsForm rows(w.Prompt, nullptr);
    TComponent* cost = w.Vertical->FindComponent("Cost");
    cost->SetValue("SparkFields", QStringList{"Amount"});
    rows.LoadSparkFields(TInspectorTarget(cost), "SparkFields", {"Amount"});
    QCOMPARE(rows.Offered(), (QStringList{"Amount", "Margin", "Cost"}));
    rows.GridSparkFieldsView->FocusRow(0);
    rows.DeleteSelected();
    rows.DoOK();
    QCOMPARE(cost->Value("SparkFields").toStringList(), QStringList());
  }

  void customStyles() {
    TWorld w;
    TEditorStylesForm f(w.Prompt, nullptr);
    f.LoadStyles(TInspectorTarget(w.View), "Styles");
    QCOMPARE(f.GridStylesView->RowCount(), 0);
    for (int i = 0; i < 5; ++i) f.NewStyle();
    TEditorGrid& g = *f.GridStylesView;
    QCOMPARE(Rows(g, g.ColumnOf("GridStylesViewColor")).front(), QString("(Default)"));
    QCOMPARE(Rows(g, g.ColumnOf("GridStylesViewFontSize")).front(), QString("8"));
    for (int r = 0; r < 5; ++r) QVERIFY(g.Commit(r, g.ColumnOf("GridStylesViewPrefix"), QString::number(r + 1)));
    QVERIFY(g.Commit(2, g.ColumnOf("GridStylesViewItems"), QStringList{"North", "South"}));
    QVERIFY(g.Commit(2, g.ColumnOf("GridStylesViewColor"), qlonglong(0x0000FF)));
    QVERIFY(g.Commit(2, g.ColumnOf("GridStylesViewFontSize"), "14"));
    QVERIFY(g.Commit(2, g.ColumnOf("GridStylesViewFontBold"), true));
    QVERIFY(!g.Commit(2, g.ColumnOf("GridStylesViewFontSize"), "huge"));
    QCOMPARE(Rows(g, g.ColumnOf("GridStylesViewItems"))[2], QString("North, South"));
    // First on the third of five exchanges rows one and three; the rows between keep their places.
    g.FocusRow(2);
    f.Exchange(0);
    QCOMPARE(Rows(g, 1), (QStringList{"3", "2", "1", "4", "5"}));
    QCOMPARE(g.FocusedRow(), 0);
    g.FocusRow(1);
    g.selectRow(1);
    f.DeleteSelected();
    QCOMPARE(Rows(g, 1), (QStringList{"3", "1", "4", "5"}));
    Shoot(f, "EditorStylesForm");
    f.DoOK();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(w.Frame.UndoCount(), 1);
    QVERIFY(w.Frame.Modified());
    const QString text = w.Frame.ToText();
    const int at = int(text.indexOf("    Styles = <"));
    QCOMPARE(text.mid(at, text.indexOf("end>", at) + 4 - at), QString("    Styles = <\r\n"
                                                                      "      item\r\n"
                                                                      "        Items.Strings = (\r\n"
                                                                      "          'North'\r\n"
                                                                      "          'South')\r\n"
                                                                      "        Prefix = '3'\r\n"
                                                                      "        Color = 255\r\n"
                                                                      "        FontSize = 14\r\n"
                                                                      "        FontBold = True\r\n"
                                                                      "      end\r\n"
                                                                      "      item\r\n"
                                                                      "        Prefix = '1'\r\n"
                                                                      "      end\r\n"
                                                                      "      item\r\n"
                                                                      "        Prefix = '4'\r\n"
                                                                      "      end\r\n"
                                                                      "      item\r\n"
                                                                      "        Prefix = '5'\r\n"
                                                                      "      end>"));
    // Unchanged: rebuilt equal, no step; Cancel changes nothing.
    TEditorStylesForm again(w.Prompt, nullptr);
    again.LoadStyles(TInspectorTarget(w.View), "Styles");
    QCOMPARE(again.Rows().size(), 4);
    QCOMPARE(again.Rows()[0].toMap().value("TextColor").toLongLong(), qlonglong(0x20000000));
    again.DoOK();
    QCOMPARE(w.Frame.UndoCount(), 1);
    TEditorStylesForm cancelled(w.Prompt, nullptr);
    cancelled.LoadStyles(TInspectorTarget(w.View), "Styles");
    cancelled.GridStylesView->FocusRow(3);
    cancelled.Exchange(3);  // Down on the last: nothing
    cancelled.NewStyle();
    cancelled.reject();
    QCOMPARE(w.Frame.ToText(), text);
  }

  void summaryCalculations() {
    TWorld w;
    TEditorTableSummaryCalcForm f(w.Prompt, nullptr);
    for (const char* name : {"EditColumn1", "EditCalculation", "EditColumn2", "ButtonOK", "ButtonNone", "ButtonCancel"})
      QVERIFY2(f.findChild<QObject*>(name), name);
    // A rule naming a column that is gone opens with that box empty; an unknown calculation: Percent.
    QVariantList columns = w.View->Value("Columns").toList();
    QVariantMap margin = columns[3].toMap();
    margin["SummaryCalc"] = QStringList{" column =Amount", "Calculation=Modulo", "Column=Gone"};
    columns[3] = margin;
    w.View->SetValue("Columns", columns);
    f.LoadSummaryCalc(w.Column(3));
    QCOMPARE(f.windowTitle(), QString("Calculation: Margin"));
    QCOMPARE(f.EditOperand1->count(), 6);  // every column, whatever its kind
    QCOMPARE(f.EditOperand1->currentText(), QString("Amount"));
    QCOMPARE(f.EditCalculation->currentText(), QString("Percent"));
    QCOMPARE(f.EditOperand2->currentIndex(), -1);
    f.DoOK();
    QCOMPARE(w.Prompt.Messages, QStringList{"Column is empty."});
    QVERIFY(f.result() != QDialog::Accepted);
    QCOMPARE(w.Frame.UndoCount(), 0);
    // Both operands may be the edited column itself.
    f.EditOperand1->setCurrentText("Margin");
    f.EditOperand2->setCurrentText("Margin");
    f.EditCalculation->setCurrentIndex(int(SummaryCalculations().indexOf("PercentDeviation")));
    QCOMPARE(f.EditCalculation->currentText(), QString("Percent Deviation"));
    Shoot(f, "EditorTableSummaryCalcForm");
    f.DoOK();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(w.Column(3).Value("SummaryCalc").toStringList(),
             (QStringList{"Column=Margin", "Calculation=PercentDeviation", "Column=Margin"}));
    QCOMPARE(w.Frame.UndoCount(), 1);
    // "None" empties the rule (one more step, the worksheet modified); Cancel keeps it.
    TEditorTableSummaryCalcForm none(w.Prompt, nullptr);
    none.LoadSummaryCalc(w.Column(3));
    QCOMPARE(none.EditCalculation->currentText(), QString("Percent Deviation"));
    none.DoNone();
    QCOMPARE(w.Column(3).Value("SummaryCalc").toStringList(), QStringList());
    QCOMPARE(w.Frame.UndoCount(), 2);
    // The vertical table's rows, as components.
    TEditorVerticalTableSummaryCalcForm rows(w.Prompt, nullptr);
    QVERIFY(rows.findChild<QComboBox*>("EditRow1"));
    TComponent* cost = w.Vertical->FindComponent("Cost");
    cost->SetValue("SummaryCalc", QStringList{"Row=Amount", "Calculation=Division", "Row=Cost"});
    rows.LoadSummaryCalc(TInspectorTarget(cost));
    QCOMPARE(rows.EditOperand2->currentText(), QString("Cost"));
    QCOMPARE(rows.EditCalculation->currentText(), QString("/"));
    rows.EditOperand1->setCurrentIndex(-1);
    w.Prompt.Messages.clear();
    rows.DoOK();
    QCOMPARE(w.Prompt.Messages, QStringList{"Row is empty."});
    rows.EditOperand1->setCurrentText("Year");
    rows.DoOK();
    QCOMPARE(cost->Value("SummaryCalc").toStringList(), (QStringList{"Row=Year", "Calculation=Division", "Row=Cost"}));
  }

  void directLink() {
    TWorld w;
    auto& t = *w.View->Table;
    t.AddField({"Region", client::ftString});
    t.AddField({"Amount", client::ftDouble});
    TComponent* other = w.Make("TIntTableView", "Budget", &w.Frame);
    other->SetValue("Table", "Plan");
    TIntDirectLink link;
    link.Name = "Sales";
    link.Kind = client::dkCount;
    link.Field = "Comment";
    link.Filters = {"Region=North", "Year=2026"};
    link.Format = "#,##0.00";
    QVERIFY(link.Write(TInspectorTarget(w.Tile), "Text1Link"));
    const int steps = w.Frame.UndoCount();
    TEditorDirectLinkForm f(w.Prompt, nullptr);
    f.LoadLink(TInspectorTarget(w.Tile), "Text1Link");
    // A count opens as "Value"; the data components sorted by name, the link's focused.
    QVERIFY(f.RadioValue->isChecked());
    QCOMPARE(f.Objects(), (QStringList{"Budget", "Sales"}));
    QCOMPARE(Rows(*f.GridObjectsView, 1), (QStringList{"Plan", "Revenue"}));
    QCOMPARE(f.GridObjectsView->FocusedRow(), 1);
    QCOMPARE(f.Fields(), (QStringList{"Amount", "Comment", "Cost", "Margin"}));
    QCOMPARE(f.Fields().value(f.GridFieldsView->FocusedRow()), QString("Comment"));
    QCOMPARE(f.FilterFields(), (QStringList{"Region", "Year"}));
    QCOMPARE(Rows(*f.GridFiltersView, 1), (QStringList{"North", "2026"}));
    QCOMPARE(f.EditFormat->text(), QString("#,##0.00"));
    Shoot(f, "EditorDirectLinkFormFunction");
    // Sum: from the Object page the Value page offers number fields only; the field focused
    // before stays when it is offered.
    f.RadioSum->setChecked(true);
    QVERIFY(f.GoTo(TEditorDirectLinkForm::pgObject));
    f.GridFieldsView->FocusRow(int(f.Fields().indexOf("Cost")));
    QVERIFY(f.Next());
    QCOMPARE(f.Fields(), (QStringList{"Amount", "Cost", "Margin"}));
    QCOMPARE(f.Fields().value(f.GridFieldsView->FocusedRow()), QString("Cost"));
    Shoot(f, "EditorDirectLinkFormValue");
    // Filter texts entered are kept by field when the page is filled again; blank ones dropped.
    QVERIFY(f.Next());
    QVERIFY(f.GridFiltersView->Commit(0, 1, "  South "));
    QVERIFY(f.GridFiltersView->Commit(1, 1, "   "));
    f.Back();
    QVERIFY(f.Next());
    QCOMPARE(Rows(*f.GridFiltersView, 1), (QStringList{"  South ", "   "}));
    f.EditUseName->setChecked(true);
    Shoot(f, "EditorDirectLinkFormFilter");
    QVERIFY(f.Next());
    QCOMPARE(f.Page(), int(TEditorDirectLinkForm::pgFormat));
    f.GridFormatsView->FocusRow(4);
    QCOMPARE(f.EditFormat->text(), QString("#,##0 %"));
    Shoot(f, "EditorDirectLinkFormFormat");
    f.Finish();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    TIntDirectLink written;
    written.Read(TInspectorTarget(w.Tile), "Text1Link");
    QCOMPARE(written.Kind, client::dkSum);
    QCOMPARE(written.Caption(), QString("Sales=Cost"));
    QCOMPARE(written.Filters, QStringList{"Region=South"});
    QVERIFY(written.UseName);
    QCOMPARE(written.Format, QString("#,##0 %"));
    QCOMPARE(w.Frame.UndoCount(), steps + 1);
    // Without a focused object the wizard does not move on.
    TEditorDirectLinkForm lost(w.Prompt, nullptr);
    lost.LoadLink(TInspectorTarget(w.Tile), "Text1Link");
    lost.GoTo(TEditorDirectLinkForm::pgObject);
    lost.GridObjectsView->FocusRow(-1);
    QVERIFY(!lost.Next());
    QCOMPARE(w.Prompt.Messages, QStringList{"Nothing selected."});
    QCOMPARE(lost.Page(), int(TEditorDirectLinkForm::pgObject));
    // Finishing so writes no name and no field.
    lost.Finish();
    written.Read(TInspectorTarget(w.Tile), "Text1Link");
    QCOMPARE(written.Name, QString());
    QCOMPARE(written.Field, QString());
    // "None": no kind, item names on, the plain format, no filters.
    TEditorDirectLinkForm none(w.Prompt, nullptr);
    none.LoadLink(TInspectorTarget(w.Tile), "Text1Link");
    none.DoNone();
    written.Read(TInspectorTarget(w.Tile), "Text1Link");
    QCOMPARE(written.Kind, client::dkNone);
    QVERIFY(written.UseName);
    QCOMPARE(written.Format, QString("#,##0"));
    QVERIFY(written.Filters.isEmpty());
    // "None" on a link that is none already changes nothing and still marks the worksheet, as
    // Finish does.
    w.Frame.SetModified(false);
    const int before = w.Frame.UndoCount();
    TEditorDirectLinkForm again(w.Prompt, nullptr);
    again.LoadLink(TInspectorTarget(w.Tile), "Text1Link");
    again.DoNone();
    QCOMPARE(w.Frame.UndoCount(), before);
    QVERIFY(w.Frame.Modified());
    // A worksheet without data components: an empty Object page.
    TFrame empty(*Registry().Find("TIntFrame"), Registry(), 20);
    TComponent* tile = w.Make("TIntTile", "Tile", &empty);
    TEditorDirectLinkForm nothing(w.Prompt, nullptr);
    nothing.LoadLink(TInspectorTarget(tile), "Text1Link");
    QVERIFY(nothing.Objects().isEmpty());
    nothing.GoTo(TEditorDirectLinkForm::pgObject);
    QVERIFY(!nothing.Next());
  }

  // "Color": twenty flat buttons in five columns; a click writes that colour, "None" (offered
  // for the greater and less colours only) the default colour; each marks the worksheet.
  void tilesColor() {
    TWorld w;
    TComponent* tile = w.Make("TIntTilesItem", "TilesItem1", &w.Frame);
    const struct {
      const char* Property;
      bool None;
      int Button;  // -1: None
      qlonglong Written;
    } cases[] = {{"Color", false, 2, 35328},
                 {"GreaterColor", true, 11, 5349},
                 {"LessColor", true, -1, 0x20000000},
                 {"LessColor", true, 19, 5142919}};
    for (const auto& c : cases) {
      w.Frame.SetModified(false);
      TEditorTilesColorForm f(w.Prompt, nullptr);
      f.LoadTilesColor(TInspectorTarget(tile), c.Property, c.None);
      QCOMPARE(f.ButtonNone->isHidden(), !c.None);
      QCOMPARE(f.ColorButtons.size(), qsizetype(20));
      if (c.Button < 0)
        f.DoNone();
      else
        f.ColorButtons[c.Button]->click();
      QCOMPARE(f.result(), int(QDialog::Accepted));
      QCOMPARE(tile->Value(c.Property).toLongLong(), c.Written);
      QVERIFY(w.Frame.Modified());
    }
    TEditorTilesColorForm f(w.Prompt, nullptr);
    f.LoadTilesColor(TInspectorTarget(tile), "LessColor", true);
    // Column c and row r at 8 + 48 c, 8 + 48 r; skipped by Tab; the shown name spelled right.
    QCOMPARE(f.ColorButtons[7]->geometry(), QRect(8 + 48 * 2, 8 + 48, 41, 41));
    QCOMPARE(f.ColorButtons[7]->focusPolicy(), Qt::NoFocus);
    QCOMPARE(f.ColorButtons[2]->accessibleName(), QString("Emerald"));
    Shoot(f, "EditorTilesColorForm");
    const qlonglong kept = tile->Value("LessColor").toLongLong();
    f.reject();
    QCOMPARE(tile->Value("LessColor").toLongLong(), kept);
  }

  // "Tile": the table views by name, the named one's number columns; another table lists its
  // columns with none focused; OK refuses without a table or a field; None empties the link.
  void tilesSpark() {
    TWorld w;
    TComponent* budget = w.Make("TIntTableView", "Budget", &w.Frame);
    budget->SetValue("Table", "Plan");
    TComponent* tile = w.Make("TIntTilesItem", "TilesItem1", &w.Frame);
    tile->SetValue("SparkLink", "sales=Cost");
    TEditorTilesSparkForm f(w.Prompt, nullptr);
    f.LoadTilesItem(tile);
    QCOMPARE(f.Tables(), (QStringList{"Budget", "Sales"}));
    QCOMPARE(Rows(*f.GridTablesView, 1), (QStringList{"Plan", "Revenue"}));
    QCOMPARE(f.GridTablesView->FocusedRow(), 1);
    QCOMPARE(f.Fields(), (QStringList{"Amount", "Cost", "Margin"}));
    QCOMPARE(f.Fields().value(f.GridFieldsView->FocusedRow()), QString("Cost"));
    Shoot(f, "EditorTilesSparkForm");
    f.GridFieldsView->FocusRow(0);
    w.Frame.SetModified(false);
    f.DoOK();
    QCOMPARE(tile->Value("SparkLink").toString(), QString("Sales=Amount"));
    QVERIFY(w.Frame.Modified());
    // Budget has no number columns: no field to choose.
    TEditorTilesSparkForm g(w.Prompt, nullptr);
    g.LoadTilesItem(tile);
    g.GridTablesView->FocusRow(0);
    QVERIFY(g.Fields().isEmpty());
    w.Prompt.Messages.clear();
    g.DoOK();
    QCOMPARE(w.Prompt.Messages, QStringList{"No field selected."});
    QCOMPARE(g.result(), 0);
    // A link to a component that is gone: no table focused, no fields.
    tile->SetValue("SparkLink", "Gone=Amount");
    TEditorTilesSparkForm h(w.Prompt, nullptr);
    h.LoadTilesItem(tile);
    QCOMPARE(h.GridTablesView->FocusedRow(), -1);
    QVERIFY(h.Fields().isEmpty());
    h.DoOK();
    QCOMPARE(w.Prompt.Messages.last(), QString("No table selected."));
    h.DoNone();
    QCOMPARE(tile->Value("SparkLink").toString(), QString());
    QCOMPARE(h.result(), int(QDialog::Accepted));
  }

  // The groups dialog opens on the dimensions of the table of the grid the field belongs to,
  // whether the field is an item of its grid or a component below it; the first time in the
  // middle of the screen, with the Find box focused.
  void groupsDialogOpens() {
    inspector::SetEditorStore({[] { return client::TIniStore(); }, [](const client::TIniStore&) {}});
    TWorld w;
    testing::TScriptedRunner runner;
    runner.Prompt = &w.Prompt;
    client::TConnection connection;
    runner.Replies["SHOW TABLE FIELDS"] = {{"Kind", "Name", "Group", "Fixed"},
                                           {{"Dimension", "Region", "", "False"}, {"Double", "Amount", "", "False"}},
                                           {}};
    const struct {
      TInspectorTarget Field;
      const char* Table;
    } cases[] = {{w.Column(1), "Revenue"}, {TInspectorTarget(w.Frame.FindComponent("Amount")), "Budget"}};
    for (const auto& c : cases) {
      TEditorGroupsForm d(w.Prompt, {&runner, &connection}, nullptr);
      d.LoadGroups(c.Field);
      QCOMPARE(d.Dimensions(), QStringList{"Region"});
      QVERIFY2(runner.Take().join(' ').contains(QString("TABLE=[%1]").arg(c.Table)), c.Table);
    }
    // Opened the first time: in the middle of the screen, the Find box taking what is typed.
    QWidget opener;
    opener.setGeometry(0, 0, 200, 100);
    opener.show();
    TEditorGroupsForm d(w.Prompt, {&runner, &connection}, &opener);
    d.LoadGroups(cases[0].Field);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2((d.geometry().center() - screen.center()).manhattanLength() < 8, "not centred");
    QCOMPARE(QApplication::focusWidget(), d.EditFind);
    // What the dialog's controls are called, as the driver reaches them.
    for (const char* name :
         {"PanelLeft", "SplitterLeft", "BarDimensions", "MenuDimensionsDimensionsList", "MenuDimensionsConvertsList",
          "LabelDimension", "PageControlDimensions", "TabItems", "TabTrees", "TabFilters", "GridItemsView", "TreeItems",
          "GridFiltersView", "MenuTreesTreesList", "PanelRight", "TreeGroups", "StatusBar", "ButtonOK", "ButtonCancel"})
      QVERIFY2(widgets::TUiTestDriver::Find(QString("EditorGroupsForm/") + name), name);
  }

  // The groups dialog: the kind check, the lookups it sends, the items, tree nodes and filters
  // it adds (each once), Delete, Cancel and OK, and what the next opening starts from.
  void groupsDialog() {
    client::TIniStore settings;
    inspector::SetEditorStore(
        {[&settings] { return settings; }, [&settings](const client::TIniStore& iStore) { settings = iStore; }});
    TWorld w;
    testing::TScriptedRunner runner;
    runner.Prompt = &w.Prompt;
    client::TConnection connection;
    runner.Replies["SHOW TABLE FIELDS"] = {{"Kind", "Name", "Group", "Fixed"},
                                           {{"Dimension", "Region", "", "False"},
                                            {"Dimension", "Month", "Date", "True"},
                                            {"Double", "Amount", "", "False"}},
                                           {}};
    runner.Replies["SHOW DIMENSIONS"] = {{"Dimension", "Group", "Fixed"},
                                         {{"Region", "", "False"}, {"Day", "Date", "True"}, {"Month", "Date", "True"}},
                                         {}};
    runner.Replies["SHOW TREES"] = {{"Tree"}, {{"Areas"}, {"Sales"}}, {}};
    std::vector<std::string> itemFields{"Item"};
    for (int i = 1; i <= 10; ++i) itemFields.push_back("Caption" + std::to_string(i));
    runner.Replies["SHOW ITEMS"] = {itemFields, {{"South"}, {"North"}, {"East"}, {"West"}, {"Centre"}}, {}};
    std::vector<std::string> treeFields{"Level", "Type", "Name"};
    treeFields.insert(treeFields.end(), itemFields.begin() + 1, itemFields.end());
    // Level 3 right below level 1: it hangs under the level-1 node.
    runner.Replies["SHOW TREE ITEMS"] = {treeFields,
                                         {{"1", "Sum", "All"},
                                          {"2", "Sum", "Europe"},
                                          {"3", "Item", "North"},
                                          {"1", "Sum", "Other"},
                                          {"3", "Item", "Moon"}},
                                         {}};
    QVERIFY(w.Frame.CreateComponent("TIntItemsFilter", w.Frame, "Regions"));
    w.Frame.FindComponent("Regions")->SetValue("Reference", "Region");
    w.Frame.CreateComponent("TIntTreeFilter", w.Frame, "Areas")->SetValue("Reference", "Region=Areas");
    w.Frame.CreateComponent("TIntFieldFilter", w.Frame, "Amounts");
    const TGroupsServer server{&runner, &connection};
    // Neither a dimension nor a calculated column takes groups.
    for (int column : {0, 3}) {
      w.Prompt.Messages.clear();
      QVERIFY(!EditGroups(w.Column(column), w.Prompt, server, nullptr));
      QCOMPARE(w.Prompt.Messages, QStringList{"Groups are not allowed with this kind."});
    }
    QVERIFY(runner.Take().isEmpty());
    QVERIFY(w.Column(1).Write("Groups", QVariantList{QVariantMap{{"Dimension", "Region"}, {"Item", "North"}},
                                                     QVariantMap{{"Filter", "Regions"}}, QVariantMap{{"Tree", ""}}}));
    const int steps = w.Frame.UndoCount();
    {
      TEditorGroupsForm d(w.Prompt, server, nullptr);
      QCOMPARE(d.windowTitle(), QString("Groups"));
      QCOMPARE(d.EditMaxRecords->currentText(), QString("1000"));
      d.LoadGroups(w.Column(1));
      // No dimension chosen yet: the lists, but neither items nor trees.
      QCOMPARE(d.Dimensions(), (QStringList{"Region", "Month"}));
      QCOMPARE(d.Converts(), (QStringList{"Day", "Month"}));
      QCOMPARE(d.LabelDimension->text(), QString());
      for (const QString& sent : runner.Take()) QVERIFY2(!sent.startsWith("SHOW ITEMS"), qPrintable(sent));
      // The item without tree, item or filter is left out; the list is sorted by its text.
      auto texts = [&d] {
        QStringList t;
        for (const TGroup& g : d.Groups()) t << g.Kind + ":" + g.Text();
        return t;
      };
      QCOMPARE(texts(), (QStringList{"Item:Region: North", "Filter:Regions"}));
      QCOMPARE(d.TreeGroups->currentItem(), d.TreeGroups->topLevelItem(0));
      // The filters page: items and tree filters only.
      QCOMPARE(d.GridFiltersView->topLevelItemCount(), 2);
      QCOMPARE(d.GridFiltersView->topLevelItem(1)->text(2), QString("Tree"));
      // A dimension: its items, its trees and the first tree's nodes.
      d.ChooseDimension("Region");
      QCOMPARE(d.LabelDimension->text(), QString("Region"));
      QStringList sent = runner.Take();
      QVERIFY(sent.contains("SHOW ITEMS|DIMENSION=[Region]|FIND=|MAXRECORDS=1000"));
      QVERIFY(sent.contains("SHOW TREE ITEMS|DIMENSION=[Region]|TREE=[Areas]"));
      QCOMPARE(d.Tree(), QString("Areas"));
      QCOMPARE(d.GridItemsView->topLevelItem(0)->text(0), QString("Centre"));
      QCOMPARE(d.TreeItems->topLevelItemCount(), 2);
      QCOMPARE(d.TreeItems->topLevelItem(0)->child(0)->child(0)->text(1), QString("North"));
      QCOMPARE(d.TreeItems->topLevelItem(1)->child(0)->text(1), QString("Moon"));
      // Typing in Find and another limit send SHOW ITEMS again.
      d.EditFind->setText("o");
      d.ChooseMaxRecords(4);
      sent = runner.Take().filter(QRegularExpression("^SHOW ITEMS"));
      QCOMPARE(sent, (QStringList{"SHOW ITEMS|DIMENSION=[Region]|FIND=o|MAXRECORDS=1000",
                                  "SHOW ITEMS|DIMENSION=[Region]|FIND=o|MAXRECORDS=10000"}));
      // Five items of which one is a group already (in another case): four new groups.
      d.GridItemsView->selectAll();
      d.TreeGroups->topLevelItem(0)->setText(3, " north ");
      d.AddFrom(d.GridItemsView);
      QCOMPARE(d.Groups().size(), std::size_t(6));
      QCOMPARE(d.TreeGroups->currentItem()->text(5), QString("Region: West"));
      // Tree nodes: a sum node is a tree group, an item node an item group (here one already).
      d.TreeItems->clearSelection();
      d.TreeItems->topLevelItem(0)->child(0)->setSelected(true);
      d.TreeItems->topLevelItem(0)->child(0)->child(0)->setSelected(true);
      d.AddFrom(d.TreeItems);
      QCOMPARE(d.Groups().size(), std::size_t(7));
      QVERIFY(texts().contains("Tree:Region: Areas (Europe)"));
      // Filters, by double click; a second time adds nothing.
      d.GridFiltersView->clearSelection();
      d.GridFiltersView->topLevelItem(1)->setSelected(true);
      d.AddFrom(d.GridFiltersView);
      d.AddFrom(d.GridFiltersView);
      QCOMPARE(d.Groups().size(), std::size_t(8));
      // Only the three lists drop onto the groups.
      QVERIFY(d.TreeGroups->Takes(d.TreeItems) && !d.TreeGroups->Takes(d.EditFind) && !d.TreeGroups->Takes(nullptr));
      // A reply of another kind leaves the items; a failing one is shown.
      runner.Replies["SHOW ITEMS"] = {{"Item"}, {{"Only"}}, {}};
      d.EditFind->setText("x");
      QCOMPARE(d.GridItemsView->topLevelItemCount(), 5);
      runner.Replies["SHOW ITEMS"].Error = "Error: Dimension not found.";
      w.Prompt.Messages.clear();
      d.EditFind->setText("y");
      QCOMPARE(w.Prompt.Messages, QStringList{"Error: Dimension not found."});
      QCOMPARE(d.GridItemsView->topLevelItemCount(), 5);
      // Delete (the key too) takes the selected nodes; Cancel leaves the field as it was.
      d.TreeGroups->clearSelection();
      d.TreeGroups->topLevelItem(0)->setSelected(true);
      d.TreeGroups->topLevelItem(1)->setSelected(true);
      d.TreeGroups->setFocus();
      QTest::keyClick(d.TreeGroups, Qt::Key_Delete);
      QCOMPARE(d.Groups().size(), std::size_t(6));
      d.PageControlDimensions->setCurrentWidget(d.TabTrees);
      Shoot(d, "EditorGroupsForm");
      d.reject();
      QCOMPARE(w.Frame.UndoCount(), steps);
      QCOMPARE(w.Column(1).Value("Groups").toList().size(), 3);
    }
    // The next opening starts on the last dimension, tree, limit and page.
    runner.Replies["SHOW ITEMS"] = {itemFields, {{"North"}, {"South"}}, {}};
    {
      TEditorGroupsForm d(w.Prompt, server, nullptr);
      d.LoadGroups(w.Column(1));
      QCOMPARE(d.Dimension(), QString("Region"));
      QCOMPARE(d.EditMaxRecords->currentText(), QString("10000"));
      QCOMPARE(d.PageControlDimensions->currentWidget(), d.TabTrees);
      QVERIFY(runner.Take().contains("SHOW TREE ITEMS|DIMENSION=[Region]|TREE=[Areas]"));
      d.ChooseTree("Sales");
      QCOMPARE(runner.Take(), QStringList{"SHOW TREE ITEMS|DIMENSION=[Region]|TREE=[Sales]"});
      d.GridItemsView->topLevelItem(1)->setSelected(true);
      d.AddFrom(d.GridItemsView);
      d.DoOK();
      QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    QCOMPARE(w.Frame.UndoCount(), steps + 1);
    QCOMPARE(
        w.Column(1).Value("Groups").toList(),
        (QVariantList{QVariantMap{{"Dimension", "Region"}, {"Item", "North"}},
                      QVariantMap{{"Dimension", "Region"}, {"Item", "South"}}, QVariantMap{{"Filter", "Regions"}}}));
    // OK on an empty list leaves the field without groups.
    {
      TEditorGroupsForm d(w.Prompt, server, nullptr);
      d.LoadGroups(w.Column(1));
      d.TreeGroups->selectAll();
      d.DeleteSelected();
      d.DoOK();
    }
    QVERIFY(w.Column(1).Value("Groups").toList().isEmpty());
    QCOMPARE(w.Frame.UndoCount(), steps + 2);
    // No server: no lists, nothing sent, only filters.
    {
      TEditorGroupsForm d(w.Prompt, {}, nullptr);
      d.LoadGroups(w.Column(2));
      QVERIFY(d.Dimensions().isEmpty() && d.GridItemsView->topLevelItemCount() == 0);
      QCOMPARE(d.GridFiltersView->topLevelItemCount(), 2);
    }
    inspector::SetEditorStore({});
  }

  // The themes listed with the studio's focused; the preview follows the focus, only OK (by the
  // button, Enter or a double click) changes the studio's theme.
  void colorThemeDialog() {
    model::TRecordingPrompt prompt;
    SetStudioColorTheme(client::ctTheme3);
    TEditorColorThemeForm d(prompt, nullptr);
    QCOMPARE(d.objectName(), QString("EditorColorThemeForm"));
    QCOMPARE(d.windowTitle(), QString("Theme Colors"));
    for (const char* name : {"GridThemesView", "GridThemesViewName", "ColorGallery", "ButtonOK", "ButtonCancel"})
      QVERIFY2(d.findChild<QObject*>(name), name);
    QCOMPARE(Rows(*d.GridThemesView), (QStringList{"Default", "Theme 1", "Theme 2", "Theme 3", "Theme 4", "Theme 5"}));
    QCOMPARE(d.GridThemesView->FocusedRow(), 3);
    QVERIFY(!d.ColorGallery->isEnabled());
    // The preview paints the focused theme's colours, disabled or not.
    const auto sampled = [&d](int iColumn, int iRow) {
      const QImage shot = d.ColorGallery->grab().toImage();
      const QPointF at = QPointF(d.ColorGallery->SwatchRect(iColumn, iRow).center()) * shot.devicePixelRatio();
      return shot.pixelColor(at.toPoint());
    };
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(sampled(4, 0), ThemeColors(client::ctTheme3)[4]);
    QCOMPARE(sampled(9, 6), StandardColors()[9]);
    Shoot(d, "EditorColorThemeForm");
    d.show();
    d.GridThemesView->FocusRow(5);
    QCOMPARE(d.ColorGallery->Theme(), client::ctTheme5);
    QCOMPARE(sampled(4, 0), ThemeColors(client::ctTheme5)[4]);
    QCOMPARE(sampled(4, 5), ThemeShades(ThemeColors(client::ctTheme5)[4])[4]);
    d.ButtonCancel->click();
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(StudioColorTheme(), client::ctTheme3);

    const struct {
      int Row;
      const char* How;
      int Result;
      client::TColorTheme Theme;
    } cases[] = {{1, "OK", QDialog::Accepted, client::ctTheme1},
                 {0, "Return", QDialog::Accepted, client::ctDefault},
                 {4, "Escape", QDialog::Rejected, client::ctTheme2},
                 {5, "double", QDialog::Accepted, client::ctTheme5}};
    for (const auto& c : cases) {
      SetStudioColorTheme(client::ctTheme2);
      TEditorColorThemeForm f(prompt, nullptr);
      f.show();
      QVERIFY(QTest::qWaitForWindowActive(&f));
      f.GridThemesView->FocusRow(c.Row);
      f.GridThemesView->setFocus();
      const QString how = c.How;
      if (how == "OK") {
        f.ButtonOK->click();
      } else if (how == "double") {
        const QRect cell = f.GridThemesView->visualRect(f.GridThemesView->model()->index(c.Row, 0));
        // A double click's first press is a click of its own.
        QTest::mouseClick(f.GridThemesView->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(f.GridThemesView->viewport(), Qt::LeftButton, {}, cell.center());
      } else {
        QTest::keyClick(f.GridThemesView, how == "Return" ? Qt::Key_Return : Qt::Key_Escape);
      }
      QVERIFY2(f.result() == c.Result, c.How);
      QVERIFY2(StudioColorTheme() == c.Theme, c.How);
    }
    SetStudioColorTheme(client::ctDefault);
  }

  void gaugeKindDialog() {
    model::TRecordingPrompt prompt;
    QCOMPARE(GaugeKindWords().size(), 8);
    // Pressed at once: the button checked at creation.
    {
      TEditorGaugeNewForm d(prompt, nullptr);
      QCOMPARE(d.windowTitle(), QString("Gauge"));
      QStringList captions;
      for (QRadioButton* b : d.Kinds) captions << b->text();
      QCOMPARE(captions, (QStringList{"Circular", "Circular Half", "Circular Quarter Left", "Circular Quarter Right",
                                      "Circular Three-Fourth", "Circular Wide", "Digital", "Linear"}));
      // Top to bottom.
      d.show();
      QVERIFY(QTest::qWaitForWindowExposed(&d));
      for (std::size_t k = 1; k < d.Kinds.size(); ++k)
        QVERIFY(d.Kinds[k]->geometry().top() > d.Kinds[k - 1]->geometry().top());
      Shoot(d, "EditorGaugeNewForm");
      d.ButtonOK->click();
      QCOMPARE(d.result(), int(QDialog::Accepted));
      QCOMPARE(inspector::DialogResults().Text, QString("CircularHalf"));
    }
    // Each button's word, and the scale kind the gauge editor makes of it.
    for (int k = 0; k < 8; ++k) {
      TEditorGaugeNewForm d(prompt, nullptr);
      const QString word = GaugeKindWords()[k];
      auto* button = d.findChild<QRadioButton*>("Radio" + word);
      QVERIFY2(button, qPrintable(word));
      button->setChecked(true);
      d.DoOK();
      QCOMPARE(inspector::DialogResults().Text, word);
      QCOMPARE(GaugeKindOfWord(inspector::DialogResults().Text), k);
    }
    QCOMPARE(GaugeKindOfWord("circular"), -1);
    QCOMPARE(GaugeKindOfWord(""), -1);
    // None checked: the result is empty, not the last one's.
    {
      TEditorGaugeNewForm d(prompt, nullptr);
      d.Kinds[1]->setAutoExclusive(false);
      d.Kinds[1]->setChecked(false);
      d.DoOK();
      QCOMPARE(inspector::DialogResults().Text, QString());
    }
    // A double click on a button is OK with that button (Enter is not); Cancel leaves the last
    // result.
    {
      TEditorGaugeNewForm d(prompt, nullptr);
      d.show();
      QVERIFY(QTest::qWaitForWindowActive(&d));
      d.Kinds[7]->setFocus();
      QTest::keyClick(d.Kinds[7], Qt::Key_Return);
      QVERIFY(d.isVisible());
      QCOMPARE(d.result(), 0);
      QTest::mouseDClick(d.Kinds[7], Qt::LeftButton);
      QCOMPARE(d.result(), int(QDialog::Accepted));
      QCOMPARE(inspector::DialogResults().Text, QString("Linear"));
      TEditorGaugeNewForm c(prompt, nullptr);
      c.Kinds[6]->setChecked(true);
      c.ButtonCancel->click();
      QCOMPARE(c.result(), int(QDialog::Rejected));
      QCOMPARE(inspector::DialogResults().Text, QString("Linear"));
    }
  }

  void colorEntries() {
    QComboBox combo;
    FillColorCombo(combo);
    QCOMPARE(combo.itemText(0), QString("(Default)"));
    QCOMPARE(combo.itemText(1), QString("Office 1"));
    SelectColor(combo, 0x20000000);
    QCOMPARE(combo.currentIndex(), 0);
    SelectColor(combo, 0x123456);
    QCOMPARE(combo.currentText(), QString("$00123456"));
    QCOMPARE(ColorCaption(0x20000000), QString("(Default)"));
  }
};

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
